#pragma once
// Enumeration of a folder, with every handle owned so that every exit path closes it. A folder's
// whole listing is read through the folder's own handle in large batches, without short names:
// the scan of a whole drive is mostly this loop, and that costs less than the find functions.
// Patterns other than "all entries", and file systems that cannot list that way, go through the
// find functions.
#include "fs/KeptBlocks.h"
#include "base/UniqueHandle.h"

#include <windows.h>

#include <cstdint>

class FindFiles {
public:
    // What the scan reads of an entry.
    struct Entry {
        const wchar_t* name = L"";
        DWORD attrib = 0;
        int64_t time_write = 0; // last-write time, seconds since 1970
        uint64_t size = 0;
    };

    FindFiles() = default;
    ~FindFiles();
    FindFiles(const FindFiles&) = delete;
    FindFiles& operator=(const FindFiles&) = delete;

    // Starts with the pattern (for example "C:\Data\*"); false when nothing can be enumerated.
    // On success entry holds the first entry.
    bool First(const wchar_t* pattern);
    // The next entry into entry; false at the end.
    bool Next();
    void Close();
    // Why the listing since the last First did not give every entry: the system's error code of
    // a folder that could not be opened or read to its end; 0 for a complete listing, an empty one
    // or a pattern that matched nothing included. An empty folder and one that cannot be read
    // both end at once, and only this tells them apart.
    DWORD Failure() const { return failure; }

    bool IsFolder() const { return (entry.attrib & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A reparse point: a junction or a symbolic link.
    bool IsLink() const { return (entry.attrib & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    // "." and "..".
    bool IsDotEntry() const {
        return entry.name[0] == L'.' && (entry.name[1] == 0 || (entry.name[1] == L'.' && entry.name[2] == 0));
    }

    Entry entry;

private:
    bool FirstByFolder(const wchar_t* pattern, bool& listed, DWORD& openError);
    bool FirstByFind(const wchar_t* pattern, DWORD openError);
    // Keeps the error that ended a listing, unless it is the normal end.
    void EndedWith(DWORD error);
    bool ReadBatch();
    void FillFromBatch();
    void FillFromFind();

    // Listing through the folder's handle.
    Sys::UniqueFile folder;
    KeptBlock batch; // kept for the next listing when closed
    size_t at = 0;
    bool atRoot = false;
    wchar_t name[MAX_PATH] = {};
    DWORD failure = 0;
    // Listing through the find functions.
    Sys::UniqueFind search;
    WIN32_FIND_DATAW data = {};
};
