/*
 * Maps between cells and pixels, keeps the selection and paints the grid. The scroll positions
 * live in the window's scroll bars and count whole rows and columns, so geometry, hit testing and
 * painting read them from there. A scroll message first yields a number of rows or columns, then
 * the parent is notified, and ScrollContent moves the pixels and repaints what is left. A
 * selection change is stored before the parent hears of it, and the affected area is invalidated
 * afterwards. A negative selectedColumn with a valid row means the whole row, a negative
 * selectedRow with a valid column the whole column.
 */
#include "win/ScrollControl.h"

#include "cg/Brush.h"
#include "base/Color.h"
#include "cg/IGdi.h"
#include "cg/Pen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Win {

namespace {
// Keeps a scaled saturation or lightness in range: 0.95 * 1.1 = 1.045 becomes 1.
double Clamp01(double value) {
    return std::min(1.0, std::max(0.0, value));
}

// Without a window or a scroll bar the grid counts as unscrolled, so cell rectangles can be
// computed before creation.
int ScrollPosition(HWND hwnd, int bar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    if (!hwnd || !GetScrollInfo(hwnd, bar, &info))
        return 0;
    return info.nPos;
}

// Windows limits the position to the range less the page: with 100 rows and a page of 10, asking
// for 95 gives 90.
void SetScrollPosition(HWND hwnd, int bar, int position) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd, bar, &info, TRUE);
}

void SetScrollRange(HWND hwnd, int bar, int count, int page) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // An empty grid gets the range 0..0, which hides the bar, rather than an inverted range.
    info.nMax = std::max(0, count - 1);
    info.nPage = static_cast<UINT>(std::max(0, page));
    SetScrollInfo(hwnd, bar, &info, TRUE);
}

// Drawing objects chosen by a paint pass must not stay selected when they are deleted.
class DeselectOnExit {
public:
    explicit DeselectOnExit(CG::IGdi& target) : gdi(target) {}
    ~DeselectOnExit() {
        gdi.SelectNullPen();
        gdi.SelectNullBrush();
    }
    DeselectOnExit(const DeselectOnExit&) = delete;
    DeselectOnExit& operator=(const DeselectOnExit&) = delete;

private:
    CG::IGdi& gdi;
};

// The pixels that many rows or columns of that size cover, kept within int.
int ScrollDistance(int count, int size) {
    // Multiplied as long long before clamping: 100000 rows of 40000 pixels make 4000000000, which
    // becomes 2147483647.
    return static_cast<int>(std::max(-2147483647LL, std::min(2147483647LL, 1LL * count * size)));
}
} // namespace

ScrollControl::ScrollControl() = default;

ScrollControl::~ScrollControl() = default;

int ScrollControl::GetVerticalPosition() const {
    return ScrollPosition(hwnd, SB_VERT);
}

int ScrollControl::GetHorizontalPosition() const {
    return ScrollPosition(hwnd, SB_HORZ);
}

RECT ScrollControl::GetCellRect(int row, int column) const {
    return GetCellRect(row, column, GetVerticalPosition(), GetHorizontalPosition());
}

// With columnWidth 80 and hpos 3, column 5 covers 160 to 240, the right edge being the left edge
// of column 6. Cells before the scroll position get negative coordinates.
RECT ScrollControl::GetCellRect(int row, int column, int vpos, int hpos) const {
    RECT cell;
    cell.left = (column - hpos) * columnWidth;
    cell.top = (row - vpos) * rowHeight;
    cell.right = cell.left + columnWidth;
    cell.bottom = cell.top + rowHeight;
    return cell;
}

