#pragma once
// Dated folders of kept versions as the program makes them, for tests that need one of a given
// age, and the content of one without its mark.
#include "fs/FilePrimitives.h"
#include "fs/KeptVersions.h"

#include <windows.h>

#include <map>
#include <string>

// A dated folder named name (a stamp, maybe with " (n)") made and marked in the versions folder
// of root; its full path, empty when it could not be made.
inline std::wstring MarkedDatedFolder(const std::wstring& root, const std::wstring& name) {
    const std::wstring versions = LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str());
    CreateDirectoryW(LongPath(root.c_str()).c_str(), nullptr);
    CreateDirectoryW(versions.c_str(), nullptr);
    std::wstring made;
    if (MakeDatedFolder(versions, name, made) != ERROR_SUCCESS || made != name)
        return std::wstring();
    return root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + name;
}

// A listing keyed by paths inside a dated folder, without the folder's own "PairVane Versions"
// (its mark, and the record of its run).
template <typename Listing> Listing WithoutMark(Listing listing) {
    for (auto it = listing.begin(); it != listing.end();)
        it = it->first.compare(0, 17, VERSIONS_FOLDER_NAME) == 0 ? listing.erase(it) : std::next(it);
    return listing;
}
