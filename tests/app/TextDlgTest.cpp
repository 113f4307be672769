// The text viewer run for real on real files: what each pane shows (a picture of the panes checked
// for red, black and empty lines), the two modes, the caption, the highlighted band, scrolling both
// panes together, resizing, and a file that cannot be read.
#include "app/TextDlg.h"
#include "cg/DDBitmap.h"
#include "resources/ResourceIds.h"
#include "tests/app/ScriptedDialog.h"
#include "tests/support/TempDir.h"
#include "tests/win/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {
using Viewer = ScriptedDialog<TextDlg>;

// Matched exactly, so it has to equal the fill the panes use for the highlighted row. The ink
// checks skip it like white, so a banded row without text still counts as empty.
const COLORREF BAND = RGB(180, 180, 255);

// What a pane shows, read back from its window.
class PanePicture {
public:
    // Repaints the whole pane at once and copies its client area into a bitmap. The picture is a
    // snapshot: after a scroll, click or mode change a new PanePicture has to be made, as the
    // tests do.
    explicit PanePicture(const TextEditor& pane) : pane(pane) {
        RedrawWindow(pane.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT client = {0, 0, 0, 0};
        GetClientRect(pane.hwnd, &client);
        width = client.right;
        height = client.bottom;
        HDC memory = bitmap.Create(pane.hwnd, width, height);
        HDC window = GetDC(pane.hwnd);
        BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
        ReleaseDC(pane.hwnd, window);
    }

    COLORREF At(int x, int y) const { return GetPixel(bitmap.GetMemoryDC(), x, y); }

    // RowInk gives one of these for each screen row, which lets a test write down a whole pane as
    // a list of colours.
    enum Ink { NONE, BLACK, RED };
    // The colour of the text drawn on one screen row: none, black or red (mixed is a failure).
    Ink RowInk(int row) const {
        bool red = false, black = false;
        // The check against height ends the scan at the pane's lower edge, so a row cut off there
        // is judged by the part that shows, and a row wholly below it comes out as NONE.
        for (int y = row * pane.lineHeight; y < (row + 1) * pane.lineHeight && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF c = At(x, y);
                if (c == RGB(255, 255, 255) || c == BAND)
                    continue;
                // Only strong pixels count, because smoothed text has blended edges. Pure red
                // passes with 255 over 0 + 80, a pale edge such as (255, 200, 200) is neither red
                // nor black, and a dark grey such as (100, 100, 100) counts as black.
                if (GetRValue(c) > GetGValue(c) + 80)
                    red = true;
                else if (GetRValue(c) < 140 && GetGValue(c) < 140 && GetBValue(c) < 140)
                    black = true;
            }
        }
        // A mixed row fails the test without stopping it, and the row is then reported as red.
        EXPECT_FALSE(red && black) << "row " << row << " is red and black";
        return red ? RED : black ? BLACK : NONE;
    }

    // Counts screen rows from the top of the pane, not lines of the text, so after scrolling row 0
    // is whichever line is at the top.
    std::vector<Ink> Rows(int count) const {
        std::vector<Ink> inks;
        for (int row = 0; row < count; ++row)
            inks.push_back(RowInk(row));
        return inks;
    }

    // Left-most x of any text on the row, -1 for none.
    int FirstInkX(int row) const {
        // Goes column by column, not row by row, so that the first pixel found is the left-most
        // one of the whole row. The row has to lie inside the picture.
        for (int x = 0; x < width; ++x)
            for (int y = row * pane.lineHeight; y < (row + 1) * pane.lineHeight; ++y) {
                const COLORREF c = At(x, y);
                if (c != RGB(255, 255, 255) && c != BAND)
                    return x;
            }
        return -1;
    }

    // Whether the band colour fills the start of the row.
    bool Banded(int row) const { return At(1, row * pane.lineHeight + 1) == BAND; }

private:
    // Held by reference for its lineHeight, so the pane has to outlive the picture.
    const TextEditor& pane;
    CG::DDBitmap bitmap;
    int width = 0;
    int height = 0;
};

