// The scrolling grid in a real window: selection and the order of its notifications, row-select
// mode, keys, wheel, scroll ranges, the colours it paints and which cells it asks to be painted.
#include "base/Color.h"
#include "cg/DDBitmap.h"
#include "cg/Gdi.h"
#include "tests/win/RecordingParent.h"
#include "win/ScrollControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Win::ScrollBase;

// RecordingParent::Codes filters WM_COMMAND messages by this id, so a grid or view created with
// another id would seem to send nothing.
const int gridId = 1001;
// Plain int copies, so the codes fit the int vectors that RecordingParent::Codes fills from
// HIWORD(wParam).
const int NotifyClick = ScrollBase::NotifyClick;
const int NotifyRightClick = ScrollBase::NotifyRightClick;
const int NotifyDoubleClick = ScrollBase::NotifyDoubleClick;
const int NotifyHScroll = ScrollBase::NotifyHScroll;
const int NotifyVScroll = ScrollBase::NotifyVScroll;
const int NotifySetFocus = ScrollBase::NotifySetFocus;
const int NotifyKillFocus = ScrollBase::NotifyKillFocus;
const int NotifySelectionChanged = ScrollBase::NotifySelectionChanged;

// A grid whose cells draw nothing and remember that they were asked to.
class RecordingGrid : public Win::ScrollControl {
public:
    // The arguments of one PaintCell call, without the Gdi and the rectangle.
    struct Call {
        int phase;
        int row;
        int column;
        bool selected;
    };

    // Records every phase, not just the painting of cells, so tests can also count the begin and
    // end calls. As nothing is drawn here, the pixels the painting tests read come from the base
    // class alone.
    int PaintCell(int phase, CG::IGdi&, const RECT&, int row, int column, bool selected) override {
        calls.push_back({phase, row, column, selected});
        return 0;
    }

    // Notes the paint rectangle before the base class paints, one entry for each call. That lets a
    // test tell several small repaints from one large one.
    void PaintGrid(CG::IGdi& gdi, bool printing) override {
        paintRects.push_back(gdi.GetPaintRect());
        ScrollControl::PaintGrid(gdi, printing);
    }

    // The set merges the columns of a row and sorts the rows, so begin() is the lowest painted row
    // and rbegin() the highest. Calls of other phases are left out so that their row argument is
    // not taken for a painted row.
    std::set<int> PaintedRows() const {
        std::set<int> rows;
        for (const Call& call : calls) {
            if (call.phase == PaintCellPhase)
                rows.insert(call.row);
        }
        return rows;
    }
    int CountPhase(int phase) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [phase](const Call& c) { return c.phase == phase; }));
    }

    // Both lists only grow, and they also collect the paints that happen while a window is being
    // set up. A test clears them just before the step it measures.
    std::vector<Call> calls;
    std::vector<RECT> paintRects;
};

// Tests that need one grid call Build first. Those that go through cases with different windows
// create their own view under the same parent and leave the member grid without a window.
class ScrollControlTest : public ::testing::Test {
protected:
    // Must stay void, because a failing ASSERT_ macro returns without a value. The size is that of
    // the whole window, so scroll bars take their space out of the 300 x 240.
    void Build(int rows, int columns, int windowWidth = 300, int windowHeight = 240,
               DWORD bars = WS_VSCROLL | WS_HSCROLL) {
        grid.rowCount = rows;
        grid.columnCount = columns;
        ASSERT_NE(grid.Create(0, nullptr, WS_CHILD | WS_VISIBLE | bars, 0, 0, windowWidth, windowHeight,
                              parent.hwnd, gridId),
                  nullptr);
        // Sets range and page from the counts and the window size. SetPositions depends on this,
        // as the system limits a position to the range the bar has.
        grid.UpdateScrollBars();
        // Drops what creation and setup sent, so a test sees only the events it causes itself.
        parent.events.clear();
    }

    // Writes the positions straight into the scroll bars. SetScrollInfo sends no WM_VSCROLL or
    // WM_HSCROLL, so a test can start from a scrolled grid without going through the control's
    // scroll handling. Call it after Build.
    void SetPositions(int vpos, int hpos) {
        for (auto [bar, pos] : {std::pair<int, int>{SB_VERT, vpos}, {SB_HORZ, hpos}}) {
            SCROLLINFO info = {};
            info.cbSize = sizeof info;
            // Only the position is marked valid, so range and page keep the values from
            // UpdateScrollBars; the zeros in the other fields are ignored.
            info.fMask = SIF_POS;
            info.nPos = pos;
            SetScrollInfo(grid.hwnd, bar, &info, TRUE);
        }
    }

