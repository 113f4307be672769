#include "win/ProgressBar.h"

#include "base/Color.h"
#include "cg/Brush.h"
#include "cg/Font.h"
#include "cg/IGdi.h"
#include "cg/Pen.h"

namespace Win {

namespace {
const int verticalStyle = 4;
const UINT_PTR marqueeTimer = 1;
} // namespace

ProgressBar::ProgressBar() {
    backColor = RGB(200, 200, 200);
    textColor = RGB(0, 0, 0);
    lineColor = RGB(0, 200, 0);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::OnCreate(WindowMessage* message) {
    Control::OnCreate(message);
    vertical = (GetWindowLongPtrW(hwnd, GWL_STYLE) & verticalStyle) != 0;
}

void ProgressBar::OnTimer(WindowMessage* message) {
    message->result = 0;
    if (message->wParam != marqueeTimer || !marquee)
        return;
    position += 2;
    if (position >= maximum)
        position = 0;
    Invalidate(true);
}

void ProgressBar::ShadeBand(CG::IGdi& gdi, int from, int to, COLORREF color) {
    const int thickness = vertical ? width : height;
    double lightness = Sys::Color(color).GetLightness();
    if (lightness > 0.95)
        lightness = 0.8;
    const int half = (thickness + 1) / 2;
    if (half <= 0)
        return;
    const double step = (0.95 - lightness) / half;
    auto shadeAt = [&](int i) {
        Sys::Color shade(color);
        shade.SetLightness(lightness + step * i);
        return shade.Get();
    };
    // The band lightens from both edges towards its middle, one shade per line. Lines of one
    // shade side by side are filled as one frame, each inside the one before: a page thousands of
    // pixels high gets a few hundred shapes instead of a line per pixel, the screen the same
    // pixels as line by line.
    gdi.SelectNullPen();
    int runStart = 0;
    COLORREF runShade = shadeAt(0);
    for (int i = 1; i <= half; ++i) {
        const COLORREF shade = i < half ? shadeAt(i) : runShade;
        if (i < half && shade == runShade)
            continue;
        CG::Brush brush;
        brush.Create(runShade);
        gdi.SelectBrush(brush);
        RECT frame = vertical ? RECT{runStart, from, width - runStart, to}
                              : RECT{from, runStart, to, height - runStart};
        gdi.FillRect(frame, brush.GetHandle());
        // The brush is deleted at the end of this pass; it must not stay selected.
        gdi.SelectNullBrush();
        runStart = i;
        runShade = shade;
    }
    CG::Pen outline;
    outline.Create(1, color);
    gdi.SelectPen(outline);
    gdi.SelectHollowBrush();
    if (vertical)
        gdi.Rectangle(0, from, width, to);
    else
        gdi.Rectangle(from, 0, to, height);
    gdi.SelectNullPen();
}

void ProgressBar::Paint(CG::IGdi& gdi) {
    const int range = maximum - minimum;
    const int done = position - minimum;
    const int length = vertical ? height : width;
    // An empty range shows the band without a bar instead of dividing by zero.
    int barStart = 0;
    int barEnd = 0;
    if (range > 0) {
        int filled = static_cast<int>(static_cast<double>(done) * length / range + 0.5);
        int ahead = static_cast<int>(static_cast<double>(done + 10) * length / range + 0.5);
        barStart = marquee ? filled : 0;
        barEnd = marquee ? ahead : filled;
    }
    ShadeBand(gdi, 0, length, backColor);
    if (barEnd > barStart) {
        if (vertical)
            ShadeBand(gdi, length - barEnd, length - barStart, lineColor);
        else
            ShadeBand(gdi, barStart, barEnd, lineColor);
    }
    if (!text.empty())
        PaintText(gdi);
}

void ProgressBar::PaintText(CG::IGdi& gdi) {
    gdi.SetBkTransparent(true);
    gdi.SetTextColor(textColor);
    if (!vertical) {
        if (font)
            gdi.SelectFontHandle(font);
        gdi.SetTextAlign(0);
        RECT whole = {0, 0, width, height};
        gdi.TextOutCentered(whole, text);
        return;
    }
    LOGFONTW description = {};
    GetFontDescription(font, description);
    description.lfEscapement = 900;
    description.lfOrientation = 900;
    description.lfHeight = fontHeight;
    CG::Font turned;
    turned.Create(description);
    gdi.SelectFont(turned);
    gdi.SetTextAlign(TA_BOTTOM);
    SIZE extent = {0, 0};
    gdi.GetTextExtent(text, extent);
    gdi.TextOut((width + extent.cy) / 2, (height + extent.cx) / 2, text);
}

} // namespace Win
