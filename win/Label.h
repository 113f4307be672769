#pragma once
// A static text control that can answer its own colour request.
#include "win/ObjectModule.h"

#include "cg/Brush.h"

namespace Win {

class Label : public ObjectModule<Sys::IObject> {
public:
    Label() = default;
    ~Label() override = default;

    const wchar_t* GetClassName() override { return L"Static"; }
    // With code WM_CTLCOLORSTATIC: true for this label's colour request, with the DC and result set.
    bool IsEvent(WindowMessage* message, int code) override;

    void SetTextColor(COLORREF color);
    void SetBackColor(COLORREF color);
    void SetTransparent(bool isTransparent);
    // Widens the label to the width of its text in its font, so that no word is cut or wrapped
    // away; a label wide enough already keeps its width.
    void FitWidthToText();

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backColor = GetSysColor(COLOR_BTNFACE);
    bool transparent = false;

private:
    HBRUSH GetBrush();
    CG::Brush brush;
};

} // namespace Win
