#include "fs/KeptVersions.h"

#include "fs/FilePrimitives.h"
#include "fs/FindFiles.h"

#include <cwchar>
#include <vector>

const wchar_t VERSIONS_FOLDER_NAME[] = L"PairVane Versions";

namespace {

constexpr size_t STAMP_LENGTH = 17; // "yyyy-mm-dd hhmmss"
constexpr int MAX_FOLDERS_PER_STAMP = 1000;

bool IsFolder(const std::wstring& longPath) {
    const DWORD attributes = GetFileAttributesW(longPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::wstring& longPath) {
    return GetFileAttributesW(longPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Made, or there already as a folder.
bool MakeFolder(const std::wstring& longPath) {
    if (CreateDirectoryW(longPath.c_str(), nullptr))
        return true;
    const DWORD error = GetLastError();
    if (IsFolder(longPath))
        return true;
    SetLastError(error);
    return false;
}

bool Digits(const wchar_t* text, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    return true;
}

int64_t SecondsOf(const SYSTEMTIME& time) {
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file))
        return -1;
    return int64_t(((ULONGLONG(file.dwHighDateTime) << 32) | file.dwLowDateTime) / 10000000ULL);
}

// Moves a folder's entries one by one into a folder of the same name that is already there.
bool MergeFolder(const std::wstring& from, const std::wstring& to) {
    std::vector<std::wstring> names;
    {
        FindFiles find;
        if (find.First((from + L"\\*").c_str())) {
            do {
                if (!find.IsDotEntry())
                    names.push_back(find.entry.name);
            } while (find.Next());
        }
    }
    bool all = true;
    DWORD error = ERROR_SUCCESS;
    for (const std::wstring& name : names) {
        const std::wstring source = from + L"\\" + name;
        const std::wstring target = to + L"\\" + name;
        bool moved = MoveFileExW(source.c_str(), target.c_str(), 0) != 0;
        if (!moved && IsFolder(source) && IsFolder(target))
            moved = MergeFolder(source, target);
        if (!moved) {
            all = false;
            error = GetLastError();
        }
    }
    if (all && !RemoveDirectoryW(from.c_str())) {
        // A read-only folder refuses to go; what it held is kept already.
        SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
        all = RemoveDirectoryW(from.c_str()) != 0;
        error = GetLastError();
    }
    SetLastError(error);
    return all;
}

} // namespace

bool IsVersionsFolderName(const wchar_t* name) {
    // The versions folder's name is plain ASCII: folding those letters is how the file system
    // sees the name.
    const wchar_t* expected = VERSIONS_FOLDER_NAME;
    for (; *name && *expected; ++name, ++expected) {
        wchar_t a = *name, b = *expected;
        if (a >= L'a' && a <= L'z')
            a = wchar_t(a - 32);
        if (b >= L'a' && b <= L'z')
            b = wchar_t(b - 32);
        if (a != b)
            return false;
    }
    return *name == 0 && *expected == 0;
}

std::wstring VersionStamp(const SYSTEMTIME& t) {
    wchar_t text[32];
    swprintf(text, 32, L"%04u-%02u-%02u %02u%02u%02u", t.wYear % 10000, t.wMonth % 100, t.wDay % 100,
             t.wHour % 100, t.wMinute % 100, t.wSecond % 100);
    return text;
}

bool ParseVersionStamp(const wchar_t* name, SYSTEMTIME& localTime) {
    const size_t length = wcslen(name);
    if (length < STAMP_LENGTH || name[4] != L'-' || name[7] != L'-' || name[10] != L' ')
        return false;
    if (length > STAMP_LENGTH) {
        // " (n)"
        int number = 0;
        const int digits = int(length - STAMP_LENGTH) - 3;
        if (digits < 1 || digits > 4 || name[STAMP_LENGTH] != L' ' || name[STAMP_LENGTH + 1] != L'(' ||
            name[length - 1] != L')' || !Digits(name + STAMP_LENGTH + 2, digits, number))
            return false;
    }
    int year, month, day, hour, minute, second;
    if (!Digits(name, 4, year) || !Digits(name + 5, 2, month) || !Digits(name + 8, 2, day) ||
        !Digits(name + 11, 2, hour) || !Digits(name + 13, 2, minute) || !Digits(name + 15, 2, second))
        return false;
    SYSTEMTIME t = {};
    t.wYear = WORD(year);
    t.wMonth = WORD(month);
    t.wDay = WORD(day);
    t.wHour = WORD(hour);
    t.wMinute = WORD(minute);
    t.wSecond = WORD(second);
    FILETIME check;
    if (year < 1601 || hour > 23 || minute > 59 || second > 59 || !SystemTimeToFileTime(&t, &check))
        return false;
    localTime = t;
    return true;
}

bool VersionKeeper::MakeDatedFolder() {
    if (!dated.empty())
        return true;
    const std::wstring versions = LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str());
    if (!MakeFolder(versions))
        return false;
    for (int number = 1; number <= MAX_FOLDERS_PER_STAMP; ++number) {
        std::wstring name = stamp;
        if (number > 1)
            name += L" (" + std::to_wstring(number) + L")";
        const std::wstring path = versions + L"\\" + name;
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            dated = path;
            shown = root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + name;
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

bool VersionKeeper::MakeParents(const std::wstring& relative) {
    for (size_t end = relative.find(L'\\'); end != std::wstring::npos; end = relative.find(L'\\', end + 1))
        if (!MakeFolder(dated + L"\\" + relative.substr(0, end)))
            return false;
    return true;
}

bool VersionKeeper::Keep(const std::wstring& relative) {
    if (root.empty() || relative.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::wstring source = LongPath((root + L"\\" + relative).c_str());
    if (!Exists(source))
        return false;
    if (!MakeDatedFolder() || !MakeParents(relative)) {
        const DWORD error = GetLastError();
        RemoveEmptyFolders(relative);
        SetLastError(error);
        return false;
    }
    const std::wstring target = dated + L"\\" + relative;
    // Without leave to copy, a move to another volume is refused rather than done as a copy: the
    // old file must never be half in two places.
    if (MoveFileExW(source.c_str(), target.c_str(), 0))
        return true;
    DWORD error = GetLastError();
    if (IsFolder(source) && IsFolder(target)) {
        if (MergeFolder(source, target))
            return true;
        error = GetLastError();
    }
    RemoveEmptyFolders(relative);
    SetLastError(error);
    return false;
}

void VersionKeeper::RemoveEmptyFolders(const std::wstring& relative) {
    if (dated.empty())
        return;
    // The folders made for this entry, deepest first; one that holds anything stays.
    for (size_t end = relative.rfind(L'\\'); end != std::wstring::npos && end > 0;
         end = relative.rfind(L'\\', end - 1))
        if (!RemoveDirectoryW((dated + L"\\" + relative.substr(0, end)).c_str()))
            return;
    if (!RemoveDirectoryW(dated.c_str()))
        return;
    dated.clear();
    shown.clear();
    RemoveDirectoryW(LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str()).c_str());
}

bool VersionKeeper::PutBack(const std::wstring& relative) {
    if (dated.empty())
        return false;
    const std::wstring source = dated + L"\\" + relative;
    const std::wstring target = LongPath((root + L"\\" + relative).c_str());
    return MoveFileExW(source.c_str(), target.c_str(), 0) != 0;
}

int PruneVersions(const std::wstring& root, int32_t days, const SYSTEMTIME& now) {
    if (root.empty())
        return 0;
    const std::wstring versions = LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str());
    const int64_t nowSeconds = SecondsOf(now);
    const int64_t keptSeconds = int64_t(days) * 86400;
    std::vector<std::wstring> expired;
    {
        FindFiles find;
        if (!find.First((versions + L"\\*").c_str()))
            return 0;
        do {
            SYSTEMTIME stamp;
            if (find.IsFolder() && !find.IsLink() && !find.IsDotEntry() &&
                ParseVersionStamp(find.entry.name, stamp) && nowSeconds - SecondsOf(stamp) > keptSeconds)
                expired.push_back(find.entry.name);
        } while (find.Next());
    }
    int removed = 0;
    for (const std::wstring& name : expired)
        if (DeleteFolderTree((versions + L"\\" + name).c_str()))
            ++removed;
    // Only an empty folder goes.
    RemoveDirectoryW(versions.c_str());
    return removed;
}
