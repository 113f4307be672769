#pragma once
// Enumeration of a folder through the C run time's wide find functions, with the search handle
// owned so that every exit path closes it.
#include <io.h>

#include <cstdint>

class FindFiles {
public:
    FindFiles() = default;
    ~FindFiles() { Close(); }
    FindFiles(const FindFiles&) = delete;
    FindFiles& operator=(const FindFiles&) = delete;

    // Starts with the pattern (for example "C:\Data\*"); false when nothing can be enumerated.
    // On success entry holds the first entry.
    bool First(const wchar_t* pattern) {
        Close();
        handle = _wfindfirst64(pattern, &entry);
        return handle != -1;
    }
    // The next entry into entry; false at the end.
    bool Next() { return handle != -1 && _wfindnext64(handle, &entry) == 0; }
    void Close() {
        if (handle != -1)
            _findclose(handle);
        handle = -1;
    }

    bool IsFolder() const { return (entry.attrib & _A_SUBDIR) != 0; }
    // A reparse point: a junction or a symbolic link.
    bool IsLink() const { return (entry.attrib & 0x400) != 0; }
    // "." and "..".
    bool IsDotEntry() const {
        return entry.name[0] == L'.' && (entry.name[1] == 0 || (entry.name[1] == L'.' && entry.name[2] == 0));
    }

    // Attributes, times as seconds since 1970, the 64-bit size, and the name.
    _wfinddata64_t entry = {};

private:
    intptr_t handle = -1;
};
