#pragma once
// T: is a real, nearly full 512 KB disk during a test run (see tools/wine-env.sh). The test
// programs of one run share it and take turns on it.
#include "tests/support/TempDir.h"

#include <windows.h>

#include <memory>
#include <string>

class DiskTurn {
public:
    DiskTurn() : mutex(CreateMutexW(nullptr, FALSE, L"PairVaneSmallDiskTurn")) {
        if (mutex)
            WaitForSingleObject(mutex, INFINITE);
    }
    ~DiskTurn() {
        if (mutex) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
    }
    DiskTurn(const DiskTurn&) = delete;
    DiskTurn& operator=(const DiskTurn&) = delete;

private:
    HANDLE mutex;
};

// True when T: is the small test disk (not mounted: the tests skip).
inline bool IsSmallDisk() {
    ULARGE_INTEGER available, total, free;
    return GetDiskFreeSpaceExW(L"T:\\", &available, &total, &free) && total.QuadPart <= 1024 * 1024;
}

inline unsigned long long FreeBytes() {
    ULARGE_INTEGER available, total, free;
    return GetDiskFreeSpaceExW(L"T:\\", &available, &total, &free) ? available.QuadPart : 0;
}

// A test's own folder on T:, made empty with the disk's turn taken, removed afterwards.
class SmallDiskFolder {
public:
    explicit SmallDiskFolder(const wchar_t* path) : folder(path) {}
    ~SmallDiskFolder() { Leave(); }
    // False when T: is not the small test disk here.
    bool Enter() {
        if (!IsSmallDisk())
            return false;
        turn.reset(new DiskTurn);
        RemoveTree(folder);
        return CreateDirectoryW(folder.c_str(), nullptr) != 0;
    }
    void Leave() {
        if (turn)
            RemoveTree(folder);
        turn.reset();
    }
    std::wstring operator/(const std::wstring& name) const { return folder + L"\\" + name; }

private:
    std::wstring folder;
    std::unique_ptr<DiskTurn> turn;
};

// Bytes that differ from position to position, so that a copy cut short is told apart.
inline std::string PatternBytes(size_t size) {
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 11 + i / 307);
    return bytes;
}
