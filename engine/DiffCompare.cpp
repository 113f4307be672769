#include "engine/DiffEngine.h"

#include "fs/CopyJournal.h"
#include "fs/FilePrimitives.h"

namespace {

// Every rule below names each direction in a switch without default, so that a new direction is
// a compile warning at every rule instead of silently taking the rule of another.

int8_t FolderRule(const DiffRecord& folder, SyncDirection direction) {
    const bool left = folder.Has(DiffFlag::ON_LEFT);
    const bool right = folder.Has(DiffFlag::ON_RIGHT);
    if (left && right)
        return DiffState::FOLDER_BOTH;
    if (!left && !right)
        return DiffState::FOLDER_NONE;
    switch (direction) {
    case SyncDirection::BOTH_EQUAL:
        return left ? DiffState::FOLDER_CREATE_RIGHT : DiffState::FOLDER_CREATE_LEFT;
    case SyncDirection::LEFT_LIKE_RIGHT:
        return left ? DiffState::FOLDER_DELETE_LEFT : DiffState::FOLDER_CREATE_LEFT;
    case SyncDirection::RIGHT_LIKE_LEFT:
        return left ? DiffState::FOLDER_CREATE_RIGHT : DiffState::FOLDER_DELETE_RIGHT;
    }
    return DiffState::FOLDER_NONE; // a direction outside the enumeration plans nothing
}

// A file on both sides whose contents differ, or (by time) whose times differ.
int8_t NewerWins(int64_t timeLeft, int64_t timeRight, SyncDirection direction) {
    const bool leftNewer = timeLeft > timeRight;
    switch (direction) {
    case SyncDirection::BOTH_EQUAL:
        return leftNewer ? DiffState::FILE_COPY_TO_RIGHT : DiffState::FILE_COPY_TO_LEFT;
    case SyncDirection::LEFT_LIKE_RIGHT:
        return leftNewer ? DiffState::FILE_OVERWRITE_NEWER_LEFT : DiffState::FILE_COPY_TO_LEFT;
    case SyncDirection::RIGHT_LIKE_LEFT:
        return leftNewer ? DiffState::FILE_COPY_TO_RIGHT : DiffState::FILE_OVERWRITE_NEWER_RIGHT;
    }
    return DiffState::FILE_UNRESOLVED;
}

// A file on one side only.
int8_t OneSideRule(bool onLeft, SyncDirection direction) {
    switch (direction) {
    case SyncDirection::BOTH_EQUAL:
        return onLeft ? DiffState::FILE_COPY_TO_RIGHT : DiffState::FILE_COPY_TO_LEFT;
    case SyncDirection::LEFT_LIKE_RIGHT:
        return onLeft ? DiffState::FILE_DELETE_LEFT : DiffState::FILE_COPY_TO_LEFT;
    case SyncDirection::RIGHT_LIKE_LEFT:
        return onLeft ? DiffState::FILE_COPY_TO_RIGHT : DiffState::FILE_DELETE_RIGHT;
    }
    return DiffState::FILE_UNRESOLVED;
}

int8_t FileRule(DiffEngine& engine, const DiffRecord& file, bool compareContent) {
    const bool left = file.Has(DiffFlag::ON_LEFT);
    const bool right = file.Has(DiffFlag::ON_RIGHT);
    if (left != right)
        return OneSideRule(left, engine.syncDirection);
    if (!left || compareContent)
        return DiffState::FILE_UNRESOLVED;
    if (!engine.SameTime(file.timeLeft, file.timeRight)) {
        // The same file read an hour off on one side after a change of daylight-saving time.
        if (file.sizeLeft == file.sizeRight && engine.IgnoresHour() &&
            engine.HourApart(file.timeLeft, file.timeRight)) {
            ++engine.hourIgnored;
            return DiffState::FILE_EQUAL;
        }
        return NewerWins(file.timeLeft, file.timeRight, engine.syncDirection);
    }
    return file.sizeLeft == file.sizeRight ? DiffState::FILE_EQUAL : DiffState::FILE_UNRESOLVED;
}

int8_t ContentRule(int comparison, const DiffRecord& file, const DiffEngine& engine) {
    if (comparison == 1)
        return DiffState::FILE_EQUAL;
    if (comparison != 0)
        return DiffState::FILE_UNRESOLVED;
    if (!engine.SameTime(file.timeLeft, file.timeRight))
        return NewerWins(file.timeLeft, file.timeRight, engine.syncDirection);
    switch (engine.syncDirection) {
    case SyncDirection::BOTH_EQUAL:
        return DiffState::FILE_UNRESOLVED;
    case SyncDirection::LEFT_LIKE_RIGHT:
        return DiffState::FILE_OVERWRITE_NEWER_LEFT;
    case SyncDirection::RIGHT_LIKE_LEFT:
        return DiffState::FILE_OVERWRITE_NEWER_RIGHT;
    }
    return DiffState::FILE_UNRESOLVED;
}

// How a side's file stands against what the history recorded of that side. A time within the
// pair's step is the same time, and one exactly an hour off with the same size is the same file
// read after a change of daylight-saving time.
enum class SinceHistory { SAME, HOUR_OFF, CHANGED };

SinceHistory Since(const DiffEngine& engine, uint64_t size, int64_t time, uint64_t wasSize, int64_t wasTime) {
    if (size != wasSize)
        return SinceHistory::CHANGED;
    if (engine.SameTime(time, wasTime))
        return SinceHistory::SAME;
    return engine.HourApart(time, wasTime) ? SinceHistory::HOUR_OFF : SinceHistory::CHANGED;
}

// "Make Both Sides Equal" for a file the history holds, after the plain rules gave it its state.
// A file on one side only that is unchanged there was deleted on the other side; one that
// changed there wins over the deletion. On both sides, the side that changed wins even when it
// is older; changes on both sides are left alone as a warning. A side only an hour off is
// unchanged, and a file unchanged on both sides is equal unless its contents were found to
// differ: the history takes its new times.
void HistoryFileRule(DiffEngine& engine, DiffRecord& file, const HistoryItem& was, bool contentDiffers) {
    if (file.state == DiffState::FILE_EQUAL)
        return;
    const SinceHistory onLeft = Since(engine, file.sizeLeft, file.timeLeft, was.sizeLeft, was.timeLeft);
    const SinceHistory onRight = Since(engine, file.sizeRight, file.timeRight, was.sizeRight, was.timeRight);
    const bool leftChanged = onLeft == SinceHistory::CHANGED;
    const bool rightChanged = onRight == SinceHistory::CHANGED;
    const bool left = file.Has(DiffFlag::ON_LEFT);
    const bool right = file.Has(DiffFlag::ON_RIGHT);
    if (left && !right) {
        if (!leftChanged)
            file.state = DiffState::FILE_DELETE_LEFT;
        file.flags |= DiffFlag::BY_HISTORY;
        return;
    }
    if (right && !left) {
        if (!rightChanged)
            file.state = DiffState::FILE_DELETE_RIGHT;
        file.flags |= DiffFlag::BY_HISTORY;
        return;
    }
    const bool timesDiffer = !engine.SameTime(file.timeLeft, file.timeRight);
    const bool leftNewer = timesDiffer && file.timeLeft > file.timeRight;
    const bool rightNewer = timesDiffer && file.timeRight > file.timeLeft;
    if (leftChanged && rightChanged) {
        file.state = DiffState::FILE_UNRESOLVED;
    } else if (leftChanged) {
        file.state = leftNewer ? DiffState::FILE_COPY_TO_RIGHT : DiffState::FILE_OVERWRITE_NEWER_RIGHT;
    } else if (rightChanged) {
        file.state = rightNewer ? DiffState::FILE_COPY_TO_LEFT : DiffState::FILE_OVERWRITE_NEWER_LEFT;
    } else if (!contentDiffers) {
        // Both sides as they were when last equal: still equal by time, whatever steps their
        // times keep.
        if (onLeft == SinceHistory::HOUR_OFF || onRight == SinceHistory::HOUR_OFF)
            ++engine.hourIgnored;
        file.state = DiffState::FILE_EQUAL;
        return;
    } else {
        return; // the contents differ after all: the plain rules keep their say
    }
    file.flags |= DiffFlag::BY_HISTORY;
}

// A file the history does not hold that is now on both sides, not equal, was made on both sides
// since the last sync: neither copy is older news of the other, so both stay, as an edit on both
// sides does.
void NewOnBothSidesRule(DiffRecord& file) {
    if (file.state == DiffState::FILE_EQUAL || !file.Has(DiffFlag::ON_LEFT) || !file.Has(DiffFlag::ON_RIGHT))
        return;
    file.state = DiffState::FILE_UNRESOLVED;
    file.flags |= DiffFlag::BY_HISTORY;
}

// A folder on one side only that the history holds goes from that side when all of its content
// goes: every file a deletion, every sub-folder a deletion, nothing left out of the tree.
// Otherwise it is created on the other side for what changed inside it.
void HistoryFolderRule(DiffRecord& folder) {
    const bool left = folder.Has(DiffFlag::ON_LEFT);
    if (left == folder.Has(DiffFlag::ON_RIGHT))
        return;
    const int8_t fileDeletion = left ? DiffState::FILE_DELETE_LEFT : DiffState::FILE_DELETE_RIGHT;
    const int8_t folderDeletion = left ? DiffState::FOLDER_DELETE_LEFT : DiffState::FOLDER_DELETE_RIGHT;
    bool allGo = !folder.Has(DiffFlag::HOLDS_UNLISTED);
    for (const DiffNode& node : folder.files)
        allGo = allGo && node.second.state == fileDeletion;
    for (const DiffNode& node : folder.folders)
        allGo = allGo && node.second.state == folderDeletion;
    if (allGo)
        folder.state = folderDeletion;
    folder.flags |= DiffFlag::BY_HISTORY;
}

bool BothSides(const DiffRecord& record) {
    return record.Has(DiffFlag::ON_LEFT) && record.Has(DiffFlag::ON_RIGHT);
}

// Below a folder not listed on a side nothing is known of that side: what the other side shows
// is neither copied nor deleted, and no history decides it. Only what was found equal stays so.
void HoldUnknown(DiffRecord& folder) {
    for (DiffNode& node : folder.files) {
        DiffRecord& file = node.second;
        file.flags &= ~DiffFlag::BY_HISTORY;
        if (file.state != DiffState::FILE_EQUAL)
            file.state = DiffState::FILE_UNRESOLVED;
    }
    for (DiffNode& node : folder.folders) {
        DiffRecord& sub = node.second;
        sub.flags &= ~DiffFlag::BY_HISTORY;
        sub.state = BothSides(sub) ? DiffState::FOLDER_BOTH : DiffState::FOLDER_NONE;
        HoldUnknown(sub);
    }
}

// Both ways with the history, a name that is a file on one side and a folder on the other: the
// plan may take one away for the other (the history tells which side changed). Where it would
// keep both, copying the file onto the folder's side and making the folder on the file's, each
// side changed the name since the last sync: the name is left alone, as an edit on both sides is,
// and nothing in the folder is acted on.
void SettleKindClash(DiffRecord& file, DiffRecord& folder) {
    const bool fileLeft = file.Has(DiffFlag::ON_LEFT);
    if (fileLeft == file.Has(DiffFlag::ON_RIGHT) ||
        folder.Has(DiffFlag::ON_LEFT) == folder.Has(DiffFlag::ON_RIGHT) ||
        folder.Has(fileLeft ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT))
        return;
    const bool fileCopied = fileLeft ? file.state == DiffState::FILE_COPY_TO_RIGHT ||
                                           file.state == DiffState::FILE_OVERWRITE_NEWER_RIGHT
                                     : file.state == DiffState::FILE_COPY_TO_LEFT ||
                                           file.state == DiffState::FILE_OVERWRITE_NEWER_LEFT;
    const bool folderGoes =
        folder.state == (fileLeft ? DiffState::FOLDER_DELETE_RIGHT : DiffState::FOLDER_DELETE_LEFT);
    const bool folderMade =
        folder.state == (fileLeft ? DiffState::FOLDER_CREATE_LEFT : DiffState::FOLDER_CREATE_RIGHT);
    const bool fileGoes =
        file.state == (fileLeft ? DiffState::FILE_DELETE_LEFT : DiffState::FILE_DELETE_RIGHT);
    if (!(fileCopied && !folderGoes) && !(folderMade && !fileGoes))
        return;
    file.state = DiffState::FILE_UNRESOLVED;
    file.flags |= DiffFlag::BY_HISTORY;
    folder.flags &= ~DiffFlag::BY_HISTORY;
    folder.state = DiffState::FOLDER_NONE;
    HoldUnknown(folder);
}

} // namespace

