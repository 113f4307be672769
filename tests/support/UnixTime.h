#pragma once
// File times as the tests write them: whole seconds since 1970 in UTC.
#include <windows.h>

#include <cstdint>

inline FILETIME FileTimeFromSeconds(int64_t unixSeconds) {
    const ULONGLONG ticks = ULONGLONG(unixSeconds + 11644473600LL) * 10000000ULL;
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

// Rounded down to the second.
inline int64_t SecondsFromFileTime(const FILETIME& time) {
    const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return int64_t(ticks / 10000000ULL) - 11644473600LL;
}
