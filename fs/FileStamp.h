#pragma once
// What the comparison saw of a file, read again just before a sync acts on it: a file that was
// edited, replaced, added or removed since then is not the one the plan was made for.
#include "fs/SystemError.h"

#include <windows.h>

#include <cstdint>

struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t time = 0; // last-write time, seconds since 1970, as the scan reads it

    bool operator==(const FileStamp& other) const {
        return exists == other.exists && (!exists || (size == other.size && time == other.time));
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// A file system time (100-nanosecond steps since 1601) as whole seconds since 1970, rounded down.
int64_t UnixSecondsOf(int64_t fileTime);
// The time now (UTC) so.
int64_t UnixSecondsNow();

// The file at the path now, read through the long-path form so that the name is taken exactly as
// a listing gave it. A path where nothing is gives a stamp that does not exist; not ok when it
// cannot be told, with the system's error (ERROR_DIRECTORY for a folder in the way).
SystemResult ReadFileStamp(const wchar_t* path, FileStamp& stamp);
// The same of an open file.
SystemResult ReadFileStamp(HANDLE file, FileStamp& stamp);
