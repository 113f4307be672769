#pragma once
// The name of a dated folder of kept versions made some time ago, by this machine's local clock.
#include "fs/KeptVersions.h"

#include <windows.h>

#include <cstdint>
#include <string>

inline std::wstring StampSecondsAgo(int64_t seconds) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER ticks{{file.dwLowDateTime, file.dwHighDateTime}};
    ticks.QuadPart -= ULONGLONG(seconds) * 10000000ULL;
    file = FILETIME{ticks.LowPart, ticks.HighPart};
    SYSTEMTIME then;
    FileTimeToSystemTime(&file, &then);
    return VersionStamp(then);
}
