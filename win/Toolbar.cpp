/*
 * Loads the bar control classes, matches notifications by code and works out the size a toolbar
 * needs.
 */
#include "win/Toolbar.h"

#include <commctrl.h>

namespace Win {

namespace {
// Shared by all toolbars, so only the first constructor loads the classes.
bool barClassesReady = false;
}

Toolbar::Toolbar() {
    if (!barClassesReady) {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        barClassesReady = true;
    }
}

bool Toolbar::IsEvent(WindowMessage* message, int code) {
    if (message->message != WM_NOTIFY || !message->lParam)
        return false;
    const NMHDR* header = reinterpret_cast<const NMHDR*>(message->lParam);
    return (int)header->code == code;
}

bool Toolbar::GetIdealSize(SIZE& size) {
    // FALSE asks for the ideal width; the height is worked out below.
    if (!SendMessageW(hwnd, TB_GETIDEALSIZE, FALSE, reinterpret_cast<LPARAM>(&size)))
        return false;
    int rows = (int)SendMessageW(hwnd, TB_GETROWS, 0, 0);
    int buttonHeight = HIWORD(SendMessageW(hwnd, TB_GETBUTTONSIZE, 0, 0));
    TBMETRICS metrics = {};
    metrics.cbSize = sizeof metrics;
    metrics.dwMask = TBMF_BUTTONSPACING;
    SendMessageW(hwnd, TB_GETMETRICS, 0, reinterpret_cast<LPARAM>(&metrics));
    // One spacing more than there are rows, plus 2: two rows of 22 with spacing 6 give 3 * 6 + 2 *
    // 22 + 2 = 64.
    size.cy = (rows + 1) * metrics.cyButtonSpacing + rows * buttonHeight + 2;
    return true;
}

} // namespace Win
