// The Sync Summary run for real: which rows each list shows for a set of counts, with their
// pictures and numbers, and the result of each way of closing it.
#include "app/SyncInfoDlg.h"
#include "tests/app/ControlPlacement.h"
#include "tests/app/ListCells.h"
#include "tests/app/ModalAnswers.h"
#include "tests/app/ScriptedDialog.h"
#include "tests/app/ShownText.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
// Ids the scripts pass to GetDlgItem, which must match the ones the dialog gives its controls. The
// headings (1004, 1005), the lines under the lists (1006 and up) and the button that removes kept
// versions (1020) are written as plain numbers below.
enum : int { LEFT_LIST = 1000, CONTINUE_BUTTON = 1001, CANCEL_BUTTON = 1002, RIGHT_LIST = 1003 };

using Dialog = ScriptedDialog<SyncInfoDlg>;

// One list row as the control reports it. The count is kept as its text, so the grouping of
// thousands ("1,200") is compared too; image is an index into the list's small image list.
struct Row {
    std::wstring text;
    int image;
    std::wstring count;
    // EXPECT_EQ on two vectors of rows needs this; all three fields must agree.
    bool operator==(const Row& other) const {
        return text == other.text && image == other.image && count == other.count;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row;
// without it a failed comparison prints raw bytes. Each wide character is cut to a char, which is
// enough for the plain English texts of these lists.
void PrintTo(const Row& row, std::ostream* out) {
    *out << '"' << std::string(row.text.begin(), row.text.end()) << "\" image " << row.image << " count "
         << std::string(row.count.begin(), row.count.end());
}

// Images of the list that draw nothing on white (a picture that did not load).
int BlankImages(HIMAGELIST images) {
    int blank = 0;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, not from dc: a new memory context holds a monochrome bitmap,
    // and a bitmap compatible with that would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int i = 0; i < ImageList_GetImageCount(images); ++i) {
        RECT all = {0, 0, 20, 20};
        // White again before each image, or the ink of the one before would make a blank one look
        // drawn.
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        ImageList_Draw(images, i, dc, 0, 0, ILD_NORMAL);
        bool ink = false;
        // Both loops end at the first pixel that is not white, since one is enough to call the
        // image drawn.
        for (int y = 0; y < 20 && !ink; ++y)
            for (int x = 0; x < 20 && !ink; ++x)
                ink = GetPixel(dc, x, y) != RGB(255, 255, 255);
        blank += ink ? 0 : 1;
    }
    // The bitmap has to be out of the context before it is deleted; GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return blank;
}

// Reads the rows in the order the list shows them: column 0 is the description, column 1 the
// count. The list must still exist, so the tests call this from inside their script.
std::vector<Row> RowsOf(HWND list) {
    std::vector<Row> rows;
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMW item = {};
        // Asks for the image alone, so no text buffer is needed here; both texts come from
        // CellText.
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        rows.push_back({CellText(list, i, 0), item.iImage, CellText(list, i, 1)});
    }
    return rows;
}

// Builds the counters from pairs of index and value, so {{8, 3}} sets counter 8 to 3. Counters not
// named keep what a new SyncCounts holds. The index is not checked and must lie within the array;
// the tests use 0 to 9.
SyncCounts Counts(std::initializer_list<std::pair<int, int32_t>> values) {
    SyncCounts counts;
    for (const auto& value : values)
        counts.counts[value.first] = value.second;
    return counts;
}
} // namespace