using Ink = PanePicture::Ink;

// Upper end of the dialog's own vertical scroll range. The tests expect it to equal the number of
// rows the mode shows. The struct starts zeroed, so 0 also comes back when there is no range to
// read.
int VerticalMax(HWND dialog) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(dialog, SB_VERT, &info);
    return info.nMax;
}

// Sent and not posted, so the dialog has handled the command by the time this returns and the
// caller can check the result at once.
void ToolbarCommand(HWND dialog, int command) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
}

// Numbering starts at 0, so the text of a line names its index: 300 lines run from "line number 0"
// to "line number 299".
std::string NumberedLines(int count) {
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "line number " + std::to_string(k) + "\r\n";
    return text;
}

// Records the paint rectangles a window is asked to paint, in the window's own message stream.
class PaintRecorder {
public:
    explicit PaintRecorder(HWND window) : window(window) {
        // Registered before the window procedure is swapped, so that Procedure finds its recorder
        // for the first message it gets. The map is keyed by window, so a window can have one
        // recorder at a time.
        Recorders()[window] = this;
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintRecorder::Procedure)));
    }
    ~PaintRecorder() {
        // The old procedure goes back before the entry is erased; in the other order a message in
        // between would find no recorder.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        Recorders().erase(window);
    }
    // The map holds this object's address and the destructor restores the window, so a copy would
    // undo the same swap twice.
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    std::vector<RECT> painted;

private:
    // A window procedure is a plain function without an object, so the way from the window back to
    // its recorder leads through this shared map.
    static std::map<HWND, PaintRecorder*>& Recorders() {
        static std::map<HWND, PaintRecorder*> recorders;
        return recorders;
    }
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        PaintRecorder* self = Recorders()[hwnd];
        if (message == WM_PAINT) {
            RECT update = {0, 0, 0, 0};
            // Asked before the message goes on, because the pane's own painting validates the
            // update region and would leave nothing to read. FALSE keeps the query from erasing
            // the background.
            if (GetUpdateRect(hwnd, &update, FALSE))
                self->painted.push_back(update);
        }
        return CallWindowProcW(self->original, hwnd, message, wParam, lParam);
    }

    HWND window;
    WNDPROC original = nullptr;
};
} // namespace

// Gives each test a temporary folder and one viewer. Most tests go through Run, which writes the
// two files, sets the caption and paths, and hands the test's script to the dialog.
class TextDlgTest : public ::testing::Test {
protected:
    // selectedLine is static, shared by all panes and kept from one test to the next, so each test
    // starts by clearing the band with -1.
    void SetUp() override { TextEditor::selectedLine = -1; }

    // Runs the viewer on two files made of the given bytes; the script sees it initialised.
    int Run(const std::string& left, const std::string& right, const std::function<void(Viewer&)>& script) {
        EXPECT_TRUE(dir.WriteFile(L"left\\notes.txt", left));
        EXPECT_TRUE(dir.WriteFile(L"right\\notes.txt", right));
        viewer.title = L"notes.txt";
        viewer.leftPath = dir / L"left\\notes.txt";
        viewer.rightPath = dir / L"right\\notes.txt";
        // Captures the script by reference, so the stored function may be called only until Run
        // returns.
        viewer.script = [&](HWND) { script(viewer); };
        return viewer.BeginDialog(nullptr);
    }

    TempDir dir;
    Viewer viewer;
};

