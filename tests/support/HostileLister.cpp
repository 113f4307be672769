// A listing helper that answers the first requests as pvlist.exe does and then misbehaves as the
// variable PV_HOSTILE_LISTER says, "mode:N": the scan must refuse what it sends and list by itself.
//   killed      ends in the middle of a reply
//   garbage     sends bytes of no format
//   huge-count  announces more entries than a batch may hold
//   long-name   a name longer than the characters sent
//   nul-name    a name with a terminator inside
//   wrong-count ends a folder with a count of entries it did not send
//   hang        never answers, after releasing once the semaphore PV_HOSTILE_ASKED names
// Of the window subsystem, as pvlist.exe is.
#include "fs/ListingWire.h"
#include "pvlist/ListingServer.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void Put(HANDLE out, const void* bytes, size_t size) {
    DWORD put = 0;
    WriteFile(out, bytes, DWORD(size), &put, nullptr);
}

void PutHead(HANDLE out, ListingWire::Kind kind, uint32_t count, uint32_t chars) {
    const ListingWire::Head head = {kind, count, chars, 0};
    Put(out, &head, sizeof head);
}

void PutOneEntry(HANDLE out, uint32_t nameLength, const wchar_t* chars, uint32_t charCount) {
    PutHead(out, ListingWire::Kind::ENTRIES, 1, charCount);
    const ListingWire::Record record = {FILE_ATTRIBUTE_ARCHIVE, nameLength, 0, 1};
    Put(out, &record, sizeof record);
    Put(out, chars, charCount * sizeof(wchar_t));
}

void Misbehave(const std::wstring& mode, HANDLE out) {
    if (mode == L"killed") {
        PutHead(out, ListingWire::Kind::ENTRIES, 5, 10);
        TerminateProcess(GetCurrentProcess(), 9);
    } else if (mode == L"garbage") {
        const std::vector<char> noise(64, char(0xAB));
        Put(out, noise.data(), noise.size());
    } else if (mode == L"huge-count") {
        PutHead(out, ListingWire::Kind::ENTRIES, 0xFFFFFFFFu, 0);
    } else if (mode == L"long-name") {
        PutOneEntry(out, 200, L"abc", 3);
    } else if (mode == L"nul-name") {
        PutOneEntry(out, 3, L"a\0b", 3);
    } else if (mode == L"wrong-count") {
        PutHead(out, ListingWire::Kind::END, 7, 0);
    } else if (mode == L"hang") {
        wchar_t name[64] = {};
        GetEnvironmentVariableW(L"PV_HOSTILE_ASKED", name, 64);
        if (HANDLE asked = OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, name)) {
            ReleaseSemaphore(asked, 1, nullptr);
            CloseHandle(asked);
        }
    }
    // What was sent is all there is: wait to be ended.
    Sleep(INFINITE);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
    wchar_t setting[64] = {};
    GetEnvironmentVariableW(L"PV_HOSTILE_LISTER", setting, 64);
    std::wstring mode = setting;
    const size_t colon = mode.find(L':');
    const long honest = colon == std::wstring::npos ? 0 : wcstol(mode.c_str() + colon + 1, nullptr, 10);
    mode = mode.substr(0, colon);
    RequestReader requests(in);
    ListingSender sender(out);
    std::wstring pattern;
    for (long answered = 0;; ++answered) {
        if (requests.Next(pattern) != Request::READ)
            return 0;
        if (answered >= honest) {
            sender.Flush();
            Misbehave(mode, out);
        }
        if (!sender.Send(pattern) || !sender.Flush())
            return 3;
    }
}