void DiffEngine::CompareFolder(DiffRecord& folder, IJobControl& job) {
    CompareFolder(folder, job, HistoryCursor());
}

void DiffEngine::CompareFolder(DiffRecord& folder, IJobControl& job, HistoryCursor earlier) {
    if (!job.KeepRunning())
        return;
    job.PublishProgress(itemDone, itemTotal);

    for (auto& entry : folder.files) {
        ++itemDone;
        DiffRecord& file = entry.second;
        // Whatever the sides hold, a name that cannot be acted on stays unresolved.
        if (file.state != DiffState::FILE_UNRESOLVED || file.Has(DiffFlag::NAME_PROBLEM))
            continue;
        // A file of a side that is the other side's folder is itself: equal without reading it.
        const bool byContent = settings.compareContent && !sameFolder;
        int comparison = 1;
        if (byContent && file.Has(DiffFlag::ON_LEFT) && file.Has(DiffFlag::ON_RIGHT)) {
            // A stopped job reads nothing more, also inside one large file: the file is left
            // unresolved.
            const KeepGoing keepGoing = [&job] { return job.KeepRunning(); };
            comparison = job.KeepRunning() ? CompareFileContents(EntryPath(entry, true).c_str(),
                                                                 EntryPath(entry, false).c_str(), keepGoing)
                                           : -1;
            file.state = ContentRule(comparison, file, *this);
        } else {
            file.state = FileRule(*this, file, byContent);
        }
        // A file that cannot be read stays unresolved whatever the history says.
        const HistoryItem* found = earlier.AtEnd() ? nullptr : earlier.Find(false, entry.first.name);
        // A file that already differed at the last comparison keeps the plain rules.
        const HistoryItem* was = found && !found->differing ? found : nullptr;
        if (comparison >= 0) {
            if (was)
                HistoryFileRule(*this, file, *was, byContent && comparison == 0);
            else if (!found && history.used)
                NewOnBothSidesRule(file);
        }
        NoteMoveCandidate(entry);
        if (file.Has(DiffFlag::NAME_CASE_DIFFERS))
            PlanCaseRename(entry, was);
    }
    for (auto& entry : folder.folders) {
        ++itemDone;
        DiffRecord& sub = entry.second;
        sub.flags &= ~(DiffFlag::EXPANDED | DiffFlag::AGGREGATE_FLAGS);
        sub.state = FolderRule(sub, syncDirection);
        const bool unread = sub.Has(DiffFlag::UNREAD);
        const HistoryItem* was = earlier.AtEnd() || unread ? nullptr : earlier.Find(true, entry.first.name);
        if (!was) {
            CompareFolder(sub, job, HistoryCursor());
        } else {
            CompareFolder(sub, job, earlier.Inside());
            HistoryFolderRule(sub);
        }
        if (sub.Has(DiffFlag::NAME_PROBLEM) || (unread && !BothSides(sub)))
            sub.state = DiffState::FOLDER_NONE;
        if (sub.Has(DiffFlag::NAME_CASE_DIFFERS))
            PlanCaseRename(entry, was);
        NoteEmptyFolder(entry);
        // A folder holding what the tree does not list stays, and so does every folder above it;
        // its listed content is still deleted.
        if (sub.Has(DiffFlag::HOLDS_UNLISTED)) {
            folder.flags |= DiffFlag::HOLDS_UNLISTED;
            if (sub.state == DiffState::FOLDER_DELETE_LEFT || sub.state == DiffState::FOLDER_DELETE_RIGHT)
                sub.state = DiffState::FOLDER_NONE;
        }
    }
    if (syncDirection == SyncDirection::BOTH_EQUAL && history.used && !folder.files.empty())
        for (auto& entry : folder.folders) {
            const auto file = folder.files.find(entry.first.name);
            const uint16_t apart = DiffFlag::EXCLUDED | DiffFlag::NAME_PROBLEM;
            if (file != folder.files.end() && !file->second.Has(apart) && !entry.second.Has(apart))
                SettleKindClash(file->second, entry.second);
        }
    if (folder.Has(DiffFlag::UNREAD))
        HoldUnknown(folder);
}

