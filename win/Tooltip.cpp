/*
 * Makes a tooltip control and registers the areas it watches. Create comes first, because tools
 * are added by messages to its window. A tool is known by its window and id, and has either a
 * fixed text or one requested when the tip shows.
 */
#include "win/Tooltip.h"

#include <commctrl.h>

namespace Win {

HWND Tooltip::Create(DWORD exStyle, const wchar_t*, DWORD style, int, int, int, int, HWND parent, int) {
    if (!HasWindow()) {
        hwnd = nullptr;
        // A tooltip is an owned popup, so WS_CHILD is removed whatever the caller passes.
        DWORD popupStyle = (style & ~(DWORD)(WS_CHILD | WS_POPUP)) | WS_POPUP;
        HWND created =
            CreateWindowExW(exStyle, GetClassName(), nullptr, popupStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, GetModuleInstance(), nullptr);
        if (!created) {
            ShowErrorFromLastError(GetClassName());
            return nullptr;
        }
        hwnd = created;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        id = 0;
        RegisterWithParent(parent);
    }
    // Runs for an existing window too, so another Create call raises it again without moving or
    // activating it.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return hwnd;
}

bool Tooltip::AddTool(HWND window, UINT toolId, const wchar_t* toolText) {
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    // The tooltip then watches the window's mouse messages itself, and the owner need not relay
    // them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = toolId;
    GetClientRect(window, &tool.rect);
    tool.hinst = GetModuleInstance();
    tool.lpszText = const_cast<wchar_t*>(toolText);
    return SendMessageW(hwnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == 1;
}

bool Tooltip::AddCallbackTool(HWND window, UINT toolId) {
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = toolId;
    // Reaches the largest signed 16-bit coordinate, so a resize needs no update, unlike the
    // rectangle AddTool measures once.
    tool.rect = {0, 0, 32767, 32767};
    tool.hinst = GetModuleInstance();
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    return SendMessageW(hwnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == 1;
}

void Tooltip::Pop() {
    if (hwnd)
        SendMessageW(hwnd, TTM_POP, 0, 0);
}

} // namespace Win