// The left file ends its lines with CR LF and the right one with LF alone, so the lines expected
// in black also show that the line ending is not part of the comparison.
TEST_F(TextDlgTest, DifferingLinesAreRedInBothPanesAndOneSidedLinesFaceAnEmptyLine) {
    const std::string left =
        "same line one\r\nvalue = 10;\r\nremoved line here\r\nsame line two\r\n\tindented\r\n";
    const std::string right = "same line one\nvalue = 12;\nsame line two\n\tindented\nadded at the end\n";
    Run(left, right, [](Viewer& v) {
        EXPECT_EQ(WindowText(v.hwnd), L"notes.txt");
        EXPECT_TRUE(IsZoomed(v.hwnd));
        EXPECT_TRUE(SendMessageW(v.toolbar.hwnd, TB_ISBUTTONCHECKED, ID_SHOW_ALL, 0));
        EXPECT_FALSE(SendMessageW(v.toolbar.hwnd, TB_ISBUTTONCHECKED, ID_SHOW_DIFFERENCES, 0));
        // Five lines on each side make six rows: "removed line here" and "added at the end" exist
        // on one side only and each takes a row of its own.
        EXPECT_EQ(VerticalMax(v.hwnd), 6);

        // same, changed, left only, same, same, right only
        PanePicture leftPicture(v.leftPane);
        PanePicture rightPicture(v.rightPane);
        // Seven rows are read for six in use. Row 5 is empty here because it faces the line added
        // on the right, and row 6 because the text has ended.
        EXPECT_EQ(leftPicture.Rows(7), (std::vector<Ink>{Ink::BLACK, Ink::RED, Ink::RED, Ink::BLACK,
                                                         Ink::BLACK, Ink::NONE, Ink::NONE}));
        EXPECT_EQ(rightPicture.Rows(7), (std::vector<Ink>{Ink::BLACK, Ink::RED, Ink::NONE, Ink::BLACK,
                                                          Ink::BLACK, Ink::RED, Ink::NONE}));
        // A leading tab indents by three average character widths.
        const int indent = leftPicture.FirstInkX(4) - leftPicture.FirstInkX(0);
        // Row 4 starts with a tab and row 0 does not, so the difference is the indent. The
        // tolerance of 2 is for the two first letters, "i" and "s", which need not begin at the
        // same offset in their cells.
        EXPECT_NEAR(indent, 3 * v.leftPane.charWidth, 2);

        // Only the three differing lines, still facing each other.
        ToolbarCommand(v.hwnd, ID_SHOW_DIFFERENCES);
        EXPECT_TRUE(SendMessageW(v.toolbar.hwnd, TB_ISBUTTONCHECKED, ID_SHOW_DIFFERENCES, 0));
        EXPECT_FALSE(SendMessageW(v.toolbar.hwnd, TB_ISBUTTONCHECKED, ID_SHOW_ALL, 0));
        // The changed line, the left-only line and the right-only line remain.
        EXPECT_EQ(VerticalMax(v.hwnd), 3);
        EXPECT_EQ(PanePicture(v.leftPane).Rows(4),
                  (std::vector<Ink>{Ink::RED, Ink::RED, Ink::NONE, Ink::NONE}));
        EXPECT_EQ(PanePicture(v.rightPane).Rows(4),
                  (std::vector<Ink>{Ink::RED, Ink::NONE, Ink::RED, Ink::NONE}));

        ToolbarCommand(v.hwnd, ID_SHOW_ALL);
        // Going back to the full view brings all six rows again, so the differences mode only
        // hides rows and does not drop them.
        EXPECT_EQ(VerticalMax(v.hwnd), 6);
        PressEscape(v.hwnd);
    });
}

TEST_F(TextDlgTest, EqualFilesSayEqualInTheCaptionAndHaveNoDifferences) {
    const std::string text = "alpha\r\nbeta\r\n\tgamma\r\n";
    Run(text, text, [](Viewer& v) {
        EXPECT_EQ(WindowText(v.hwnd), L"notes.txt (EQUAL)");
        EXPECT_EQ(PanePicture(v.leftPane).Rows(3), (std::vector<Ink>{Ink::BLACK, Ink::BLACK, Ink::BLACK}));
        ToolbarCommand(v.hwnd, ID_SHOW_DIFFERENCES);
        // With no differing line there is no row to show, so the range shrinks to 0 and the panes
        // are blank.
        EXPECT_EQ(VerticalMax(v.hwnd), 0);
        EXPECT_EQ(PanePicture(v.rightPane).Rows(3), (std::vector<Ink>{Ink::NONE, Ink::NONE, Ink::NONE}));
        PressEscape(v.hwnd);
    });
}

