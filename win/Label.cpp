/*
 * Colours a static control by answering its WM_CTLCOLORSTATIC request. The setters store a value
 * and invalidate the window; the repaint raises a new request, and IsEvent puts the stored colours
 * into it.
 */
#include "win/Label.h"

namespace Win {

HBRUSH Label::GetBrush() {
    if (!brush.GetHandle())
        brush.Create(backColor);
    return brush.GetHandle();
}

bool Label::IsEvent(WindowMessage* message, int code) {
    if (code != WM_CTLCOLORSTATIC)
        return Module::IsEvent(message, code);
    // Several labels can share one parent, so lParam, the control's window, decides whose request
    // this is.
    if (message->message != WM_CTLCOLORSTATIC || !hwnd || reinterpret_cast<HWND>(message->lParam) != hwnd)
        return false;
    HDC dc = reinterpret_cast<HDC>(message->wParam);
    ::SetTextColor(dc, textColor);
    if (transparent) {
        SetBkMode(dc, TRANSPARENT);
        message->result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    } else {
        SetBkColor(dc, backColor);
        // The control paints with this brush after the call returns, so the label keeps owning it.
        message->result = reinterpret_cast<LRESULT>(GetBrush());
    }
    return true;
}

void Label::SetTextColor(COLORREF color) {
    textColor = color;
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Label::SetBackColor(COLORREF color) {
    backColor = color;
    // A brush already made takes the new colour; otherwise it is made on the first request.
    if (brush.GetHandle())
        brush.Create(backColor);
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Label::SetTransparent(bool isTransparent) {
    transparent = isTransparent;
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Label::FitWidthToText() {
    if (!HasWindow())
        return;
    const std::wstring& shown = GetText();
    HDC dc = GetDC(hwnd);
    if (!dc)
        return;
    // WM_GETFONT gives null for the system font; selecting null fails and leaves the DC's default
    // font.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE extent = {0, 0};
    const BOOL measured = GetTextExtentPoint32W(dc, shown.c_str(), int(shown.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    RECT place = {0, 0, 0, 0};
    GetWindowRect(hwnd, &place);
    // For a label 100 pixels wide, text of 140 widens it to 140 and text of 80 changes nothing.
    if (!measured || extent.cx <= place.right - place.left)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, extent.cx, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace Win
