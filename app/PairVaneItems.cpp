// The commands on the view's rows: open, copy one file, delete on one side, exclude temporarily,
// open and close all folders.
#include "app/PairVane.h"

#include "engine/SyncCounts.h"
#include "resources/ResourceIds.h"
#include "win/HourGlassCursor.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// Each question names the side that would be overwritten: this one is asked when copying to the
// left, the next one when copying to the right.
const wchar_t* const LeftNewerQuestion =
    L"The file on the left is newer that the file on the right.  Do you want to overwrite the file?";
const wchar_t* const RightNewerQuestion =
    L"The file on the right is newer that the file on the left.  Do you want to overwrite the file?";
} // namespace

// Commands that change the tree or its flags call this so that the view's rows follow. A false
// result means that memory ran out.
void PairVane::RebuildRows() {
    if (!difference.RebuildRows(false))
        RowsOutOfMemory();
}

// Shared by the row rebuild and the two commands that open or close all folders, since each of
// them can run out of memory while building rows.
void PairVane::RowsOutOfMemory() {
    // The tree went with the rows: nothing is left to synchronize.
    EnableButton(syncBar, ID_SYNCHRONIZE, false);
    ShowOutOfMemory();
}

void PairVane::ShowOutOfMemory() {
    MessageBox(L"Not enough memory", L"PairVane", MB_OK | MB_ICONERROR);
}

void PairVane::OnViewDoubleClick(LPARAM at) {
    DiffNode* node = difference.SelectedNode();
    if (!node)
        return;
    // A double click below the last row selects nothing and must not act on the row selected
    // before.
    const int y = static_cast<short>(HIWORD(at));
    // With rows 20 pixels high, y = 45 and a scroll position of 10, the click is on row 45 / 20 +
    // 10 = 12. A negative y needs its own case because -5 / 20 is 0 in integer division and would
    // count as the top visible row.
    const int row =
        y < 0 ? -1 : y / std::max(difference.rowHeight, 1) + GetScrollPos(difference.hwnd, SB_VERT);
    if (row != difference.selectedRow)
        return;
    if (node->second.IsFolder()) {
        // The flag lives in the tree, and the rows only show the new state once they are rebuilt.
        node->second.flags ^= DiffFlag::EXPANDED;
        RebuildRows();
        return;
    }
    // A click in the left half stores -1 as the column, one in the right half -2.
    difference.OpenItem(difference.selectedRow, std::abs(difference.selectedColumn) == 1, true);
}

void PairVane::OpenSelected(bool left) {
    {
        Win::HourGlassCursor wait;
        difference.OpenItem(difference.selectedRow, left, false);
    }
    // Moving on lets repeated commands walk down the list. On the last row the selection stays:
    // with 5 rows and row 4 selected, 5 < 5 fails.
    if (difference.selectedRow + 1 < int(difference.model.rows.size()))
        difference.SelectRow(difference.selectedRow + 1);
    UpdateItemCommands();
}

