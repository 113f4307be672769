#pragma once
// A scrolling grid of equally sized cells with one selection (a cell, a whole row or a whole
// column), painted through an off-screen bitmap.
//
// How to derive a view from it:
// - Set columnWidth, rowHeight, rowCount, columnCount, rowSelectMode and the line flags directly,
//   then call UpdateScrollBars() and invalidate the window.
// - Override PaintCell to draw the content of the cells: phase PaintBegin once before the cells,
//   PaintCellPhase for every visible cell (only the visible ones are asked for), PaintEnd once after.
//   Background, selection highlight, selection frame and grid lines are drawn here.
// - An OnCreate override calls ScrollControl::OnCreate after its own steps.
// - The parent receives the notifications of Win::ScrollBase::Notification as WM_COMMAND and
//   recognises them with IsEvent(message, code).
// In row-select mode a click on column c of row r selects (r, -(c + 1)): the whole row, and the
// absolute value of the column tells which column was clicked.
#include "win/ScrollBase.h"

namespace Win {

class ScrollControl : public ScrollBase {
public:
    // Phase codes of PaintCell.
    enum PaintPhase : int { PaintBegin = 25, PaintCellPhase = 26, PaintEnd = 27 };

    ScrollControl();
    ~ScrollControl() override;

    void OnVScroll(WindowMessage* message) override;
    void OnHScroll(WindowMessage* message) override;

    void EnsureSelectionVisible() override;
    bool IsSelectionVisible() override;
    void ClearSelection() override;
    void InvalidateSelection() override;
    bool GetSelectionRect(RECT& rect) override;
    void UpdateScrollBars() override;
    bool OnMouseSelect(WindowMessage* message) override;
    void PaintGrid(CG::IGdi& gdi, bool printing) override;

    // Stores the colour; the grid has no header cells, so nothing shows it.
    virtual void SetHeaderColor(COLORREF color);
    // Draws one cell (see the phases above). For the begin and end phases the rectangle is
    // (0, 0, columnWidth, rowHeight) and row and column are -1. selected is true for a cell inside
    // the selection. The result is ignored.
    virtual int PaintCell(int phase, CG::IGdi& gdi, const RECT& cell, int row, int column, bool selected);
    // Selects the cell (or in row-select mode the row) under a mouse position; true when the
    // selection changed, after NotifySelectionChanged with the mouse lParam.
    virtual bool SelectAt(LPARAM mouse);

    // Selects a whole row (column -1) by program; false when the row does not exist.
    bool SelectRow(int row);
    // Selects cell (0, 0) when the grid has cells and it is not selected already.
    void SelectFirstCell();

    // First visible row and column (the scroll positions).
    int GetVerticalPosition() const;
    int GetHorizontalPosition() const;
    // Client rectangle of a cell at the current scroll positions.
    RECT GetCellRect(int row, int column) const;
    // The same for given scroll positions.
    RECT GetCellRect(int row, int column, int vpos, int hpos) const;

    int selectedRow = -1;
    int selectedColumn = -1;
    bool rowSelectMode = false;
    bool horizontalLines = true;
    bool verticalLines = true;
    COLORREF headerColor = RGB(240, 240, 255);
    int columnWidth = 80;
    int rowHeight = 40;
    int rowCount = 0;
    int columnCount = 0;

protected:
    // Rows and columns of the cells that meet a client rectangle, clipped to the grid.
    struct CellRange {
        int firstRow;
        int lastRow;
        int firstColumn;
        int lastColumn;
    };
    CellRange VisibleRange(const RECT& area) const;
    // The cell size used in divisions: at least one pixel.
    int CellWidth() const { return columnWidth > 0 ? columnWidth : 1; }
    int CellHeight() const { return rowHeight > 0 ? rowHeight : 1; }

private:
    // Moves the pixels of the window by a number of rows or columns and paints the uncovered part.
    void ScrollContent(int dx, int dy);
    bool InSelection(int row, int column) const;
};

} // namespace Win