    SCROLLINFO Bar(int bar) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(grid.hwnd, bar, &info);
        return info;
    }

    std::vector<int> Codes() const { return parent.Codes(gridId); }

    // Declared before the grid, so it is destroyed after it. Events sent while the grid goes away
    // still find a live recorder behind the window's user data.
    RecordingParent parent;
    RecordingGrid grid;
};

// --- Selection by mouse ---------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    int rows;
    bool rowSelect;
    // Written directly into the fields. -1, -1 means no selection. In row mode a column c is kept
    // as -1 - c, so column 0 becomes -1 and column 1 becomes -2: a negative column with a valid
    // row stands for the whole row.
    int startRow, startColumn;
    // Client pixels. With cells of 80 x 40, the point 100, 50 lies in column 100 / 80 = 1 and row
    // 50 / 40 = 1.
    int x, y;
    int row, column;        // selection afterwards
    std::vector<int> codes; // notifications, in order
};

// A click outside the cells keeps the old selection but is still notified: x = 170 lies past two
// columns of 80, so 0, 0 stays selected and only NotifyClick comes. In row mode a click on another
// column of the same row counts as a change, because the stored column goes from -2 to -1.
TEST_F(ScrollControlTest, ClickSelectsAndNotifiesInOrder) {
    const std::vector<ClickCase> cases = {
        {"a cell", 10, false, -1, -1, 100, 50, 1, 1, {NotifySelectionChanged, NotifyClick}},
        {"the selected cell again", 10, false, 1, 1, 100, 50, 1, 1, {NotifyClick}},
        {"below the last row", 2, false, -1, -1, 20, 2 * 40 + 5, -1, -1, {NotifyClick}},
        {"right of the last column", 10, false, 0, 0, 170, 10, 0, 0, {NotifyClick}},
        {"a grid without rows", 0, false, -1, -1, 10, 10, -1, -1, {NotifyClick}},
        {"row mode, column 1",
         10,
         true,
         -1,
         -1,
         100,
         5 * 40 + 5,
         5,
         -2,
         {NotifySelectionChanged, NotifyClick}},
        {"row mode, column 0 of the same row",
         10,
         true,
         5,
         -2,
         10,
         5 * 40 + 5,
         5,
         -1,
         {NotifySelectionChanged, NotifyClick}},
        {"row mode, the same column again", 10, true, 5, -2, 120, 5 * 40 + 30, 5, -2, {NotifyClick}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingParent& owner = parent;
        owner.events.clear();
        // A new view for each case, so that no selection or scroll position carries over to the
        // next.
        RecordingGrid view;
        view.rowCount = c.rows;
        view.columnCount = 2;
        view.rowSelectMode = c.rowSelect;
        ASSERT_NE(
            view.Create(0, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 300, 280, owner.hwnd, gridId),
            nullptr);
        // Assigning the fields bypasses SelectRow and its notification, and allows start states
        // such as 5, -2 that SelectRow does not produce.
        view.selectedRow = c.startRow;
        view.selectedColumn = c.startColumn;
        owner.events.clear();

        const LPARAM mouse = MAKELPARAM(c.x, c.y);
        // SendMessageW returns only after the control has handled the click, so the results can be
        // checked at once without a message loop.
        SendMessageW(view.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, mouse);

        EXPECT_EQ(view.selectedRow, c.row);
        EXPECT_EQ(view.selectedColumn, c.column);
        EXPECT_EQ(owner.Codes(gridId), c.codes);
        // The notification carries the packed mouse point in lParam, where a standard control's
        // WM_COMMAND has its window handle.
        for (const ParentEvent& e : owner.Of(WM_COMMAND))
            EXPECT_EQ(e.lParam, mouse) << "code " << HIWORD(e.wParam);
        // The click leaves the focus on the grid, yet no expected list contains NotifySetFocus,
        // even where a cell was selected beforehand.
        EXPECT_EQ(GetFocus(), view.hwnd);
    }
}

// Each message is sent on its own. A real double click is preceded by WM_LBUTTONDOWN, which would
// add a NotifyClick to the list.
TEST_F(ScrollControlTest, RightClickAndDoubleClickSelectThenNotifyTheirOwnCode) {
    const std::vector<std::pair<UINT, int>> cases = {{WM_RBUTTONDOWN, NotifyRightClick},
                                                     {WM_LBUTTONDBLCLK, NotifyDoubleClick}};
    Build(10, 2);
    for (auto [message, code] : cases) {
        SCOPED_TRACE(code);
        // Without this the second round would hit the cell that is already selected and
        // NotifySelectionChanged would be missing. Clearing sends that code itself in the second
        // round, so the events are emptied afterwards.
        grid.ClearSelection();
        parent.events.clear();
        SendMessageW(grid.hwnd, message, 0, MAKELPARAM(10, 10));
        EXPECT_EQ(grid.selectedRow, 0);
        EXPECT_EQ(grid.selectedColumn, 0);
        EXPECT_EQ(Codes(), (std::vector<int>{NotifySelectionChanged, code}));
    }
}

TEST_F(ScrollControlTest, IsEventMatchesOnlyItsOwnIdAndCode) {
    Build(10, 2);
    // These messages are only built and handed to IsEvent, never sent. Each of the other two
    // differs from this one in a single part: the control id or the message.
    WindowMessage own = {parent.hwnd, WM_COMMAND, MAKEWPARAM(gridId, NotifyClick), 0, 0};
    WindowMessage other = {parent.hwnd, WM_COMMAND, MAKEWPARAM(gridId + 1, NotifyClick), 0, 0};
    WindowMessage notCommand = {parent.hwnd, WM_NOTIFY, MAKEWPARAM(gridId, NotifyClick), 0, 0};
    EXPECT_TRUE(grid.IsEvent(&own, NotifyClick));
    EXPECT_FALSE(grid.IsEvent(&own, NotifyDoubleClick));
    EXPECT_FALSE(grid.IsEvent(&other, NotifyClick));
    EXPECT_FALSE(grid.IsEvent(&notCommand, NotifyClick));
}

// The system withholds mouse input from a disabled window, but SendMessageW goes straight to the
// window procedure. The control's own check of the enabled state is therefore what is tested.
TEST_F(ScrollControlTest, DisabledControlIgnoresMouseWheelAndKeys) {
    Build(100, 20);
    // Away from zero, so that a scroll in either direction would show.
    SetPositions(10, 5);
    EnableWindow(grid.hwnd, FALSE);
    parent.events.clear();

    SendMessageW(grid.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(grid.hwnd, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
    SendMessageW(grid.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(grid.hwnd, WM_KEYDOWN, 'A', 0);
    SendMessageW(grid.hwnd, WM_VSCROLL, SB_LINEDOWN, 0);

    EXPECT_EQ(grid.selectedRow, -1);
    // Covers more than notifications: the parent also records WM_KEYDOWN, so this shows that the
    // 'A' was not forwarded either.
    EXPECT_TRUE(parent.events.empty());
    EXPECT_EQ(grid.GetVerticalPosition(), 10);
    EXPECT_EQ(grid.GetHorizontalPosition(), 5);
}

// --- Selection by program ------------------------------------------------------------------------

TEST_F(ScrollControlTest, SelectionOperationsNotifyOnlyOnChange) {
    struct Step {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Those that call
        // a void operation return true just to fill the result column.
        bool (*act)(Win::ScrollControl&);
        bool result;
        int row, column;
        bool notifies;
    };
    // The steps share one grid and each starts from the selection the previous one left, so their
    // order matters: "the same row" is silent only because "a row" has just selected row 3.
    // Selecting it again still returns true, so the result tells whether the row is valid, not
    // whether anything changed.
    const std::vector<Step> steps = {
        {"row before the first", [](Win::ScrollControl& g) { return g.SelectRow(-1); }, false, -1, -1, false},
        {"row after the last", [](Win::ScrollControl& g) { return g.SelectRow(10); }, false, -1, -1, false},
        {"a row", [](Win::ScrollControl& g) { return g.SelectRow(3); }, true, 3, -1, true},
        {"the same row", [](Win::ScrollControl& g) { return g.SelectRow(3); }, true, 3, -1, false},
        {"first cell",
         [](Win::ScrollControl& g) {
             g.SelectFirstCell();
             return true;
         },
         true, 0, 0, true},
        {"first cell again",
         [](Win::ScrollControl& g) {
             g.SelectFirstCell();
             return true;
         },
         true, 0, 0, false},
        {"clear",
         [](Win::ScrollControl& g) {
             g.ClearSelection();
             return true;
         },
         true, -1, -1, true},
        {"clear nothing",
         [](Win::ScrollControl& g) {
             g.ClearSelection();
             return true;
         },
         true, -1, -1, false},
    };
    Build(10, 2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        parent.events.clear();
        EXPECT_EQ(step.act(grid), step.result);
        EXPECT_EQ(grid.selectedRow, step.row);
        EXPECT_EQ(grid.selectedColumn, step.column);
        const std::vector<int> expected =
            step.notifies ? std::vector<int>{NotifySelectionChanged} : std::vector<int>{};
        EXPECT_EQ(Codes(), expected);
    }
}

// The click at 100, 85 selects row 2 through column 1, stored as -2. SelectRow(2) has to accept
// this as the row being selected already; writing its usual -1 would lose the clicked column and
// send a needless notification.
TEST_F(ScrollControlTest, RowSelectedInRowModeCountsAsSelectedForSelectRow) {
    Build(10, 2);
    grid.rowSelectMode = true;
    SendMessageW(grid.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 2 * 40 + 5));
    ASSERT_EQ(grid.selectedColumn, -2);
    parent.events.clear();
    EXPECT_TRUE(grid.SelectRow(2));
    EXPECT_EQ(grid.selectedColumn, -2);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ScrollControlTest, FocusNotificationsOnlyWhileSomethingIsSelected) {
    Build(10, 2);
    // The round without a selection must come first, because the row selected in the second round
    // is not cleared again.
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        if (selected)
            grid.SelectRow(2);
        SetFocus(grid.hwnd);
        ASSERT_TRUE(grid.hasFocus);
        // Drops the notifications from SelectRow and from the first SetFocus, leaving only the
        // loss and return of focus below.
        parent.events.clear();

        SetFocus(parent.hwnd);
        EXPECT_FALSE(grid.hasFocus);
        SetFocus(grid.hwnd);
        EXPECT_TRUE(grid.hasFocus);

        const std::vector<int> expected =
            selected ? std::vector<int>{NotifyKillFocus, NotifySetFocus} : std::vector<int>{};
        EXPECT_EQ(Codes(), expected);
    }
}

// A row out of view becomes the top row whether it lies below (from 0 to 50) or above (from 60 to
// 50). A row already in view moves nothing: with the position at 40, row 41 leaves it at 40.
TEST_F(ScrollControlTest, EnsureSelectionVisibleMakesTheRowTheFirstVisibleOne) {
    struct Case {
        int vpos;
        int row;
        int expected;
    };
    Build(100, 2);
    for (const Case& c : std::vector<Case>{{0, 50, 50}, {0, 2, 0}, {60, 50, 50}, {40, 41, 40}}) {
        SCOPED_TRACE(c.row);
        SetPositions(c.vpos, 0);
        grid.SelectRow(c.row);
        grid.EnsureSelectionVisible();
        EXPECT_EQ(grid.GetVerticalPosition(), c.expected);
    }
}

TEST_F(ScrollControlTest, SelectionVisibilityOfCells) {
    Build(100, 2, 300, 240, WS_VSCROLL);
    // Whole rows only; a row cut off by the lower edge is not counted.
    const int visibleRows = grid.height / grid.rowHeight;
    grid.selectedRow = 1;
    grid.selectedColumn = 0;
    EXPECT_TRUE(grid.IsSelectionVisible());
    // One more than visibleRows, because row visibleRows itself may still be partly in view. With
    // a height of 240 and rows of 40, visibleRows is 6 and row 7 would start at 280, below the
    // edge.
    grid.selectedRow = visibleRows + 1;
    EXPECT_FALSE(grid.IsSelectionVisible());
    grid.selectedColumn = -1; // a whole row always counts as visible
    EXPECT_TRUE(grid.IsSelectionVisible());
}

// --- Scroll bars, keys and wheel ---------------------------------------------------------------------

TEST_F(ScrollControlTest, ScrollRangesCountWholeRowsAndColumns) {
    // The range runs from 0 to rows - 1, and the page is the number of whole rows that fit: 200 /
    // 40 = 5. With one row, 120 pixels would hold 3, but the range 0 to 0 has a single position,
    // so the page reads back as 1. A grid without rows gives the same values as one with a single
    // row.
    struct Case {
        int rows;
        int height;
        int rowMax;
        int rowPage; // as the system reports it: at most the size of the range
    };
    // A window without scroll bar styles keeps its whole height: 120 pixels are 3 rows.
    for (const Case& c : std::vector<Case>{{1, 120, 0, 1}, {0, 120, 0, 1}, {50, 200, 49, 5}}) {
        SCOPED_TRACE(c.rows);
        RecordingGrid view;
        view.rowCount = c.rows;
        view.columnCount = 1;
        ASSERT_NE(view.Create(0, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 160, c.height, parent.hwnd, gridId),
                  nullptr);
        view.UpdateScrollBars();
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        // If the call failed, info would keep its zeros, which match the expected nMin and, for
        // one or no rows, nMax as well.
        ASSERT_TRUE(GetScrollInfo(view.hwnd, SB_VERT, &info));
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, c.rowMax);
        EXPECT_EQ(static_cast<int>(info.nPage), c.rowPage);
    }
}

TEST_F(ScrollControlTest, KeysAndWheelScrollRowsAndPagesOfColumns) {
    // Line adds rows to the start position, Page adds rows times the page size, and Top and Bottom
    // ignore rows.
    enum Target { Line, Page, Top, Bottom };
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        int rows;        // rows moved, or pages of rows (Page)
        Target target;   // how the row position moves
        int columnPages; // pages of columns moved
    };
    const short up = WHEEL_DELTA;
    // Only the sign of the wheel delta counts: six notches up still move one row, and a delta of
    // zero moves down like a negative one. Left and right arrows move by a page of columns, not by
    // a single column.
    const std::vector<Case> cases = {
        {"down arrow", WM_KEYDOWN, VK_DOWN, 1, Line, 0},
        {"up arrow", WM_KEYDOWN, VK_UP, -1, Line, 0},
        {"page down", WM_KEYDOWN, VK_NEXT, 1, Page, 0},
        {"page up", WM_KEYDOWN, VK_PRIOR, -1, Page, 0},
        {"home", WM_KEYDOWN, VK_HOME, 0, Top, 0},
        {"end", WM_KEYDOWN, VK_END, 0, Bottom, 0},
        {"right arrow", WM_KEYDOWN, VK_RIGHT, 0, Line, 1},
        {"left arrow", WM_KEYDOWN, VK_LEFT, 0, Line, -1},
        {"wheel up", WM_MOUSEWHEEL, MAKEWPARAM(0, up), -1, Line, 0},
        {"wheel up far", WM_MOUSEWHEEL, MAKEWPARAM(0, 6 * up), -1, Line, 0},
        {"wheel down", WM_MOUSEWHEEL, MAKEWPARAM(0, -up), 1, Line, 0},
        {"wheel without delta", WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 1, Line, 0},
    };
    Build(100, 20);
    // Read back from the bars instead of fixed, because the size of the scroll bars, and so the
    // space left for cells, depends on the system.
    const int rowPage = static_cast<int>(Bar(SB_VERT).nPage);
    const int columnPage = static_cast<int>(Bar(SB_HORZ).nPage);
    // The last position still fills the window: with a page of 5 it is 95, showing rows 95 to 99.
    const int lastRowPosition = 100 - rowPage;
    // With a page of 1, a step by line and a step by page would end at the same place and the
    // cases could not tell them apart.
    ASSERT_GT(rowPage, 1);
    ASSERT_GT(columnPage, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPositions(10, 5);
        parent.events.clear();

        SendMessageW(grid.hwnd, c.message, c.wParam, 0);

        int row = 10;
        if (c.target == Line)
            row = 10 + c.rows;
        else if (c.target == Page)
            row = 10 + c.rows * rowPage;
        else if (c.target == Top)
            row = 0;
        else
            row = lastRowPosition;
        // Moving left by a page may pass the first column, and the position then stops at 0.
        const int column = std::max(0, 5 + c.columnPages * columnPage);
        EXPECT_EQ(grid.GetVerticalPosition(), row);
        EXPECT_EQ(grid.GetHorizontalPosition(), column);
        std::vector<int> expected;
        // A code is expected only for the direction that really moved.
        if (row != 10)
            expected.push_back(NotifyVScroll);
        if (column != 5)
            expected.push_back(NotifyHScroll);
        EXPECT_EQ(Codes(), expected);
        // Scroll notifications have no mouse point to carry, unlike those for clicks.
        for (const ParentEvent& e : parent.Of(WM_COMMAND))
            EXPECT_EQ(e.lParam, 0);
    }
}

