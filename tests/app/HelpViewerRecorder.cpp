// Stands in for the help viewer in the tests' Wine prefix: registered as the program that opens
// ".chm" files, it appends the path the shell gave it, one line of UTF-8, to the file that the
// variable PV_HELP_RECORD names, and ends.
#include "base/UniqueHandle.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t record[1024] = {};
    if (GetEnvironmentVariableW(L"PV_HELP_RECORD", record, 1024) == 0)
        return 2;
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    Sys::UniqueLocal argsMemory(args);
    std::wstring path = args && count > 1 ? args[1] : L"";
    std::string line(WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, &line[0], int(line.size()), nullptr, nullptr);
    line.back() = '\n';
    Sys::UniqueFile file(
        CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    if (!file)
        return 1;
    DWORD written = 0;
    return WriteFile(file.get(), line.data(), DWORD(line.size()), &written, nullptr) ? 0 : 1;
}
