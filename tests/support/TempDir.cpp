/*
 * Gives a test a folder of its own under the user's temporary path, with file helpers to fill and
 * inspect it. The constructor creates the folder and the destructor passes it to RemoveTree, so
 * the content lives as long as the object. The members turn a relative name into a full path and
 * hand the work to free functions, which take paths from anywhere and keep no state. Reads and
 * writes tell of a failure by false, -1 or an empty result, so the test has to check them itself.
 */
#include "tests/support/TempDir.h"
#include "tests/support/UnixTime.h"

#include <windows.h>

#include <atomic>

namespace {
// Shared by the process's TempDir objects; the process id in the name keeps programs running at
// the same time apart.
std::atomic<int> counter{0};

// Creates the missing folders above file, outermost first. For C:\a\b\f it climbs to the root,
// then makes C:\a and C:\a\b on the way back; f itself is not created.
bool MakeParents(const std::wstring& file) {
    size_t pos = file.find_last_of(L'\\');
    // In C:\a the separator stands at index 2: what is above it is the drive, which needs no
    // creating.
    if (pos == std::wstring::npos || pos < 3)
        return true;
    std::wstring parent = file.substr(0, pos);
    DWORD attr = GetFileAttributesW(parent.c_str());
    // A plain file in the folder's place is a failure.
    if (attr != INVALID_FILE_ATTRIBUTES)
        return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return MakeParents(parent) && CreateDirectoryW(parent.c_str(), nullptr);
}
} // namespace

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::wstring b = base;
    // GetTempPathW ends its result with a backslash, and the name below brings its own.
    if (!b.empty() && b.back() == L'\\')
        b.pop_back();
    for (;;) {
        path = b + L"\\pvtest_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(counter++);
        if (CreateDirectoryW(path.c_str(), nullptr))
            break;
        // Just a name already taken is worth another number; another error could repeat without
        // end.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
}

TempDir::~TempDir() {
    RemoveTree(path);
}

bool TempDir::WriteFile(const std::wstring& relative, const std::string& content) const {
    std::wstring full = *this / relative;
    return MakeParents(full) && WriteBytes(full, content);
}

bool WriteBytes(const std::wstring& path, const std::string& content) {
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // WriteFile is skipped for empty content, so written stays 0 and equals the size. Comparing
    // the two also turns a short write into a failure.
    BOOL ok = content.empty() || ::WriteFile(h, content.data(), (DWORD)content.size(), &written, nullptr);
    CloseHandle(h);
    return ok && written == content.size();
}

bool TempDir::MakeFolder(const std::wstring& relative) const {
    std::wstring full = *this / relative;
    // The extra name makes the wanted folder a parent, so it is created too; no entry called x
    // appears.
    return MakeParents(full + L"\\x");
}

bool TempDir::SetWriteTime(const std::wstring& relative, int64_t unixSeconds) const {
    return SetWriteTimeOf(*this / relative, unixSeconds);
}

bool TempDir::Exists(const std::wstring& relative) const {
    return GetFileAttributesW((*this / relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TempDir::ReadFile(const std::wstring& relative) const {
    return ReadBytes(*this / relative);
}

std::string ReadBytes(const std::wstring& path) {
    std::string out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    char buf[65536];
    DWORD got = 0;
    // The end of the file is a successful read of 0 bytes. A read that fails ends the loop too and
    // keeps what came before.
    while (::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0)
        out.append(buf, got);
    CloseHandle(h);
    return out;
}

// Works depth first, since RemoveDirectoryW takes empty folders only. Errors are passed over: a
// file that cannot be deleted stays, with the folders above it.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (f != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring full = path + L"\\" + name;
            // A read-only entry would refuse deletion. The folder test below uses the attributes
            // from the listing, which this call does not change.
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(f, &fd));
        // The search handle must be closed before the folder is removed, as it keeps the folder in
        // use.
        FindClose(f);
    }
    RemoveDirectoryW(path.c_str());
}

std::vector<std::wstring> EntryNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

int64_t WriteTimeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return SecondsFromFileTime(data.ftLastWriteTime);
}

bool SetWriteTimeOf(const std::wstring& path, int64_t unixSeconds) {
    // Without FILE_FLAG_BACKUP_SEMANTICS CreateFileW does not open folders.
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME time = FileTimeFromSeconds(unixSeconds);
    const BOOL ok = SetFileTime(h, nullptr, nullptr, &time);
    CloseHandle(h);
    return ok != 0;
}
