/*
 * Shows two text files side by side, line facing line, in a maximized dialog. While it opens, it
 * reads both files, aligns their lines and gives each pane two lists, all rows and only the
 * differing ones; the two toolbar buttons switch between them. The dialog's own scroll bars hold
 * the one position both panes follow: wheel travel becomes vertical scroll messages, and the
 * scroll handlers move both panes by the same distance. The title and the two paths have to be set
 * before the dialog is initialized.
 */
#include "app/TextDlg.h"

#include "app/IconImages.h"
#include "cg/Font.h"
#include "base/Strings.h"
#include "fs/FilePrimitives.h"
#include "resources/ResourceIds.h"
#include "win/DialogTemplate.h"
#include "win/HourGlassCursor.h"

#include <commctrl.h>

#include <algorithm>
#include <new>

namespace {
enum : int {
    ID_TOOLBAR = 1000,
    ID_LEFT_PANE = 1001,
    ID_RIGHT_PANE = 1002,
};

// The scroll bars belong to the dialog and the panes have none, so one pair serves both.
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_VISIBLE | WS_MAXIMIZE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                               WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_HSCROLL |
                               WS_VSCROLL | DS_MODALFRAME | DS_CENTER;
// The last two styles keep the toolbar at the place and size it is created with, instead of
// stretching along the top of the dialog.
constexpr DWORD TOOLBAR_STYLE = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                CCS_ADJUSTABLE | CCS_NOPARENTALIGN | CCS_NORESIZE;
constexpr DWORD PANE_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The horizontal scroll bar counts average character widths.
constexpr int COLUMN_RANGE = 256;
// Left and Right move the text by this many characters.
constexpr int COLUMN_PAGE = 8;
constexpr int IMAGE_SIZE = 20;

// The wheel's travel not yet turned into lines; kept between two showings of the viewer.
int wheelRest = 0;

// The texts are literals, so a pointer handed to the toolbar or a tooltip stays valid. Null means
// the id is neither button's.
const wchar_t* ButtonTip(UINT_PTR command) {
    if (command == ID_SHOW_ALL)
        return L"Show All";
    if (command == ID_SHOW_DIFFERENCES)
        return L"Show Differences";
    return nullptr;
}
} // namespace

TextDlg::~TextDlg() {
    // A toolbar does not destroy the image list it is given, so the dialog does.
    images.Destroy();
}

void TextDlg::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    Win::SetDefaultTemplate(dialogTemplate);
    dialogTemplate.style = DIALOG_STYLE;
    Win::SetTemplateSizeCm(dialogTemplate, 20.3835, 14.6685);
}

void TextDlg::CreateChildControls() {
    CreateArialFontCm(font, 0.3175);
    toolbar.CreateCm(0, nullptr, TOOLBAR_STYLE, 0.02117, 0.02117, 4.14867, 0.78317, hwnd, ID_TOOLBAR);
    leftPane.SetFont(font.get());
    rightPane.SetFont(font.get());
    // The outer edges follow the dialog's sides and the inner ones its centre, so the panes share
    // the width when it is resized. The sizes fill the template exactly: 10.2235 + 10.16 = 20.3835
    // across and 0.84667 + 13.82183 = 14.6685 down.
    leftPane.anchorLeft = Win::AnchorMode::SIDE;
    leftPane.anchorTop = Win::AnchorMode::SIDE;
    leftPane.anchorRight = Win::AnchorMode::CENTRE;
    leftPane.anchorBottom = Win::AnchorMode::SIDE;
    leftPane.CreateCm(WS_EX_CLIENTEDGE, L"", PANE_STYLE, 0.02117, 0.84667, 10.16, 13.82183, hwnd,
                      ID_LEFT_PANE);
    rightPane.anchorLeft = Win::AnchorMode::CENTRE;
    rightPane.anchorTop = Win::AnchorMode::SIDE;
    rightPane.anchorRight = Win::AnchorMode::SIDE;
    rightPane.anchorBottom = Win::AnchorMode::SIDE;
    rightPane.CreateCm(WS_EX_CLIENTEDGE, L"", PANE_STYLE, 10.2235, 0.84667, 10.16, 13.82183, hwnd,
                       ID_RIGHT_PANE);
}

