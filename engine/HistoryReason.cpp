/*
 * Turns a planned state, or a planned move, into a fixed phrase for the user. The phrase names the
 * side where the change was made, mostly the opposite of the side the plan acts on: a state that
 * deletes on the left reads as deleted on the right. The results are string literals, so the
 * caller frees nothing.
 */
#include "engine/HistoryReason.h"

const wchar_t* HistoryReason(const DiffRecord& node) {
    if (!node.Has(DiffFlag::BY_HISTORY))
        return nullptr;
    // Only the file copies need these: the same state covers a file to replace and one that is
    // missing on the other side.
    const bool left = node.Has(DiffFlag::ON_LEFT);
    const bool right = node.Has(DiffFlag::ON_RIGHT);
    switch (node.state) {
    case DiffState::FOLDER_DELETE_LEFT:
    case DiffState::FILE_DELETE_LEFT:
        return L"deleted on the right since the last sync";
    case DiffState::FOLDER_DELETE_RIGHT:
    case DiffState::FILE_DELETE_RIGHT:
        return L"deleted on the left since the last sync";
    case DiffState::FOLDER_CREATE_RIGHT:
        return L"changed on the left since the last sync, deleted on the right";
    case DiffState::FOLDER_CREATE_LEFT:
        return L"changed on the right since the last sync, deleted on the left";
    case DiffState::FILE_COPY_TO_RIGHT:
    case DiffState::FILE_OVERWRITE_NEWER_RIGHT:
        // With a file on the right the copy replaces an older content; without one, the right side
        // had deleted it.
        return right ? L"changed on the left since the last sync"
                     : L"changed on the left since the last sync, deleted on the right";
    case DiffState::FILE_COPY_TO_LEFT:
    case DiffState::FILE_OVERWRITE_NEWER_LEFT:
        return left ? L"changed on the right since the last sync"
                    : L"changed on the right since the last sync, deleted on the left";
    case DiffState::FILE_UNRESOLVED:
        // The conflict phrase is for files; a folder in this state gives null.
        return node.IsFolder() ? nullptr : L"changed on both sides since the last sync";
    // Named one by one instead of under a default label, so that a compiler can point here when a
    // state is added.
    case DiffState::FOLDER_NONE:
    case DiffState::FOLDER_BOTH:
    case DiffState::FOLDER_MARK_LEFT:
    case DiffState::FOLDER_MARK_RIGHT:
    case DiffState::FILE_EQUAL:
    case DiffState::FOLDER_RENAME_LEFT:
    case DiffState::FOLDER_RENAME_RIGHT:
    case DiffState::FOLDER_RENAMED_AWAY_LEFT:
    case DiffState::FOLDER_RENAMED_AWAY_RIGHT:
    case DiffState::FILE_MOVE_TO_LEFT:
    case DiffState::FILE_MOVE_TO_RIGHT:
    case DiffState::FILE_MOVED_AWAY_LEFT:
    case DiffState::FILE_MOVED_AWAY_RIGHT:
        return nullptr;
    }
    return nullptr;
}

const wchar_t* MoveHistoryReason(const MovePlan& plan) {
    // Moved on one side because the user moved or renamed it on the other.
    if (plan.folder || plan.caseOnly)
        return plan.left ? L"renamed on the right since the last sync"
                         : L"renamed on the left since the last sync";
    // plan.left is the side the move is carried out on, so the phrase names the other one.
    return plan.left ? L"moved on the right since the last sync" : L"moved on the left since the last sync";
}
