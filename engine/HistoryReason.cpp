#include "engine/HistoryReason.h"

const wchar_t* HistoryReason(const DiffRecord& node) {
    if (!node.Has(BY_HISTORY))
        return nullptr;
    const bool left = node.Has(ON_LEFT);
    const bool right = node.Has(ON_RIGHT);
    switch (node.state) {
    case FOLDER_DELETE_LEFT:
    case FILE_DELETE_LEFT:
        return L"deleted on the right since the last sync";
    case FOLDER_DELETE_RIGHT:
    case FILE_DELETE_RIGHT:
        return L"deleted on the left since the last sync";
    case FOLDER_CREATE_RIGHT:
        return L"changed on the left since the last sync, deleted on the right";
    case FOLDER_CREATE_LEFT:
        return L"changed on the right since the last sync, deleted on the left";
    case FILE_COPY_TO_RIGHT:
    case FILE_OVERWRITE_NEWER_RIGHT:
        return right ? L"changed on the left since the last sync"
                     : L"changed on the left since the last sync, deleted on the right";
    case FILE_COPY_TO_LEFT:
    case FILE_OVERWRITE_NEWER_LEFT:
        return left ? L"changed on the right since the last sync"
                    : L"changed on the right since the last sync, deleted on the left";
    case FILE_UNRESOLVED:
        return node.IsFolder() ? nullptr : L"changed on both sides since the last sync";
    case FOLDER_NONE:
    case FOLDER_BOTH:
    case FOLDER_MARK_LEFT:
    case FOLDER_MARK_RIGHT:
    case FILE_EQUAL:
    case FOLDER_RENAME_LEFT:
    case FOLDER_RENAME_RIGHT:
    case FOLDER_RENAMED_AWAY_LEFT:
    case FOLDER_RENAMED_AWAY_RIGHT:
    case FILE_MOVE_TO_LEFT:
    case FILE_MOVE_TO_RIGHT:
    case FILE_MOVED_AWAY_LEFT:
    case FILE_MOVED_AWAY_RIGHT:
        return nullptr;
    }
    return nullptr;
}
