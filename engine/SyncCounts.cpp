#include "engine/SyncCounts.h"

bool SyncCounts::HasFileWarnings() const {
    return counts[DELETE_FILE_LEFT] || counts[DELETE_FILE_RIGHT] || counts[OVERWRITE_NEWER_LEFT] ||
           counts[OVERWRITE_NEWER_RIGHT];
}

bool SyncCounts::HasWarnings() const {
    return HasFileWarnings() || counts[DELETE_FOLDER_LEFT] || counts[DELETE_FOLDER_RIGHT];
}

void CountPlannedActions(const DiffRecord& folder, SyncCounts& counts) {
    for (const DiffNode& file : folder.files) {
        const DiffRecord& f = file.second;
        if (f.Has(EXCLUDED))
            continue;
        if (f.state >= FILE_DELETE_LEFT && f.state <= FILE_OVERWRITE_NEWER_RIGHT)
            ++counts.counts[SyncCounts::DELETE_FILE_LEFT + (f.state - FILE_DELETE_LEFT)];
    }
    for (const DiffNode& sub : folder.folders) {
        const DiffRecord& s = sub.second;
        if (s.Has(EXCLUDED))
            continue;
        if (s.state >= FOLDER_CREATE_LEFT && s.state <= FOLDER_DELETE_RIGHT)
            ++counts.counts[SyncCounts::CREATE_FOLDER_LEFT + (s.state - FOLDER_CREATE_LEFT)];
        CountPlannedActions(s, counts);
    }
}

SyncCounts CountPlannedActions(const DiffRecord& root) {
    SyncCounts counts;
    CountPlannedActions(root, counts);
    return counts;
}

int32_t CountSyncItems(const DiffRecord& folder) {
    int32_t total = 0;
    for (const DiffNode& file : folder.files) {
        const DiffRecord& f = file.second;
        if (!f.Has(EXCLUDED) && f.state != FILE_UNRESOLVED && f.state != FILE_EQUAL)
            ++total;
    }
    for (const DiffNode& sub : folder.folders) {
        const DiffRecord& s = sub.second;
        if (s.Has(EXCLUDED))
            continue;
        // A folder to create marks nothing on its parent: a folder without marks is looked into
        // too, or a tree whose only work is empty folders to create would give a total of 0 and
        // the sync would skip that work.
        const int32_t content = CountSyncItems(s);
        bool counts = (s.state != FOLDER_NONE && s.state != FOLDER_BOTH) || s.Has(HAS_COPY) ||
                      s.Has(HAS_WARNING) || content > 0;
        if (counts)
            total += 1 + content;
    }
    return total;
}
