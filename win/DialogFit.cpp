/*
 * Resizes a dialog around the right and bottom edges of its children, working in client pixels and
 * applying the difference to the outer window.
 */
#include "win/DialogFit.h"

namespace Win {

void FitClientToChildren(HWND dialog, int margin) {
    RECT used = {0, 0, 0, 0};
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Before the dialog is shown no child is visible yet: their own style tells.
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT place = {0, 0, 0, 0};
        GetWindowRect(child, &place);
        // GetWindowRect gives screen coordinates; the edges are compared in client ones.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        used.right = place.right > used.right ? place.right : used.right;
        used.bottom = place.bottom > used.bottom ? place.bottom : used.bottom;
    }
    // Without a child to measure the dialog keeps its size.
    if (used.right <= 0 || used.bottom <= 0)
        return;
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    // Children reaching 250 in a client 300 wide with margin 10 give dx = -40: the window gets 40
    // narrower and its left edge moves 20 right.
    const int dx = int(used.right) + margin - int(client.right);
    const int dy = int(used.bottom) + margin - int(client.bottom);
    RECT window = {0, 0, 0, 0};
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, window.left - dx / 2, window.top - dy / 2, window.right - window.left + dx,
                 window.bottom - window.top + dy, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace Win
