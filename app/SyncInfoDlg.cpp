#include "app/SyncInfoDlg.h"

#include "app/IconImages.h"
#include "cg/Font.h"
#include "engine/SyncActions.h"
#include "base/Units.h"
#include "resources/ResourceIds.h"
#include "win/DialogTemplate.h"

#include <algorithm>
#include <vector>

namespace {
enum : int {
    ID_LEFT_LIST = 1000,
    ID_CONTINUE = 1001,
    ID_CANCEL = 1002,
    ID_RIGHT_LIST = 1003,
    ID_LEFT_HEADING = 1004,
    ID_RIGHT_HEADING = 1005,
    ID_FIRST_LINE = 1006,
    ID_REMOVE_KEPT = 1020,
};

// The gap above each line under the lists, and the dialog's margin below the last one.
const double LINE_GAP_CM = 0.12;
const double BOTTOM_MARGIN_CM = 0.2;
const COLORREF WARNING_LINE_COLOR = RGB(200, 0, 0);
const double REMOVE_BUTTON_WIDTH_CM = 4.2;
const double REMOVE_BUTTON_HEIGHT_CM = 0.59267;

const int IMAGE_SIZE = 20;
const int IMAGE_COUNT = 8;

// Image indices: the resource number less IDI_SUMMARY_COPY_TO_LEFT.
enum : int {
    IMAGE_COPY_TO_LEFT = 0,
    IMAGE_OVERWRITE_LEFT = 1,
    IMAGE_COPY_TO_RIGHT = 2,
    IMAGE_OVERWRITE_RIGHT = 3,
    IMAGE_DELETE_FILES = 4,
    IMAGE_DELETE_FOLDERS = 5,
    IMAGE_CREATE_FOLDERS = 6,
};

// One row of the summary: the counter it shows, its text and picture, and its list.
struct SummaryRow {
    int counter;
    const wchar_t* text;
    int image;
    bool left;
};

// A row with the text of the action its counter counts.
constexpr SummaryRow Row(SyncCounts::Index counter, int image, bool left) {
    return {counter, ActionOfCounter(counter).summaryText, image, left};
}

// The order the rows are added in. Every copy, in either direction, is listed on the right and
// told apart by its arrow; the left list holds only what changes the left side by deletion,
// creation of folders, moves and renames.
const SummaryRow summaryRows[] = {
    Row(SyncCounts::COPY_TO_LEFT, IMAGE_COPY_TO_LEFT, false),
    Row(SyncCounts::OVERWRITE_NEWER_LEFT, IMAGE_OVERWRITE_LEFT, false),
    Row(SyncCounts::COPY_TO_RIGHT, IMAGE_COPY_TO_RIGHT, false),
    Row(SyncCounts::OVERWRITE_NEWER_RIGHT, IMAGE_OVERWRITE_RIGHT, false),
    Row(SyncCounts::DELETE_FILE_LEFT, IMAGE_DELETE_FILES, true),
    Row(SyncCounts::DELETE_FILE_RIGHT, IMAGE_DELETE_FILES, false),
    Row(SyncCounts::DELETE_FOLDER_LEFT, IMAGE_DELETE_FOLDERS, true),
    Row(SyncCounts::DELETE_FOLDER_RIGHT, IMAGE_DELETE_FOLDERS, false),
    Row(SyncCounts::CREATE_FOLDER_LEFT, IMAGE_CREATE_FOLDERS, true),
    Row(SyncCounts::CREATE_FOLDER_RIGHT, IMAGE_CREATE_FOLDERS, false),
    // A move or a rename changes only the side it is made on: listed there.
    Row(SyncCounts::MOVE_FILE_LEFT, IMAGE_COPY_TO_LEFT, true),
    Row(SyncCounts::MOVE_FILE_RIGHT, IMAGE_COPY_TO_RIGHT, false),
    Row(SyncCounts::RENAME_FOLDER_LEFT, IMAGE_CREATE_FOLDERS, true),
    Row(SyncCounts::RENAME_FOLDER_RIGHT, IMAGE_CREATE_FOLDERS, false),
};

const DWORD LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHAREIMAGELISTS;
const DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;
const DWORD HEADING_STYLE = WS_CHILD | WS_VISIBLE | SS_CENTER;
const DWORD LINE_STYLE = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;

// The height text takes in the control's font, wrapped at width.
int WrappedHeight(HWND control, const std::wstring& text, int width) {
    HDC dc = GetDC(control);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT room = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &room, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return int(room.bottom);
}
} // namespace

