// The steps of a sync that remove or replace what is on a side. Each one is the only place where
// its kind of change is made, and each first checks that the entry is still the one the plan was
// made for: a file edited, replaced, added or removed since the comparison is left as it is and
// reported.
#include "engine/DiffEngine.h"
#include "fs/CopyJournal.h"
#include "fs/FilePrimitives.h"
#include "fs/FileStamp.h"
#include "fs/KeptVersions.h"

#include <windows.h>

const wchar_t* const CHANGED_SINCE_COMPARISON = L"changed since the comparison";
const wchar_t* const FOLDER_NOT_MADE = L"not copied: its folder could not be made";
const wchar_t* const PARENT_NOT_MADE = L"not made: the folder it goes in could not be made";
const wchar_t* const HOLDS_EXCLUDED_ENTRIES = L"not deleted: it holds entries excluded from the sync";

namespace {

// Whether anything below the folder was excluded by the user: such a folder is not deleted,
// because the excluded entries would have to go with it.
bool HoldsExcluded(const DiffRecord& folder) {
    for (const DiffTree* map : {&folder.files, &folder.folders})
        for (const DiffNode& node : *map)
            if (node.second.Has(DiffFlag::EXCLUDED) || HoldsExcluded(node.second))
                return true;
    return false;
}

} // namespace

FileStamp SeenStamp(const DiffRecord& file, bool left) {
    FileStamp stamp;
    stamp.exists = file.Has(left ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT);
    if (stamp.exists) {
        stamp.size = left ? file.sizeLeft : file.sizeRight;
        stamp.time = left ? file.timeLeft : file.timeRight;
    }
    return stamp;
}

void DiffEngine::ReportError(const DiffNode& node, bool left, IJobControl& job, uint32_t error) const {
    job.ActionFailed({node.second.state, left, RelativePath(node), FailureReason(left, error), error});
}

void DiffEngine::ReportFailure(const DiffNode& node, bool left, IJobControl& job,
                               const wchar_t* reason) const {
    job.ActionFailed({node.second.state, left, RelativePath(node), reason, 0});
}

bool DiffEngine::SyncDeleteFile(const DiffNode& node, bool left, IJobControl& job) {
    if (!HasRoot(left)) {
        ReportError(node, left, job, 0);
        return false;
    }
    const std::wstring path = EntryPath(node, left);
    // Still as the comparison saw it, which is what the run's record keeps of it.
    const FileStamp now = SeenStamp(node.second, left);
    const StampCheckResult seen = CheckStamp(path, now);
    switch (seen.check) {
    case StampCheck::SAME:
        break;
    case StampCheck::CHANGED:
        ReportFailure(node, left, job, CHANGED_SINCE_COMPARISON);
        return false;
    case StampCheck::UNKNOWN:
        ReportError(node, left, job, seen.error);
        return false;
    }
    const SystemResult removed = RemoveFileForSync(path, left);
    if (!removed) {
        ReportError(node, left, job, removed.error);
        return false;
    }
    RecordChange(left, {RunChange::Deleted, RelativePath(node), {}, {}, now});
    return true;
}

bool DiffEngine::SyncCopyFile(const DiffNode& node, bool toLeft, IJobControl& job, int64_t& held) {
    if (!HasRoot(toLeft) || !HasRoot(!toLeft)) {
        ReportError(node, toLeft, job, 0);
        return false;
    }
    // The journal lists the sync's token before its first temporary file is made, and only then: a
    // sync that only renames or deletes writes no journal, whose flush would wait for the disk to
    // take whatever was written before.
    if (!copiesListed) {
        copyToken = BeginCopies(leftRoot, rightRoot);
        copiesListed = true;
    }
    const CopyCheck check{SeenStamp(node.second, !toLeft), SeenStamp(node.second, toLeft), copyToken};
    // A large file is stopped between its blocks, so that Stop does not wait for its end.
    const KeepGoing keepGoing = [&job] { return job.KeepRunning(); };
    // Under the source's name: a name that differs in case only takes the source's case.
    const std::wstring destination =
        toLeft && node.second.Has(DiffFlag::NAME_CASE_DIFFERS)
            ? FolderPath(node.second.folderIndex, true) + L'\\' + SideName(node, false)
            : EntryPath(node, toLeft);
    const CopyOutcome copied =
        CopyForSync(EntryPath(node, !toLeft), destination, toLeft, check, keepGoing, &held);
    switch (copied.result) {
    case CopyResult::DONE: {
        // What the side holds: a volume with 2-second steps keeps another time than the source's.
        FileStamp left = check.source;
        left.time = held;
        RecordChange(toLeft, {check.destination.exists ? RunChange::Replaced : RunChange::Added,
                              RelativePath(node),
                              {},
                              left,
                              check.destination});
        return true;
    }
    case CopyResult::STOPPED:
        // Not a failure: the file stays planned for the next sync.
        return false;
    case CopyResult::FAILED:
        ReportError(node, toLeft, job, copied.error);
        return false;
    case CopyResult::CHANGED:
        ReportFailure(node, toLeft, job, CHANGED_SINCE_COMPARISON);
        return false;
    }
    return false;
}

bool DiffEngine::SyncDeleteFolder(const DiffNode& node, bool left, IJobControl& job) {
    const DiffRecord& folder = node.second;
    if (!HasOwnPath(folder) || !HasRoot(left) || HoldsOtherRoot(folder, left)) {
        ReportError(node, left, job, 0);
        return false;
    }
    if (HoldsExcluded(folder)) {
        ReportFailure(node, left, job, HOLDS_EXCLUDED_ENTRIES);
        return false;
    }
    const std::wstring path = LongPath(EntryPath(node, left).c_str());
    // A read-only folder refuses to be removed; one that stays keeps its attributes.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    if (RemoveDirectoryW(path.c_str())) {
        RecordChange(left, {RunChange::FolderDeleted, RelativePath(node), {}, {}, {}});
        return true;
    }
    const DWORD error = GetLastError();
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path.c_str(), attributes);
    // Everything the tree listed in it is gone, yet it is not empty: entries came since.
    if (error == ERROR_DIR_NOT_EMPTY && folder.files.empty() && folder.folders.empty()) {
        ReportFailure(node, left, job, CHANGED_SINCE_COMPARISON);
        return false;
    }
    ReportError(node, left, job, error);
    return false;
}

std::wstring KeptFolderNote(bool left, const std::wstring& relativePath) {
    return std::wstring(L"Folder kept on the ") + (left ? L"left" : L"right") + L": " + relativePath +
           L" (it holds entries the comparison did not list)";
}

bool DiffEngine::KeptForUnlisted(const DiffRecord& folder, bool& left) const {
    // A folder not listed is told of as such.
    if (!folder.IsFolder() || folder.state != DiffState::FOLDER_NONE ||
        !folder.Has(DiffFlag::HOLDS_UNLISTED) || folder.Has(DiffFlag::EXCLUDED | DiffFlag::UNREAD))
        return false;
    const bool onLeft = folder.Has(DiffFlag::ON_LEFT);
    const bool onRight = folder.Has(DiffFlag::ON_RIGHT);
    if (onLeft && !onRight && syncDirection == SyncDirection::LEFT_LIKE_RIGHT)
        left = true;
    else if (onRight && !onLeft && syncDirection == SyncDirection::RIGHT_LIKE_LEFT)
        left = false;
    else
        return false;
    return true;
}
