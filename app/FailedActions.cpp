/*
 * Turns each failure the engine reports into a row of display text, taking the action's name from
 * the command under way or else from the planned state.
 */
#include "app/FailedActions.h"

#include "engine/SyncActions.h"

const wchar_t* PlannedActionText(int8_t state) {
    // A marked folder is made for what goes into it, as a folder to create is.
    if (state == DiffState::FOLDER_MARK_LEFT)
        state = DiffState::FOLDER_CREATE_LEFT;
    else if (state == DiffState::FOLDER_MARK_RIGHT)
        state = DiffState::FOLDER_CREATE_RIGHT;
    const SyncAction* action = FindSyncAction(state);
    return action ? action->consoleText : nullptr;
}

void FailedActions::ActionFailed(const FailedAction& failure) {
    // Folder states run from FOLDER_NONE up to but not including FILE_UNRESOLVED, and this range
    // alone decides which of the two command names applies.
    const bool folder = failure.state >= DiffState::FOLDER_NONE && failure.state < DiffState::FILE_UNRESOLVED;
    const wchar_t* action = folder ? folderAction : fileAction;
    if (!action)
        action = PlannedActionText(failure.state);
    if (!action)
        action = folder ? L"Folder" : L"File";
    rows.push_back({action, failure.left ? L"Left" : L"Right", failure.path, failure.reason});
}

void FailedActions::Clear() {
    rows.clear();
    fileAction = nullptr;
    folderAction = nullptr;
}
