/*
 * Tells where a link leads by comparing file identities instead of paths, so two spellings of one
 * folder still match. The link's target is identified first, then each holder until one equals it.
 */
#include "fs/LinkKind.h"

#include "fs/FilePrimitives.h"
#include "base/UniqueHandle.h"

#include <windows.h>

namespace {

struct Identity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const Identity& other) const {
        return volume == other.volume && high == other.high && low == other.low;
    }
};

// The entry at the path, links followed; false when it cannot be opened.
bool IdentityOf(const std::wstring& path, Identity& identity) {
    // Access 0 is enough to read the identity, and without FILE_FLAG_BACKUP_SEMANTICS a folder
    // could not be opened at all.
    Sys::UniqueFile entry(CreateFileW(LongPath(path.c_str()).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!entry || !GetFileInformationByHandle(entry.get(), &info))
        return false;
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

} // namespace

LinkKind KindOfLink(const std::wstring& linkPath, const std::vector<std::wstring>& holders) {
    Identity target;
    if (!IdentityOf(linkPath, target))
        return LinkKind::DANGLING;
    for (const std::wstring& holder : holders) {
        Identity folder;
        // A holder that cannot be opened is passed over, so it can never yield LOOP.
        if (IdentityOf(holder, folder) && folder == target)
            return LinkKind::LOOP;
    }
    return LinkKind::ELSEWHERE;
}
