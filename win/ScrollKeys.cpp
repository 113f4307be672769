/*
 * Translates navigation keys into the message and request code that a scroll bar would send. The
 * message is preset to WM_VSCROLL, so only the horizontal keys replace it. For other keys the
 * result is false and code keeps its value.
 */
#include "win/ScrollKeys.h"

namespace Win {

bool ScrollRequestOfKey(WPARAM key, UINT& scrollMessage, int& code) {
    scrollMessage = WM_VSCROLL;
    switch (key) {
    case VK_PRIOR:
        code = SB_PAGEUP;
        return true;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        return true;
    case VK_END:
        code = SB_BOTTOM;
        return true;
    case VK_HOME:
        code = SB_TOP;
        return true;
    case VK_UP:
        code = SB_LINEUP;
        return true;
    case VK_DOWN:
        code = SB_LINEDOWN;
        return true;
    // Left and Right move by a page of columns, whereas Up and Down move by one row.
    case VK_LEFT:
        scrollMessage = WM_HSCROLL;
        code = SB_PAGELEFT;
        return true;
    case VK_RIGHT:
        scrollMessage = WM_HSCROLL;
        code = SB_PAGERIGHT;
        return true;
    default:
        return false;
    }
}

} // namespace Win
