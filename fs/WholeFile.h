#pragma once
// Small files read whole, files written whole beside their target and renamed over it, and
// folders made with their parents: the one place that does each, so that everything the program
// keeps for the user (setups, preferences, histories, journals, exports) is written as safely as
// the rest. Every result carries the system's error code of the step that failed.
#include "base/UniqueHandle.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace WholeFile {

enum class ReadOutcome {
    Read,     // bytes hold the whole file (empty for an empty file)
    Missing,  // no file, or no folder, at the path
    NotADisk, // a device, a pipe or a console: a read there could wait for ever
    TooLarge, // larger than the caller's limit
    Unopened, // it is there but could not be opened (in use, no rights)
    NoMemory, // the bytes would not fit in memory
    Unread,   // it was opened but could not be read whole
};

struct ReadResult {
    ReadOutcome outcome;
    DWORD error; // the system's code when the outcome is Missing, Unopened or Unread, else 0
    bool Read() const { return outcome == ReadOutcome::Read; }
};

// A file opened to be read in pieces by its caller (a stream larger than memory would hold).
struct OpenedFile {
    ReadOutcome outcome; // Read: the file is open; never NoMemory or Unread but for its size
    DWORD error;
    Sys::UniqueFile file;
    uint64_t size;
};

// Opens the file at path for reading, with the checks of ReadSmallFile: no device, not larger than
// limit. share is the sharing the open allows others while it is open.
OpenedFile OpenToRead(const std::wstring& path, uint64_t limit, DWORD share = FILE_SHARE_READ);

// Reads the file at path whole into bytes (cleared unless the whole file came). share is the
// sharing the open allows others.
ReadResult ReadSmallFile(const std::wstring& path, uint64_t limit, std::string& bytes,
                         DWORD share = FILE_SHARE_READ);

enum class WriteOutcome {
    Written,      // the target now holds the new bytes, flushed to the disk
    NoFileBeside, // no new file could be made in the target's folder: the target is untouched
    NotWritten,   // the new file could not be written or flushed: the target is untouched
    NotRenamed,   // the new file could not take the target's place: the target is untouched
};

struct WriteResult {
    WriteOutcome outcome;
    DWORD error; // the system's code of the failed step, else 0
    bool Written() const { return outcome == WriteOutcome::Written; }
};

// Writes bytes into a new file beside target (named prefix and a number), flushes it and renames
// it over target. On any failure the new file is removed and target stays as it was.
WriteResult WriteReplacing(const std::wstring& target, const wchar_t* prefix, std::string_view bytes);

// The same for content that a writer puts into the open new file itself; it returns false, with
// the system's code in error, when it could not write everything.
// access is that of the new file's handle: GENERIC_READ added lets the writer read back what it
// wrote.
using HandleWriter = std::function<bool(HANDLE file, DWORD& error)>;
WriteResult WriteReplacing(const std::wstring& target, const wchar_t* prefix, const HandleWriter& write,
                           DWORD access = GENERIC_WRITE);

// Copies size bytes from the current position of one open file into another through a buffer of
// bounded size; false with the system's code (ERROR_HANDLE_EOF when the source was shorter).
bool CopyBytes(HANDLE source, uint64_t size, HANDLE target, DWORD& error);

// The same for a writer that opens the new file by its path (an export through a system call).
using PathWriter = std::function<bool(const wchar_t* path)>;
WriteResult WriteReplacingByPath(const std::wstring& target, const wchar_t* prefix, const PathWriter& write);

// A new file in the target's folder named prefix plus the first free number below attempts,
// created with CREATE_NEW so that no existing file is touched. Its handle (INVALID_HANDLE_VALUE
// when none could be made, with the system's code in error), with its full name in path.
HANDLE CreateNewFileBeside(const std::wstring& target, const wchar_t* prefix, int attempts, DWORD access,
                           std::wstring& path, DWORD& error);

struct FolderResult {
    bool made; // the folder is there now (made here, or it was a folder already)
    DWORD error;
};

// Makes the folder and every missing folder above it, after the drive ("E:\") or the share
// ("\\server\share\"); each step in the long-path form. A file where a folder must go fails.
FolderResult MakeFolderWithParents(const std::wstring& path);

// Makes one folder whose parent is there; a folder already there counts as made.
FolderResult MakeFolder(const std::wstring& path);

} // namespace WholeFile
