#pragma once
// What a sync of the tree would do, counted from the states: the counters of the Sync
// Summary (counted by the actions' table, SyncActions.cpp), and the item total that drives the
// sync's progress (SyncCounts.cpp).
#include "engine/DiffTree.h"

#include <cstdint>

struct SyncCounts {
    // Index of each counter; the order is the summary's.
    enum Index : int {
        CREATE_FOLDER_LEFT = 0,    // state 2
        CREATE_FOLDER_RIGHT = 1,   // state 3
        DELETE_FOLDER_LEFT = 2,    // state 4
        DELETE_FOLDER_RIGHT = 3,   // state 5
        DELETE_FILE_LEFT = 4,      // state 17
        DELETE_FILE_RIGHT = 5,     // state 18
        COPY_TO_LEFT = 6,          // state 19
        OVERWRITE_NEWER_LEFT = 7,  // state 20
        COPY_TO_RIGHT = 8,         // state 21
        OVERWRITE_NEWER_RIGHT = 9, // state 22
        MOVE_FILE_LEFT = 10,       // state 24
        MOVE_FILE_RIGHT = 11,      // state 25
        RENAME_FOLDER_LEFT = 12,   // state 9
        RENAME_FOLDER_RIGHT = 13,  // state 10
        COUNT = 14,
    };
    int32_t counts[COUNT] = {};

    int32_t operator[](int index) const { return counts[index]; }
    // Deletions of files or overwrites of newer files (4, 5, 7, 9): the sync asks first.
    bool HasFileWarnings() const;
    // Any deletion or overwrite of a newer file (2, 3, 4, 5, 7, 9).
    bool HasWarnings() const;
};

// Adds the planned actions below the folder to counts; DiffFlag::EXCLUDED nodes, and the whole subtree of
// an DiffFlag::EXCLUDED folder, count nothing.
void CountPlannedActions(const DiffRecord& folder, SyncCounts& counts);
// The counts of a whole tree, from zero.
SyncCounts CountPlannedActions(const DiffRecord& root);

// The files below the folder the history found edited on both sides (the sync leaves them
// alone); DiffFlag::EXCLUDED nodes and subtrees count nothing.
int32_t CountEditedOnBothSides(const DiffRecord& folder);

// The sync job's item total: files with something to do, and folders with something to do in or
// below them (by the aggregate flags of the last rows rebuild, or a folder to create below them),
// each folder counting 1 plus its content.
int32_t CountSyncItems(const DiffRecord& folder);