// Sets the viewer up by hand because Run would create both files. Only the right file is written,
// and no script is needed, as the checks look at what is left after BeginDialog has returned.
TEST_F(TextDlgTest, AFileThatCannotBeReadIsNamedAndTheViewerStaysEmpty) {
    // Has to exist before BeginDialog, as the message box comes up during that call.
    WinTest::MessageBoxWatcher watcher;
    ASSERT_TRUE(dir.WriteFile(L"right\\notes.txt", "text\r\n"));
    viewer.title = L"notes.txt";
    viewer.leftPath = dir / L"left\\missing.txt";
    viewer.rightPath = dir / L"right\\notes.txt";
    viewer.BeginDialog(nullptr);
    bool told = false;
    // Looks through all boxes seen, so another box beside the expected one does not fail the test.
    for (const auto& box : watcher.boxes)
        told = told || (box.caption == L"Unable to open" && box.text == viewer.leftPath);
    EXPECT_TRUE(told);
    EXPECT_TRUE(viewer.leftPane.allLines.empty());
    // The right file can be read, yet its pane stays empty too: one unreadable side leaves nothing
    // to compare.
    EXPECT_TRUE(viewer.rightPane.allLines.empty());
}

TEST_F(TextDlgTest, AClickHighlightsTheRowInBothPanesAndBelowTheLastLineClearsIt) {
    Run("one\r\ntwo\r\nthree\r\n", "one\r\n2\r\nthree\r\n", [](Viewer& v) {
        const int lineHeight = v.leftPane.lineHeight;
        // Aims at the middle of row 1: with a line height of 16 the click is at y = 24, and 24 /
        // 16 gives 1. The click goes to the right pane, and the left one has to show the band as
        // well.
        SendMessageW(v.rightPane.hwnd, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(20, lineHeight + lineHeight / 2));
        EXPECT_EQ(TextEditor::selectedLine, 1);
        EXPECT_TRUE(PanePicture(v.leftPane).Banded(1));
        EXPECT_TRUE(PanePicture(v.rightPane).Banded(1));
        EXPECT_FALSE(PanePicture(v.leftPane).Banded(0));

        // The band marks a screen row: it stays there when the text scrolls.
        SendMessageW(v.hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        // "two" has moved up to row 0 by now, while the band is still on row 1.
        EXPECT_TRUE(PanePicture(v.leftPane).Banded(1));
        EXPECT_FALSE(PanePicture(v.leftPane).Banded(0));
        SendMessageW(v.hwnd, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);

        // The three lines fill rows 0 to 2, so a click on row 5 meets no line. This time the left
        // pane gets the click and the right one has to lose its band too.
        SendMessageW(v.leftPane.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5 * lineHeight + 2));
        EXPECT_EQ(TextEditor::selectedLine, -1);
        EXPECT_FALSE(PanePicture(v.leftPane).Banded(1));
        EXPECT_FALSE(PanePicture(v.rightPane).Banded(1));
        PressEscape(v.hwnd);
    });
}

