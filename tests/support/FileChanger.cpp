// A second program that changes files while another one compares or synchronizes them, as a
// user or another program would. It runs its steps in order, then exits 0 (1 when a step failed,
// 2 on a wait that timed out):
//   write PATH TEXT SECONDS   the file (and its folders) with that content and last-write time
//   delete PATH               the file
//   wait-for FOLDER PREFIX    until an entry of FOLDER starts with PREFIX (at most 120 s)
//   done PATH                 writes an empty file at PATH, so that the caller knows where it is
#include "tests/support/TempDir.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

bool WaitFor(const std::wstring& folder, const std::wstring& prefix) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 120000) {
        for (const std::wstring& name : EntryNames(folder))
            if (name.compare(0, prefix.size(), prefix) == 0)
                return true;
        Sleep(0);
    }
    return false;
}

std::string Narrow(const wchar_t* text) {
    std::string bytes;
    for (; *text; ++text)
        bytes += char(*text);
    return bytes;
}

bool MakeParents(const std::wstring& path) {
    const size_t end = path.find_last_of(L'\\');
    if (end == std::wstring::npos || end < 3)
        return true;
    const std::wstring parent = path.substr(0, end);
    if (GetFileAttributesW(parent.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    return MakeParents(parent) && CreateDirectoryW(parent.c_str(), nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring step = argv[i];
        if (step == L"write" && i + 3 < argc) {
            const std::wstring path = argv[i + 1];
            if (!MakeParents(path) || !WriteBytes(path, Narrow(argv[i + 2])) ||
                !SetWriteTimeOf(path, _wtoi64(argv[i + 3])))
                return 1;
            i += 3;
        } else if (step == L"delete" && i + 1 < argc) {
            if (!DeleteFileW(argv[++i]))
                return 1;
        } else if (step == L"wait-for" && i + 2 < argc) {
            if (!WaitFor(argv[i + 1], argv[i + 2]))
                return 2;
            i += 2;
        } else if (step == L"done" && i + 1 < argc) {
            if (!WriteBytes(argv[++i], std::string()))
                return 1;
        } else {
            return 1;
        }
    }
    return 0;
}
