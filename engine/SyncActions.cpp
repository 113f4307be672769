// The planned actions of a tree counted by the actions' table, each into its counter, and the
// warnings among the counts.
#include "engine/SyncActions.h"

#include "engine/SyncCounts.h"

bool SyncCounts::HasFileWarnings() const {
    for (const SyncAction& action : SYNC_ACTIONS)
        if (action.warning && action.state > DiffState::FILE_UNRESOLVED && counts[action.counter])
            return true;
    return false;
}

bool SyncCounts::HasWarnings() const {
    for (const SyncAction& action : SYNC_ACTIONS)
        if (action.warning && counts[action.counter])
            return true;
    return false;
}

void CountPlannedActions(const DiffRecord& folder, SyncCounts& counts) {
    for (const DiffNode& file : folder.files) {
        const DiffRecord& f = file.second;
        if (f.Has(DiffFlag::EXCLUDED))
            continue;
        if (const SyncAction* action = FindSyncAction(f.state))
            ++counts.counts[action->counter];
    }
    for (const DiffNode& sub : folder.folders) {
        const DiffRecord& s = sub.second;
        if (s.Has(DiffFlag::EXCLUDED))
            continue;
        // A folder that empties by the moves goes with them, as a moved file's old place does.
        const SyncAction* action = s.Has(DiffFlag::EMPTIED_BY_MOVES) ? nullptr : FindSyncAction(s.state);
        if (action)
            ++counts.counts[action->counter];
        // What a renamed folder holds goes with it: one rename, not an action per entry.
        if (!IsRenamedFolder(s))
            CountPlannedActions(s, counts);
    }
}

SyncCounts CountPlannedActions(const DiffRecord& root) {
    SyncCounts counts;
    CountPlannedActions(root, counts);
    return counts;
}
