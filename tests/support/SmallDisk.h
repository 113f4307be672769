#pragma once
// T: is a real, nearly full 512 KB disk during a test run (see tools/wine-env.sh). The test
// programs of one run share it and take turns on it.
#include <windows.h>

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
