#pragma once
// Enumeration of a folder with the system's find functions, with the search handle owned so that
// every exit path closes it. Short names are not asked for and results come in large batches:
// the scan of a whole drive is mostly this loop.
#include "fs/UniqueHandle.h"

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
    FindFiles(const FindFiles&) = delete;
    FindFiles& operator=(const FindFiles&) = delete;

    // Starts with the pattern (for example "C:\Data\*"); false when nothing can be enumerated.
    // On success entry holds the first entry.
    bool First(const wchar_t* pattern) {
        Close();
        search.reset(FindFirstFileExW(pattern, FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                      FIND_FIRST_EX_LARGE_FETCH));
        // Systems before Windows 7 know neither the basic level nor the large fetch.
        if (!search && GetLastError() == ERROR_INVALID_PARAMETER)
            search.reset(FindFirstFileW(pattern, &data));
        if (!search)
            return false;
        Fill();
        return true;
    }
    // The next entry into entry; false at the end.
    bool Next() {
        if (!search || !FindNextFileW(search.get(), &data))
            return false;
        Fill();
        return true;
    }
    void Close() { search.reset(); }

    bool IsFolder() const { return (entry.attrib & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A reparse point: a junction or a symbolic link.
    bool IsLink() const { return (entry.attrib & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    // "." and "..".
    bool IsDotEntry() const {
        return entry.name[0] == L'.' && (entry.name[1] == 0 || (entry.name[1] == L'.' && entry.name[2] == 0));
    }

    Entry entry;

private:
    void Fill() {
        entry.name = data.cFileName;
        entry.attrib = data.dwFileAttributes;
        entry.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        // 100-nanosecond steps since 1601 to whole seconds since 1970, rounded down.
        const int64_t ticks = int64_t((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                      data.ftLastWriteTime.dwLowDateTime) -
                              116444736000000000LL;
        entry.time_write = ticks >= 0 ? ticks / 10000000 : -((-ticks + 9999999) / 10000000);
    }

    Sys::UniqueFind search;
    WIN32_FIND_DATAW data = {};
};
