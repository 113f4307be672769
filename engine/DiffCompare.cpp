#include "engine/DiffEngine.h"

#include "fs/FilePrimitives.h"

namespace {

int8_t FolderRule(const DiffRecord& folder, SyncDirection direction) {
    const bool left = folder.Has(ON_LEFT);
    const bool right = folder.Has(ON_RIGHT);
    if (left && right)
        return FOLDER_BOTH;
    if (left)
        return direction == LEFT_LIKE_RIGHT ? FOLDER_DELETE_LEFT : FOLDER_CREATE_RIGHT;
    if (right)
        return direction == RIGHT_LIKE_LEFT ? FOLDER_DELETE_RIGHT : FOLDER_CREATE_LEFT;
    return FOLDER_NONE;
}

// A file on both sides whose contents differ, or (by time) whose times differ.
int8_t NewerWins(int64_t timeLeft, int64_t timeRight, SyncDirection direction) {
    if (timeLeft > timeRight)
        return direction == LEFT_LIKE_RIGHT ? FILE_OVERWRITE_NEWER_LEFT : FILE_COPY_TO_RIGHT;
    return direction == RIGHT_LIKE_LEFT ? FILE_OVERWRITE_NEWER_RIGHT : FILE_COPY_TO_LEFT;
}

// Last-write times further apart than the tolerance (in seconds; 0 compares them exactly).
bool TimesDiffer(const DiffRecord& file, int64_t tolerance) {
    const int64_t apart =
        file.timeLeft > file.timeRight ? file.timeLeft - file.timeRight : file.timeRight - file.timeLeft;
    return apart > tolerance;
}

int8_t FileRule(const DiffRecord& file, SyncDirection direction, bool compareContent, int64_t tolerance) {
    const bool left = file.Has(ON_LEFT);
    const bool right = file.Has(ON_RIGHT);
    if (left && !right)
        return direction == LEFT_LIKE_RIGHT ? FILE_DELETE_LEFT : FILE_COPY_TO_RIGHT;
    if (right && !left)
        return direction == RIGHT_LIKE_LEFT ? FILE_DELETE_RIGHT : FILE_COPY_TO_LEFT;
    if (!left || compareContent)
        return FILE_UNRESOLVED;
    if (TimesDiffer(file, tolerance))
        return NewerWins(file.timeLeft, file.timeRight, direction);
    return file.sizeLeft == file.sizeRight ? FILE_EQUAL : FILE_UNRESOLVED;
}

int8_t ContentRule(int comparison, const DiffRecord& file, SyncDirection direction, int64_t tolerance) {
    if (comparison == 1)
        return FILE_EQUAL;
    if (comparison != 0)
        return FILE_UNRESOLVED;
    if (TimesDiffer(file, tolerance))
        return NewerWins(file.timeLeft, file.timeRight, direction);
    switch (direction) {
    case LEFT_LIKE_RIGHT:
        return FILE_OVERWRITE_NEWER_LEFT;
    case RIGHT_LIKE_LEFT:
        return FILE_OVERWRITE_NEWER_RIGHT;
    default:
        return FILE_UNRESOLVED;
    }
}

} // namespace

void DiffEngine::CompareFolder(DiffRecord& folder, IJobControl& job) {
    if (!job.KeepRunning())
        return;
    job.PublishProgress(itemDone, itemTotal);

    for (auto& entry : folder.files) {
        ++itemDone;
        DiffRecord& file = entry.second;
        if (file.state != FILE_UNRESOLVED)
            continue;
        // A file of a side that is the other side's folder is itself: equal without reading it.
        const bool byContent = settings.compareContent && !sameFolder;
        if (byContent && file.Has(ON_LEFT) && file.Has(ON_RIGHT)) {
            const int comparison =
                CompareFileContents(EntryPath(entry, true).c_str(), EntryPath(entry, false).c_str());
            file.state = ContentRule(comparison, file, syncDirection, timeTolerance);
        } else {
            file.state = FileRule(file, syncDirection, byContent, timeTolerance);
        }
    }
    for (auto& entry : folder.folders) {
        ++itemDone;
        DiffRecord& sub = entry.second;
        sub.flags &= ~(EXPANDED | AGGREGATE_FLAGS);
        sub.state = FolderRule(sub, syncDirection);
        CompareFolder(sub, job);
    }
}

void DiffEngine::ScanAndCompare(IJobControl& job) {
    itemTotal = ScanFolder(root, 0, true, true, job);
    itemDone = 0;
    if (itemTotal > 0 && job.KeepRunning())
        CompareFolder(root, job);
}
