/*
 * Moves bytes through the owned handle. Read and Write are the base of the text and bool methods,
 * which take any count other than the one they asked for as a failure.
 */
#include "settings/File.h"

#include <climits>
#include <cstring>
#include <cwchar>

namespace Sys {

// The count may be short, and is 0 at the end of the file, so a caller must compare it with what
// it asked for.
int File::Read(void* buffer, int byteCount) {
    if (!IsOpen() || byteCount < 0)
        return -1;
    DWORD done = 0;
    if (!ReadFile(handle.get(), buffer, static_cast<DWORD>(byteCount), &done, nullptr))
        return -1;
    return static_cast<int>(done);
}

int File::Write(const void* buffer, int byteCount) {
    if (!IsOpen() || byteCount < 0)
        return -1;
    DWORD done = 0;
    if (!WriteFile(handle.get(), buffer, static_cast<DWORD>(byteCount), &done, nullptr))
        return -1;
    return static_cast<int>(done);
}

bool File::WriteText(const char* text) {
    size_t length = text ? strlen(text) : 0;
    if (length == 0)
        return true;
    if (length > INT_MAX)
        return false;
    return Write(text, static_cast<int>(length)) == static_cast<int>(length);
}

bool File::WriteText(const wchar_t* text) {
    size_t length = text ? wcslen(text) : 0;
    if (length == 0)
        return true;
    // Keeps the byte count within an int: at most 1073741823 units, which give 2147483646 bytes.
    if (length > INT_MAX / sizeof(wchar_t))
        return false;
    int bytes = static_cast<int>(length * sizeof(wchar_t));
    return Write(text, bytes) == bytes;
}

bool File::ReadBool(bool& value) {
    unsigned char byte = 0;
    if (Read(&byte, 1) != 1)
        return false;
    value = byte != 0;
    return true;
}

long long File::Remaining() const {
    if (!IsOpen())
        return -1;
    LARGE_INTEGER size, position, zero;
    zero.QuadPart = 0;
    // Moving by zero from the current position reads the file pointer without changing it.
    if (!GetFileSizeEx(handle.get(), &size) || !SetFilePointerEx(handle.get(), zero, &position, FILE_CURRENT))
        return -1;
    return size.QuadPart > position.QuadPart ? size.QuadPart - position.QuadPart : 0;
}

} // namespace Sys
