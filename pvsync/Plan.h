#pragma once
// The plan of a sync as a list: what the states of a compared tree say the sync will do, entry by
// entry, and the texts that name those actions and the summary's counts.
#include "engine/DiffEngine.h"
#include "engine/SyncCounts.h"

#include <string>
#include <vector>

struct PlannedAction {
    int8_t state;      // the node's planned state, one that SyncActions.h names
    bool left;         // the side whose content the action changes
    std::wstring path; // relative to the roots; of a move, its new place
    // Why the sync history planned it (HistoryReason); null when the plain rules did. Not part
    // of the action's identity.
    const wchar_t* reason = nullptr;
    // Of a move or a folder's rename, the old place; empty for other actions.
    std::wstring from = {};

    bool operator<(const PlannedAction& other) const;
    bool operator==(const PlannedAction& other) const;
};

// Every planned action of the tree, each folder's own action before its files, its files before
// its sub-folders, in map order. DiffFlag::EXCLUDED entries and subtrees plan nothing.
std::vector<PlannedAction> CollectActions(const DiffEngine& engine);
// Relative paths of the files the comparison left unresolved, and of the folders whose names
// cannot be acted on (the sync leaves them alone).
std::vector<std::wstring> CollectUnresolved(const DiffEngine& engine);
// Those of them that the history found edited on both sides since the last sync.
std::vector<std::wstring> CollectEditedOnBothSides(const DiffEngine& engine);
// A note for each folder that the direction would delete but that stays for what it holds beyond
// the tree, as the sync tells of it.
std::vector<std::wstring> CollectKeptFolders(const DiffEngine& engine);

// "Copy file", "Overwrite NEWER file", "Delete file", "Delete folder", "Create folder", "Move
// file" or "Rename folder".
const wchar_t* ActionText(int8_t state);
// The side an action in this state changes: true for the left.
bool ChangesLeft(int8_t state);
// "Left" or "Right".
const wchar_t* SideText(bool left);

// One row of the summary: a text of the Sync Summary and the counter it shows, on one side.
struct SummaryRow {
    const wchar_t* text;
    int index; // into SyncCounts
};
// The rows of a side in the summary's order: copies, overwrites of newer files, file deletions,
// folder deletions, folder creations, file moves, folder renames.
const SummaryRow* SideRows(bool left, int& count);
