#pragma once
// A push button, check box or radio button; keeps its check state while no window exists.
#include "win/ObjectModule.h"

namespace Win {

class Button : public ObjectModule<Sys::IButton> {
public:
    Button() = default;

    const wchar_t* GetClassName() override { return L"Button"; }
    // WM_COMMAND from this button with that notification, or code WM_DRAWITEM and its draw request.
    bool IsEvent(WindowMessage* message, int code) override;
    void SaveValue() override;
    void RegisterWithParent(HWND parent) override;

    void SetChecked(bool checked) override;
    bool IsChecked() override;
    void Exchange(bool toWindow) override;
    bool* GetValue() override { return &keptCheck; }

    // For owner-drawn buttons: stored with a repaint.
    void SetColor(COLORREF buttonColor);
    void SetImage(HANDLE buttonImage);

    bool keptCheck = false;
    COLORREF color = RGB(245, 245, 245);
    HANDLE image = nullptr; // not owned
};

} // namespace Win