// Scrolled to the end, the last row of the panes lies below the last line: a click there clears
// the band, as below the last line of a short text.
TEST_F(TextDlgTest, AfterScrollingToTheEndAClickBelowTheLastLineClearsTheBand) {
    Run(NumberedLines(300), NumberedLines(300), [](Viewer& v) {
        const int lineHeight = v.leftPane.lineHeight;
        // Whole rows that fit in the pane; a row cut off at the bottom is not counted.
        const int page = v.leftPane.height / lineHeight;
        SendMessageW(v.leftPane.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, lineHeight / 2));
        ASSERT_EQ(TextEditor::selectedLine, 0);
        SendMessageW(v.rightPane.hwnd, WM_KEYDOWN, VK_END, 0);
        // Lines are numbered 0 to 299, so index 300 is one past the end. With a page of 40,
        // topLine is 261 and the last row, 39, stands for index 300. The clicks below rely on
        // this.
        ASSERT_EQ(v.leftPane.topLine + page - 1, 300) << "the last row shows no line";
        // The row above it holds the last line and can be banded.
        SendMessageW(v.leftPane.hwnd, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(20, (page - 2) * lineHeight + 2));
        // The value is the screen row and not the line: with a page of 40 it is 38, while the line
        // shown there is number 299.
        EXPECT_EQ(TextEditor::selectedLine, page - 2);
        EXPECT_TRUE(PanePicture(v.rightPane).Banded(page - 2));
        SendMessageW(v.leftPane.hwnd, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(20, (page - 1) * lineHeight + 2));
        EXPECT_EQ(TextEditor::selectedLine, -1);
        EXPECT_FALSE(PanePicture(v.leftPane).Banded(page - 2));
        EXPECT_FALSE(PanePicture(v.leftPane).Banded(page - 1));
        EXPECT_FALSE(PanePicture(v.rightPane).Banded(page - 1));
        PressEscape(v.hwnd);
    });
}

