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
