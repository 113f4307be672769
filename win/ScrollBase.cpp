/*
 * Routes every input of the control to a few common paths. Scroll keys and the wheel become
 * WM_VSCROLL or WM_HSCROLL messages sent to the control's own window, so they take the same way as
 * the scroll bars. Clicks pass through Click to the derived class's OnMouseSelect and then to the
 * parent as WM_COMMAND. Painting goes through the off-screen bitmap, which OnCreate and OnSize
 * keep at the size of the window.
 */
#include "win/ScrollBase.h"

#include "win/BufferedPaint.h"
#include "win/CommandEvent.h"
#include "win/ScrollKeys.h"

#include "cg/Font.h"
#include "cg/Gdi.h"
#include "base/GdiHandles.h"

namespace Win {

namespace {
bool scrollClassRegistered = false;

} // namespace

ScrollBase::ScrollBase() {
    if (!scrollClassRegistered) {
        scrollClassRegistered = true;
        // The control paints every pixel itself: no background brush.
        RegisterWindowClass(LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    }
}

ScrollBase::~ScrollBase() = default;

bool ScrollBase::IsEvent(WindowMessage* message, int code) {
    return IsCommandFrom(message, id, code);
}

void ScrollBase::SetFont(CG::Font& newFont) {
    SetFont(newFont.GetHandle());
}

// The hook runs before the metrics are refreshed, so textMetrics still describes the earlier font
// inside it. The scroll bars come last because their pages depend on the cell size, which the hook
// may change.
void ScrollBase::SetFont(HFONT newFont) {
    font = newFont;
    LOGFONTW description = {};
    GetFontDescription(font, description);
    OnFontChanged(description);
    RefreshTextMetrics();
    UpdateScrollBars();
    InvalidateAll();
}

void ScrollBase::OnFontChanged(const LOGFONTW&) {}

// Without a font the DC's default font is measured; without a DC the old metrics stay.
void ScrollBase::RefreshTextMetrics() {
    Sys::UniqueScreenDc screen(GetDC(nullptr));
    if (!screen)
        return;
    HGDIOBJ previous = font ? SelectObject(screen.get(), font) : nullptr;
    GetTextMetricsW(screen.get(), &textMetrics);
    if (previous)
        SelectObject(screen.get(), previous);
}

// No erase is requested, because the class brush is null and PaintGrid fills the background.
void ScrollBase::InvalidateAll() {
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, FALSE);
}

void ScrollBase::StoreColor(COLORREF& field, COLORREF color) {
    if (field == color)
        return;
    field = color;
    InvalidateAll();
}

void ScrollBase::SetBackColor(COLORREF color) {
    StoreColor(backColor, color);
}

void ScrollBase::SetTextColor(COLORREF color) {
    StoreColor(textColor, color);
}

void ScrollBase::SetLineColor(COLORREF color) {
    StoreColor(lineColor, color);
}

void ScrollBase::SetSelectionColor(COLORREF color) {
    StoreColor(selectionColor, color);
}

// SendMessageW returns only after the parent has handled the notification, so callers update their
// state first.
void ScrollBase::Notify(int code, LPARAM lParam) {
    HWND target = parentHwnd ? parentHwnd : GetParent(hwnd);
    if (target)
        SendMessageW(target, WM_COMMAND, MAKEWPARAM(id, code), lParam);
}

void ScrollBase::OnCreate(WindowMessage* message) {
    // Stored before SetFocus, which can run OnSetFocus, and with it Notify, before it returns.
    parentHwnd = GetParent(hwnd);
    SetFocus(hwnd);
    RefreshTextMetrics();
    if (width != 0 && height != 0) {
        offscreen.Create(hwnd, width, height);
        UpdateScrollBars();
    }
    message->result = 0;
}

void ScrollBase::OnSize(WindowMessage* message) {
    // A minimised window has no area to paint; the bitmap comes back with the next real size.
    if (width > 0 && height > 0)
        offscreen.Create(hwnd, width, height);
    else
        offscreen.Destroy();
    UpdateScrollBars();
    message->result = 0;
}

// In a dialog this brings the arrow keys to the control instead of moving the focus.
void ScrollBase::OnGetDlgCode(WindowMessage* message) {
    message->result = DLGC_WANTARROWS;
}

void ScrollBase::OnKeyDown(WindowMessage* message) {
    message->result = 0;
    if (!Enabled())
        return;
    UINT scrollMessage = WM_VSCROLL;
    int code = -1;
    if (!ScrollRequestOfKey(message->wParam, scrollMessage, code)) {
        // Keys that do not scroll are handed on to the parent.
        if (parentHwnd)
            SendMessageW(parentHwnd, WM_KEYDOWN, message->wParam, message->lParam);
        return;
    }
    SendMessageW(hwnd, scrollMessage, MAKEWPARAM(code, 0), 0);
}

void ScrollBase::OnSetFocus(WindowMessage* message) {
    // Set before the repaint, since PaintGrid picks the selection colours by it. Nothing else
    // looks different with focus, so the selection's rectangle is enough.
    hasFocus = true;
    RECT selection;
    if (GetSelectionRect(selection)) {
        InvalidateRect(hwnd, &selection, FALSE);
        Notify(NotifySetFocus, 0);
    }
    message->result = 0;
}

void ScrollBase::OnKillFocus(WindowMessage* message) {
    hasFocus = false;
    RECT selection;
    if (GetSelectionRect(selection)) {
        InvalidateRect(hwnd, &selection, FALSE);
        Notify(NotifyKillFocus, 0);
    }
    message->result = 0;
}

void ScrollBase::Click(WindowMessage* message, int code) {
    message->result = 0;
    if (!Enabled())
        return;
    // Focus comes first, so NotifySetFocus for an existing selection precedes the notifications of
    // the click.
    SetFocus(hwnd);
    if (OnMouseSelect(message))
        Notify(code, message->lParam);
}

void ScrollBase::OnLButtonDown(WindowMessage* message) {
    Click(message, NotifyClick);
}

void ScrollBase::OnRButtonDown(WindowMessage* message) {
    Click(message, NotifyRightClick);
}

void ScrollBase::OnLButtonDblClk(WindowMessage* message) {
    Click(message, NotifyDoubleClick);
}

void ScrollBase::OnMouseWheel(WindowMessage* message) {
    message->result = 0;
    if (!Enabled())
        return;
    // One row per wheel message, whatever the delta.
    short delta = static_cast<short>(HIWORD(message->wParam));
    // The signed cast matters: a delta of -120 read as unsigned would be 65416 and scroll up.
    SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
}

void ScrollBase::OnPaint(WindowMessage* message) {
    message->result = 0;
    PaintThroughBitmap(hwnd, offscreen, [this](CG::Gdi& gdi) {
        if (font)
            gdi.SelectFontHandle(font);
        PaintGrid(gdi, false);
    });
}

} // namespace Win
