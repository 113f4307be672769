/*
 * Fills and runs the system colour dialog; callers set the flags, starting colour and owner in cc
 * between construction and Show.
 */
#include "win/ColorDlg.h"

namespace Win {

namespace {
const COLORREF programColors[16] = {
    RGB(255, 200, 200), RGB(255, 255, 200), RGB(255, 200, 128), RGB(180, 255, 180),
    RGB(200, 255, 255), RGB(255, 168, 222), RGB(210, 210, 255), RGB(222, 222, 222),
    RGB(255, 230, 230), RGB(255, 255, 230), RGB(255, 240, 230), RGB(220, 255, 220),
    RGB(230, 255, 255), RGB(255, 217, 241), RGB(230, 230, 255), RGB(240, 240, 240),
};
COLORREF customColors[16];
} // namespace

COLORREF* CustomColors() {
    return customColors;
}

ColorDlg::ColorDlg() {
    for (int i = 0; i < 16; ++i)
        customColors[i] = programColors[i];
    ZeroMemory(&cc, sizeof cc);
    cc.lStructSize = sizeof cc;
    // The dialog writes the user's edits back through this pointer, so they last until the next
    // construction.
    cc.lpCustColors = customColors;
}

bool ColorDlg::Show() {
    return ChooseColorW(&cc) != FALSE;
}

} // namespace Win