void PairVane::CopySelected(bool toLeft) {
    DiffNode* node = difference.SelectedNode();
    // The source side must hold the file. This is the same condition under which
    // UpdateSelectionCommands enables the copy buttons.
    if (!node || node->second.IsFolder() ||
        !node->second.Has(toLeft ? DiffFlag::ON_RIGHT : DiffFlag::ON_LEFT))
        return;
    const DiffRecord& file = node->second;
    // The times are compared only when the file exists on both sides. A target dated 12:00 against
    // a source dated 11:00 asks first; equal times or an older target do not.
    if (file.Has(DiffFlag::ON_LEFT) && file.Has(DiffFlag::ON_RIGHT)) {
        const bool targetNewer = toLeft ? file.timeLeft > file.timeRight : file.timeRight > file.timeLeft;
        if (targetNewer && MessageBox(toLeft ? LeftNewerQuestion : RightNewerQuestion, L"PairVane",
                                      MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
    }
    // Each refusal returns before the failure list is cleared, so a cancelled copy leaves the
    // earlier list as it was.
    if (!difference.ConfirmReplace(difference.selectedRow, toLeft))
        return;
    {
        Win::HourGlassCursor wait;
        // The list is shared by the commands and read again by ShowFailedActions at the end, so it
        // must be emptied first or old failures would be shown with the new ones.
        FailedActions& failures = difference.failedActions;
        failures.Clear();
        failures.fileAction = L"Copy file";
        failures.folderAction = L"Create folder";
        if (toLeft)
            difference.engine.CopyFileToLeft(*node, &failures);
        else
            difference.engine.CopyFileToRight(*node, &failures);
        RebuildRows();
    }
    // In the other modes the copied file, now equal, has left the list, and the same index
    // already shows the next entry.
    if (difference.model.showMode == ShowMode::SHOW_ALL && !difference.model.rows.empty()) {
        // The index is clamped to the rebuilt list: with 10 rows and row 9 selected, next becomes
        // 10 and is set back to 9.
        int next = difference.selectedRow + 1;
        if (next >= int(difference.model.rows.size()))
            next = int(difference.model.rows.size()) - 1;
        difference.SelectRow(next);
    }
    UpdateItemCommands();
    ShowFailedActions();
}

void PairVane::DeleteSelected(bool left) {
    const DiffNode* node = difference.SelectedNode();
    if (!node)
        return;
    // The index is kept rather than the node, which may no longer exist when a row is selected
    // again after the deletion.
    const int row = difference.selectedRow;
    if (!difference.ConfirmDelete(row, left ? difference.engine.leftRoot : difference.engine.rightRoot))
        return;
    {
        Win::HourGlassCursor wait;
        const DiffRecord& entry = node->second;
        FailedActions& failures = difference.failedActions;
        failures.Clear();
        failures.fileAction = L"Delete file";
        failures.folderAction = L"Delete folder";
        // An excluded entry, or one that is not on the chosen side, is left alone even after the
        // confirmation; the failure list then stays empty and no dialog follows.
        if (!entry.Has(DiffFlag::EXCLUDED) && entry.Has(left ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT)) {
            if (entry.IsFolder()) {
                difference.engine.DeleteFolderOnSide(entry.folderIndex, left, &failures);
            } else {
                // The node goes away with the file.
                const std::wstring name = node->first.name;
                difference.engine.DeleteFileOnSide(entry.folderIndex, left, name.c_str(), &failures);
            }
        }
        RebuildRows();
    }
    difference.SelectRow(row);
    UpdateItemCommands();
    // This runs after the block so that the wait cursor's scope has ended before a dialog can
    // open.
    ShowFailedActions();
}

void PairVane::ExcludeSelected() {
    Win::HourGlassCursor wait;
    if (DiffNode* node = difference.SelectedNode()) {
        DiffRecord& entry = node->second;
        // Toggling means that a second use of the command takes the entry back in.
        entry.flags ^= DiffFlag::EXCLUDED;
        if (entry.IsFolder())
            DiffEngine::SetExcludedBelow(entry, entry.Has(DiffFlag::EXCLUDED));
        RebuildRows();
    }
    // Without a selection this selects the first row.
    if (difference.selectedRow + 1 < int(difference.model.rows.size()))
        difference.SelectRow(difference.selectedRow + 1);
    // Exclusion can change the planned actions, so the full update is needed here, which counts
    // them again, and not just the selection's buttons.
    UpdateItemCommands();
}

// Returns true when the command was one of these, and false so that the caller can handle it
// otherwise.
bool PairVane::OnItemCommand(WindowMessage* message) {
    switch (LOWORD(message->wParam)) {
    case ID_OPEN_ALL_FOLDERS: {
        Win::HourGlassCursor wait;
        if (!difference.OpenAllFolders())
            RowsOutOfMemory();
        // The kept index now shows another row.
        UpdateSelectionCommands();
        return true;
    }
    case ID_CLOSE_ALL_FOLDERS: {
        Win::HourGlassCursor wait;
        if (!difference.CloseAllFolders())
            RowsOutOfMemory();
        // Folding changes no planned action, so the selection's buttons are updated without
        // counting the tree again.
        UpdateSelectionCommands();
        return true;
    }
    case ID_OPEN_LEFT:
        OpenSelected(true);
        return true;
    case ID_OPEN_RIGHT:
        OpenSelected(false);
        return true;
    // For a copy the flag names the target side, while for open and delete it names the side acted
    // on.
    case ID_COPY_RIGHT_TO_LEFT:
        CopySelected(true);
        return true;
    case ID_COPY_LEFT_TO_RIGHT:
        CopySelected(false);
        return true;
    case ID_DELETE_LEFT:
        DeleteSelected(true);
        return true;
    case ID_DELETE_RIGHT:
        DeleteSelected(false);
        return true;
    case ID_EXCLUDE_TEMPORARILY:
        ExcludeSelected();
        return true;
    default:
        return false;
    }
}
