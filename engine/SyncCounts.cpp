// The counts that the planned states give without the actions' table: files edited on both
// sides, and the sync's item total.
#include "engine/SyncCounts.h"

int32_t CountEditedOnBothSides(const DiffRecord& folder) {
    int32_t count = 0;
    for (const DiffNode& file : folder.files)
        if (!file.second.Has(DiffFlag::EXCLUDED) && IsEditedOnBothSides(file.second))
            ++count;
    for (const DiffNode& sub : folder.folders)
        if (!sub.second.Has(DiffFlag::EXCLUDED))
            count += CountEditedOnBothSides(sub.second);
    return count;
}

int32_t CountSyncItems(const DiffRecord& folder) {
    int32_t total = 0;
    for (const DiffNode& file : folder.files) {
        const DiffRecord& f = file.second;
        // An old place empties with its move, which the new place counts.
        if (!f.Has(DiffFlag::EXCLUDED) && f.state != DiffState::FILE_UNRESOLVED &&
            f.state != DiffState::FILE_EQUAL && !IsMovedAway(f.state))
            ++total;
    }
    for (const DiffNode& sub : folder.folders) {
        const DiffRecord& s = sub.second;
        if (s.Has(DiffFlag::EXCLUDED) || IsMovedAway(s.state))
            continue;
        if (IsRenamedFolder(s)) {
            ++total;
            continue;
        }
        // A folder to create marks nothing on its parent: a folder without marks is looked into
        // too, or a tree whose only work is empty folders to create would give a total of 0 and
        // the sync would skip that work.
        const int32_t content = CountSyncItems(s);
        bool counts = (s.state != DiffState::FOLDER_NONE && s.state != DiffState::FOLDER_BOTH) ||
                      s.Has(DiffFlag::HAS_COPY) || s.Has(DiffFlag::HAS_WARNING) || content > 0;
        if (counts)
            total += 1 + content;
    }
    return total;
}
