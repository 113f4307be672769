#pragma once
// Which file or folder a path names, by the volume's serial number and the file's index: a rename
// keeps it, a copy makes another.
#include <windows.h>

#include <string>

struct FileIdentity {
    DWORD serial = 0, high = 0, low = 0; // all zero: the path could not be opened

    bool operator==(const FileIdentity& o) const {
        return serial == o.serial && high == o.high && low == o.low;
    }
    bool Known() const { return serial != 0 || high != 0 || low != 0; }
};

inline FileIdentity IdentityOf(const std::wstring& path) {
    FileIdentity id;
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return id;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info))
        id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    CloseHandle(h);
    return id;
}