std::vector<SummaryLine> SummaryLinesOf(const SyncSummaryFacts& facts) {
    std::vector<SummaryLine> lines;
    if (!facts.massDeletion.empty())
        lines.push_back({facts.massDeletion, true});
    if (facts.keepVersions)
        lines.push_back({L"Kept in PairVane Versions for " + KeptPeriodText(facts.versionDays) +
                             L": the sync can be undone",
                         false});
    else
        lines.push_back({L"Deletions are final: deleted and replaced files are not kept.", true});
    if (facts.editedOnBothSides > 0) {
        wchar_t count[64];
        FormatThousands(facts.editedOnBothSides, count, 64);
        lines.push_back({std::wstring(count) + (facts.editedOnBothSides == 1
                                                    ? L" file edited on both sides is left alone"
                                                    : L" files edited on both sides are left alone"),
                         false});
    }
    for (const std::wstring& space : facts.spaceLines)
        lines.push_back({space, true});
    return lines;
}

SyncInfoDlg::~SyncInfoDlg() {
    leftImages.Destroy();
    rightImages.Destroy();
}

void SyncInfoDlg::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    Win::SetDefaultTemplate(dialogTemplate);
    // The lines under the counts make it taller once they are measured.
    Win::SetTemplateSizeCm(dialogTemplate, 14.32983, 6.26533);
}

void SyncInfoDlg::CreateChildControls() {
    SetText(L"Sync Summary");
    leftList.CreateCm(WS_EX_CLIENTEDGE, L"", LIST_STYLE, 0.0635, 1.12183, 5.9055, 5.03767, hwnd,
                      ID_LEFT_LIST);
    continueButton.CreateCm(0, L"Continue", BUTTON_STYLE, 12.192, 1.22767, 2.032, 0.59267, hwnd, ID_CONTINUE);
    cancelButton.CreateCm(0, L"Cancel", BUTTON_STYLE, 12.192, 1.94733, 2.032, 0.59267, hwnd, ID_CANCEL);
    rightList.CreateCm(WS_EX_CLIENTEDGE, L"", LIST_STYLE, 6.13833, 1.12183, 5.9055, 5.03767, hwnd,
                       ID_RIGHT_LIST);
    leftHeading.CreateCm(0, L"Left", HEADING_STYLE, 0.08467, 0.0635, 5.9055, 0.9525, hwnd, ID_LEFT_HEADING);
    rightHeading.CreateCm(0, L"Right", HEADING_STYLE, 6.11717, 0.0635, 5.9055, 0.9525, hwnd,
                          ID_RIGHT_HEADING);

    int id = ID_FIRST_LINE;
    for (const SummaryLine& text : SummaryLinesOf(*this)) {
        auto line = std::make_unique<Win::Label>();
        // Placed and sized by PlaceLines, from their text.
        line->CreateCm(0, text.text.c_str(), LINE_STYLE, 0.08467, 6.26533, 11.95, 0.5, hwnd, id++);
        if (text.warning)
            line->SetTextColor(WARNING_LINE_COLOR);
        lines.push_back(std::move(line));
    }
    if (removeKeptVersions && !spaceLines.empty())
        removeButton.CreateCm(0, L"Remove Kept Versions", BUTTON_STYLE, 0, 0, REMOVE_BUTTON_WIDTH_CM,
                              REMOVE_BUTTON_HEIGHT_CM, hwnd, ID_REMOVE_KEPT);

    leftList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    rightList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);

    CreateArialFontCm(listFont, 0.3175);
    CreateArialFontCm(headingFont, 0.564444);
    leftList.SetFont(listFont.get());
    rightList.SetFont(listFont.get());
    continueButton.SetFont(listFont.get());
    cancelButton.SetFont(listFont.get());
    leftHeading.SetFont(headingFont.get());
    rightHeading.SetFont(headingFont.get());
    for (const auto& line : lines)
        line->SetFont(listFont.get());
    if (removeButton.GetHwnd())
        removeButton.SetFont(listFont.get());
}

