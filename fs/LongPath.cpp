/*
 * Prefixes a path by its text alone, resolving nothing.
 */
#include "fs/LongPath.h"

#include <cwchar>

std::wstring LongPath(const wchar_t* path) {
    // Tested first, since the prefix itself also starts with two backslashes.
    if (wcsncmp(path, L"\\\\?\\", 4) == 0)
        return path;
    if (path[0] == L'\\' && path[1] == L'\\')
        return std::wstring(L"\\\\?\\UNC\\") + (path + 2);
    return std::wstring(L"\\\\?\\") + path;
}