// The position is already at the start, so all three keys ask for a place at or before it.
TEST_F(ScrollControlTest, NoScrollNotificationWhenThePositionDoesNotMove) {
    Build(100, 20);
    SetPositions(0, 0);
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ScrollControlTest, OtherKeysGoToTheParent) {
    Build(100, 20);
    SetPositions(10, 5);
    // The lParam values are nonzero so that the check below proves the parent gets the original
    // lParam along with the key code.
    SendMessageW(grid.hwnd, WM_KEYDOWN, 'A', 0x1E0001);
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_DELETE, 0x530001);
    auto keys = parent.Of(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(keys[0].lParam, 0x1E0001);
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_DELETE));
    EXPECT_EQ(grid.GetVerticalPosition(), 10);
    EXPECT_TRUE(Codes().empty());
}

// The arrow keys scroll the view only; the selected row stays 4 even when it is no longer the row
// under the same pixels.
TEST_F(ScrollControlTest, ArrowKeysDoNotMoveTheSelection) {
    Build(100, 20);
    grid.SelectRow(4);
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(grid.selectedRow, 4);
    EXPECT_EQ(grid.selectedColumn, -1);
}

TEST_F(ScrollControlTest, ClickOnAScrolledGridSelectsTheCellUnderThePointer) {
    Build(100, 20);
    SetPositions(30, 4);
    // The point is 170, 130: column 170 / 80 = 2 plus the scrolled 4 gives 6, and row 130 / 40 = 3
    // plus 30 gives 33.
    SendMessageW(grid.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2 * 80 + 10, 3 * 40 + 10));
    EXPECT_EQ(grid.selectedRow, 33);
    EXPECT_EQ(grid.selectedColumn, 6);
    // Cell rectangles are relative to the scrolled view: left is (6 - 4) * 80 = 160 and top is (33
    // - 30) * 40 = 120.
    RECT cell = grid.GetCellRect(33, 6);
    EXPECT_EQ(cell.left, 160);
    EXPECT_EQ(cell.top, 120);
}

