#pragma once
// V: is a real FAT volume during a test run (see tools/wine-env.sh): it keeps last-write times in
// 2-second steps. Without FUSE it is a plain folder without the label, and the tests skip.
#include "tests/support/TempDir.h"
#include "tests/support/UnixTime.h"

#include <windows.h>

#include <cwchar>
#include <string>

inline bool IsFatTestDrive() {
    wchar_t label[64] = {};
    return GetVolumeInformationW(L"V:\\", label, 64, nullptr, nullptr, nullptr, nullptr, 0) &&
           wcscmp(label, L"FATSTICK") == 0;
}

constexpr const char* NO_FAT_DRIVE = "V: is not the FAT test drive (no FUSE or fusefat here): skipped";

// Sets a file's last-write time on V:. fusefat ignores a change of the last-write time alone, so
// the last-access time is given the same.
inline bool SetFatWriteTime(const std::wstring& path, int64_t unixSeconds) {
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME time = FileTimeFromSeconds(unixSeconds);
    const BOOL ok = SetFileTime(h, nullptr, &time, &time);
    CloseHandle(h);
    return ok != 0;
}

// A test's own folder on V:, removed with everything in it afterwards.
class FatFolder {
public:
    explicit FatFolder(const wchar_t* name)
        : path(std::wstring(L"V:\\") + name + L"-" + std::to_wstring(GetCurrentProcessId())) {
        RemoveTree(path);
        made = CreateDirectoryW(path.c_str(), nullptr) != 0;
    }
    ~FatFolder() { RemoveTree(path); }
    FatFolder(const FatFolder&) = delete;
    FatFolder& operator=(const FatFolder&) = delete;

    bool Made() const { return made; }
    const std::wstring& Path() const { return path; }
    std::wstring operator/(const std::wstring& name) const { return path + L"\\" + name; }

private:
    std::wstring path;
    bool made = false;
};
