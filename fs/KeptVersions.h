#pragma once
// Kept versions: what a sync or a command deletes or replaces on a side is moved, by a rename on
// the same volume, into "PairVane Versions\<yyyy-mm-dd hhmmss>\<relative path>" at that side's
// root, and removed from there once it is older than the kept period.
#include "fs/SystemError.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The folder at a side's root that holds the kept versions.
extern const wchar_t VERSIONS_FOLDER_NAME[];

// The name is the versions folder's, compared as the file system compares names.
bool IsVersionsFolderName(const wchar_t* name);

// "yyyy-mm-dd hhmmss" of a local time: the name of one run's dated folder.
std::wstring VersionStamp(const SYSTEMTIME& localTime);
// The local time now, and its stamp.
SYSTEMTIME LocalTimeNow();
std::wstring VersionStampNow();
// The local time a dated folder's name gives: its stamp, alone or followed by " (n)" when
// another run of the same second had taken the stamp. False for any other name.
bool ParseVersionStamp(const wchar_t* name, SYSTEMTIME& localTime);

// The small file in each dated folder that says PairVane made it. Only a folder that carries it,
// intact, is ever pruned: a folder the user put there under a name like a stamp stays.
extern const wchar_t DATED_MARK_NAME[];
// Where the mark of a dated folder lies: in the folder's own "PairVane Versions", beside the record
// of its run, a name that no kept entry can have (the side's root never keeps one of that name).
std::wstring DatedMarkPath(const std::wstring& datedFolder);

// The one way a dated folder is made: a new folder in versions (the long path of a side's
// versions folder, which exists) named stamp or, when that is taken, stamp " (2)", " (3)" and so
// on, marked as PairVane's. Its name in name; ERROR_SUCCESS, or the system's error when no folder
// could be made. A mark that cannot be written (a full disk) leaves the folder unmarked, so that
// it is kept rather than pruned.
DWORD MakeDatedFolder(const std::wstring& versions, const std::wstring& stamp, std::wstring& name);

enum class DatedMark {
    MARKED,  // made by PairVane
    MISSING, // no mark: the user's, or made before folders were marked
    DAMAGED, // a mark that is not the one PairVane wrote for this folder
};
// The mark of the dated folder named name in versions (a long path), read as untrusted input.
DatedMark ReadDatedMark(const std::wstring& versions, const std::wstring& name);

// One side's kept versions for one sync or one command. Its dated folder is made when the first
// entry is kept, under the stamp or, when a folder of that name is already there, the stamp with
// " (2)", " (3)" and so on, so that each run has a folder of its own.
class VersionKeeper {
public:
    VersionKeeper() = default;
    VersionKeeper(const std::wstring& root, const std::wstring& stamp) : root(root), stamp(stamp) {}

    // Moves the file or folder at root\relative to <dated folder>\relative, making the folders on
    // the way. A folder whose place there is taken already (files of it kept before) has its
    // entries moved into that place one by one and is then removed. Ok when nothing is left at
    // the old place; else the system's error of what was refused (another volume, no rights, in
    // use), and what was not moved stays where it was.
    SystemResult Keep(const std::wstring& relative);
    // Moves back what Keep moved of a file, when its replacement could not be put in place.
    SystemResult PutBack(const std::wstring& relative);
    // The full path of the dated folder, as the user would write it; empty until something was
    // kept.
    const std::wstring& DatedFolder() const { return shown; }
    // Something was moved into the dated folder (which a sync that only adds files also makes,
    // for its record).
    bool KeptAny() const { return keptAny; }
    const std::wstring& Root() const { return root; }
    // The last Keep was refused because the side's versions folder is a link.
    bool ThroughLink() const { return throughLink; }

    // Makes the dated folder when it is not there yet (a sync that only adds files keeps its
    // record there); not ok with the system's error (0 for a versions folder that is a link).
    SystemResult MakeDatedFolder();

private:
    SystemResult MakeParents(const std::wstring& relative);
    // After a refused move: the folders made for it, and the dated and the versions folder, go
    // again when they hold nothing.
    void RemoveEmptyFolders(const std::wstring& relative);

    std::wstring root;
    std::wstring stamp;
    std::wstring dated; // with the long-path prefix
    std::wstring shown;
    bool throughLink = false;
    bool keptAny = false;
};

// A dated folder that pruning left in place although it is older than the kept period, and why.
struct PruneSkip {
    std::wstring name;     // of the dated folder, or empty for the whole versions folder
    const wchar_t* reason; // one of the texts below
};
extern const wchar_t* const PRUNE_NOT_MARKED;
extern const wchar_t* const PRUNE_MARK_DAMAGED;
extern const wchar_t* const PRUNE_HOLDS_A_SIDE;
extern const wchar_t* const VERSIONS_FOLDER_IS_LINK;

// The versions folder at the side's root is a link (symbolic link or junction): nothing is kept
// through it or removed from it, as it leads outside the side.
bool VersionsFolderIsLink(const std::wstring& root);

// A dated folder of a side's versions folder, as pruning and the removal of kept versions see it.
struct DatedFolder {
    std::wstring name;
    int64_t seconds;     // of its stamp, a local time
    const wchar_t* kept; // why it is never removed (one of the texts above); null when it may be
};
// The dated folders of root's versions folder, oldest first; none when that folder is a link.
std::vector<DatedFolder> ListDatedFolders(const std::wstring& root, const std::vector<std::wstring>& guarded);
// The stamp is more than days days before now.
bool Expired(const DatedFolder& folder, int32_t days, const SYSTEMTIME& now);
// Bytes of the files a dated folder holds, and of all of root's versions folder (0 for a link).
uint64_t DatedFolderBytes(const std::wstring& root, const DatedFolder& folder);
uint64_t KeptVersionsBytes(const std::wstring& root);
// Removes a dated folder that may be removed, and the versions folder once it is empty.
bool RemoveDatedFolder(const std::wstring& root, const DatedFolder& folder);

// Removes from root\PairVane Versions every dated folder PairVane made and marked whose stamp is
// more than days days before now (a local time), and the versions folder itself once nothing is
// left in it. Entries whose names are not stamps are the user's and stay, unmarked ones too, and
// so does every dated folder that holds a guarded path or lies inside one that root holds (the
// other side of a pair, full paths). A versions folder that is a link is not entered. The number
// of dated folders removed; skipped tells of the expired ones left and why.
int PruneVersions(const std::wstring& root, int32_t days, const SYSTEMTIME& now,
                  const std::vector<std::wstring>& guarded, std::vector<PruneSkip>& skipped);
// The same with nothing guarded and no account of what stayed.
int PruneVersions(const std::wstring& root, int32_t days, const SYSTEMTIME& now);
