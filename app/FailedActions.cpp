#include "app/FailedActions.h"

const wchar_t* PlannedActionText(int8_t state) {
    switch (static_cast<DiffState>(state)) {
    case FOLDER_CREATE_LEFT:
    case FOLDER_CREATE_RIGHT:
    case FOLDER_MARK_LEFT:
    case FOLDER_MARK_RIGHT:
        return L"Create folder";
    case FOLDER_DELETE_LEFT:
    case FOLDER_DELETE_RIGHT:
        return L"Delete folder";
    case FILE_DELETE_LEFT:
    case FILE_DELETE_RIGHT:
        return L"Delete file";
    case FILE_COPY_TO_LEFT:
    case FILE_COPY_TO_RIGHT:
        return L"Copy file";
    case FILE_OVERWRITE_NEWER_LEFT:
    case FILE_OVERWRITE_NEWER_RIGHT:
        return L"Overwrite NEWER file";
    case FOLDER_NONE:
    case FOLDER_BOTH:
    case FILE_UNRESOLVED:
    case FILE_EQUAL:
        break;
    }
    return nullptr;
}

void FailedActions::ActionFailed(const FailedAction& failure) {
    const bool folder = failure.state >= FOLDER_NONE && failure.state <= FOLDER_MARK_RIGHT;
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
