#include "engine/RootFolder.h"

#include "fs/FilePrimitives.h"
#include "fs/FindFiles.h"
#include "fs/SystemError.h"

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
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return RootFolder::NOT_A_FOLDER;
    // A side that cannot be listed would be compared as an empty one.
    return RootListingError(root) == 0 ? RootFolder::FOLDER : RootFolder::UNREADABLE;
}

uint32_t RootListingError(const wchar_t* root) {
    FindFiles find;
    if (find.First((std::wstring(root) + L"\\*").c_str()))
        return 0;
    return find.Failure();
}

std::wstring UnreadableRootText(const wchar_t* root, uint32_t error) {
    return ShownRoot(root) + L" cannot be read: " + SystemErrorText(error);
}