void SyncInfoDlg::FillImages(Win::ListView& list, Win::ImageList& images) {
    HWND listHwnd = list.GetHwnd();
    HIMAGELIST old = reinterpret_cast<HIMAGELIST>(SendMessageW(listHwnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    if (old && old != images.GetHandle())
        ImageList_Destroy(old);
    // A list that cannot be made, or an icon that does not load, leaves the rows without
    // pictures; the counts still show. Every image index exists, so that a missing icon does not
    // move the others.
    std::vector<int> ids;
    for (int i = 0; i < IMAGE_COUNT; ++i)
        ids.push_back(IDI_SUMMARY_COPY_TO_LEFT + i);
    FillIconImages(images, ids, IMAGE_SIZE);
    SendMessageW(listHwnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.GetHandle()));
}

int SyncInfoDlg::DescriptionWidthNeeded(Win::ListView& list) {
    HWND listHwnd = list.GetHwnd();
    const SummaryRow* widest = &summaryRows[0];
    int widestText = 0;
    for (const SummaryRow& row : summaryRows) {
        const int width =
            int(SendMessageW(listHwnd, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(row.text)));
        if (width > widestText) {
            widestText = width;
            widest = &row;
        }
    }
    // The list knows its own margins around a picture and a text: it is asked to fit its first
    // column to one row of the widest text, which goes again before the rows are added.
    const int column = int(SendMessageW(listHwnd, LVM_GETCOLUMNWIDTH, 0, 0));
    const int probe = list.InsertItem(0, widest->text, widest->image);
    if (probe < 0)
        return 0;
    SendMessageW(listHwnd, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    const int needed = int(SendMessageW(listHwnd, LVM_GETCOLUMNWIDTH, 0, 0));
    SendMessageW(listHwnd, LVM_DELETEITEM, WPARAM(probe), 0);
    SendMessageW(listHwnd, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(column, 0));
    return needed;
}

void SyncInfoDlg::Widen(int extra) {
    // Each list and its heading grow by extra; what stands right of a list moves with it.
    struct Move {
        Win::Module& control;
        int shift;
        int grow;
    };
    const Move moves[] = {
        {leftList, 0, extra},         {leftHeading, 0, extra},        {rightList, extra, extra},
        {rightHeading, extra, extra}, {continueButton, 2 * extra, 0}, {cancelButton, 2 * extra, 0},
    };
    for (const Move& move : moves) {
        if (!move.control.GetHwnd())
            continue;
        RECT place = {0, 0, 0, 0};
        GetWindowRect(move.control.GetHwnd(), &place);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&place), 2);
        MoveWindow(move.control.GetHwnd(), place.left + move.shift, place.top,
                   place.right - place.left + move.grow, place.bottom - place.top, TRUE);
    }
    // The dialog grows on both sides, so that it stays centred where it was placed.
    RECT window = {0, 0, 0, 0};
    GetWindowRect(hwnd, &window);
    SetWindowPos(hwnd, nullptr, window.left - extra, window.top, window.right - window.left + 2 * extra,
                 window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SyncInfoDlg::OnInitDialog(WindowMessage* message) {
    FillImages(leftList, leftImages);
    FillImages(rightList, rightImages);

    RECT listRect = {0, 0, 0, 0};
    GetWindowRect(leftList.GetHwnd(), &listRect);
    const int descriptionWidth = (listRect.right - listRect.left) - GetSystemMetrics(SM_CXVSCROLL) - 80;
    for (Win::ListView* list : {&leftList, &rightList})
        list->InsertColumn(0, L"Description", descriptionWidth, LVCFMT_LEFT);
    // With a larger font the longest text would be cut: the lists grow by what it lacks, so
    // that the counts keep their column at each list's right.
    const int lacking = DescriptionWidthNeeded(leftList) - descriptionWidth;
    if (lacking > 0)
        Widen(lacking);
    for (Win::ListView* list : {&leftList, &rightList}) {
        if (lacking > 0)
            SendMessageW(list->GetHwnd(), LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(descriptionWidth + lacking, 0));
        list->InsertColumn(1, L"Count", 70, LVCFMT_RIGHT);
    }

    for (const SummaryRow& row : summaryRows) {
        const int count = counts[row.counter];
        if (count <= 0)
            continue;
        Win::ListView& list = row.left ? leftList : rightList;
        const int item = list.InsertItem(list.GetItemCount(), row.text, row.image);
        if (item < 0)
            continue;
        wchar_t countText[64];
        FormatThousands(count, countText, 64);
        list.SetItemText(item, 1, countText);
    }
    PlaceLines();
    if (massDeletion.empty()) {
        message->result = TRUE;
        return;
    }
    // Enter presses the button with the focus, and the default button when none has it.
    SendMessageW(hwnd, DM_SETDEFID, ID_CANCEL, 0);
    SetFocus(cancelButton.GetHwnd());
    message->result = FALSE;
}

void SyncInfoDlg::PlaceLines() {
    RECT left = {0, 0, 0, 0};
    RECT right = {0, 0, 0, 0};
    GetWindowRect(leftList.GetHwnd(), &left);
    GetWindowRect(rightList.GetHwnd(), &right);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&left), 2);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&right), 2);
    // The lines span both lists, from the left heading's edge.
    const int x = CmToPixels(0.08467);
    const int width = int(right.right) - x;
    int top = int(std::max(left.bottom, right.bottom));
    for (const auto& line : lines) {
        top += CmToPixels(LINE_GAP_CM);
        const int height = WrappedHeight(line->GetHwnd(), line->GetText(), width);
        MoveWindow(line->GetHwnd(), x, top, width, height, TRUE);
        top += height;
    }
    // The button that makes room stands under the lines that say it lacks, at the right.
    if (removeButton.GetHwnd()) {
        top += CmToPixels(LINE_GAP_CM);
        const int buttonWidth = CmToPixels(REMOVE_BUTTON_WIDTH_CM);
        const int buttonHeight = CmToPixels(REMOVE_BUTTON_HEIGHT_CM);
        MoveWindow(removeButton.GetHwnd(), int(right.right) - buttonWidth, top, buttonWidth, buttonHeight,
                   TRUE);
        top += buttonHeight;
    }
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    const int extra = top + CmToPixels(BOTTOM_MARGIN_CM) - int(client.bottom);
    if (lines.empty() || extra <= 0)
        return;
    // It grows up and down alike, so that it stays centred where it was placed.
    RECT window = {0, 0, 0, 0};
    GetWindowRect(hwnd, &window);
    SetWindowPos(hwnd, nullptr, window.left, window.top - extra / 2, window.right - window.left,
                 window.bottom - window.top + extra, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SyncInfoDlg::RemoveKeptVersions() {
    const int answer = ::MessageBoxW(
        hwnd, L"Remove kept versions, oldest first, until the sync fits? They cannot be got back.",
        L"Remove Kept Versions", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES)
        return;
    const size_t shown = spaceLines.size();
    spaceLines = removeKeptVersions();
    // The space lines are the last ones; they keep their places, a side that fits now says so.
    const size_t first = lines.size() - shown;
    for (size_t i = 0; i < shown; ++i) {
        const wchar_t* text = i < spaceLines.size() ? spaceLines[i].c_str()
                              : i == 0              ? L"There is room for the sync now."
                                                    : L"";
        lines[first + i]->SetText(text);
        if (i >= spaceLines.size())
            lines[first + i]->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        InvalidateRect(lines[first + i]->GetHwnd(), nullptr, TRUE);
    }
    EnableWindow(removeButton.GetHwnd(), !spaceLines.empty());
}

bool SyncInfoDlg::OnControlEvent(WindowMessage* message) {
    for (const auto& line : lines)
        if (line->IsEvent(message, WM_CTLCOLORSTATIC))
            return true;
    if (removeButton.GetHwnd() && removeButton.IsEvent(message, BN_CLICKED)) {
        RemoveKeptVersions();
        return true;
    }
    if (continueButton.IsEvent(message, BN_CLICKED)) {
        Destroy(1);
        return true;
    }
    if (cancelButton.IsEvent(message, BN_CLICKED)) {
        Destroy(0);
        return true;
    }
    return false;
}

int ShowSyncSummary(HWND owner, const SyncSummaryFacts& facts) {
    SyncInfoDlg dialog;
    static_cast<SyncSummaryFacts&>(dialog) = facts;
    return dialog.BeginDialog(owner) == 1 ? 1 : 0;
}
