#pragma once
// Kept versions: what a sync or a command deletes or replaces on a side is moved, by a rename on
// the same volume, into "PairVane Versions\<yyyy-mm-dd hhmmss>\<relative path>" at that side's
// root, and removed from there once it is older than the kept period.
#include <windows.h>

#include <cstdint>
#include <string>

// The folder at a side's root that holds the kept versions.
extern const wchar_t VERSIONS_FOLDER_NAME[];

// The name is the versions folder's, compared as the file system compares names.
bool IsVersionsFolderName(const wchar_t* name);

// "yyyy-mm-dd hhmmss" of a local time: the name of one run's dated folder.
std::wstring VersionStamp(const SYSTEMTIME& localTime);
// The local time a dated folder's name gives: its stamp, alone or followed by " (n)" when
// another run of the same second had taken the stamp. False for any other name.
bool ParseVersionStamp(const wchar_t* name, SYSTEMTIME& localTime);

// One side's kept versions for one sync or one command. Its dated folder is made when the first
// entry is kept, under the stamp or, when a folder of that name is already there, the stamp with
// " (2)", " (3)" and so on, so that each run has a folder of its own.
class VersionKeeper {
public:
    VersionKeeper() = default;
    VersionKeeper(const std::wstring& root, const std::wstring& stamp) : root(root), stamp(stamp) {}

    // Moves the file or folder at root\relative to <dated folder>\relative, making the folders on
    // the way. A folder whose place there is taken already (files of it kept before) has its
    // entries moved into that place one by one and is then removed. True when nothing is left at
    // the old place; false when something was refused (another volume, no rights, in use), and
    // then what was not moved stays where it was, with the system's error in GetLastError.
    bool Keep(const std::wstring& relative);
    // Moves back what Keep moved of a file, when its replacement could not be put in place.
    bool PutBack(const std::wstring& relative);
    // The full path of the dated folder, as the user would write it; empty until something was
    // kept.
    const std::wstring& DatedFolder() const { return shown; }
    const std::wstring& Root() const { return root; }

    // Makes the dated folder when it is not there yet (a sync that only adds files keeps its
    // record there); false with the system's error.
    bool MakeDatedFolder();

private:
    bool MakeParents(const std::wstring& relative);
    // After a refused move: the folders made for it, and the dated and the versions folder, go
    // again when they hold nothing.
    void RemoveEmptyFolders(const std::wstring& relative);

    std::wstring root;
    std::wstring stamp;
    std::wstring dated; // with the long-path prefix
    std::wstring shown;
};

// Removes from root\PairVane Versions every dated folder whose stamp is more than days days
// before now (a local time), and the versions folder itself once nothing is left in it. Entries
// whose names are not stamps are the user's and stay. The number of dated folders removed.
int PruneVersions(const std::wstring& root, int32_t days, const SYSTEMTIME& now);
