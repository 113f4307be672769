// The view's rows: which item commands the selected row allows, opening and closing folders.
#include "app/PairVane.h"

#include "engine/SyncCounts.h"
#include "resources/ResourceIds.h"
#include "win/HourGlassCursor.h"

void PairVane::UpdateItemCommands() {
    UpdateSelectionCommands();
    if (busy)
        return;

    SyncCounts counts = CountPlannedActions(difference.root);
    bool warnings = counts.HasWarnings();
    EnableButton(optionsBar, ID_SHOW_WARNINGS, warnings);
    if (!warnings && difference.showMode == SHOW_WARNINGS)
        difference.showMode = SHOW_DIFFERENCES;
    ShowToggleStates();
}

void PairVane::UpdateSelectionCommands() {
    const DiffNode* node = busy ? nullptr : difference.SelectedNode();
    uint16_t flags = node ? node->second.flags : 0;
    bool onLeft = (flags & ON_LEFT) != 0;
    bool onRight = (flags & ON_RIGHT) != 0;
    bool isFile = node && (flags & IS_FOLDER) == 0;
    EnableButton(itemBar, ID_OPEN_LEFT, onLeft);
    EnableButton(itemBar, ID_COPY_RIGHT_TO_LEFT, isFile && onRight);
    EnableButton(itemBar, ID_DELETE_LEFT, onLeft && !onRight);
    EnableButton(itemBar, ID_DELETE_RIGHT, onRight && !onLeft);
    EnableButton(itemBar, ID_COPY_LEFT_TO_RIGHT, isFile && onLeft);
    EnableButton(itemBar, ID_OPEN_RIGHT, onRight);
}

void PairVane::OnViewDoubleClick() {
    DiffNode* node = difference.SelectedNode();
    if (!node || !node->second.IsFolder())
        return;
    node->second.flags ^= EXPANDED;
    difference.RebuildRows(false);
}

bool PairVane::OnItemCommand(WindowMessage* message) {
    switch (LOWORD(message->wParam)) {
    case ID_OPEN_ALL_FOLDERS: {
        Win::HourGlassCursor wait;
        difference.OpenAllFolders();
        // The kept index now shows another row.
        UpdateSelectionCommands();
        return true;
    }
    case ID_CLOSE_ALL_FOLDERS: {
        Win::HourGlassCursor wait;
        difference.CloseAllFolders();
        UpdateSelectionCommands();
        return true;
    }
    case ID_COPY_RIGHT_TO_LEFT:
    case ID_COPY_LEFT_TO_RIGHT:
    case ID_DELETE_LEFT:
    case ID_DELETE_RIGHT:
    case ID_OPEN_LEFT:
    case ID_OPEN_RIGHT:
    case ID_EXCLUDE_TEMPORARILY:
        return true;
    default:
        return false;
    }
}