// --- Painting --------------------------------------------------------------------------------------

enum class Shade { Background, Focused, Unfocused, FrameFocused, FrameUnfocused, ButtonFace, GridLine };

// One pixel to read and the role its colour plays, so the table holds no fixed colour values.
struct Probe {
    int x, y;
    Shade shade;
};

struct PaintCase {
    const char* name;
    int rows;
    bool rowSelect;
    // In the form in which the grid stores them, so -2 is a row selected through column 1.
    int row, column;
    bool focused;
    bool enabled;
    bool lines;
    std::vector<Probe> probes;
};

// Derives each colour from the grid's own current colours, so changed defaults need no change to
// the table. The factors must match those the control uses.
COLORREF Expected(Shade shade, const Win::ScrollControl& grid) {
    Hsl hsl = RgbToHsl(grid.selectionColor);
    switch (shade) {
    case Shade::Background:
        return grid.backColor;
    case Shade::Focused:
        return grid.selectionColor;
    case Shade::Unfocused:
        // Paler and slightly lighter than the focused colour. The limit matters for light colours:
        // a lightness of 0.95 would become 1.045. The frame shades only scale down and need no
        // limit.
        return HslToRgb(hsl.hue, std::min(1.0, hsl.saturation * 0.2), std::min(1.0, hsl.lightness * 1.1));
    case Shade::FrameFocused:
        return HslToRgb(hsl.hue, hsl.saturation, hsl.lightness * 0.6);
    case Shade::FrameUnfocused:
        return HslToRgb(hsl.hue, hsl.saturation * 0.1, hsl.lightness * 0.8);
    case Shade::ButtonFace:
        return GetSysColor(COLOR_BTNFACE);
    case Shade::GridLine:
        return grid.lineColor;
    }
    // Reached only by a value outside the enum, as each named shade returns above.
    return 0;
}

