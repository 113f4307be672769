#pragma once
// A coloured panel that shows one line of text, left, right or centred, vertically centred.
#include "win/Control.h"

namespace Win {

class ColorDisplay : public Control {
public:
    // Values of alignment.
    enum Alignment : int { AlignLeft = 0, AlignRight = 2, AlignCentre = 6 };

    ColorDisplay();
    // Stops timer 1 and paints the window once more.
    ~ColorDisplay() override;

    void Draw(CG::IGdi& gdi) override;
    // Timer 1 repaints.
    void OnTimer(WindowMessage* message) override;

    int alignment = AlignLeft;
};

} // namespace Win
