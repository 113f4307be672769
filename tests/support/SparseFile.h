#pragma once
// Files of many gigabytes that take no room on disk, for the sizes of 4 GB and more.
#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <string>

// A file of that many bytes, made sparse so that it takes no room; writeTime, when given, becomes
// its last-write time.
inline bool MakeSparseFile(const std::wstring& path, uint64_t size, const FILETIME* writeTime = nullptr) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(size);
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    if (writeTime)
        SetFileTime(file, nullptr, nullptr, writeTime);
    CloseHandle(file);
    return sized;
}