// Runs the dialog once for each case, copies the rows of both lists while it is open and compares
// them after it has closed. The order of the expected rows counts as well as their content.
TEST(SyncInfoDlg, EachCounterAboveZeroIsOneRowOfItsList) {
    struct Case {
        const char* name;
        SyncCounts counts;
        std::vector<Row> left;
        std::vector<Row> right;
    };
    // In "all ten" each counter has a value of its own, so the number in a row tells which counter
    // it came from. The left list shows counters 4, 2 and 0, the right one 6, 7, 8, 9, 5, 3 and 1,
    // in that order. Counter 4 holds 5, for example, so the left "Delete files" row reads 5.
    const Case cases[] = {
        {"copies to the right only", Counts({{8, 3}}), {}, {{L"Copy files", 2, L"3"}}},
        {"file deletions on the right", Counts({{5, 1200}}), {}, {{L"Delete files", 4, L"1,200"}}},
        {"left deletions and creations",
         Counts({{4, 2}, {0, 1}}),
         {{L"Delete files", 4, L"2"}, {L"Create folders", 6, L"1"}},
         {}},
        {"nothing, or counts below zero", Counts({{3, -1}, {9, 0}}), {}, {}},
        {"all ten",
         Counts({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 1000000}}),
         {{L"Delete files", 4, L"5"}, {L"Delete folders", 5, L"3"}, {L"Create folders", 6, L"1"}},
         {{L"Copy files", 0, L"7"},
          {L"Overwrite NEWER files", 1, L"8"},
          {L"Copy files", 2, L"9"},
          {L"Overwrite NEWER files", 3, L"1,000,000"},
          {L"Delete files", 4, L"6"},
          {L"Delete folders", 5, L"4"},
          {L"Create folders", 6, L"2"}}},
    };
    for (const Case& c : cases) {
        Dialog dialog;
        dialog.counts = c.counts;
        std::vector<Row> left;
        std::vector<Row> right;
        // The script runs while the dialog is open and has to close it itself, or BeginDialog
        // would not return. The rows are copied out because the controls are gone after that.
        dialog.script = [&](HWND window) {
            left = RowsOf(GetDlgItem(window, LEFT_LIST));
            right = RowsOf(GetDlgItem(window, RIGHT_LIST));
            Click(window, CANCEL_BUTTON);
        };
        EXPECT_EQ(dialog.BeginDialog(nullptr), 0) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(right, c.right) << c.name;
    }
}