// Cell 1, 1 covers x 80 to 159 and y 40 to 79. Its first pixel row and column are where grid lines
// go, so the frame starts one pixel further in: 81, 41 has the frame colour while 80, 40 has the
// plain selection colour. On the far sides the frame lies on the last pixels, 159 and 79. The line
// at x = 160 closes the second column, and 200, 40 shows that lines do not run on past the
// content.
TEST_F(ScrollControlTest, PaintsBackgroundSelectionFrameAndLines) {
    // Cells are 80 x 40; two columns, so the content is 160 pixels wide.
    const std::vector<PaintCase> cases = {
        {"row selection spans the window, no frame",
         10,
         true,
         1,
         -2,
         true,
         true,
         false,
         {{1, 41, Shade::Focused},
          {81, 41, Shade::Focused},
          {250, 60, Shade::Focused},
          {5, 5, Shade::Background},
          {5, 85, Shade::Background}}},
        {"row selection without focus",
         10,
         true,
         1,
         -2,
         false,
         true,
         false,
         {{1, 41, Shade::Unfocused}, {250, 60, Shade::Unfocused}, {5, 5, Shade::Background}}},
        {"cell selection is framed",
         10,
         false,
         1,
         1,
         true,
         true,
         false,
         {{81, 41, Shade::FrameFocused},
          {159, 60, Shade::FrameFocused},
          {120, 79, Shade::FrameFocused},
          {80, 40, Shade::Focused},
          {100, 60, Shade::Focused},
          {5, 60, Shade::Background},
          {200, 60, Shade::Background}}},
        {"cell selection without focus",
         10,
         false,
         1,
         1,
         false,
         true,
         false,
         {{81, 41, Shade::FrameUnfocused}, {100, 60, Shade::Unfocused}, {5, 60, Shade::Background}}},
        {"disabled",
         10,
         false,
         -1,
         -1,
         false,
         false,
         false,
         {{5, 5, Shade::ButtonFace}, {250, 150, Shade::ButtonFace}}},
        {"no rows",
         0,
         false,
         -1,
         -1,
         false,
         true,
         true,
         {{5, 5, Shade::Background}, {80, 20, Shade::Background}}},
        {"grid lines end with the content",
         10,
         false,
         -1,
         -1,
         false,
         true,
         true,
         {{80, 20, Shade::GridLine},
          {160, 20, Shade::GridLine},
          {40, 40, Shade::GridLine},
          {40, 20, Shade::Background},
          {200, 40, Shade::Background}}},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingParent& owner = parent;
        owner.events.clear();
        RecordingGrid view;
        view.rowCount = c.rows;
        view.columnCount = 2;
        view.rowSelectMode = c.rowSelect;
        view.horizontalLines = view.verticalLines = c.lines;
        ASSERT_NE(view.Create(0, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 240, owner.hwnd, gridId),
                  nullptr);
        view.selectedRow = c.row;
        view.selectedColumn = c.column;
        // Comes before EnableWindow, since a disabled window cannot be given the focus.
        SetFocus(c.focused ? view.hwnd : owner.hwnd);
        ASSERT_EQ(view.hasFocus, c.focused);
        EnableWindow(view.hwnd, c.enabled ? TRUE : FALSE);

        CG::DDBitmap picture;
        // Painting into a bitmap keeps the probes independent of what covers the window on the
        // screen.
        HDC dc = picture.Create(view.hwnd, view.width, view.height);
        ASSERT_NE(dc, nullptr);
        {
            // The rectangle covers the whole client area, so no probe falls outside the painted
            // part. The inner scope ends the Gdi object before GetPixel reads from the same device
            // context.
            CG::Gdi gdi(dc, RECT{0, 0, view.width, view.height});
            view.PaintGrid(gdi, false);
        }
        for (const Probe& p : c.probes) {
            EXPECT_EQ(GetPixel(dc, p.x, p.y), Expected(p.shade, view)) << "at " << p.x << "," << p.y;
        }
        // Without rows PaintCell is not called for any phase, not even begin and end.
        if (c.rows == 0) {
            EXPECT_TRUE(view.calls.empty());
        }
    }
}

