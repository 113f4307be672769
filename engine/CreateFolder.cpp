/*
 * Creates folders one level at a time, from the drive or share downwards, and takes one already
 * there as success.
 */
#include "engine/CreateFolder.h"

#include "fs/FilePrimitives.h"

#include <windows.h>

bool CreateFolderForSync(const std::wstring& path) {
    std::wstring longPath = LongPath(path.c_str());
    if (CreateDirectoryW(longPath.c_str(), nullptr))
        return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    DWORD attributes = GetFileAttributesW(longPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolderWithParents(const std::wstring& path) {
    // After the drive ("E:\") or the share ("\\server\share\"), one folder after the other.
    size_t start =
        path.compare(0, 2, L"\\\\") == 0 ? path.find(L'\\', path.find(L'\\', 2) + 1) : path.find(L'\\');
    if (start == std::wstring::npos)
        return CreateFolderForSync(path);
    // "E:\a\b" makes "E:\a" first, then, with no backslash left, the whole path.
    for (;;) {
        const size_t end = path.find(L'\\', start + 1);
        if (end == std::wstring::npos)
            return CreateFolderForSync(path);
        // An empty part, as in "E:\a\\b", is skipped; the first failure ends the walk.
        if (end > start + 1 && !CreateFolderForSync(path.substr(0, end)))
            return false;
        start = end;
    }
}
