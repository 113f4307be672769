#pragma once
// The lower layer of the scrolling grid: window class, off-screen bitmap, colours, font, focus, and
// the message handlers that turn mouse, wheel and keys into selection, scrolling and notifications.
// The cell geometry, selection and painting are Win::ScrollControl's.
#include "cg/DDBitmap.h"
#include "win/Window.h"

namespace CG {
class IGdi;
}

namespace Win {

class ScrollBase : public Window {
public:
    // Codes of the WM_COMMAND notifications sent to the parent: wParam = MAKEWPARAM(id, code).
    enum Notification : int {
        NotifyClick = 1,             // lParam: the mouse message's lParam
        NotifyRightClick = 2,        // lParam: the mouse message's lParam
        NotifyDoubleClick = 3,       // lParam: the mouse message's lParam
        NotifyHScroll = 10,          // after the content moved horizontally
        NotifyVScroll = 11,          // after the content moved vertically
        NotifySetFocus = 12,         // focus gained while a selection exists
        NotifyKillFocus = 13,        // focus lost while a selection exists
        NotifySelectionChanged = 14, // lParam: the mouse lParam when set by a click, else 0
    };

    // Registers the window class "WINBASESCROLL" once per process.
    ScrollBase();
    ~ScrollBase() override;

    // WM_COMMAND from this control with the given notification code.
    bool IsEvent(WindowMessage* message, int code) override;
    // The font is not owned; it must outlive the control's use of it.
    void SetFont(CG::Font& font) override;
    void SetFont(HFONT newFont) override;
    HFONT GetFont() override { return font; }
    const wchar_t* GetClassName() override { return L"WINBASESCROLL"; }

    void OnCreate(WindowMessage* message) override;
    void OnGetDlgCode(WindowMessage* message) override;
    void OnKeyDown(WindowMessage* message) override;
    void OnKillFocus(WindowMessage* message) override;
    void OnLButtonDblClk(WindowMessage* message) override;
    void OnLButtonDown(WindowMessage* message) override;
    void OnRButtonDown(WindowMessage* message) override;
    void OnMouseWheel(WindowMessage* message) override;
    void OnPaint(WindowMessage* message) override;
    void OnSetFocus(WindowMessage* message) override;
    void OnSize(WindowMessage* message) override;

    // Each stores the colour and repaints the whole window when it changed.
    virtual void SetBackColor(COLORREF color);
    virtual void SetTextColor(COLORREF color);
    virtual void SetLineColor(COLORREF color);
    virtual void SetSelectionColor(COLORREF color);
    // Scrolls so that a selection outside the window becomes the first visible row (or column).
    virtual void EnsureSelectionVisible() = 0;
    // False only for a single selected cell that is not wholly inside the client area.
    virtual bool IsSelectionVisible() = 0;
    // Selects nothing (notifying the parent) when something was selected.
    virtual void ClearSelection() = 0;
    // Repaints the selected cell when it is visible.
    virtual void InvalidateSelection() = 0;
    // The selection's rectangle in client coordinates; false (and an empty rectangle) for none.
    virtual bool GetSelectionRect(RECT& rect) = 0;
    // Ranges and pages of both scroll bars from the counts and the cell size.
    virtual void UpdateScrollBars() = 0;
    // Hook: the font changed to this description.
    virtual void OnFontChanged(const LOGFONTW& description);
    // Selects what lies under the mouse of a click; true when the click notification is to follow.
    virtual bool OnMouseSelect(WindowMessage* message) = 0;
    // Paints the part of the grid that needs painting; printing is false for the window.
    virtual void PaintGrid(CG::IGdi& gdi, bool printing) = 0;

    TEXTMETRICW textMetrics = {};
    CG::DDBitmap offscreen;
    bool hasFocus = false;
    HWND parentHwnd = nullptr;
    COLORREF backColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF lineColor = RGB(235, 235, 235);
    COLORREF selectionColor = RGB(150, 255, 130);
    HFONT font = nullptr;

protected:
    // Sends WM_COMMAND with MAKEWPARAM(id, code) to the parent.
    void Notify(int code, LPARAM lParam);
    // Metrics of the current font on the screen.
    void RefreshTextMetrics();
    void InvalidateAll();
    bool Enabled() const { return hwnd && IsWindowEnabled(hwnd); }

private:
    // Clicks of both buttons and double clicks: focus, selection, then the notification.
    void Click(WindowMessage* message, int code);
    void StoreColor(COLORREF& field, COLORREF color);
};

} // namespace Win