TEST_F(ScrollControlTest, CellsInsideTheSelectionArePaintedAsSelected) {
    Build(10, 2);
    grid.rowSelectMode = true;
    grid.SelectRow(2);
    // Paints from before the selection would have reported row 2 as unselected.
    grid.calls.clear();
    InvalidateRect(grid.hwnd, nullptr, FALSE);
    // Sends the pending WM_PAINT at once, so the calls are complete when the next line reads them.
    UpdateWindow(grid.hwnd);
    ASSERT_FALSE(grid.calls.empty());
    for (const RecordingGrid::Call& call : grid.calls) {
        if (call.phase == RecordingGrid::PaintCellPhase) {
            EXPECT_EQ(call.selected, call.row == 2) << call.row << "," << call.column;
        }
    }
}

TEST_F(ScrollControlTest, OnlyTheVisibleRowsOfAMillionArePainted) {
    Build(1000000, 2);
    SetPositions(500000, 0);
    // Whole rows only. One more row may be partly in view, which is why the last painted row may
    // be 500000 + visible - 1 or one higher.
    const int visible = grid.height / grid.rowHeight;
    grid.calls.clear();
    InvalidateRect(grid.hwnd, nullptr, FALSE);
    UpdateWindow(grid.hwnd);

    const std::set<int> rows = grid.PaintedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(*rows.begin(), 500000);
    EXPECT_GE(*rows.rbegin(), 500000 + visible - 1);
    EXPECT_LE(*rows.rbegin(), 500000 + visible);
    EXPECT_EQ(grid.CountPhase(RecordingGrid::PaintBegin), 1);
    EXPECT_EQ(grid.CountPhase(RecordingGrid::PaintEnd), 1);

    // One row down moves the pixels: only the uncovered strip at the bottom and the unmoved top
    // pixel row are painted again, not the whole view.
    grid.calls.clear();
    // From here on the lists hold only what the key press causes. No UpdateWindow follows, so the
    // control has to repaint while it handles the key.
    grid.paintRects.clear();
    SendMessageW(grid.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    const std::set<int> repainted = grid.PaintedRows();
    for (const RECT& r : grid.paintRects)
        printf("paint %ld %ld %ld %ld of %d x %d\n", r.left, r.top, r.right, r.bottom, grid.width,
               grid.height);
    ASSERT_FALSE(repainted.empty());
    // The first row is now 500001. With 5 visible rows, the last whole one is 500005.
    EXPECT_TRUE(repainted.count(500001 + visible - 1)) << "the new last row";
    // The top row for its first pixel row, the new last whole row, and the one partly in view
    // below it.
    EXPECT_LE(repainted.size(), 3u);
    // The top pixel row and the bottom strip must be painted separately, because one rectangle
    // around both would be as high as the whole view.
    for (const RECT& r : grid.paintRects)
        EXPECT_LE(r.bottom - r.top, grid.rowHeight + 1);
}

TEST_F(ScrollControlTest, ScrollingRepaintsTheUnmovedFirstPixelRowAndColumn) {
    struct Case {
        const char* name;
        WPARAM key;
        int x, y; // a pixel of the first row or column
    };
    const std::vector<Case> cases = {{"one row down", VK_DOWN, 5, 0},
                                     {"a page of columns right", VK_RIGHT, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGrid view;
        view.rowCount = 100;
        view.columnCount = 20;
        // With lines on, the first pixel row and column could show the line colour instead of the
        // cell's own fill.
        view.horizontalLines = view.verticalLines = false;
        ASSERT_NE(view.Create(0, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 300, 240,
                              parent.hwnd, gridId),
                  nullptr);
        view.selectedRow = 0;
        view.selectedColumn = 0; // the first cell, painted in the selection colour
        // The selection has its full colour only with the focus; without it the check before
        // scrolling would see the paler shade.
        SetFocus(view.hwnd);
        InvalidateRect(view.hwnd, nullptr, FALSE);
        UpdateWindow(view.hwnd);
        HDC screen = GetDC(view.hwnd);
        // Proves that the pixel had the selection colour, so that finding the background
        // afterwards means it was repainted and not left over from before the scroll.
        EXPECT_EQ(GetPixel(screen, c.x, c.y), view.selectionColor) << "before";

        SendMessageW(view.hwnd, WM_KEYDOWN, c.key, 0);

        // Cell 0, 0 has left the view in both cases, so an unselected cell now lies under the
        // pixel. A stale pixel would still have the selection colour.
        EXPECT_EQ(GetPixel(screen, c.x, c.y), view.backColor) << "after";
        ReleaseDC(view.hwnd, screen);
    }
}

} // namespace
