#include "engine/RootFolder.h"

#include "fs/FilePrimitives.h"

#include <windows.h>

std::wstring ShownRoot(const wchar_t* root) {
    std::wstring shown = root;
    if (shown.size() == 2 && shown[1] == L':')
        shown += L'\\';
    return shown;
}

RootFolder CheckRootFolder(const wchar_t* root) {
    if (root[0] == 0)
        return RootFolder::NO_PATH;
    const std::wstring path = ShownRoot(root);
    // A long root needs the prefix; a relative one cannot have it.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        attributes = GetFileAttributesW(LongPath(path.c_str()).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return RootFolder::MISSING;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RootFolder::FOLDER : RootFolder::NOT_A_FOLDER;
}