void TextDlg::OnInitDialog(WindowMessage* message) {
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    // Each pane needs the other's window handle, which exists only once both have been created.
    leftPane.partner = rightPane.hwnd;
    rightPane.partner = leftPane.hwnd;
    {
        Win::HourGlassCursor wait;
        std::wstring caption = title;
        if (CompareFileContents(leftPath.c_str(), rightPath.c_str()) == 1)
            caption += L" (EQUAL)";
        if (!caption.empty())
            SetWindowTextW(hwnd, caption.c_str());
        // Lists and toolbar come before ShowMode, which shows one of the lists and checks a
        // button. If a file cannot be read, the dialog still opens, with empty panes.
        FillPanes();
        BuildToolbar();
        UINT lines = 0;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        // "One screen at a time" turns a page per notch; more than 120 lines a notch still moves
        // the text.
        wheelPage = lines == WHEEL_PAGESCROLL;
        // Wheel travel per step: 3 lines a notch give 120 / 3 = 40, and 200 lines would give 0,
        // raised to 1. A setting of 0 lines keeps 0, which turns wheel scrolling off.
        wheelStep = wheelPage ? WHEEL_DELTA : lines == 0 ? 0 : std::max(1, int(WHEEL_DELTA / lines));
        ShowMode(false);
    }
    SetFocus(leftPane.hwnd);
    // FALSE keeps the focus set just above; TRUE would let the system choose the control.
    message->result = FALSE;
}

bool TextDlg::ReadLines(const std::wstring& path, std::vector<std::wstring>& lines) {
    std::string bytes;
    if (!ReadWholeFile(path.c_str(), bytes)) {
        MessageBox(path.c_str(), L"Unable to open", MB_OK | MB_ICONERROR);
        return false;
    }
    SplitLines(TextFromBytes(bytes).c_str(), lines);
    return true;
}

bool TextDlg::FillPanes() {
    try {
        std::vector<std::wstring> left, right;
        // Nothing reaches the panes until both files are read. A failure on the left skips the
        // right, so only one message appears.
        if (!ReadLines(leftPath, left) || !ReadLines(rightPath, right))
            return false;
        // This is the least number of rows: files of 3 and 5 lines give 5 rows if all the shorter
        // one's lines pair, and 8 if none do.
        const size_t larger = std::max(left.size(), right.size());
        leftPane.allLines.reserve(larger);
        rightPane.allLines.reserve(larger);
        AlignLines(left, right, leftPane.allLines, rightPane.allLines);
        // Facing rows carry the same kind, so filtering each pane by itself drops the same rows
        // and the two lists still match.
        leftPane.diffLines = DifferingLines(leftPane.allLines);
        rightPane.diffLines = DifferingLines(rightPane.allLines);
        return true;
    } catch (const std::bad_alloc&) {
        // Half-filled lists would no longer face each other.
        for (TextEditor* pane : {&leftPane, &rightPane}) {
            // Swapping with an empty vector gives the memory back; clear() would keep the
            // capacity.
            std::vector<DiffLine>().swap(pane->allLines);
            std::vector<DiffLine>().swap(pane->diffLines);
        }
        MessageBox(L"No enough memory", L"PairVane", MB_OK | MB_ICONERROR);
        return false;
    }
}

void TextDlg::BuildToolbar() {
    HWND bar = toolbar.hwnd;
    if (!bar)
        return;
    // The order of the icons must match the commands below, since button i uses picture i.
    FillIconImages(images, {IDI_SHOW_ALL, IDI_SHOW_DIFFERENCES}, IMAGE_SIZE);
    // The toolbar has to know the structure size before any button is added.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetHandle()));
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(IMAGE_SIZE, IMAGE_SIZE));
    SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(24, 22));
    TBBUTTON buttons[2] = {};
    const int commands[2] = {ID_SHOW_ALL, ID_SHOW_DIFFERENCES};
    for (int i = 0; i < 2; ++i) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = commands[i];
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = TBSTYLE_BUTTON;
        buttons[i].iString = reinterpret_cast<INT_PTR>(ButtonTip(UINT_PTR(commands[i])));
    }
    SendMessageW(bar, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
    SendMessageW(bar, TB_SETMAXTEXTROWS, 0, 0);
}

