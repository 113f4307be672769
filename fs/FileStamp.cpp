#include "fs/FileStamp.h"

#include "fs/FilePrimitives.h"

#include <string>

int64_t UnixSecondsOf(int64_t fileTime) {
    const int64_t ticks = fileTime - 116444736000000000LL;
    return ticks >= 0 ? ticks / 10000000 : -((-ticks + 9999999) / 10000000);
}

namespace {

int64_t Ticks(const FILETIME& time) {
    return int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

bool ReadFileStamp(const wchar_t* path, FileStamp& stamp) {
    stamp = FileStamp();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(LongPath(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    stamp.exists = true;
    stamp.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.time = UnixSecondsOf(Ticks(data.ftLastWriteTime));
    return true;
}

bool ReadFileStamp(HANDLE file, FileStamp& stamp) {
    stamp = FileStamp();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return false;
    stamp.exists = true;
    stamp.size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.time = UnixSecondsOf(Ticks(info.ftLastWriteTime));
    return true;
}