TEST_F(TextDlgTest, BothPanesScrollTogetherByScrollBarWheelAndKeysRepaintingOnlyTheNewStrip) {
    Run(NumberedLines(300), NumberedLines(300), [](Viewer& v) {
        // Reads both panes anew at each call, so one comparison proves that they moved and that
        // they moved alike.
        auto topLines = [&] { return std::make_pair(v.leftPane.topLine, v.rightPane.topLine); };
        auto position = [&] { return GetScrollPos(v.hwnd, SB_VERT); };
        const int page = v.leftPane.height / v.leftPane.lineHeight;

        {
            // The viewer as the user sees it before scrolling: painted.
            RedrawWindow(v.hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            RECT client = {0, 0, 0, 0};
            GetClientRect(v.leftPane.hwnd, &client);
            // The stored width is the full client width, which lets the strip below be measured
            // against it.
            EXPECT_EQ(client.right, v.leftPane.width);
            // The recorders live only in this block, so the panes have their own procedures back
            // before the wheel and key steps.
            PaintRecorder leftPaints(v.leftPane.hwnd);
            PaintRecorder rightPaints(v.rightPane.hwnd);
            SendMessageW(v.hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
            EXPECT_EQ(topLines(), std::make_pair(1, 1));
            EXPECT_EQ(position(), 1);
            // One line moved in: the only painting is the strip of one line at the bottom.
            for (const PaintRecorder* recorder : {&leftPaints, &rightPaints}) {
                // No messages are pumped after the scroll, so the pane has to paint its strip
                // before SendMessageW returns. A repaint of the whole pane would show up as a
                // taller rectangle.
                ASSERT_EQ(recorder->painted.size(), 1u);
                const RECT& strip = recorder->painted[0];
                EXPECT_EQ(strip.bottom - strip.top, v.leftPane.lineHeight);
                EXPECT_EQ(strip.bottom, v.leftPane.height);
                // The strip may reach past the pane's sides, so only its least extent is checked.
                EXPECT_LE(strip.left, 0);
                EXPECT_GE(strip.right, v.leftPane.width);
            }
        }

        UINT wheelLines = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
        // The wheel turns at the pane with the focus, which hands it to the dialog.
        SendMessageW(v.leftPane.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
        EXPECT_EQ(topLines(), std::make_pair(1 + int(wheelLines), 1 + int(wheelLines)));
        SendMessageW(v.rightPane.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(WHEEL_DELTA)), 0);
        EXPECT_EQ(topLines(), std::make_pair(1, 1));

        SendMessageW(v.leftPane.hwnd, WM_KEYDOWN, VK_NEXT, 0);
        EXPECT_EQ(topLines(), std::make_pair(1 + page, 1 + page));
        SendMessageW(v.rightPane.hwnd, WM_KEYDOWN, VK_UP, 0);
        EXPECT_EQ(topLines(), std::make_pair(page, page));
        SendMessageW(v.rightPane.hwnd, WM_KEYDOWN, VK_END, 0);
        // The range runs from 0 to 300, and the last position leaves one page in view: with a page
        // of 40 that is 300 - 40 + 1 = 261.
        EXPECT_EQ(position(), 300 - page + 1);
        EXPECT_EQ(topLines(), std::make_pair(position(), position()));
        SendMessageW(v.leftPane.hwnd, WM_KEYDOWN, VK_HOME, 0);
        EXPECT_EQ(topLines(), std::make_pair(0, 0));

        SendMessageW(v.leftPane.hwnd, WM_KEYDOWN, VK_RIGHT, 0);
        // The size of a horizontal step is left open. What counts is that both panes and the
        // scroll bar agree on it and that one step left undoes it.
        EXPECT_GT(v.leftPane.leftColumn, 0);
        EXPECT_EQ(v.leftPane.leftColumn, v.rightPane.leftColumn);
        EXPECT_EQ(v.leftPane.leftColumn, GetScrollPos(v.hwnd, SB_HORZ));
        SendMessageW(v.leftPane.hwnd, WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_EQ(v.rightPane.leftColumn, 0);
        PressEscape(v.hwnd);
    });
}

TEST_F(TextDlgTest, ResizingKeepsThePanesSideBySideEachHalfTheWidth) {
    Run(NumberedLines(100), NumberedLines(100), [](Viewer& v) {
        // The viewer opens maximised, so it is restored first to let the sizes below take effect
        // as for a normal window.
        ShowWindow(v.hwnd, SW_RESTORE);
        // The last size is the smallest the viewer allows, as the limits at the end of the test
        // show.
        for (SIZE size : {SIZE{700, 500}, SIZE{1000, 650}, SIZE{400, 400}}) {
            SetWindowPos(v.hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
            RECT client = {0, 0, 0, 0};
            GetClientRect(v.hwnd, &client);
            const RECT left = WinTest::PlaceInParent(v.leftPane.hwnd);
            const RECT right = WinTest::PlaceInParent(v.rightPane.hwnd);
            // A few pixels are allowed for odd widths and for what lies between the panes.
            EXPECT_NEAR(left.right - left.left, client.right / 2, 3) << size.cx;
            EXPECT_NEAR(right.right - right.left, client.right / 2, 3) << size.cx;
            EXPECT_LE(left.right, right.left + 1);
            EXPECT_NEAR(right.right, client.right, 3);
            EXPECT_NEAR(left.bottom, client.bottom, 3);
            EXPECT_EQ(left.bottom, right.bottom);
            // The scroll bar's page follows the panes' height.
            SCROLLINFO info = {};
            info.cbSize = sizeof info;
            info.fMask = SIF_PAGE | SIF_POS;
            GetScrollInfo(v.hwnd, SB_VERT, &info);
            // The page has to be set again at each resize, or the end position would be reckoned
            // from the old height.
            EXPECT_EQ(int(info.nPage), v.leftPane.height / v.leftPane.lineHeight);
            EXPECT_EQ(info.nPos, v.leftPane.topLine);
        }
        // Starts zeroed, so the limits checked below can only come from the dialog's answer.
        MINMAXINFO limits = {};
        SendMessageW(v.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMinTrackSize.x, 400);
        EXPECT_EQ(limits.ptMinTrackSize.y, 400);
        PressEscape(v.hwnd);
    });
}

TEST_F(TextDlgTest, TheWheelScrollsAPageANotchWhenTheSystemSaysOneScreenAtATime) {
    UINT saved = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    // For this session only; the setting goes back below.
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
    Run(NumberedLines(300), NumberedLines(300), [](Viewer& v) {
        const int page = v.leftPane.height / v.leftPane.lineHeight;
        SendMessageW(v.leftPane.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
        // One notch from the top moves by a whole page, whatever the window's size. The setting is
        // a marker here, not a number of lines to multiply by.
        EXPECT_EQ(v.leftPane.topLine, page);
        EXPECT_EQ(v.rightPane.topLine, page);
        PressEscape(v.hwnd);
    });
    // Restored once Run has returned; until then the changed setting holds for the whole session.
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}
