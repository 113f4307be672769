#pragma once
// The file operations every change of the two trees goes through. None shows a message; the
// callers decide what a failure means.
#include "fs/FileStamp.h"
#include "fs/LongPath.h"
#include "fs/SystemError.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// Copies the content in 64 KB blocks and then the creation, last-access and last-write times.
// A read-only destination is overwritten. The new content goes to a temporary file beside the
// destination (CopyTemporaryPath), which replaces it only when complete: on failure the
// destination is left as it was. Its name carries this process's unlisted token, so a leftover of
// a copy cut short here is later taken for a file of the user's (CopyJournal.h).
SystemResult CopyFileWithTimes(const wchar_t* source, const wchar_t* destination);

// Told by a copy just before its new content takes the place of an existing destination file:
// MoveAside moves that file away (a refusal fails the copy with its error, and the destination
// stays as it was); PutBack brings it back when the new content then cannot be put in its place.
class IReplacedFileKeeper {
public:
    virtual SystemResult MoveAside() = 0;
    virtual void PutBack() = 0;

protected:
    ~IReplacedFileKeeper() = default;
};

// What a sync's copy must find when it acts: the source as the comparison saw it, and the
// destination as the comparison saw it, or nothing there when it saw none.
struct CopyCheck {
    FileStamp source;
    FileStamp destination;
    uint64_t token = 0; // carried by the temporary file's name (BeginCopies); 0: unlisted
};
enum class CopyResult : int {
    DONE,
    FAILED,  // with the system's error beside it
    CHANGED, // the source or the destination is not what the check says; nothing was written
    STOPPED, // keepGoing said no: the destination is as it was, the temporary file is gone
};
// What a copy came to, with the system's error code: the one that failed it, ERROR_OPERATION_ABORTED
// for a stop, else 0.
struct CopyOutcome {
    CopyResult result;
    uint32_t error;
};
// Asked between the blocks of a long copy or comparison; false ends it at once (a job told to
// stop). Empty: it goes on to the end.
using KeepGoing = std::function<bool()>;
// CopyFileWithTimes with the check: the source is checked once it is open, before it is read; a
// destination that was there is checked before the copy and again just before it is replaced,
// and one that was not there is never replaced (something that appeared since stays). With a
// keeper, a destination file that is replaced is handed to it first. Done, heldTime (when given)
// is the last-write time the destination holds, read back from it: a volume that keeps times in
// 2-second steps (FAT) holds another than the source's.
CopyOutcome CopyFileChecked(const wchar_t* source, const wchar_t* destination, const CopyCheck& check,
                            IReplacedFileKeeper* keeper = nullptr, const KeepGoing& keepGoing = {},
                            int64_t* heldTime = nullptr);

// The temporary file of a copy: the destination's name followed by ".~pv" and the token in 16
// hexadecimal digits (and "-" with the number when it is not 0), or, in its short form, "~pv",
// the token and the number. The short form is used when asked for or when the long one would
// pass the plain path limit or the length of a name, so that the temporary stays within the limit
// whenever the destination does. IsCopyTemporaryName tells the names of this form; only a
// listed token tells that the program made the file (CopyJournal.h).
std::wstring CopyTemporaryPath(const std::wstring& destination, uint64_t token, int number, bool shortForm);
bool IsCopyTemporaryName(const wchar_t* name);

// 1 equal, 0 different, -1 not comparable (cannot be opened or read, or stopped by keepGoing).
// Files of different sizes are not read.
int CompareFileContents(const wchar_t* first, const wchar_t* second, const KeepGoing& keepGoing = {});

// Deletes a file, read-only or not; ok if it was deleted.
SystemResult DeleteOneFile(const wchar_t* path);

// Deletes a folder with everything in it; ok if the folder itself was removed, else the error of
// its removal. What cannot be removed (files in use and the folders holding them) stays.
SystemResult DeleteFolderTree(const wchar_t* path);

// The whole file into content (empty on failure or for an empty file); true on success.
bool ReadWholeFile(const wchar_t* path, std::string& content);
