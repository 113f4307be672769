#pragma once
// Acts on a modal window (a popup menu or a dialog) from inside its own message loop, as a user
// would: a helper window's timer, set before the action that opens it, ticks inside that loop and
// looks for the window among the thread's top-level windows until it is there. Also the readers
// and keys of a popup menu.
#include <windows.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace WinTest {

class ModalDriver {
public:
    // find: whether a window is the one to act on; act: what a user does with it.
    ModalDriver(std::function<bool(HWND)> find, std::function<void(HWND)> act)
        : find(std::move(find)), act(std::move(act)) {
        helper =
            CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(helper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ModalDriver::Procedure)));
    }
    ~ModalDriver() { DestroyWindow(helper); }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Call right before the action that opens the window; it looks for tries x 10 ms at most. A
    // timer does the looking: its ticks come only when the queue is empty, which is also when a
    // dialog's own loop first shows the dialog.
    void Arm(int tries = 500) {
        triesLeft = tries;
        SetTimer(helper, 1, 10, nullptr);
    }

    // How many times the window was found and acted on.
    int acted = 0;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ModalDriver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message != WM_TIMER)
            return CallWindowProcW(self->original, hwnd, message, wParam, lParam);
        self->found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &ModalDriver::Find, reinterpret_cast<LPARAM>(self));
        if (self->found || --self->triesLeft <= 0)
            KillTimer(hwnd, 1);
        if (self->found) {
            ++self->acted;
            self->act(self->found);
        }
        return 0;
    }
    static BOOL CALLBACK Find(HWND window, LPARAM lParam) {
        auto* self = reinterpret_cast<ModalDriver*>(lParam);
        if (!IsWindowVisible(window) || !self->find(window))
            return TRUE;
        self->found = window;
        return FALSE;
    }

    std::function<bool(HWND)> find;
    std::function<void(HWND)> act;
    HWND helper = nullptr;
    HWND found = nullptr;
    int triesLeft = 0;
    WNDPROC original = nullptr;
};

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}
inline std::wstring CaptionOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}
inline bool IsPopupMenu(HWND window) {
    return ClassOf(window) == L"#32768";
}
inline std::function<bool(HWND)> DialogCalled(const wchar_t* caption) {
    std::wstring wanted = caption;
    return [wanted](HWND window) { return ClassOf(window) == L"#32770" && CaptionOf(window) == wanted; };
}

struct MenuEntry {
    UINT id; // 0 for a separator
    std::wstring caption;
};

// The items of the menu a popup-menu window shows, in order.
inline std::vector<MenuEntry> MenuEntries(HWND menuWindow) {
    std::vector<MenuEntry> entries;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[128] = {};
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        item.dwTypeData = caption;
        item.cch = 128;
        GetMenuItemInfoW(menu, i, TRUE, &item);
        if (item.fType & MFT_SEPARATOR)
            entries.push_back({0, L"-"});
        else
            entries.push_back({item.wID, caption});
    }
    return entries;
}

// Picks the item with that command as a user does with the keyboard: down to it, then Enter.
inline void ChooseMenuItem(HWND menuWindow, UINT command) {
    int downs = 0;
    for (const MenuEntry& entry : MenuEntries(menuWindow)) {
        if (entry.id == 0)
            continue;
        ++downs;
        if (entry.id == command)
            break;
    }
    for (int i = 0; i < downs; ++i)
        PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

} // namespace WinTest
