#include "win/Control.h"

#include "win/BufferedPaint.h"
#include "win/CommandEvent.h"

#include "cg/Font.h"
#include "cg/Gdi.h"

#include <algorithm>
#include <cstdlib>

namespace Win {

namespace {
bool controlClassRegistered = false;
}

Control::Control() {
    if (!controlClassRegistered) {
        controlClassRegistered = true;
        RegisterWindowClass(LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    }
}

Control::~Control() = default;

HWND Control::Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                     HWND parent, int controlId) {
    if (HasWindow())
        return hwnd;
    // Kept before creation so that the first paint already shows it.
    text = windowText ? windowText : L"";
    HWND created = Window::Create(exStyle, nullptr, style, x, y, cx, cy, parent, controlId);
    if (!created) {
        text.clear();
        width = 0;
        height = 0;
        id = 0;
        DesignClientSize = {0, 0};
    }
    return created;
}

bool Control::IsEvent(WindowMessage* message, int code) {
    return IsCommandFrom(message, id, code);
}

void Control::Invalidate(bool erase) {
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
}

void Control::SetText(const wchar_t* newText) {
    text = newText ? newText : L"";
    Invalidate(false);
}

void Control::SetText(const std::wstring& newText) {
    if (newText == text)
        return;
    text = newText;
    Invalidate(false);
}

int Control::GetText(std::wstring& out) {
    out = text;
    return static_cast<int>(out.size());
}

int Control::GetText(wchar_t* buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    int count = std::min(static_cast<int>(text.size()), maxCount - 1);
    std::copy(text.begin(), text.begin() + count, buffer);
    buffer[count] = L'\0';
    return count;
}

std::wstring& Control::GetText() {
    return text;
}

int Control::GetTextLength() {
    return static_cast<int>(text.size());
}

void Control::SetFont(CG::Font& newFont) {
    SetFont(newFont.GetHandle());
}

void Control::SetFont(HFONT newFont) {
    font = newFont;
    LOGFONTW description = {};
    fontHeight = font && GetFontDescription(font, description) ? std::abs(description.lfHeight) : 12;
    OnLayoutChanged();
    Invalidate(false);
}

void Control::OnCreate(WindowMessage* message) {
    if (width > 0 && height > 0)
        offscreen.Create(hwnd, width, height);
    message->result = 0;
}

void Control::OnSize(WindowMessage* message) {
    if (width > 0 && height > 0)
        offscreen.Create(hwnd, width, height);
    else
        offscreen.Destroy();
    OnLayoutChanged();
    message->result = 0;
}

void Control::Click(WindowMessage* message, int code) {
    message->result = 0;
    if (!Enabled())
        return;
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), message->lParam);
    SetFocus(hwnd);
}

void Control::OnLButtonDown(WindowMessage* message) {
    Click(message, NotifyClick);
}

void Control::OnRButtonDown(WindowMessage* message) {
    Click(message, NotifyRightClick);
}

void Control::OnLButtonDblClk(WindowMessage* message) {
    Click(message, NotifyDoubleClick);
}

void Control::OnPaint(WindowMessage* message) {
    message->result = 0;
    PaintThroughBitmap(hwnd, offscreen, [this](CG::Gdi& gdi) { Draw(gdi); });
}

void Control::StoreColor(COLORREF& scheme, COLORREF& current, COLORREF color) {
    scheme = color;
    if (current == color)
        return;
    current = color;
    Invalidate(false);
}

void Control::SetBackColor(COLORREF color) {
    StoreColor(schemeBackColor, backColor, color);
}

void Control::SetTextColor(COLORREF color) {
    StoreColor(schemeTextColor, textColor, color);
}

void Control::SetLineColor(COLORREF color) {
    StoreColor(schemeLineColor, lineColor, color);
}

void Control::SetSubgridColor(COLORREF color) {
    StoreColor(schemeSubgridColor, subgridColor, color);
}

void Control::SetColorMode(int mode) {
    colorMode = mode;
    switch (mode) {
    case SchemeColor:
        backColor = schemeBackColor;
        textColor = schemeTextColor;
        lineColor = schemeLineColor;
        subgridColor = schemeSubgridColor;
        break;
    case SchemeBlackAndWhite:
        backColor = RGB(255, 255, 255);
        textColor = RGB(0, 0, 0);
        lineColor = RGB(230, 230, 230);
        subgridColor = RGB(242, 242, 242);
        break;
    case SchemeDark:
        backColor = RGB(0, 0, 0);
        textColor = RGB(150, 120, 100);
        lineColor = RGB(40, 40, 40);
        subgridColor = RGB(20, 20, 20);
        break;
    default:
        break;
    }
    Invalidate(false);
}

// The save dialog and the file formats come with the control's right-click menu.
void Control::ShowSaveDialog(const wchar_t*) {}

void Control::OnLayoutChanged() {}

void Control::SetExportSize(int exportWidth, int exportHeight) {
    width = exportWidth;
    height = exportHeight;
    OnLayoutChanged();
}

void Control::GetExportSize(int& exportWidth, int& exportHeight) {
    exportWidth = width;
    exportHeight = height;
}

void Control::SetOption(int value) {
    if (option == value)
        return;
    option = value;
    Invalidate(false);
}

void Control::Draw(CG::IGdi& gdi) {
    Paint(gdi);
}

void Control::Paint(CG::IGdi&) {}

} // namespace Win
