// Writes a settings file, opens it through the shell with "open" as Explorer does on a double
// click, and prints the caption of the PairVane window that comes up; then closes that window.
//   ShellOpen FILE.pvn      exit code 0 when a window came up, 1 otherwise
#include "engine/DiffEngine.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: ShellOpen FILE.pvn\n");
        return 2;
    }
    const wchar_t* path = argv[1];
    {
        DiffEngine engine;
        const std::wstring message = engine.Save(path);
        if (!message.empty()) {
            fwprintf(stderr, L"ShellOpen: %ls\n", message.c_str());
            return 1;
        }
    }
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        fwprintf(stderr, L"ShellOpen: the shell could not open the file (error %lu)\n", GetLastError());
        return 1;
    }
    // The caption the file gives once it is open: its name up to the first ".".
    std::wstring expected = path;
    const size_t slash = expected.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        expected.erase(0, slash + 1);
    expected = expected.substr(0, expected.find(L'.'));
    HWND window = nullptr;
    wchar_t caption[300] = {};
    // The caption names the file a moment after the window appears, and passes through the
    // program's own ones on the way; what it shows after 20 seconds is the answer.
    for (int i = 0; i < 200; ++i) {
        window = FindWindowW(L"PAIRVANE", nullptr);
        if (window && GetWindowTextW(window, caption, 300) > 0 && expected == caption)
            break;
        Sleep(100);
    }
    if (!window) {
        fwprintf(stderr, L"ShellOpen: no PairVane window came up\n");
        if (info.hProcess)
            CloseHandle(info.hProcess);
        return 1;
    }
    wprintf(L"%ls\n", caption);
    fflush(stdout);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (info.hProcess) {
        WaitForSingleObject(info.hProcess, 30000);
        CloseHandle(info.hProcess);
    }
    return 0;
}
