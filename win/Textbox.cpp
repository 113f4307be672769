/*
 * Reads numbers out of an edit control's text, writes them back, and keeps colours and text in the
 * object so that they outlast the window. Number access goes through the text: SetInt and
 * SetDouble format into SetText, GetInt and GetDouble parse GetText. SaveValue copies the live
 * text and marks it pending, and RegisterWithParent puts it into the next window. A colour change
 * rebuilds the brush, which IsEvent hands over when the control asks for its colours.
 */
#include "win/Textbox.h"

#include "win/CommandEvent.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace Win {

namespace {
// Limits the characters looked at, not the ones kept, so skipped spaces and separators use it up
// too.
const size_t numberLength = 32;
const wchar_t minusSign = 0x2212;
} // namespace

// Filters first and converts afterwards, so grouping characters do not end the number: "1 234.9"
// is copied as "1234" and gives 1234. A minus sign is kept wherever it stands, and wcstol stops at
// a misplaced one: "5-3" gives 5.
int ParseTextInt(const std::wstring& source) {
    std::wstring copied;
    size_t count = source.size() < numberLength ? source.size() : numberLength;
    for (size_t i = 0; i < count; ++i) {
        wchar_t c = source[i];
        if (c == L'.')
            break;
        if ((c >= L'0' && c <= L'9') || c == L'-')
            copied += c;
        else if (c == minusSign)
            copied += L'-';
    }
    if (copied.empty())
        return 0;
    // wcstol saturates instead of overflowing.
    return (int)wcstol(copied.c_str(), nullptr, 10);
}

// Unlike ParseTextInt, this keeps the point and the exponent: "-2.5e3 m" is copied as "-2.5e3" and
// gives -2500.
double ParseTextDouble(const std::wstring& source) {
    std::wstring copied;
    size_t count = source.size() < numberLength ? source.size() : numberLength;
    for (size_t i = 0; i < count; ++i) {
        wchar_t c = source[i];
        if ((c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.' || c == L'E' || c == L'e')
            copied += c;
        else if (c == minusSign)
            copied += L'-';
    }
    if (copied.empty())
        return 0;
    // Only the longest valid beginning counts: "1e5e2" gives 100000, and a lone "-" gives 0.
    return wcstod(copied.c_str(), nullptr);
}

// Made at the first colour request unless ColorsChanged has made it before. The box keeps the
// brush, because the system paints with it after IsEvent has returned.
HBRUSH Textbox::GetBrush() {
    if (!brush.GetHandle())
        brush.Create(backColor);
    return brush.GetHandle();
}

bool Textbox::IsEvent(WindowMessage* message, int code) {
    if (code == WM_CTLCOLOREDIT) {
        // The parent receives this request for each of its edit controls; lParam tells which one
        // is asking.
        if (message->message != WM_CTLCOLOREDIT || !hwnd || reinterpret_cast<HWND>(message->lParam) != hwnd)
            return false;
        HDC dc = reinterpret_cast<HDC>(message->wParam);
        ::SetTextColor(dc, textColor);
        ::SetBkColor(dc, backColor);
        // Lets the brush show behind the characters instead of a filled text background.
        SetBkMode(dc, TRANSPARENT);
        message->result = reinterpret_cast<LRESULT>(GetBrush());
        return true;
    }
    return IsCommandFrom(message, id, code);
}

void Textbox::SaveValue() {
    // Only a live control has a value to save; the kept one stays otherwise.
    if (!HasWindow())
        return;
    GetText(text);
    PendingState = true;
}

// The saved text goes into the new window before the base class registers the control, so it is in
// place when the parent learns of it.
void Textbox::RegisterWithParent(HWND parent) {
    if (PendingState)
        SetWindowTextW(hwnd, text.c_str());
    Module::RegisterWithParent(parent);
}

void Textbox::SetBackColor(COLORREF color) {
    backColor = color;
    ColorsChanged();
}

void Textbox::SetTextColor(COLORREF color) {
    textColor = color;
    ColorsChanged();
}

// The repaint makes the control ask for its colours again, and that request picks up the new
// brush; without a window the colours wait for the first request.
void Textbox::ColorsChanged() {
    brush.Create(backColor);
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, TRUE);
}

// %g keeps six significant digits: 1234567 becomes "1.23457e+06", which GetDouble reads as
// 1234570.
void Textbox::SetDouble(double value) {
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%g", value);
    SetText(std::wstring(buffer));
}

double Textbox::GetDouble() {
    return ParseTextDouble(GetText());
}

void Textbox::SetInt(int value) {
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%d", value);
    SetText(std::wstring(buffer));
}

int Textbox::GetInt() {
    return ParseTextInt(GetText());
}

// Without a window GetWindowLongW gives 0, so the answer is false.
bool Textbox::HasStyle(DWORD bit) {
    return (GetWindowLongW(hwnd, GWL_STYLE) & bit) != 0;
}

void Textbox::ChangeStyle(DWORD bit, bool on) {
    if (!HasWindow())
        return;
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    SetWindowLongW(hwnd, GWL_STYLE, on ? (style | (LONG)bit) : (style & ~(LONG)bit));
}

void Textbox::SetPassword(bool password) {
    ChangeStyle(ES_PASSWORD, password);
    // The edit control reads the style only at creation; the character makes the change visible.
    if (HasWindow()) {
        SendMessageW(hwnd, EM_SETPASSWORDCHAR, password ? L'*' : 0, 0);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

bool Textbox::IsPassword() {
    return HasStyle(ES_PASSWORD);
}

// The message also sets or clears ES_READONLY in the window style, which is where IsReadOnly finds
// it.
void Textbox::SetReadOnly(bool readOnly) {
    SendMessageW(hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool Textbox::IsReadOnly() {
    return HasStyle(ES_READONLY);
}

// Limits what the user can type, not text set by the program. A length of 0 selects the control's
// own maximum, which GetMaxLength then reports.
void Textbox::SetMaxLength(int length) {
    SendMessageW(hwnd, EM_LIMITTEXT, length, 0);
}

int Textbox::GetMaxLength() {
    return (int)SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0);
}

void Textbox::SetMultiline(bool multiline) {
    ChangeStyle(ES_MULTILINE, multiline);
}

bool Textbox::IsMultiline() {
    return HasStyle(ES_MULTILINE);
}

bool Textbox::ShowBalloonTip(const std::wstring& title, const std::wstring& tipText, int icon) {
    return ShowBalloonTip(title.c_str(), tipText.c_str(), icon);
}

bool Textbox::ShowBalloonTip(const wchar_t* title, const wchar_t* tipText, int icon) {
    EDITBALLOONTIP tip = {};
    tip.cbStruct = sizeof tip;
    tip.pszTitle = title;
    tip.pszText = tipText;
    tip.ttiIcon = icon;
    return SendMessageW(hwnd, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)) != FALSE;
}

bool Textbox::HideBalloonTip() {
    return SendMessageW(hwnd, EM_HIDEBALLOONTIP, 0, 0) != FALSE;
}

// Copies the kept text to the control or the control's text back; without a window the kept text
// stays as it is.
void Textbox::Exchange(bool toWindow) {
    if (!HasWindow())
        return;
    if (toWindow)
        SetWindowTextW(hwnd, text.c_str());
    else
        GetText(text);
}

} // namespace Win
