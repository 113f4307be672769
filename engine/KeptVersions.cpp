// Kept versions of what the sync and the single-item commands delete or replace: each side's old
// entries go into that side's dated folder under "PairVane Versions", by a rename.
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"

#include <windows.h>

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
