#pragma once
// The comparison view: a two-column scrolling grid that owns the comparison engine with its tree
// and settings and the job that runs on its worker, and displays the row model laid out from that
// tree with the icons the rows are painted with. The window reaches the engine as
// difference.engine, the rows and the show mode as difference.model, its jobs as difference.job,
// and the view's own state as difference.
//
// Files: Difference.cpp (creation, icons, rows rebuilt into the grid, starting jobs),
// DifferencePaint.cpp (PaintCell, StatusIcon, FormatStamp), DifferenceItems.cpp (opening an entry,
// the question before a deletion).
#include "app/EndOfJobPoster.h"
#include "app/RowModel.h"
#include "app/Stamp.h"
#include "cg/Pen.h"
#include "cg/SizedIcon.h"
#include "engine/DiffEngine.h"
#include "engine/DiffJob.h"
#include "resources/ResourceIds.h"
#include "win/ScrollControl.h"
#include "win/Tooltip.h"

#include <string>

#include <cstdint>

// Offset from a file or folder icon to its grey form.
constexpr int GRAY_VARIANT = VIEW_ICON_GRAY_OFFSET;

class Difference : public Win::ScrollControl {
public:
    Difference();
    // A running job is stopped and waited for (by the job, the last member) before the tree,
    // its report and the window go away.
    ~Difference() override = default;

    // Loads the view icons and the extension table, sets the row height, then the grid's own
    // creation steps.
    void OnCreate(WindowMessage* message) override;
    // Phases 25 (begin), 26 (one cell) and 27 (end) of a paint.
    int PaintCell(int phase, CG::IGdi& gdi, const RECT& rect, int row, int column, bool selected) override;

    // The comparison tree with its settings and drives; its jobs run on job's worker.
    DiffEngine engine;
    // The rows the grid shows, laid out from engine's tree.
    RowModel model{engine};

    // The rows laid out again from the tree, then the grid's row count, selection (the first
    // cell when selectFirst) and painting follow. On the window's thread only, never while a job
    // runs: the end of a job, a command on one entry, a show mode, a folder opened or closed.
    // False when the rows found no memory and the tree went (RowModel::Rebuild).
    bool RebuildRows(bool selectFirst);
    // Every folder opened or closed, then the rows rebuilt keeping the selection; false as above.
    bool OpenAllFolders();
    bool CloseAllFolders();

    // Index of the status half for one side of a row (side 1 left, 0 right); -1 for none.
    int StatusIcon(int side, const DiffNode& node) const;
    // The name a side shows: as that side lists it, and where the sync gives it the other side's
    // case, "renamed: report.txt → Report.txt".
    std::wstring ShownName(const DiffNode& node, bool left) const;
    // Date and time texts of an entry's time, each at most 13 characters.
    void FormatStamp(int64_t time, wchar_t (&dateText)[14], wchar_t (&timeText)[14]) const;

    // Empties the tree and the rows and shows an empty view with the first cell selected.
    void ClearView();
    // Takes the day stamps and starts the job's comparison of the sides it prepared; its end is
    // posted to target. Fails with the reason when the worker could not start.
    SystemResult StartComparisonJob(HWND target);
    // Empties the rows and the failed actions and starts the job's sync; fails with the reason
    // when the worker could not start.
    SystemResult StartSyncJob(HWND target);
    // "Today" and "Yesterday" as of now.
    void TakeDayStamps();

    // The selected row's node, or null without a valid selection.
    DiffNode* SelectedNode();

    // --- Why the sync history planned a row (DifferenceTips.cpp) --------------------------------
    // The tip over a row the history decided or that is one end of a move, at a client point;
    // empty elsewhere.
    std::wstring HistoryTipAt(POINT point) const;
    // The tip's text request; other notices are not the view's.
    bool OnControlEvent(WindowMessage* message) override;
    // A new row under the mouse hides the tip of the last one.
    void OnMouseMove(WindowMessage* message) override;
    Win::Tooltip historyTips;

    // --- Acting on one row (DifferenceItems.cpp) ------------------------------------------------
    // Opens a row's entry: a folder, or any file when allowViewer is false, with the shell on the
    // requested side; a text file present on both sides in the text viewer; any other file with
    // the shell on the requested side. Nothing when the entry is not on that side.
    void OpenItem(int row, bool leftSide, bool allowViewer);
    // Asks before deleting the row's entry under rootPath; true only for Yes.
    bool ConfirmDelete(int row, const wchar_t* rootPath);
    // The question ConfirmDelete asks, with the entry's path under rootPath.
    std::wstring DeleteQuestion(const DiffNode& node, const wchar_t* rootPath) const;
    // Asks before a copy of the row's file to a side replaces the entry of the other kind there
    // (ReplacedByCopy); true when there is none, or for Yes.
    bool ConfirmReplace(int row, bool toLeft);
    // The question ConfirmReplace asks of that entry, with its path on the side.
    std::wstring ReplaceQuestion(const DiffNode& replaced, bool toLeft) const;

    int iconSize = 16;
    SizedIcon viewIcons[VIEW_ICON_COUNT];
    CG::Pen rowPen;
    int timeWidth = 100;
    int dateWidth = 150;
    int sizeWidth = 100;
    int nameWidth = 200;
    wchar_t todayStamp[STAMP_SIZE] = {};
    wchar_t yesterdayStamp[STAMP_SIZE] = {};
    // The failed actions of the last sync job or command on one entry.
    FailedActions failedActions;

private:
    // Posts the end of each job to the window that started it.
    EndOfJobPoster endOfJob;
    int tipRow = -1; // the row under the mouse at its last move
    wchar_t tipText[128] = {};
    // One empty row with the first cell selected, for a view whose rows are gone.
    void ShowEmptyRows();
    // The grid's row count, selection and painting after the rows changed.
    void ShowRows(bool selectFirst);
    // Row count to show for the current rows: 1 for an empty list.
    int ShownRowCount() const;

    // --- Painting (DifferencePaint.cpp) ----------------------------------------------------------
    // Font metrics, pen and the widths of the date, time, size and name fields, once per paint.
    void BeginRowPainting(CG::IGdi& gdi);
    // One side of a row: column 0 the left side, column 1 the right side with the divider.
    void PaintRowSide(CG::IGdi& gdi, const RECT& rect, int row, int column);

public:
    // The comparison or sync of the engine, with the rules both the window and pvsync follow,
    // on its own worker. Last: destroyed first, it stops and waits for a running job while the
    // engine and the report still exist.
    DiffJob job{engine};
};
