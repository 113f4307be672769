#pragma once
// The one table of what a sync does with an entry in each planned state: the counter it adds to,
// the texts of the Sync Summary and of the console program, the side it changes, the view's
// status pictures and the row's colour. Every place that shows an action reads it from here.
#include "engine/DiffTree.h"
#include "engine/SyncCounts.h"

// The view's status pictures (indices into the view's icons), each a pair: the right side's
// picture first, the left side's next.
constexpr int ICON_STATUS_NEWER_TO_RIGHT = 53;
constexpr int ICON_STATUS_NEWER_TO_LEFT = 55;
constexpr int ICON_STATUS_COPY_TO_RIGHT = 57;
constexpr int ICON_STATUS_COPY_TO_LEFT = 59;
constexpr int ICON_STATUS_DELETE = 61;
constexpr int ICON_STATUS_UNRESOLVED = 63;
constexpr int ICON_STATUS_EXCLUDED = 65;

struct SyncAction {
    DiffState::Value state;
    SyncCounts::Index counter;
    const wchar_t* summaryText; // a row of the Sync Summary: "Copy files"
    const wchar_t* consoleText; // one planned action of pvsync: "Copy file"
    bool left;                  // the side whose content the action changes
    int statusIcons;            // the first of the view's pair of status pictures
    // Drawn red, and asked about before a sync: deletions and overwrites of newer files. The
    // others (copies, folder creations) are drawn black.
    bool warning;
};

// In the counters' order: SYNC_ACTIONS[i].counter == i.
inline constexpr SyncAction SYNC_ACTIONS[SyncCounts::COUNT] = {
    {DiffState::FOLDER_CREATE_LEFT, SyncCounts::CREATE_FOLDER_LEFT, L"Create folders", L"Create folder", true,
     ICON_STATUS_COPY_TO_LEFT, false},
    {DiffState::FOLDER_CREATE_RIGHT, SyncCounts::CREATE_FOLDER_RIGHT, L"Create folders", L"Create folder",
     false, ICON_STATUS_COPY_TO_RIGHT, false},
    {DiffState::FOLDER_DELETE_LEFT, SyncCounts::DELETE_FOLDER_LEFT, L"Delete folders", L"Delete folder", true,
     ICON_STATUS_DELETE, true},
    {DiffState::FOLDER_DELETE_RIGHT, SyncCounts::DELETE_FOLDER_RIGHT, L"Delete folders", L"Delete folder",
     false, ICON_STATUS_DELETE, true},
    {DiffState::FILE_DELETE_LEFT, SyncCounts::DELETE_FILE_LEFT, L"Delete files", L"Delete file", true,
     ICON_STATUS_DELETE, true},
    {DiffState::FILE_DELETE_RIGHT, SyncCounts::DELETE_FILE_RIGHT, L"Delete files", L"Delete file", false,
     ICON_STATUS_DELETE, true},
    {DiffState::FILE_COPY_TO_LEFT, SyncCounts::COPY_TO_LEFT, L"Copy files", L"Copy file", true,
     ICON_STATUS_COPY_TO_LEFT, false},
    {DiffState::FILE_OVERWRITE_NEWER_LEFT, SyncCounts::OVERWRITE_NEWER_LEFT, L"Overwrite NEWER files",
     L"Overwrite NEWER file", true, ICON_STATUS_NEWER_TO_LEFT, true},
    {DiffState::FILE_COPY_TO_RIGHT, SyncCounts::COPY_TO_RIGHT, L"Copy files", L"Copy file", false,
     ICON_STATUS_COPY_TO_RIGHT, false},
    {DiffState::FILE_OVERWRITE_NEWER_RIGHT, SyncCounts::OVERWRITE_NEWER_RIGHT, L"Overwrite NEWER files",
     L"Overwrite NEWER file", false, ICON_STATUS_NEWER_TO_RIGHT, true},
    // Nothing is lost by a move or a rename: no warning of their own.
    {DiffState::FILE_MOVE_TO_LEFT, SyncCounts::MOVE_FILE_LEFT, L"Move files", L"Move file", true,
     ICON_STATUS_COPY_TO_LEFT, false},
    {DiffState::FILE_MOVE_TO_RIGHT, SyncCounts::MOVE_FILE_RIGHT, L"Move files", L"Move file", false,
     ICON_STATUS_COPY_TO_RIGHT, false},
    {DiffState::FOLDER_RENAME_LEFT, SyncCounts::RENAME_FOLDER_LEFT, L"Rename folders", L"Rename folder", true,
     ICON_STATUS_COPY_TO_LEFT, false},
    {DiffState::FOLDER_RENAME_RIGHT, SyncCounts::RENAME_FOLDER_RIGHT, L"Rename folders", L"Rename folder",
     false, ICON_STATUS_COPY_TO_RIGHT, false},
};

// The action of a node's state; null for a state that plans nothing (none, both, equal,
// unresolved, marks).
constexpr const SyncAction* FindSyncAction(int state) {
    for (const SyncAction& action : SYNC_ACTIONS)
        if (action.state == state)
            return &action;
    return nullptr;
}

// The action a counter counts.
constexpr const SyncAction& ActionOfCounter(SyncCounts::Index counter) {
    return SYNC_ACTIONS[counter];
}

constexpr bool SyncActionsInCounterOrder() {
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        if (SYNC_ACTIONS[i].counter != i)
            return false;
    return true;
}
static_assert(SyncActionsInCounterOrder(), "SYNC_ACTIONS[i] must count into counter i");
