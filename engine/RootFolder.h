#pragma once
// What a side's root path is on disk before anything is compared. A root that is no folder would
// be scanned as an empty side, and the comparison would then plan to delete everything on the
// other side, or to fill it from nowhere.
#include <cstdint>
#include <string>

enum class RootFolder {
    FOLDER,       // an existing folder (or the root of an available drive)
    NO_PATH,      // the side has no path at all
    MISSING,      // nothing exists at the path
    NOT_A_FOLDER, // the path names a file
    UNREADABLE,   // a folder that cannot be listed (access denied, held by another program)
};

// The state of a root path as BuildRootPath makes it ("E:" stands for the drive's root "E:\").
// A relative root counts from the current folder, as the scan takes it.
RootFolder CheckRootFolder(const wchar_t* root);

// The system's error code when the root's listing cannot be read, 0 when it can (or the root is
// not a folder at all).
uint32_t RootListingError(const wchar_t* root);
// "Z:\Data cannot be read: Access denied." for a root whose listing fails with the error.
std::wstring UnreadableRootText(const wchar_t* root, uint32_t error);

// The root as it is shown in a message: a bare drive "E:" as "E:\".
std::wstring ShownRoot(const wchar_t* root);
