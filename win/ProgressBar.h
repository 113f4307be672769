#pragma once
// A drawn progress bar: a shaded band in the background colour with the bar in the line colour,
// horizontal or (window style bit 4) vertical, with an optional centred text.
#include "win/Control.h"

namespace Win {

class ProgressBar : public Control {
public:
    // Background RGB(200, 200, 200), text black, bar RGB(0, 200, 0); scheme 0 keeps the control's
    // default colours.
    ProgressBar();
    ~ProgressBar() override;

    void OnCreate(WindowMessage* message) override;
    // Timer 1 moves a marquee bar on.
    void OnTimer(WindowMessage* message) override;
    void Paint(CG::IGdi& gdi) override;

    // The owner sets these and invalidates.
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    bool vertical = false;
    bool marquee = false;

private:
    // Lines along the bar from one edge to the other, lightest in the middle, and an outline.
    void ShadeBand(CG::IGdi& gdi, int from, int to, COLORREF color);
    void PaintText(CG::IGdi& gdi);
};

} // namespace Win
