/*
 * Reads a file's size and last-write time into a FileStamp, from a path or from an open handle.
 * Both ways convert through UnixSecondsOf, so stamps taken either way compare in the same whole
 * seconds. Each read resets the stamp first, so one that fails leaves a stamp that does not exist.
 */
#include "fs/FileStamp.h"

#include "fs/LongPath.h"

#include <string>

int64_t UnixSecondsOf(int64_t fileTime) {
    const int64_t ticks = fileTime - 116444736000000000LL;
    // Integer division rounds toward zero, so negative values take their own branch to round down:
    // -1 tick gives -(10000000 / 10000000) = -1, not 0.
    return ticks >= 0 ? ticks / 10000000 : -((-ticks + 9999999) / 10000000);
}

namespace {

int64_t Ticks(const FILETIME& time) {
    return int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

int64_t UnixSecondsNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return UnixSecondsOf(Ticks(now));
}

SystemResult ReadFileStamp(const wchar_t* path, FileStamp& stamp) {
    stamp = FileStamp();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(LongPath(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // Absence is an answer, not a failure: the stamp stays as reset.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Succeeded()
                                                                              : FailedWith(error);
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FailedWith(ERROR_DIRECTORY);
    stamp.exists = true;
    stamp.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.time = UnixSecondsOf(Ticks(data.ftLastWriteTime));
    return Succeeded();
}

SystemResult ReadFileStamp(HANDLE file, FileStamp& stamp) {
    stamp = FileStamp();
    // Size and times alone: the whole record would ask the volume for its serial number too,
    // which costs some systems more than copying a small file.
    LARGE_INTEGER size;
    FILETIME written;
    if (!GetFileSizeEx(file, &size) || !GetFileTime(file, nullptr, nullptr, &written))
        return FailedWith(GetLastError());
    stamp.exists = true;
    stamp.size = uint64_t(size.QuadPart);
    stamp.time = UnixSecondsOf(Ticks(written));
    return Succeeded();
}