void DiffEngine::ScanAndCompare(IJobControl& job) {
    history.Load();
    const std::vector<uint64_t> endedHere = LoadCopyJournal();
    itemTotal = ScanTree(job);
    for (const ScanNotice& removed : removedLeftovers)
        job.JobNote(std::wstring(L"Removed the temporary file of a copy cut short on the ") +
                    (removed.left ? L"left" : L"right") + L": " + removed.path);
    // A whole scan found every leftover of these sides that there is to find. One that could not
    // list a folder, or left one out by the filters, may have missed one there: the tokens stay
    // listed, so that it is still known for a leftover when a later comparison finds it.
    if (job.KeepRunning() && unreadFolders.empty() && !foldersFilteredOut)
        EndCopies(endedHere);
    itemDone = 0;
    // Told before the new history takes the old one's place.
    history.used = itemTotal > 0 && history.Decides(syncDirection);
    // Both ways, only the history plans deletions, so without it nothing can be a move.
    moves.collecting =
        pairMoves && (syncDirection != SyncDirection::BOTH_EQUAL || history.Decides(syncDirection));
    if (itemTotal > 0 && job.KeepRunning())
        CompareFolder(root, job, history.used ? history.Top() : HistoryCursor());
    if (job.KeepRunning())
        PairMoves(job);
    else
        moves.Clear();
    // A comparison cut short knows too little of the trees to say what is equal now.
    if (job.KeepRunning())
        history.Update(root);
    else
        history.Close();
}
