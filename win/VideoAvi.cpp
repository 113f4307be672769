/*
 * Drives the system animation control by messages. Open and OpenFile both go through OpenClip, and
 * Play and Stop then act on the clip it loaded. The object keeps the background brush, and IsEvent
 * hands it over when the control asks for its colours. Without a window the clip calls return
 * false, while SetBackColor still stores the colour for later.
 */
#include "win/VideoAvi.h"

#include "win/CommandEvent.h"

#include <commctrl.h>

namespace Win {

VideoAvi::VideoAvi() {
    backBrush.Create(backColor);
}

VideoAvi::~VideoAvi() = default;

HWND VideoAvi::Create(DWORD exStyle, const wchar_t*, DWORD style, int x, int y, int cx, int cy, HWND parent,
                      int controlId) {
    if (HasWindow())
        return nullptr;
    hwnd = nullptr;
    HWND created = CreateWindowExW(exStyle, GetClassName(), nullptr, style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                                   GetModuleInstance(), nullptr);
    if (!created) {
        ShowErrorFromLastError(GetClassName());
        return nullptr;
    }
    hwnd = created;
    SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_FRAMECHANGED | SWP_NOZORDER);
    ShowWindow(hwnd, SW_SHOW);
    DesignRect = MakeDesignRect(x, y, cx, cy);
    width = cx;
    height = cy;
    id = controlId;
    return hwnd;
}

bool VideoAvi::IsEvent(WindowMessage* message, int code) {
    // Cleared before any test, so a message that is not this control's leaves 0 behind.
    message->result = 0;
    if (!hwnd)
        return false;
    if (message->message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(message->lParam) == hwnd) {
        // The brush is meant only for a transparent control; the request of an opaque one is
        // reported as not handled.
        if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & ACS_TRANSPARENT))
            return false;
        ::SetBkColor(reinterpret_cast<HDC>(message->wParam), backColor);
        message->result = reinterpret_cast<LRESULT>(backBrush.GetHandle());
        return true;
    }
    if (IsCommandFrom(message, id, code)) {
        message->result = 1;
        return true;
    }
    return false;
}

bool VideoAvi::OpenClip(WPARAM instance, LPARAM clip) {
    if (!HasWindow())
        return false;
    // Closing first means that a failed open leaves the control empty instead of still holding the
    // old clip.
    SendMessageW(hwnd, ACM_OPENW, 0, 0);
    bool opened = SendMessageW(hwnd, ACM_OPENW, instance, clip) != 0;
    ShowWindow(hwnd, SW_SHOW);
    return opened;
}

bool VideoAvi::Open(int resourceId) {
    // The id travels as the pointer value itself: resource 105 is passed as the pointer 105, not
    // as a string.
    return OpenClip(reinterpret_cast<WPARAM>(GetModuleInstance()),
                    reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(resourceId)));
}

bool VideoAvi::OpenFile(const wchar_t* path) {
    if (!path)
        return false;
    return OpenClip(0, reinterpret_cast<LPARAM>(path));
}

bool VideoAvi::Play(int from, int to, int repeat) {
    if (!HasWindow())
        return false;
    // Both frames are packed into 16-bit halves, the first one low: from 0 to -1 becomes
    // 0xFFFF0000, and the control reads 0xFFFF as the last frame.
    return SendMessageW(hwnd, ACM_PLAY, static_cast<WPARAM>(repeat), MAKELPARAM(from, to)) != 0;
}

bool VideoAvi::Stop() {
    return HasWindow() && SendMessageW(hwnd, ACM_STOP, 0, 0) != 0;
}

void VideoAvi::SetBackColor(COLORREF color) {
    backColor = color;
    backBrush.Create(color);
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace Win
