#pragma once
// The page view of the print preview: paints its connector's current page on a white sheet that
// keeps the paper's proportions, centred on a button-face background.
#include "win/Window.h"

namespace Win {

class PrintConnector;

class PrintPreview : public Window {
public:
    explicit PrintPreview(PrintConnector* owner = nullptr);

    const wchar_t* GetClassName() override { return L"WINPRINTPREVIEW"; }
    void OnEraseBackground(WindowMessage* message) override;
    void OnPaint(WindowMessage* message) override;

    // The paper of paperWidth x paperHeight fitted into client, keeping its proportions, centred.
    static RECT FitPage(const RECT& client, int paperWidth, int paperHeight);

    PrintConnector* connector;
};

} // namespace Win
