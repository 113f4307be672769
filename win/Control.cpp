/*
 * Keeps the state of a drawn control and turns window messages into pictures, notifications and
 * menu actions. Setters change a field and invalidate; OnPaint later has the virtual Draw render
 * the fields into the off-screen bitmap, and the file exports use the same object. Mouse messages
 * go through Click to the parent, and a right click also opens the menu, whose choice returns to
 * OnControlEvent. Width, height and font feed the layout, so a change to them must be followed by
 * OnLayoutChanged.
 */
#include "win/Control.h"

#include "win/BufferedPaint.h"
#include "win/ColorDlg.h"
#include "win/CommandEvent.h"
#include "win/FileDlg.h"

#include "cg/Export.h"
#include "cg/Font.h"
#include "cg/Gdi.h"
#include "fs/WholeFile.h"
#include "win/Handles.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <functional>

namespace Win {

namespace {
bool controlClassRegistered = false;

void AppendString(HMENU menu, UINT command, const wchar_t* caption) {
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    // Only the members named in fMask are read, and the caption is not written to, which makes the
    // const_cast below harmless. The item count as a position, with TRUE for "by position",
    // appends at the end.
    item.fMask = MIIM_ID | MIIM_STRING;
    item.wID = command;
    item.dwTypeData = const_cast<wchar_t*>(caption);
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &item);
}

void AppendSeparator(HMENU menu) {
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE;
    item.fType = MFT_SEPARATOR;
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &item);
}

// An export goes to a new file beside the chosen one, which it replaces only when the export is
// complete: one that breaks off (a full disk) must not cost the user the file it replaces.
bool ExportReplacing(const wchar_t* target, const WholeFile::PathWriter& write) {
    return WholeFile::WriteReplacingByPath(target, L"~pvsave", write).Written();
}

// The extension of the file name in a path, lower-cased; empty when it has none or one longer
// than 31 characters.
std::wstring LowerExtension(const wchar_t* path) {
    // The search for the dot starts after the last separator, so a dot in a folder name does not
    // count: "C:\a.b\plot" has no extension, while "C:\a.b\plot.PDF" gives "pdf".
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    }
    const wchar_t* dot = wcsrchr(name, L'.');
    if (!dot || !dot[1] || wcslen(dot + 1) > 31)
        return std::wstring();
    // The length check above leaves at most 31 characters, which fit here with their terminator.
    wchar_t extension[32] = {};
    wcscpy(extension, dot + 1);
    CharLowerW(extension);
    return extension;
}
} // namespace

Control::Control() {
    if (!controlClassRegistered) {
        controlClassRegistered = true;
        // The null brush keeps the system from erasing the background before a paint; the drawing
        // itself has to cover the whole client area.
        RegisterWindowClass(LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    }
}

Control::~Control() = default;

HWND Control::Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                     HWND parent, int controlId) {
    // A second call returns the existing window and ignores its arguments, the text included.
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

// Matches notifications that Click sent to the parent: the id and code packed there into wParam
// are compared with this control's id and the wanted code.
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

// Unlike the pointer overload, which repaints each time, this one skips equal text, so setting the
// same value repeatedly costs no repaint.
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
    // One place is reserved for the terminator: "Hello" with maxCount 4 copies min(5, 3) = 3
    // characters, stores "Hel" and returns 3.
    int count = std::min(static_cast<int>(text.size()), maxCount - 1);
    std::copy(text.begin(), text.begin() + count, buffer);
    buffer[count] = L'\0';
    return count;
}

// Hands out the stored string itself. Changing it through the reference does not repaint, so the
// caller must see to that.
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
    // A LOGFONT height is negative when it means character height, so -16 becomes 16. Without a
    // font, or when its description cannot be read, 12 is used. This must come before
    // OnLayoutChanged, where overrides may measure with fontHeight.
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
    // The bitmap follows the client size. With a zero side there is nothing to draw on, so the old
    // bitmap is released instead of being kept at a stale size.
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
    // SendMessage returns only when the parent has handled the click, so the focus moves
    // afterwards. For id 7 and code 2 wParam is 0x00020007, which IsCommandFrom splits again into
    // low word 7 and high word 2.
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), message->lParam);
    SetFocus(hwnd);
}

void Control::OnLButtonDown(WindowMessage* message) {
    Click(message, NotifyClick);
}

void Control::OnRButtonDown(WindowMessage* message) {
    Click(message, NotifyRightClick);
    // Tested again because Click does not report whether it went ahead, and because the parent may
    // have disabled the control while handling the notification.
    if (Enabled())
        ShowMenu(POINT{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)});
}

void Control::ShowMenu(POINT at) {
    Sys::UniqueMenu menu(CreatePopupMenu());
    if (!menu)
        return;
    HMENU m = menu.get();
    AppendString(m, CommandSave, L"Save");
    AppendString(m, CommandCopy, L"Copy");
    AppendString(m, CommandPrint, L"Print");
    AppendSeparator(m);
    // The two schemes other than the current one.
    const wchar_t* showInColor = L"Show in Color";
    const wchar_t* showInBlackAndWhite = L"Show in Black and White";
    const wchar_t* showInDarkColors = L"Show in Dark Colors";
    switch (colorMode) {
    case SchemeColor:
        AppendString(m, CommandShowInBlackAndWhite, showInBlackAndWhite);
        AppendString(m, CommandShowInDarkColors, showInDarkColors);
        break;
    case SchemeBlackAndWhite:
        AppendString(m, CommandShowInColor, showInColor);
        AppendString(m, CommandShowInDarkColors, showInDarkColors);
        break;
    case SchemeDark:
        AppendString(m, CommandShowInColor, showInColor);
        AppendString(m, CommandShowInBlackAndWhite, showInBlackAndWhite);
        break;
    // With an unknown mode no scheme is offered, which leaves the two separators next to each
    // other.
    default:
        break;
    }
    AppendSeparator(m);
    AppendString(m, CommandBackColor, L"Background Color");
    AppendString(m, CommandTextColor, L"Text Color");
    AppendString(m, CommandLineColor, L"Line Color");
    AppendString(m, CommandSubgridColor, L"Subgrid Color");
    // The mouse position is relative to the client area, but TrackPopupMenuEx expects screen
    // coordinates.
    ClientToScreen(hwnd, &at);
    // The chosen command comes back to the control as WM_COMMAND.
    TrackPopupMenuEx(m, TPM_LEFTBUTTON, at.x, at.y, hwnd, nullptr);
}

