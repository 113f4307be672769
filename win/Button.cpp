/*
 * Keeps a button's check state in the live control while a window exists and in keptCheck
 * otherwise. SaveValue copies the state out while the window still exists, and RegisterWithParent
 * puts it into the next one.
 */
#include "win/Button.h"

#include "win/CommandEvent.h"

namespace Win {

bool Button::IsEvent(WindowMessage* message, int code) {
    return IsCommandOrDrawItemFrom(message, id, code);
}

void Button::SaveValue() {
    // Only a live control has a value to save; the kept one stays otherwise.
    if (!HasWindow())
        return;
    keptCheck = SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    PendingState = true;
}

void Button::RegisterWithParent(HWND parent) {
    // With nothing pending, the new control keeps its own initial state instead of being forced to
    // unchecked.
    if (PendingState)
        SetChecked(keptCheck);
    Module::RegisterWithParent(parent);
}

void Button::SetChecked(bool checked) {
    if (HasWindow()) {
        // keptCheck is not updated here, so GetValue can lag behind the control until SaveValue or
        // Exchange(false) reads it.
        SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    keptCheck = checked;
    PendingState = true;
}

bool Button::IsChecked() {
    if (HasWindow())
        return SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return PendingState && keptCheck;
}

void Button::Exchange(bool toWindow) {
    if (!HasWindow())
        return;
    if (toWindow)
        SendMessageW(hwnd, BM_SETCHECK, keptCheck ? BST_CHECKED : BST_UNCHECKED, 0);
    else
        keptCheck = SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Button::SetColor(COLORREF buttonColor) {
    color = buttonColor;
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Button::SetImage(HANDLE buttonImage) {
    image = buttonImage;
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace Win
