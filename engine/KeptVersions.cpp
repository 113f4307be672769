// Kept versions of what the sync and the single-item commands delete or replace: each side's old
// entries go into that side's dated folder under "PairVane Versions", by a rename.
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"
#include "fs/KeptVersions.h"
#include "fs/LongPath.h"
#include "fs/SystemError.h"
#include "base/Units.h"

#include <windows.h>

const wchar_t* const VERSIONS_NAME_TAKEN =
    L"A file named \"PairVane Versions\" stands where the kept versions go: rename it.";

namespace {

// Hands the destination of a copy to the side's keeper just before the new content replaces it.
class KeepReplaced final : public IReplacedFileKeeper {
public:
    KeepReplaced(VersionKeeper& keeper, const std::wstring& relative) : keeper(keeper), relative(relative) {}
    SystemResult MoveAside() override { return keeper.Keep(relative); }
    void PutBack() override { keeper.PutBack(relative); }

private:
    VersionKeeper& keeper;
    const std::wstring& relative;
};

} // namespace

void DiffEngine::StartKeptVersions() {
    const std::wstring stamp = VersionStampNow();
    keepers[0] = VersionKeeper(leftRoot, stamp);
    keepers[1] = VersionKeeper(rightRoot, stamp);
    keptBytesKnown[0] = keptBytesKnown[1] = false;
}

void DiffEngine::PruneKeptVersions(IJobControl& job) {
    const SYSTEMTIME now = LocalTimeNow();
    for (bool left : {true, false}) {
        // One folder on both sides has one versions folder.
        if (!HasRoot(left) || (sameFolder && !left))
            continue;
        const std::wstring root = left ? leftRoot : rightRoot;
        std::vector<PruneSkip> skipped;
        PruneVersions(root, versionDays, now, GuardedRoots(left), skipped);
        for (const PruneSkip& skip : skipped)
            job.JobNote(std::wstring(L"Kept versions left in place on the ") + (left ? L"left" : L"right") +
                        L": " + VERSIONS_FOLDER_NAME + (skip.name.empty() ? L"" : L"\\" + skip.name) + L" (" +
                        skip.reason + L")");
    }
}

const wchar_t* DiffEngine::KeepRefusal(bool left) const {
    return keepVersions && keepers[left ? 0 : 1].ThroughLink() ? VERSIONS_FOLDER_IS_LINK : nullptr;
}

VersionKeeper& DiffEngine::KeeperOf(bool left) {
    // A walk run on its own, without the sync's start, still keeps what it replaces.
    VersionKeeper& keeper = keepers[left ? 0 : 1];
    if (keeper.Root() != (left ? leftRoot : rightRoot))
        StartKeptVersions();
    return keeper;
}

std::wstring DiffEngine::RelativeToRoot(const std::wstring& path, bool left) const {
    const std::wstring root = left ? leftRoot : rightRoot;
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != L'\\')
        return std::wstring();
    return path.substr(root.size() + 1);
}

SystemResult DiffEngine::RemoveFileForSync(const std::wstring& path, bool left) {
    if (!keepVersions)
        return DeleteOneFile(path.c_str());
    const std::wstring relative = RelativeToRoot(path, left);
    if (relative.empty())
        return FailedWith(ERROR_INVALID_PARAMETER);
    return KeeperOf(left).Keep(relative);
}

SystemResult DiffEngine::RemoveFolderForSync(const std::wstring& path, bool left) {
    if (!keepVersions)
        return DeleteFolderTree(path.c_str());
    const std::wstring relative = RelativeToRoot(path, left);
    if (relative.empty())
        return FailedWith(ERROR_INVALID_PARAMETER);
    return KeeperOf(left).Keep(relative);
}

CopyOutcome DiffEngine::CopyForSync(const std::wstring& source, const std::wstring& destination, bool toLeft,
                                    const CopyCheck& check, const KeepGoing& keepGoing, int64_t* heldTime) {
    int64_t held = 0;
    CopyOutcome outcome{CopyResult::FAILED, 0};
    if (!keepVersions) {
        outcome = CopyFileChecked(source.c_str(), destination.c_str(), check, nullptr, keepGoing, &held);
    } else {
        const std::wstring relative = RelativeToRoot(destination, toLeft);
        if (relative.empty())
            return {CopyResult::FAILED, ERROR_INVALID_PARAMETER};
        KeepReplaced keeper(KeeperOf(toLeft), relative);
        outcome = CopyFileChecked(source.c_str(), destination.c_str(), check, &keeper, keepGoing, &held);
    }
    if (outcome.result == CopyResult::DONE) {
        LearnTimeStep(toLeft, check.source.time, held);
        if (heldTime)
            *heldTime = held;
    }
    return outcome;
}

std::wstring DiffEngine::FailureReason(bool left, uint32_t error) const {
    if (const wchar_t* refusal = KeepRefusal(left))
        return refusal;
    // Making the versions folder over such a file fails as the name being taken, a path through
    // it as not found, and a folder whose files could not be kept is not empty.
    const bool nameTaken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
                           error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ||
                           error == ERROR_DIR_NOT_EMPTY;
    if (keepVersions && nameTaken && HasRoot(left)) {
        const std::wstring versions =
            LongPath((std::wstring(left ? leftRoot : rightRoot) + L"\\" + VERSIONS_FOLDER_NAME).c_str());
        const DWORD attributes = GetFileAttributesW(versions.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return VERSIONS_NAME_TAKEN;
    }
    std::wstring text = SystemErrorText(error);
    // The old files moved aside free nothing: the user hears what they take.
    if (keepVersions && (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) && KeptBytes(left) > 0)
        text += L" The kept versions on this side take " + ByteSizeText(KeptBytes(left)) + L".";
    return text;
}

StampCheckResult CheckStamp(const std::wstring& path, const FileStamp& seen) {
    FileStamp now;
    const SystemResult read = ReadFileStamp(path.c_str(), now);
    if (read)
        return {now == seen ? StampCheck::SAME : StampCheck::CHANGED, 0};
    // A folder where the comparison saw a file: replaced since.
    if (read.error == ERROR_DIRECTORY)
        return {StampCheck::CHANGED, 0};
    return {StampCheck::UNKNOWN, read.error};
}

uint64_t DiffEngine::KeptBytes(bool left) const {
    const size_t side = left ? 0 : 1;
    if (!keptBytesKnown[side]) {
        keptBytes[side] = KeptVersionsBytes(left ? leftRoot : rightRoot);
        keptBytesKnown[side] = true;
    }
    return keptBytes[side];
}