// Runs the menu's choice. The qualified call in the lambda matters: Control::IsEvent would compare
// against the control's own id instead of the command's. False tells the caller that the message
// was none of these commands.
bool Control::OnControlEvent(WindowMessage* message) {
    // Menu commands as Module::IsEvent sees them: code 0 or 1 with the command id.
    auto is = [this, message](int command) { return Module::IsEvent(message, command); };
    if (is(CommandSave))
        ShowSaveDialog(nullptr);
    else if (is(CommandPrint))
        OnPrintCommand();
    else if (is(CommandCopy))
        CG::CopyEmfToClipboard(*this);
    else if (is(CommandShowInColor))
        SetColorMode(SchemeColor);
    else if (is(CommandShowInBlackAndWhite))
        SetColorMode(SchemeBlackAndWhite);
    else if (is(CommandShowInDarkColors))
        SetColorMode(SchemeDark);
    else if (is(CommandBackColor))
        PickColor(backColor);
    else if (is(CommandTextColor))
        PickColor(textColor);
    else if (is(CommandLineColor))
        PickColor(lineColor);
    else if (is(CommandSubgridColor))
        PickColor(subgridColor);
    else
        return false;
    message->result = 0;
    return true;
}

void Control::PickColor(COLORREF& current) {
    ColorDlg dialog;
    // CC_RGBINIT makes the dialog start from rgbResult; without it the current colour set below
    // would be ignored.
    dialog.cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_SOLIDCOLOR | CC_ANYCOLOR;
    dialog.cc.rgbResult = current;
    dialog.cc.hwndOwner = hwnd;
    if (!dialog.Show())
        return;
    // The current colour only: the scheme copy stays, so switching schemes brings it back.
    current = dialog.cc.rgbResult;
    Invalidate(true);
}

void Control::OnLButtonDblClk(WindowMessage* message) {
    Click(message, NotifyDoubleClick);
}

void Control::OnPaint(WindowMessage* message) {
    message->result = 0;
    // Draw is virtual, so a derived control's picture is what reaches the bitmap.
    PaintThroughBitmap(hwnd, offscreen, [this](CG::Gdi& gdi) { Draw(gdi); });
}

// The scheme copy is written even when the current colour already matches, as it may differ from
// it. In the dark scheme, setting a red background shows red at once and also stores it for the
// return to scheme 0.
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
    // Recorded even for an unknown mode, since ShowMenu reads it to decide which schemes to offer.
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

void Control::ShowSaveDialog(const wchar_t* initialName) {
    FileDlg dialog;
    // The filter is a list of name and pattern pairs, each ended by a NUL. The last written NUL
    // and the literal's own one form the double NUL that ends the list.
    dialog.SetFilter(L"Bitmap (*.bmp)\0*.bmp\0Enhanced Metafile (*.emf)\0*.emf\0Adobe PDF (*.pdf)\0*.pdf\0",
                     3, L"pdf");
    // Wine's dialog lists no file types at all while an empty custom filter is given.
    dialog.ofn.lpstrCustomFilter = nullptr;
    dialog.ofn.nMaxCustFilter = 0;
    if (initialName) {
        // wcsncpy adds no terminator when the name fills all 1023 places, so the next line sets
        // one.
        wcsncpy(dialog.fileName, initialName, 1023);
        dialog.fileName[1023] = 0;
    }
    dialog.ofn.hwndOwner = hwnd;
    dialog.ofn.lpstrTitle = L"Save";
    // The prompt is the user's only question before an existing file is replaced; SaveToFile does
    // not ask.
    dialog.ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    if (!dialog.ShowSave())
        return;
    if (const wchar_t* failure = SaveToFile(dialog.fileName))
        MessageBox(failure, L"Win::Control", MB_ICONERROR);
}

const wchar_t* Control::SaveToFile(const wchar_t* fileName) {
    // The extension alone picks the format, whichever file type was selected in the dialog:
    // "plot.BMP" is written as a bitmap.
    const std::wstring extension = LowerExtension(fileName);
    if (extension.empty())
        return nullptr;
    if (extension == L"bmp") {
        if (!ExportReplacing(fileName,
                            [&](const wchar_t* path) { return CG::ExportBmp(*this, width, height, path); }))
            return L"Unable to save BMP file";
    } else if (extension == L"emf") {
        if (!ExportReplacing(fileName, [&](const wchar_t* path) { return CG::ExportEmf(path, *this, 1.0); }))
            return L"Unable to save EMF file";
    } else if (extension == L"pdf") {
        // Written under a temporary name first; titled by the chosen one.
        if (!ExportReplacing(fileName,
                            [&](const wchar_t* path) { return CG::ExportPdf(path, 1.0, *this, fileName); }))
            return L"Unable to save PDF file";
    } else {
        return L"Format not supported";
    }
    return nullptr;
}

void Control::OnLayoutChanged() {}

// Changes only the size used for drawing; the window and the off-screen bitmap keep theirs. The
// layout is redone here so that a following Draw fits the new size.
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
