// The sync job: folder creations over the whole tree, then file deletions and copies, then folder
// deletions, deepest first. Each success updates its node at once; a failure leaves the node in
// its planned state. Once the job is told to stop, every loop ends at its next check, so the walk
// unwinds without further actions. The deletions and copies themselves are SyncSteps.cpp's, the
// moves and renames SyncMoves.cpp's; a file move that crosses volumes is made as a copy and a
// deletion after the file walk (CrossVolumeMoves.cpp).
// A name that is a file on one side and a folder on the other, where the plan puts the one kind
// in the place of the other, is done in the order of that name: the old entry goes first (a file
// in the file deletions, before its folder is made; a folder once it is deleted, before its file
// is copied), so that one sync makes the sides equal.
#include "fs/WholeFile.h"
#include "engine/DiffEngine.h"
#include "engine/SyncCounts.h"
#include "fs/CopyJournal.h"

namespace {

bool CopiesTo(const DiffRecord& file, bool toLeft) {
    return toLeft ? file.state == DiffState::FILE_COPY_TO_LEFT ||
                        file.state == DiffState::FILE_OVERWRITE_NEWER_LEFT
                  : file.state == DiffState::FILE_COPY_TO_RIGHT ||
                        file.state == DiffState::FILE_OVERWRITE_NEWER_RIGHT;
}

// The entry of the other kind under the same name in the folder, when the plan removes it from the
// side where this one is to be made: a file to delete there, for a folder; a folder to delete,
// for a file.
const DiffRecord* InTheWay(const DiffRecord& folder, const DiffNode& node, bool side) {
    const DiffTree& others = node.second.IsFolder() ? folder.files : folder.folders;
    const auto it = others.find(DiffNameKey(node.first.name));
    if (it == others.end() || it->second.Has(DiffFlag::EXCLUDED))
        return nullptr;
    const int8_t removal = node.second.IsFolder()
                               ? (side ? DiffState::FILE_DELETE_LEFT : DiffState::FILE_DELETE_RIGHT)
                               : (side ? DiffState::FOLDER_DELETE_LEFT : DiffState::FOLDER_DELETE_RIGHT);
    return it->second.state == removal ? &it->second : nullptr;
}

// A folder to create that waits for the file of its name to be deleted first.
bool WaitsForItsFile(const DiffRecord& folder, const DiffNode& node) {
    const int8_t state = node.second.state;
    return (state == DiffState::FOLDER_CREATE_LEFT && InTheWay(folder, node, true)) ||
           (state == DiffState::FOLDER_CREATE_RIGHT && InTheWay(folder, node, false));
}

} // namespace

void DiffEngine::SyncTree(IJobControl& job) {
    StartKeptVersions();
    PruneKeptVersions(job);
    itemTotal = CountSyncItems(root);
    if (itemTotal <= 0)
        return;
    itemDone = 0;
    BeginRunRecord();
    // Listed at the first copy (SyncCopyFile), struck once the last temporary file is gone.
    copiesListed = false;
    if (job.KeepRunning())
        CreateFolders(root, job);
    if (job.KeepRunning())
        ProcessFiles(root, job);
    CopyForCrossVolumeMoves(job);
    if (job.KeepRunning())
        DeleteFolders(root, job);
    EndCopies(copyToken);
    copyToken = 0;
    copiesListed = false;
    // Also after a stop: the tree shows exactly what was done, and what was not keeps its entry.
    // The record first: it keeps a copy of the history as it was before this run.
    EndRunRecord(job);
    history.Update(root);
}

void DiffEngine::CreateFolders(DiffRecord& folder, IJobControl& job) {
    for (DiffNode& node : folder.folders) {
        if (!job.KeepRunning())
            return;
        job.PublishProgress(itemDone, itemTotal);
        DiffRecord& sub = node.second;
        if (sub.Has(DiffFlag::EXCLUDED))
            continue;
        if (sub.state == DiffState::FOLDER_RENAME_LEFT || sub.state == DiffState::FOLDER_RENAME_RIGHT) {
            const bool left = sub.state == DiffState::FOLDER_RENAME_LEFT;
            const MoveOutcome moved = SyncMove(node, job);
            ++itemDone;
            if (moved == MoveOutcome::FOLDER_TO_CREATE)
                CreateOneFolder(node, left, job);
            continue;
        }
        bool toLeft = sub.state == DiffState::FOLDER_CREATE_LEFT;
        if (!toLeft && sub.state != DiffState::FOLDER_CREATE_RIGHT)
            continue;
        // Made after the file of its name is deleted (ProcessFiles).
        if (WaitsForItsFile(folder, node))
            continue;
        CreateOneFolder(node, toLeft, job);
    }
    for (DiffNode& node : folder.folders) {
        if (!job.KeepRunning())
            return;
        DiffRecord& sub = node.second;
        // A renamed folder's content comes with it; one not renamed stays as it is.
        if (sub.Has(DiffFlag::EXCLUDED) || IsRenamedFolder(sub) || WaitsForItsFile(folder, node))
            continue;
        // A folder still to create could not be made: what it holds is not tried.
        if (sub.state == DiffState::FOLDER_CREATE_LEFT || sub.state == DiffState::FOLDER_CREATE_RIGHT)
            ReportUnmadeFolders(sub, sub.state == DiffState::FOLDER_CREATE_LEFT, job);
        else
            CreateFolders(sub, job);
    }
}