// With rowHeight 40 and vpos 10, an area from y 85 to 170 gives rows 2 + 10 = 12 to 4 + 10 = 14. A
// bottom lying exactly on a cell border takes in one row more. For an empty grid the last index is
// -1, so loops over the range do not run.
ScrollControl::CellRange ScrollControl::VisibleRange(const RECT& area) const {
    const int vpos = GetVerticalPosition();
    const int hpos = GetHorizontalPosition();
    CellRange range;
    range.firstRow = std::max(0, vpos + static_cast<int>(area.top) / CellHeight());
    range.lastRow = std::min(static_cast<int>(area.bottom) / CellHeight() + vpos, rowCount - 1);
    range.firstColumn = std::max(0, hpos + static_cast<int>(area.left) / CellWidth());
    range.lastColumn = std::min(static_cast<int>(area.right) / CellWidth() + hpos, columnCount - 1);
    return range;
}

// With nothing selected both values are -1, which no cell matches.
bool ScrollControl::InSelection(int row, int column) const {
    if (row == selectedRow && (column == selectedColumn || selectedColumn < 0))
        return true;
    return selectedRow < 0 && selectedColumn >= 0 && column == selectedColumn;
}

void ScrollControl::UpdateScrollBars() {
    if (!HasWindow())
        return;
    // The page counts whole cells only: 650 / 80 = 8 columns. A partly shown cell is left out, so
    // the last column can still be scrolled fully into view.
    SetScrollRange(hwnd, SB_HORZ, columnCount, width / CellWidth());
    SetScrollRange(hwnd, SB_VERT, rowCount, height / CellHeight());
}

bool ScrollControl::GetSelectionRect(RECT& rect) {
    SetRectEmpty(&rect);
    if (selectedRow < 0 && selectedColumn < 0)
        return false;
    if (selectedRow >= 0 && selectedColumn < 0) {
        // Column 0 is a placeholder, only the top is used: a row selection spans the client width,
        // wherever the columns are scrolled. The rectangle may lie outside the client area.
        RECT cell = GetCellRect(selectedRow, 0);
        rect = {0, cell.top, width, cell.top + rowHeight};
    } else if (selectedRow < 0) {
        RECT cell = GetCellRect(0, selectedColumn);
        rect = {cell.left, 0, cell.left + columnWidth, height};
    } else {
        rect = GetCellRect(selectedRow, selectedColumn);
    }
    return true;
}

bool ScrollControl::IsSelectionVisible() {
    if (selectedRow < 0 || selectedColumn < 0)
        return true;
    RECT cell = GetCellRect(selectedRow, selectedColumn);
    return cell.left >= 0 && cell.top >= 0 && cell.right < width && cell.bottom < height;
}

void ScrollControl::EnsureSelectionVisible() {
    RECT selection;
    if (!GetSelectionRect(selection))
        return;
    // The test for a valid row or column is needed because a whole row reaches from 0 to width and
    // a whole column from 0 to height; without it they would scroll along their own length. Only
    // the scroll bar positions change here; nothing is invalidated.
    if (selectedRow >= 0 && (selection.top < 0 || selection.bottom >= height))
        SetScrollPosition(hwnd, SB_VERT, selectedRow);
    if (selectedColumn >= 0 && (selection.left < 0 || selection.right >= width))
        SetScrollPosition(hwnd, SB_HORZ, selectedColumn);
}

void ScrollControl::ClearSelection() {
    if (selectedRow == -1 && selectedColumn == -1)
        return;
    selectedRow = -1;
    selectedColumn = -1;
    Notify(NotifySelectionChanged, 0);
    // The old selection is already forgotten, so the whole window is repainted.
    InvalidateAll();
}

// Works for a single cell only; a whole row or column returns at once. The upper bounds matter
// because the public counts can shrink while a selection is kept.
void ScrollControl::InvalidateSelection() {
    if (selectedRow < 0 || selectedColumn < 0 || selectedRow >= rowCount || selectedColumn >= columnCount)
        return;
    RECT client = {0, 0, width, height};
    CellRange visible = VisibleRange(client);
    if (selectedRow < visible.firstRow || selectedRow > visible.lastRow ||
        selectedColumn < visible.firstColumn || selectedColumn > visible.lastColumn)
        return;
    RECT cell = GetCellRect(selectedRow, selectedColumn);
    InvalidateRect(hwnd, &cell, FALSE);
}

