// Stands in for the help viewer in the tests' Wine prefix: registered as the program that opens
// ".chm" files, or started in place of the page viewer, it appends what it was given to open, one
// line of UTF-8, to the file that the variable PV_HELP_RECORD names, and ends. That is the rest of
// its command line after its own name, without the quotes around it when it is one quoted name:
// the page viewer takes "FILE::/PAGE" unquoted, spaces and all.
#include "base/UniqueHandle.h"

#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t record[1024] = {};
    if (GetEnvironmentVariableW(L"PV_HELP_RECORD", record, 1024) == 0)
        return 2;
    const std::wstring line = GetCommandLineW();
    // The program's own name, quoted or up to the first space.
    size_t rest = 0;
    if (!line.empty() && line[0] == L'"') {
        rest = line.find(L'"', 1);
        rest = rest == std::wstring::npos ? line.size() : rest + 1;
    } else {
        rest = line.find(L' ');
        rest = rest == std::wstring::npos ? line.size() : rest;
    }
    std::wstring path = line.substr(rest);
    const size_t first = path.find_first_not_of(L' ');
    const size_t last = path.find_last_not_of(L' ');
    path = first == std::wstring::npos ? L"" : path.substr(first, last - first + 1);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"' &&
        path.find(L'"', 1) == path.size() - 1)
        path = path.substr(1, path.size() - 2);
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, &bytes[0], int(bytes.size()), nullptr, nullptr);
    bytes.back() = '\n';
    Sys::UniqueFile file(
        CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    if (!file)
        return 1;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) ? 0 : 1;
}