bool DiffEngine::CreateOneFolder(DiffNode& node, bool toLeft, IJobControl& job) {
    DiffRecord& sub = node.second;
    ++itemDone;
    if (!HasOwnPath(sub) || !HasRoot(toLeft)) {
        ReportError(node, toLeft, job, 0);
        return false;
    }
    // Only a folder this sync made is removed by its undo.
    const bool there =
        GetFileAttributesW(LongPath(EntryPath(node, toLeft).c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
    const WholeFile::FolderResult made = WholeFile::MakeFolder(EntryPath(node, toLeft));
    if (!made.made) {
        ReportError(node, toLeft, job, made.error);
        return false;
    }
    if (!there)
        RecordChange(toLeft, {RunChange::FolderMade, RelativePath(node), {}, {}, {}});
    sub.TakeOtherSide(toLeft);
    sub.state = DiffState::FOLDER_BOTH;
    return true;
}

void DiffEngine::CreateFolderInPlaceOfFile(DiffRecord& folder, const DiffNode& deleted, bool fromLeft,
                                           IJobControl& job) {
    const auto it = folder.folders.find(DiffNameKey(deleted.first.name));
    if (it == folder.folders.end() || it->second.Has(DiffFlag::EXCLUDED) ||
        it->second.state != (fromLeft ? DiffState::FOLDER_CREATE_LEFT : DiffState::FOLDER_CREATE_RIGHT))
        return;
    if (CreateOneFolder(*it, fromLeft, job))
        CreateFolders(it->second, job);
    else
        ReportUnmadeFolders(it->second, fromLeft, job);
}

void DiffEngine::CopyFileInPlaceOfFolder(DiffRecord& folder, const DiffNode& deleted, bool fromLeft,
                                         IJobControl& job) {
    const auto it = folder.files.find(DiffNameKey(deleted.first.name));
    if (it == folder.files.end() || it->second.Has(DiffFlag::EXCLUDED) || !CopiesTo(it->second, fromLeft))
        return;
    ++itemDone;
    int64_t held = 0;
    if (SyncCopyFile(*it, fromLeft, job, held)) {
        it->second.state = DiffState::FILE_EQUAL;
        it->second.TakeOtherSide(fromLeft);
        (fromLeft ? it->second.timeLeft : it->second.timeRight) = held;
    }
}

void DiffEngine::ReportUnmadeFolders(DiffRecord& folder, bool left, IJobControl& job) {
    const int8_t create = left ? DiffState::FOLDER_CREATE_LEFT : DiffState::FOLDER_CREATE_RIGHT;
    for (DiffNode& node : folder.folders) {
        DiffRecord& sub = node.second;
        if (sub.Has(DiffFlag::EXCLUDED) || sub.state != create)
            continue;
        ReportFailure(node, left, job, PARENT_NOT_MADE);
        ++itemDone;
        ReportUnmadeFolders(sub, left, job);
    }
}

void DiffEngine::ProcessFiles(DiffRecord& folder, IJobControl& job, bool blockedLeft, bool blockedRight) {
    for (auto it = folder.files.begin(); it != folder.files.end();) {
        if (!job.KeepRunning())
            return;
        job.PublishProgress(itemDone, itemTotal);
        DiffRecord& file = it->second;
        bool fromLeft = file.state == DiffState::FILE_DELETE_LEFT;
        if (file.Has(DiffFlag::EXCLUDED) || (!fromLeft && file.state != DiffState::FILE_DELETE_RIGHT)) {
            ++it;
            continue;
        }
        ++itemDone;
        if (SyncDeleteFile(*it, fromLeft, job)) {
            CreateFolderInPlaceOfFile(folder, *it, fromLeft, job);
            uint16_t other = fromLeft ? DiffFlag::ON_RIGHT : DiffFlag::ON_LEFT;
            file.flags &= other;
            if (!file.Has(other)) {
                it = folder.files.erase(it);
                continue;
            }
        }
        ++it;
    }

    for (DiffNode& node : folder.files) {
        if (!job.KeepRunning())
            return;
        job.PublishProgress(itemDone, itemTotal);
        DiffRecord& file = node.second;
        if (file.Has(DiffFlag::EXCLUDED))
            continue;
        if (file.state == DiffState::FILE_MOVE_TO_LEFT || file.state == DiffState::FILE_MOVE_TO_RIGHT) {
            ++itemDone;
            const bool moveLeft = file.state == DiffState::FILE_MOVE_TO_LEFT;
            if (moveLeft ? blockedLeft : blockedRight)
                ReportFailure(node, moveLeft, job, FOLDER_NOT_MADE);
            else
                SyncMove(node, job);
            continue;
        }
        bool toLeft =
            file.state == DiffState::FILE_COPY_TO_LEFT || file.state == DiffState::FILE_OVERWRITE_NEWER_LEFT;
        bool toRight = file.state == DiffState::FILE_COPY_TO_RIGHT ||
                       file.state == DiffState::FILE_OVERWRITE_NEWER_RIGHT;
        if (!toLeft && !toRight)
            continue;
        // Copied once the folder of its name is deleted (DeleteFolders).
        if (InTheWay(folder, node, toLeft))
            continue;
        ++itemDone;
        if (toLeft ? blockedLeft : blockedRight) {
            ReportFailure(node, toLeft, job, FOLDER_NOT_MADE);
            continue;
        }
        int64_t held = 0;
        if (!SyncCopyFile(node, toLeft, job, held))
            continue;
        if (file.Has(DiffFlag::NAME_CASE_DIFFERS))
            TakeSourceName(node, !toLeft);
        file.state = DiffState::FILE_EQUAL;
        file.TakeOtherSide(toLeft);
        // The history keeps what the side holds: a FAT side rounds the time to its steps.
        (toLeft ? file.timeLeft : file.timeRight) = held;
    }

    for (DiffNode& node : folder.folders) {
        if (!job.KeepRunning())
            return;
        const DiffRecord& sub = node.second;
        if (!sub.Has(DiffFlag::EXCLUDED) && !IsRenamedFolder(sub))
            ProcessFiles(node.second, job, blockedLeft || sub.state == DiffState::FOLDER_CREATE_LEFT,
                         blockedRight || sub.state == DiffState::FOLDER_CREATE_RIGHT);
    }
}

void DiffEngine::DeleteFolders(DiffRecord& folder, IJobControl& job) {
    for (auto it = folder.folders.begin(); it != folder.folders.end();) {
        if (!job.KeepRunning())
            return;
        job.PublishProgress(itemDone, itemTotal);
        DiffRecord& sub = it->second;
        if (sub.Has(DiffFlag::EXCLUDED) || IsRenamedFolder(sub)) {
            ++it;
            continue;
        }
        DeleteFolders(sub, job);
        // A stop inside the subtree ends this loop too, before its own deletion.
        if (!job.KeepRunning())
            return;
        bool fromLeft = sub.state == DiffState::FOLDER_DELETE_LEFT;
        if (!fromLeft && sub.state != DiffState::FOLDER_DELETE_RIGHT) {
            bool keptLeft = false;
            if (KeptForUnlisted(sub, keptLeft))
                job.JobNote(KeptFolderNote(keptLeft, RelativePath(*it)));
            ++it;
            continue;
        }
        ++itemDone;
        // Emptied by moves, one of which failed and was reported: it keeps what stayed.
        if (sub.Has(DiffFlag::EMPTIED_BY_MOVES) && !(sub.files.empty() && sub.folders.empty())) {
            ++it;
            continue;
        }
        if (SyncDeleteFolder(*it, fromLeft, job)) {
            uint16_t other = fromLeft ? DiffFlag::ON_RIGHT : DiffFlag::ON_LEFT;
            sub.flags &= other | DiffFlag::IS_FOLDER;
            CopyFileInPlaceOfFolder(folder, *it, fromLeft, job);
            if (!sub.Has(other)) {
                it = folder.folders.erase(it);
                continue;
            }
            sub.state = DiffState::FOLDER_BOTH;
        }
        ++it;
    }
}