void ScrollControl::SetHeaderColor(COLORREF color) {
    if (headerColor == color)
        return;
    headerColor = color;
    InvalidateAll();
}

bool ScrollControl::SelectAt(LPARAM mouse) {
    const int x = static_cast<short>(LOWORD(mouse));
    const int y = static_cast<short>(HIWORD(mouse));
    if (rowCount <= 0 || columnCount <= 0)
        return false;
    // With columnWidth 80 and hpos 3, x = 170 gives 2 + 3 = column 5.
    int column = x / CellWidth() + GetHorizontalPosition();
    int row = y / CellHeight() + GetVerticalPosition();
    if (row < 0 || column < 0 || row >= rowCount || column >= columnCount)
        return false;
    // The added 1 keeps column 0 apart from a real cell: column 0 becomes -1 and column 5 becomes
    // -6.
    if (rowSelectMode)
        column = -(column + 1);
    // In row-select mode a click on another column of the selected row still counts as a change,
    // since the stored column differs.
    if (row == selectedRow && column == selectedColumn)
        return false;
    selectedRow = row;
    selectedColumn = column;
    Notify(NotifySelectionChanged, mouse);
    return true;
}

bool ScrollControl::OnMouseSelect(WindowMessage* message) {
    // Taken before SelectAt overwrites the selection, so that the old highlight can be repainted
    // along with the new one.
    RECT before;
    GetSelectionRect(before);
    if (SelectAt(message->lParam)) {
        if (!IsRectEmpty(&before))
            InvalidateRect(hwnd, &before, FALSE);
        RECT after;
        GetSelectionRect(after);
        if (!IsRectEmpty(&after))
            InvalidateRect(hwnd, &after, FALSE);
    }
    // The click notification follows even when the selection stayed the same or the click missed
    // the cells.
    return true;
}

bool ScrollControl::SelectRow(int row) {
    if (row < 0 || row >= rowCount)
        return false;
    // A row already selected by a click has some negative column; it is kept, and the parent is
    // not notified.
    if (row == selectedRow && selectedColumn < 0)
        return true;
    selectedRow = row;
    selectedColumn = -1;
    Notify(NotifySelectionChanged, 0);
    InvalidateAll();
    return true;
}

void ScrollControl::SelectFirstCell() {
    if (rowCount <= 0 || columnCount <= 0 || (selectedRow == 0 && selectedColumn == 0))
        return;
    selectedRow = 0;
    selectedColumn = 0;
    Notify(NotifySelectionChanged, 0);
    InvalidateAll();
}

// Callers pass one distance and 0 for the other. A positive distance moves the pixels down or
// right and uncovers earlier rows or columns.
void ScrollControl::ScrollContent(int dx, int dy) {
    // A move of more than the window shows only new content: repaint all rather than scroll.
    if (std::abs(static_cast<long long>(dx)) >= width || std::abs(static_cast<long long>(dy)) >= height) {
        InvalidateAll();
        UpdateWindow(hwnd);
        return;
    }
    RECT fixed;
    if (dy != 0) {
        RECT clip = {0, 1, width, height};
        ScrollWindow(hwnd, 0, dy, nullptr, &clip);
        fixed = {0, 0, width, 1};
    } else {
        RECT clip = {1, 0, width, height};
        ScrollWindowEx(hwnd, dx, 0, nullptr, &clip, nullptr, nullptr, SW_ERASE | SW_INVALIDATE);
        fixed = {0, 0, 1, height};
    }
    // Paints the uncovered strip first. With height 400 and dy -40 that is y 360 to 400; if pixel
    // row 0 were invalidated together with it, the bounding paint rectangle would span the whole
    // window.
    UpdateWindow(hwnd);
    // The first pixel row (or column) is not moved, so it still shows the old content; it is
    // painted again in a pass of its own, which keeps both paint rectangles small.
    InvalidateRect(hwnd, &fixed, FALSE);
    UpdateWindow(hwnd);
}

