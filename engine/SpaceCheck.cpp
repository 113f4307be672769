// The room a sync needs on each side against what the side has, and making room by removing the
// side's oldest kept versions.
#include "engine/DiffEngine.h"
#include "fs/KeptVersions.h"

#include <windows.h>

namespace {

// Bytes the files of the folder bring to the side, and (deleting for good) free there.
void Tally(const DiffRecord& folder, bool left, bool freesDeleted, uint64_t& received, uint64_t& freed) {
    const int8_t copy = left ? DiffState::FILE_COPY_TO_LEFT : DiffState::FILE_COPY_TO_RIGHT;
    const int8_t overwrite =
        left ? DiffState::FILE_OVERWRITE_NEWER_LEFT : DiffState::FILE_OVERWRITE_NEWER_RIGHT;
    const int8_t deletion = left ? DiffState::FILE_DELETE_LEFT : DiffState::FILE_DELETE_RIGHT;
    for (const DiffNode& node : folder.files) {
        const DiffRecord& file = node.second;
        if (file.Has(DiffFlag::EXCLUDED))
            continue;
        if (file.state == copy || file.state == overwrite)
            received += left ? file.sizeRight : file.sizeLeft;
        else if (file.state == deletion && freesDeleted)
            freed += left ? file.sizeLeft : file.sizeRight;
    }
    for (const DiffNode& node : folder.folders)
        if (!node.second.Has(DiffFlag::EXCLUDED))
            Tally(node.second, left, freesDeleted, received, freed);
}

} // namespace

std::vector<std::wstring> DiffEngine::GuardedRoots(bool left) const {
    std::vector<std::wstring> guarded;
    if (HasRoot(!left))
        guarded.push_back(left ? rightRoot : leftRoot);
    return guarded;
}

SideSpace DiffEngine::SpaceFor(bool left) const {
    SideSpace space;
    const std::wstring root = left ? leftRoot : rightRoot;
    if (root.empty())
        return space;
    uint64_t received = 0, freed = 0;
    Tally(this->root, left, !keepVersions, received, freed);
    space.needed = received > freed ? received - freed : 0;
    if (space.needed == 0)
        return space;
    ULARGE_INTEGER available = {}, total = {};
    const std::wstring folder = root + L"\\";
    const bool read = GetDiskFreeSpaceExW(folder.c_str(), &available, &total, nullptr) ||
                      GetDiskFreeSpaceExW(LongPath(folder.c_str()).c_str(), &available, &total, nullptr);
    // A volume that tells no size at all (some file systems in user space) tells nothing of its
    // room either: its copies say for themselves whether they fit.
    space.known = read && total.QuadPart > 0;
    space.freeBytes = available.QuadPart;
    space.kept = KeptVersionsBytes(root);
    const SYSTEMTIME now = LocalTimeNow();
    // One folder on both sides has its versions counted once, on the left.
    if (!(sameFolder && !left))
        for (const DatedFolder& dated : ListDatedFolders(root, GuardedRoots(left)))
            if (!dated.kept && Expired(dated, versionDays, now))
                space.pruned += DatedFolderBytes(root, dated);
    return space;
}

uint64_t DiffEngine::RemoveOldestKeptVersions(bool left, uint64_t bytes) {
    const std::wstring root = left ? leftRoot : rightRoot;
    uint64_t freed = 0;
    for (const DatedFolder& dated : ListDatedFolders(root, GuardedRoots(left))) {
        if (freed >= bytes)
            break;
        if (dated.kept)
            continue;
        const uint64_t size = DatedFolderBytes(root, dated);
        if (RemoveDatedFolder(root, dated))
            freed += size;
    }
    return freed;
}
