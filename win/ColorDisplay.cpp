/*
 * Paints a filled panel with one line of text, in grey tones while its window is disabled, and
 * repaints it on a timer. Draw reads the colours, font, size and text from the object each time,
 * so OnTimer need only invalidate the window for the next paint to pick up changes.
 */
#include "win/ColorDisplay.h"

#include "cg/Brush.h"
#include "cg/IGdi.h"

namespace Win {

namespace {
const UINT_PTR repaintTimer = 1;
}

ColorDisplay::ColorDisplay() = default;

ColorDisplay::~ColorDisplay() {
    // In this body the object is still a ColorDisplay, so the paint that UpdateWindow forces still
    // reaches this Draw.
    if (HasWindow()) {
        KillTimer(hwnd, repaintTimer);
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
}

void ColorDisplay::OnTimer(WindowMessage* message) {
    message->result = 0;
    if (message->wParam == repaintTimer)
        Invalidate(false);
}

void ColorDisplay::Draw(CG::IGdi& gdi) {
    // Without a window the panel counts as enabled.
    const bool enabled = !hwnd || IsWindowEnabled(hwnd);
    const COLORREF back = enabled ? backColor : GetSysColor(COLOR_BTNFACE);
    const COLORREF fore = enabled ? textColor : RGB(200, 200, 200);
    CG::Brush brush;
    brush.Create(back);
    gdi.FillRect(gdi.GetPaintRect(), brush);
    if (text.empty())
        return;

    int usableHeight = height;
    if (HasWindow() && ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_BORDER) ||
                        (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)))
        usableHeight -= 2;
    gdi.SetBkColor(back);
    gdi.SetTextColor(fore);
    if (font)
        gdi.SelectFontHandle(font);
    TEXTMETRICW metrics = {};
    gdi.GetTextMetrics(metrics);
    // Height 20 and a 13-pixel font give (20 - 13 + 1) / 2 = 4; a border gives (18 - 13 + 1) / 2 =
    // 3.
    const int y = (usableHeight - metrics.tmHeight + 1) / 2;
    int x = 0;
    switch (alignment) {
    case AlignLeft:
        gdi.SetTextAlign(TA_LEFT);
        x = metrics.tmAveCharWidth;
        break;
    case AlignRight:
        gdi.SetTextAlign(TA_RIGHT);
        x = width - metrics.tmAveCharWidth;
        break;
    case AlignCentre:
        gdi.SetTextAlign(TA_CENTER);
        x = (width + 1) / 2;
        break;
    default:
        return;
    }
    gdi.TextOut(x, y, text);
}

} // namespace Win