void ScrollControl::OnVScroll(WindowMessage* message) {
    message->result = 0;
    if (!Enabled())
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    int rows = ScrollVertical(message, info);
    if (rows == 0)
        return;
    // The parent hears of the move before the pixels move. The painting in ScrollContent reads the
    // scroll bars, so they have to hold the new position by then.
    Notify(NotifyVScroll, message->lParam);
    ScrollContent(0, ScrollDistance(rows, rowHeight));
}

void ScrollControl::OnHScroll(WindowMessage* message) {
    message->result = 0;
    if (!Enabled())
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    int columns = ScrollHorizontal(message, info);
    if (columns == 0)
        return;
    Notify(NotifyHScroll, message->lParam);
    ScrollContent(ScrollDistance(columns, columnWidth), 0);
}

// The default drawing, an ellipse with the cell's indexes, for classes that do not override it.
// The text background is transparent between the begin and end phases, so the highlight drawn by
// PaintGrid shows behind the label. Two int values and a comma need at most 23 characters, which
// fit in label.
int ScrollControl::PaintCell(int phase, CG::IGdi& gdi, const RECT& cell, int row, int column, bool) {
    switch (phase) {
    case PaintBegin:
        gdi.SetBkTransparent(true);
        break;
    case PaintEnd:
        gdi.SetBkTransparent(false);
        break;
    case PaintCellPhase: {
        gdi.Ellipse(cell.left + 4, cell.top + 2, cell.right - 4, cell.bottom - 2);
        wchar_t label[32];
        swprintf(label, 32, L"%d,%d", row, column);
        gdi.TextOutCentered(cell, label);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Paints in layers: background, selection highlight, cells, selection frame and finally the grid
// lines, so later layers lie on top of earlier ones.
void ScrollControl::PaintGrid(CG::IGdi& gdi, bool) {
    const RECT paintRect = gdi.GetPaintRect();
    // Without a window the grid is painted as enabled.
    const bool enabled = !hwnd || IsWindowEnabled(hwnd);

    CG::Brush focusedBrush;
    focusedBrush.Create(selectionColor);
    CG::Brush unfocusedBrush;
    // Without focus the selection fades. The default selectionColor has saturation 1.0 and
    // lightness about 0.755, which become 0.2 and about 0.83.
    Hsl pale = RgbToHsl(selectionColor);
    pale.saturation = Clamp01(pale.saturation * 0.2);
    pale.lightness = Clamp01(pale.lightness * 1.1);
    unfocusedBrush.Create(HslToRgb(pale));
    // The frame is a darker shade of the selection: the default lightness of 0.755 drops to about
    // 0.45 with focus, and to about 0.60 and nearly grey without.
    Hsl frame = RgbToHsl(selectionColor);
    if (hasFocus) {
        frame.lightness = Clamp01(frame.lightness * 0.6);
    } else {
        frame.saturation = Clamp01(frame.saturation * 0.1);
        frame.lightness = Clamp01(frame.lightness * 0.8);
    }
    CG::Pen framePen;
    framePen.Create(1, HslToRgb(frame));
    CG::Brush background;
    background.Create(enabled ? backColor : GetSysColor(COLOR_BTNFACE));
    CG::Pen gridPen;
    gridPen.Create(1, lineColor);
    const CG::Brush& selectionBrush = hasFocus ? focusedBrush : unfocusedBrush;
    // Declared after the pens and brushes, so it is destroyed before them and they are out of the
    // DC when they are deleted. This also covers the early return below.
    DeselectOnExit deselect(gdi);

    if (font)
        gdi.SelectFontHandle(font);
    gdi.SetTextColor(textColor);

    // For an empty grid PaintCell is not called at all, not even for the begin and end phases.
    if (rowCount < 1 || columnCount < 1) {
        gdi.FillRect(paintRect, background);
        return;
    }

    const int hpos = GetHorizontalPosition();
    const int vpos = GetVerticalPosition();
    // One more than the whole cells, for a partly shown one, then cut to what remains after the
    // scroll position. For width 650, columnWidth 80, 12 columns and hpos 5 this is 9, cut to 12 -
    // 5 = 7. The two counts only limit the grid lines.
    int visibleColumns = width / CellWidth() + 1;
    if (columnCount - 1 < visibleColumns + hpos)
        visibleColumns = columnCount - hpos;
    int visibleRows = height / CellHeight() + 1;
    if (rowCount - 1 < visibleRows + vpos)
        visibleRows = rowCount - vpos;

    // Selected as well as filled with, so that shapes drawn by PaintCell are filled in the
    // background colour.
    gdi.SelectBrush(background);
    gdi.FillRect(paintRect, background);

    RECT selection;
    // This is the only highlight a whole row or column gets; a single cell is filled again in the
    // loop.
    if (GetSelectionRect(selection) && !IsRectEmpty(&selection)) {
        RECT part;
        if (IntersectRect(&part, &selection, &paintRect))
            gdi.FillRect(part, selectionBrush);
    }

    const RECT unit = {0, 0, columnWidth, rowHeight};
    PaintCell(PaintBegin, gdi, unit, -1, -1, false);

    const CellRange range = VisibleRange(paintRect);
    bool framed = false;
    RECT frameRect = {0, 0, 0, 0};
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const RECT cell = GetCellRect(row, column, vpos, hpos);
            // True only for a single-cell selection. A whole row or column has a negative index,
            // so its cells take the branch below and get no frame.
            const bool selectedCell = row == selectedRow && column == selectedColumn;
            if (!selectedCell) {
                PaintCell(PaintCellPhase, gdi, cell, row, column, InSelection(row, column));
                continue;
            }
            gdi.FillRect(cell, selectionBrush);
            // The selection colour serves this cell only; the cells after it keep the DC's colour.
            COLORREF previous = gdi.SetBkColor(selectionColor);
            PaintCell(PaintCellPhase, gdi, cell, row, column, true);
            gdi.SetBkColor(previous);
            // Starts one pixel inside because the grid line runs on the cell's left and top edge:
            // for a cell from 160 to 240 the frame begins at 161.
            frameRect = {cell.left + 1, cell.top + 1, cell.right, cell.bottom};
            framed = true;
        }
    }
    // Drawn after all the cells so that a neighbour cannot paint over it, with a hollow brush so
    // that the cell's content stays.
    if (framed) {
        gdi.SelectHollowBrush();
        gdi.SelectPen(framePen);
        gdi.Rectangle(frameRect);
    }

    PaintCell(PaintEnd, gdi, unit, -1, -1, false);

    if (horizontalLines || verticalLines) {
        gdi.SetBkTransparent(true);
        gdi.SelectPen(gridPen);
        const int contentWidth = visibleColumns * columnWidth;
        const int contentHeight = visibleRows * rowHeight;
        if (verticalLines) {
            // No line is drawn at 0, but one closes the last column: 7 columns of 80 give lines at
            // 80, 160 and so on to 560. CellWidth() is at least 1, so the loop ends even when
            // columnWidth is 0.
            for (int x = CellWidth(); x <= contentWidth; x += CellWidth())
                gdi.Line(x, paintRect.top, x, std::min<int>(contentHeight, paintRect.bottom));
        }
        if (horizontalLines) {
            for (int y = CellHeight(); y <= contentHeight; y += CellHeight())
                gdi.Line(paintRect.left, y, std::min<int>(contentWidth, paintRect.right), y);
        }
    }
}

} // namespace Win