// Starts the chosen list at its top. The vertical range comes last because it counts the lines
// ShowList has just selected.
void TextDlg::ShowMode(bool differences) {
    SendMessageW(toolbar.hwnd, TB_CHECKBUTTON, ID_SHOW_ALL, MAKELPARAM(!differences, 0));
    SendMessageW(toolbar.hwnd, TB_CHECKBUTTON, ID_SHOW_DIFFERENCES, MAKELPARAM(differences, 0));
    SetHorizontalRange(COLUMN_RANGE, COLUMN_PAGE);
    leftPane.ShowList(differences);
    rightPane.ShowList(differences);
    SetVerticalRange(false);
}

// Counting the left pane is enough, as both lists are equally long. With 100 lines and room for
// 30, the position can reach 100 - 30 + 1 = 71.
void TextDlg::SetVerticalRange(bool keepPosition) {
    if (!leftPane.HasWindow())
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | (keepPosition ? 0 : SIF_POS);
    info.nMin = 0;
    info.nMax = int(leftPane.ShownLines().size());
    info.nPage = UINT(leftPane.height / leftPane.lineHeight);
    info.nPos = 0;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    // The range may have moved the position: the panes show what the scroll bar says.
    info.fMask = SIF_POS;
    GetScrollInfo(hwnd, SB_VERT, &info);
    for (TextEditor* pane : {&leftPane, &rightPane}) {
        // While the panes are being made, the second one may have no window yet.
        if (pane->HasWindow() && pane->topLine != info.nPos) {
            pane->topLine = info.nPos;
            InvalidateRect(pane->hwnd, nullptr, FALSE);
        }
    }
}

bool TextDlg::OnControlEvent(WindowMessage* message) {
    if (message->message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(message->lParam);
        if (header->code == TTN_GETDISPINFOW) {
            if (const wchar_t* tip = ButtonTip(header->idFrom)) {
                reinterpret_cast<NMTTDISPINFOW*>(message->lParam)->lpszText = const_cast<wchar_t*>(tip);
                return true;
            }
        }
        return false;
    }
    // Lets through button clicks and menu commands (0) and accelerators (1); other notification
    // codes go to the base class.
    if (message->message == WM_COMMAND && HIWORD(message->wParam) <= 1) {
        if (LOWORD(message->wParam) == ID_SHOW_ALL) {
            ShowMode(false);
            return true;
        }
        if (LOWORD(message->wParam) == ID_SHOW_DIFFERENCES) {
            ShowMode(true);
            return true;
        }
    }
    return Dialog::OnControlEvent(message);
}

void TextDlg::OnGetMinMaxInfo(WindowMessage* message) {
    auto* info = reinterpret_cast<MINMAXINFO*>(message->lParam);
    info->ptMinTrackSize = {400, 400};
    message->result = 0;
}

void TextDlg::OnMouseWheel(WindowMessage* message) {
    message->result = 0;
    // With a step of 0 the loops below would never end.
    if (wheelStep == 0)
        return;
    // The cast keeps the sign, negative when the wheel turns towards the user. With a step of 40,
    // a travel of 50 moves one line and leaves 10 for the next message.
    wheelRest += static_cast<short>(HIWORD(message->wParam));
    while (wheelRest >= wheelStep) {
        SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(wheelPage ? SB_PAGEUP : SB_LINEUP, 0), 0);
        wheelRest -= wheelStep;
    }
    while (wheelRest <= -wheelStep) {
        SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(wheelPage ? SB_PAGEDOWN : SB_LINEDOWN, 0), 0);
        wheelRest += wheelStep;
    }
}

// Fits the range to the panes' present height. If 100 lines get room for 50 instead of 30,
// position 71 drops to 51 and both panes are repainted.
void TextDlg::OnUser0(WindowMessage* message) {
    SetVerticalRange(true);
    message->result = 0;
}

void TextDlg::OnVScroll(WindowMessage* message) {
    message->result = 0;
    SCROLLINFO info = {};
    const int distance = ScrollVertical(message, info);
    if (distance == 0)
        return;
    // Both panes get the same position and distance, which keeps facing lines level.
    leftPane.ScrollToLine(info.nPos, distance);
    rightPane.ScrollToLine(info.nPos, distance);
}

void TextDlg::OnHScroll(WindowMessage* message) {
    message->result = 0;
    SCROLLINFO info = {};
    const int distance = ScrollHorizontal(message, info);
    if (distance == 0)
        return;
    leftPane.ScrollToColumn(info.nPos, distance);
    rightPane.ScrollToColumn(info.nPos, distance);
}