TEST(SyncInfoDlg, ListsHaveTheirColumnsPicturesAndHeadings) {
    Dialog dialog;
    dialog.counts = Counts({{4, 1}});
    // What the script saw, kept for the checks after the dialog has closed. In the arrays the
    // first index is the list: 0 for the left one, 1 for the right.
    struct Seen {
        std::wstring caption, leftHeading, rightHeading, continueText, cancelText;
        std::wstring columns[2][2];
        int formats[2][2] = {};
        int countWidth[2] = {};
        int descriptionWidth[2] = {};
        int clientWidth[2] = {};
        bool horizontalBar[2] = {};
        int images[2] = {};
        int imageSize[2] = {};
        int blankImages[2] = {};
        DWORD extended[2] = {};
    } seen;
    dialog.script = [&](HWND window) {
        seen.caption = WindowText(window);
        seen.leftHeading = WindowText(GetDlgItem(window, 1004));
        seen.rightHeading = WindowText(GetDlgItem(window, 1005));
        seen.continueText = WindowText(GetDlgItem(window, CONTINUE_BUTTON));
        seen.cancelText = WindowText(GetDlgItem(window, CANCEL_BUTTON));
        const int lists[2] = {LEFT_LIST, RIGHT_LIST};
        for (int l = 0; l < 2; ++l) {
            HWND list = GetDlgItem(window, lists[l]);
            for (int c = 0; c < 2; ++c) {
                wchar_t text[64] = {};
                LVCOLUMNW column = {};
                column.mask = LVCF_TEXT | LVCF_FMT;
                column.pszText = text;
                column.cchTextMax = 64;
                SendMessageW(list, LVM_GETCOLUMNW, WPARAM(c), reinterpret_cast<LPARAM>(&column));
                seen.columns[l][c] = text;
                // The format may carry other flags besides the alignment, so these are masked off
                // before the comparison.
                seen.formats[l][c] = column.fmt & LVCFMT_JUSTIFYMASK;
            }
            seen.countWidth[l] = int(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
            seen.descriptionWidth[l] = int(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
            RECT client = {0, 0, 0, 0};
            GetClientRect(list, &client);
            seen.clientWidth[l] = int(client.right);
            // A list view carries this style while its horizontal bar is shown, so the bit tells
            // whether the columns are too wide for the list.
            seen.horizontalBar[l] = (GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL) != 0;
            HIMAGELIST images = HIMAGELIST(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
            seen.images[l] = ImageList_GetImageCount(images);
            int cx = 0, cy = 0;
            ImageList_GetIconSize(images, &cx, &cy);
            // Packs width and height into one number: 20 by 20 gives 2020. Width and height cannot
            // be confused while the height is below 100.
            seen.imageSize[l] = cx * 100 + cy;
            seen.blankImages[l] = BlankImages(images);
            seen.extended[l] = DWORD(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        }
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
    EXPECT_EQ(seen.caption, L"Sync Summary");
    EXPECT_EQ(seen.leftHeading, L"Left");
    EXPECT_EQ(seen.rightHeading, L"Right");
    EXPECT_EQ(seen.continueText, L"Continue");
    EXPECT_EQ(seen.cancelText, L"Cancel");
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(seen.columns[l][0], L"Description");
        EXPECT_EQ(seen.columns[l][1], L"Count");
        EXPECT_EQ(seen.formats[l][0], LVCFMT_LEFT);
        EXPECT_EQ(seen.formats[l][1], LVCFMT_RIGHT);
        EXPECT_EQ(seen.countWidth[l], 70);
        // The two columns fill the list but leave room for a vertical scroll bar, so that none
        // is needed across.
        const int room = seen.clientWidth[l] - GetSystemMetrics(SM_CXVSCROLL);
        // Bounded on both sides: wider than room and a vertical bar would force a horizontal one,
        // narrower by more than half a centimetre and a visible gap would be left beside the
        // counts.
        EXPECT_LE(seen.descriptionWidth[l] + seen.countWidth[l], room);
        EXPECT_GE(seen.descriptionWidth[l] + seen.countWidth[l], room - CmToPixels(0.5));
        EXPECT_FALSE(seen.horizontalBar[l]);
        EXPECT_EQ(seen.images[l], 8);
        EXPECT_EQ(seen.imageSize[l], 20 * 100 + 20);
        EXPECT_EQ(seen.blankImages[l], 0);
        const DWORD wanted = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
        // Other extended styles may be set as well; just these two are required.
        EXPECT_EQ(seen.extended[l] & wanted, wanted);
    }
}

// What the lists grew by so that their widest text fits: 0 when the widths of the dialog's
// centimetres hold it.
int Widening(HWND window) {
    HWND list = GetDlgItem(window, LEFT_LIST);
    const int description = int(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    // The width the description column has when no text needs more. If this comes to 126 pixels, a
    // measured column of 140 gives a widening of 14 and one of 120 gives 0. The left list alone is
    // measured, and the placement test applies the result to both lists, so the two have to grow
    // alike.
    const int planned = CmToPixels(5.9055) - GetSystemMetrics(SM_CXVSCROLL) - 80;
    return description > planned ? description - planned : 0;
}

TEST(SyncInfoDlg, EveryTextIsShownWholeAndTheCountsKeepTheirColumn) {
    Dialog dialog;
    // All ten counters are set so that each description the lists can show is present, and the
    // million gives the count column a long number to hold.
    dialog.counts =
        Counts({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 1000000}});
    // The checks are made inside the script because ShowsWholeText compares pixels of the window
    // on the screen, which is gone once BeginDialog returns.
    dialog.script = [&](HWND window) {
        for (int id : {LEFT_LIST, RIGHT_LIST}) {
            SCOPED_TRACE(id);
            HWND list = GetDlgItem(window, id);
            const std::vector<Row> rows = RowsOf(list);
            ASSERT_FALSE(rows.empty());
            RECT client = {0, 0, 0, 0};
            GetClientRect(list, &client);
            for (int item = 0; item < int(rows.size()); ++item) {
                // Looks through the whole list for the text, in black and in the list's own font.
                // That it is cut nowhere is the point here; where the count stands is checked by
                // its rectangle below.
                EXPECT_TRUE(ShowsWholeText(list, rows[item].text));
                // The count stays 70 pixels wide inside the list, clear of a vertical scroll bar.
                RECT count = {LVIR_BOUNDS, 1, 0, 0};
                // The message reads its question from the rectangle it fills: left says which part
                // is wanted, top which column. The answer overwrites both, so the rectangle is set
                // up anew for each row.
                SendMessageW(list, LVM_GETSUBITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&count));
                EXPECT_EQ(count.right - count.left, 70);
                EXPECT_LE(count.right, client.right - GetSystemMetrics(SM_CXVSCROLL));
                EXPECT_TRUE(ShowsWholeText(list, rows[item].count));
            }
            EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL);
        }
        // Grown or not, the dialog holds its controls apart.
        EXPECT_TRUE(LayoutIsSound(window));
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

// The result is what tells the caller whether to go on: 1 for "Continue", 0 for each of the three
// other ways of closing.
TEST(SyncInfoDlg, OnlyContinueGoesOn) {
    struct Ending {
        const char* name;
        std::function<void(HWND)> act;
        int result;
    };
    const Ending endings[] = {
        {"Continue", [](HWND window) { Click(window, CONTINUE_BUTTON); }, 1},
        {"Cancel", [](HWND window) { Click(window, CANCEL_BUTTON); }, 0},
        {"Escape", PressEscape, 0},
        {"close box", PressCloseBox, 0},
    };
    for (const Ending& ending : endings) {
        Dialog dialog;
        dialog.counts = Counts({{5, 1}});
        // The action is the whole script: it gets the dialog's window and closes it in its own
        // way.
        dialog.script = ending.act;
        EXPECT_EQ(dialog.BeginDialog(nullptr), ending.result) << ending.name;
    }
}

TEST(SyncInfoDlg, ControlsFitTheDialogWithoutOverlapAndEachHeadingAboveItsList) {
    Dialog dialog;
    // One counter of each side, 4 for the left list and 8 for the right, so that both lists hold a
    // row while the layout is checked.
    dialog.counts = Counts({{4, 1}, {8, 2}});
    dialog.script = [&](HWND window) {
        EXPECT_TRUE(LayoutIsSound(window));
        EXPECT_TRUE(LabelIsBeside(window, 1004, LEFT_LIST));
        EXPECT_TRUE(LabelIsBeside(window, 1005, RIGHT_LIST));
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

TEST(SyncInfoDlg, ControlsStandWhereTheirCentimetresPutThemWithTheirStylesAndFonts) {
    const DWORD LIST = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT;
    const DWORD BUTTON = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;
    const DWORD HEADING = WS_CHILD | WS_VISIBLE | SS_CENTER;
    // Where the widest text does not fit, each list and its heading grow by what it lacks and
    // what stands right of them moves along: shift and growth in those widenings.
    const struct {
        PlacedCm place;
        DWORD style;
        DWORD exStyle;
        double fontCm;
        // Multiples of the measured widening. If that is 14 pixels, the left list keeps its place
        // and grows by 14, the right list moves by 14 and grows by 14, and the buttons move by 28
        // and keep their size.
        int shift, grow;
    } controls[] = {
        {{LEFT_LIST, 0.0635, 1.12183, 5.9055, 5.03767}, LIST, WS_EX_CLIENTEDGE, 0.3175, 0, 1},
        {{CONTINUE_BUTTON, 12.192, 1.22767, 2.032, 0.59267}, BUTTON, 0, 0.3175, 2, 0},
        {{CANCEL_BUTTON, 12.192, 1.94733, 2.032, 0.59267}, BUTTON, 0, 0.3175, 2, 0},
        {{RIGHT_LIST, 6.13833, 1.12183, 5.9055, 5.03767}, LIST, WS_EX_CLIENTEDGE, 0.3175, 1, 1},
        {{1004, 0.08467, 0.0635, 5.9055, 0.9525}, HEADING, 0, 0.564444, 0, 1},
        {{1005, 6.11717, 0.0635, 5.9055, 0.9525}, HEADING, 0, 0.564444, 1, 1},
    };
    Dialog dialog;
    dialog.script = [&](HWND window) {
        // Measured in the running dialog, since how wide the texts come out depends on the fonts
        // of the machine.
        const int widening = Widening(window);
        // Taller by the lines under the counts (their own test says by how much).
        RECT client = {0, 0, 0, 0};
        GetClientRect(window, &client);
        EXPECT_GT(client.bottom, CmToPixels(6.26533));
        // The width grows by two widenings, one for each list. The extra height is taken from the
        // window itself, so this line pins the width, and the check above it makes sure there is
        // some extra height.
        EXPECT_TRUE(ClientSizeIsCm(window, 14.32983, 6.26533, 2 * widening,
                                   int(client.bottom) - CmToPixels(6.26533)));
        for (const auto& c : controls) {
            HWND control = GetDlgItem(window, c.place.id);
            EXPECT_TRUE(StandsAt(window, c.place, c.shift * widening, c.grow * widening));
            EXPECT_TRUE(HasStyles(control, c.style, c.exStyle)) << c.place.id;
            EXPECT_TRUE(HasArialFontCm(control, c.fontCm)) << c.place.id;
        }
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

TEST(SyncInfoDlg, LinesUnderTheCountsTellWhatIsKeptAndWhatIsLeftAlone) {
    const COLORREF BLACK = RGB(0, 0, 0), RED = RGB(200, 0, 0);
    struct Line {
        std::wstring text;
        COLORREF color;
    };
    struct Case {
        const char* name;
        bool keep;
        int32_t days;
        int32_t edited;
        std::vector<Line> lines;
    };
    // The cases cover the wording: 1 gives "1 day" and "1 file ... is", larger numbers the plural,
    // and 1234 is grouped as "1,234". No file edited on both sides means no second line. Without
    // kept versions the days do not appear, and the line is red.
    const Case cases[] = {
        {"kept for the default period",
         true,
         30,
         0,
         {{L"Kept in PairVane Versions for 30 days: the sync can be undone", BLACK}}},
        {"kept for one day, one file edited on both sides",
         true,
         1,
         1,
         {{L"Kept in PairVane Versions for 1 day: the sync can be undone", BLACK},
          {L"1 file edited on both sides is left alone", BLACK}}},
        {"not kept", false, 30, 0, {{L"Deletions are final: deleted and replaced files are not kept.", RED}}},
        {"not kept, many edited on both sides",
         false,
         30,
         1234,
         {{L"Deletions are final: deleted and replaced files are not kept.", RED},
          {L"1,234 files edited on both sides are left alone", BLACK}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog;
        dialog.counts = Counts({{5, 2}});
        dialog.keepVersions = c.keep;
        dialog.versionDays = c.days;
        dialog.editedOnBothSides = c.edited;
        dialog.script = [&](HWND window) {
            RECT lists = PlaceInDialog(window, GetDlgItem(window, LEFT_LIST));
            // The lowest edge used so far. It starts at the bottom of the lists and moves down
            // with each line, so a line that overlaps the one before it fails.
            int above = int(lists.bottom);
            for (size_t i = 0; i < c.lines.size(); ++i) {
                // The lines have consecutive ids from 1006 in the order they stand, so the second
                // one is 1007.
                HWND line = GetDlgItem(window, 1006 + int(i));
                ASSERT_NE(line, nullptr) << "line " << i;
                EXPECT_EQ(WindowText(line), c.lines[i].text);
                // The colour belongs to the search: a red line drawn in black is not found.
                EXPECT_TRUE(ShowsWholeText(line, c.lines[i].text, c.lines[i].color));
                // Each stands under the one before, the first under the lists.
                const RECT place = PlaceInDialog(window, line);
                EXPECT_GE(place.top, above);
                above = int(place.bottom);
            }
            // The id after the last expected line must be unused: 1007 when one line is expected,
            // 1008 when two are.
            EXPECT_EQ(GetDlgItem(window, 1006 + int(c.lines.size())), nullptr) << "a line too many";
            // The dialog ends a small margin under its last line.
            RECT client = {0, 0, 0, 0};
            GetClientRect(window, &client);
            EXPECT_GE(client.bottom, above);
            EXPECT_LE(client.bottom, above + CmToPixels(0.4));
            EXPECT_TRUE(LayoutIsSound(window));
            Click(window, CANCEL_BUTTON);
        };
        EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
    }
}

// A plan that would delete most of a side: the warning stands in red under the lists with its
// numbers, the focus starts on "Cancel", and Enter cancels.
TEST(SyncInfoDlg, AMassDeletionWarnsInRedAndEnterCancels) {
    const std::wstring warning =
        L"The sync would delete 3 of 4 files on the right (75 %). Most of them in: docs (2), pics (1).";
    Dialog dialog;
    dialog.counts = Counts({{5, 3}});
    // With versions kept, the usual line about them is black, so a red line here can only be the
    // warning. The warning takes the first id, 1006.
    dialog.keepVersions = true;
    // The dialog gets the sentence ready made and shows it word for word; its figures are not
    // worked out here.
    dialog.massDeletion = warning;
    dialog.script = [&](HWND window) {
        HWND label = GetDlgItem(window, 1006);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(WindowText(label), warning);
        EXPECT_TRUE(LayoutIsSound(window));
        RECT list = {}, line = {};
        // Both rectangles are in screen coordinates, so their edges can be compared directly.
        GetWindowRect(GetDlgItem(window, RIGHT_LIST), &list);
        GetWindowRect(label, &line);
        EXPECT_GE(line.top, list.bottom);
        // The colour the label asks its dialog for, as it paints.
        HDC dc = CreateCompatibleDC(nullptr);
        // Sends the message a static control sends its parent before it paints, with a context of
        // the test's own. A new context starts with black text, so red afterwards was set by the
        // dialog.
        SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(label));
        EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 0));
        DeleteDC(dc);
        EXPECT_EQ(GetFocus(), GetDlgItem(window, CANCEL_BUTTON));
        // Posted, not sent: the key has to pass through the dialog's message loop, which turns
        // Enter into a press of the button. Sent straight to the control, it would skip that step.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

// A side that lacks room: a red line with the figures under the counts, and "Remove Kept
// Versions", which asks once more and then shows the lines anew.
TEST(SyncInfoDlg, ASideWithoutRoomIsARedLineWithTheButtonThatMakesRoom) {
    // Handed to the dialog as finished text. The figures fit the case: 160 KB needed with 90 KB
    // free lacks 70 KB, which the 300 KB of kept versions would cover.
    const std::wstring tight =
        L"The right side needs 160 KB but has 90.0 KB free; its kept versions take 300 KB.";
    struct Case {
        const char* what;
        int answer;           // to the question
        bool removed;         // the callback ran
        // In the first case this points into tight, which therefore has to outlive the table and
        // stay unchanged.
        const wchar_t* after; // the first line then
    } cases[] = {
        {"No keeps the versions", IDNO, false, tight.c_str()},
        {"Yes removes them", IDYES, true, L"There is room for the sync now."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool removed = false;
        int asked = 0;
        Dialog dialog;
        dialog.counts = Counts({{5, 1}});
        dialog.spaceLines = {tight};
        // Stands in for the real removal and returns the lines that still apply. The empty list
        // says that no side lacks room any more, upon which the dialog shows its own sentence in
        // place of the red line and disables the button.
        dialog.removeKeptVersions = [&] {
            removed = true;
            return std::vector<std::wstring>();
        };
        std::wstring before, after;
        // Starts as true so that the "Yes" case, which expects false, fails if the script never
        // gets as far as reading the button.
        bool buttonAfter = true;
        dialog.script = [&](HWND window) {
            // Under the line that deletions are final, in red, whole.
            before = WindowText(GetDlgItem(window, 1007));
            EXPECT_TRUE(ShowsWholeText(GetDlgItem(window, 1007), tight, RGB(200, 0, 0)));
            EXPECT_EQ(L"Remove Kept Versions", WindowText(GetDlgItem(window, 1020)));
            EXPECT_TRUE(LayoutIsSound(window));
            {
                // Watched only from here: the summary itself is no question.
                ModalAnswers answers;
                // The answer is set before the click because the question is open, and has to be
                // answered, while the click is being handled.
                answers.Then(L"Remove Kept Versions", ModalAnswers::Press(c.answer));
                Click(window, 1020);
                // Counted by caption, so that another box seen in the meantime is not taken for
                // the question.
                asked = int(std::count_if(
                    answers.seen.begin(), answers.seen.end(),
                    [](const ModalAnswers::Seen& seen) { return seen.caption == L"Remove Kept Versions"; }));
            }
            after = WindowText(GetDlgItem(window, 1007));
            buttonAfter = IsWindowEnabled(GetDlgItem(window, 1020)) != FALSE;
            Click(window, CONTINUE_BUTTON);
        };
        // "Continue" gives 1 in both cases: after "No" the red line still stands, yet it does not
        // keep the user from going on.
        EXPECT_EQ(dialog.BeginDialog(nullptr), 1);
        EXPECT_EQ(tight, before);
        EXPECT_EQ(c.removed, removed);
        EXPECT_EQ(c.after, after);
        EXPECT_EQ(!c.removed, buttonAfter);
        // Asked once more, once.
        EXPECT_EQ(1, asked);
    }
}
