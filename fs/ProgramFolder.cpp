/*
 * Asks for the program's path with a buffer that doubles from 1024 characters until the path fits,
 * then cuts it before the last backslash.
 */
#include "fs/ProgramFolder.h"

#include <windows.h>

#include <vector>

std::wstring ProgramFolder() {
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return std::wstring();
        // A path that fills the buffer may have been cut.
        if (length < buffer.size()) {
            // "C:\Tools\a.exe" gives "C:\Tools".
            std::wstring path(buffer.data(), length);
            size_t slash = path.rfind(L'\\');
            return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}
