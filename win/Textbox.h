#pragma once
// An edit control that keeps its text while no window exists, reads numbers from what the user
// typed, answers its own colour request and shows balloon tips.
#include "win/ObjectModule.h"

#include "cg/Brush.h"

namespace Win {

class Textbox : public ObjectModule<Sys::ITextbox> {
public:
    Textbox() = default;
    ~Textbox() override = default;

    const wchar_t* GetClassName() override { return L"Edit"; }
    // With code WM_CTLCOLOREDIT: true for this box's colour request, with the DC and result set;
    // otherwise its WM_COMMAND notification of that code.
    bool IsEvent(WindowMessage* message, int code) override;
    void SaveValue() override;
    void RegisterWithParent(HWND parent) override;

    void SetBackColor(COLORREF color);
    void SetTextColor(COLORREF color);

    void SetDouble(double value) override;
    double GetDouble() override;
    void SetInt(int value) override;
    int GetInt() override;
    void SetPassword(bool password) override;
    bool IsPassword() override;
    void SetReadOnly(bool readOnly) override;
    bool IsReadOnly() override;
    void SetMaxLength(int length) override;
    int GetMaxLength() override;
    void SetMultiline(bool multiline) override;
    bool IsMultiline() override;
    bool ShowBalloonTip(const std::wstring& title, const std::wstring& tipText, int icon) override;
    bool ShowBalloonTip(const wchar_t* title, const wchar_t* tipText, int icon) override;
    bool HideBalloonTip() override;

    void Exchange(bool toWindow) override;
    std::wstring* GetValue() override { return &text; }

    COLORREF backColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);

private:
    HBRUSH GetBrush();
    // Rebuilds the background brush and repaints with the new colours.
    void ColorsChanged();
    bool HasStyle(DWORD bit);
    void ChangeStyle(DWORD bit, bool on);
    CG::Brush brush;
};

// The number in a text the way a text box reads it: digits and minus signs (also U+2212) of the
// first 32 characters up to the first '.', everything else skipped; 0 when there are none.
int ParseTextInt(const std::wstring& source);
// Digits, signs, '.', 'E' and 'e' of the first 32 characters; 0 when there are none.
double ParseTextDouble(const std::wstring& source);

} // namespace Win
