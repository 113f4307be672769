#pragma once
// How the controls recognise their own notifications among their parent's messages.
#include "win/WindowMessage.h"

namespace Win {

// WM_COMMAND from the control with this id and this notification code. A wrapper without a
// window (id -1) matches nothing, not even the commands of IDC_STATIC controls.
inline bool IsCommandFrom(const WindowMessage* message, int id, int code) {
    return id >= 0 && message->message == WM_COMMAND && LOWORD(message->wParam) == (id & 0xFFFF) &&
           HIWORD(message->wParam) == code;
}

// The same, or with the code WM_DRAWITEM the owner-draw request of the control.
inline bool IsCommandOrDrawItemFrom(const WindowMessage* message, int id, int code) {
    if (message->message == WM_COMMAND)
        return IsCommandFrom(message, id, code);
    return code == WM_DRAWITEM && message->message == WM_DRAWITEM && (int)message->wParam == id;
}

} // namespace Win
