#include "fs/FindFiles.h"

#include "fs/FileStamp.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Room for a few thousand entries: a typical folder is listed in one call.
constexpr DWORD BATCH_SIZE = 256 * 1024;

// The folder, with its closing separator, of a pattern that lists it completely ("...\*" or
// "...\*.*"); false for any other pattern.
bool FolderOfPattern(const wchar_t* pattern, std::wstring& folder) {
    const size_t length = wcslen(pattern);
    for (const wchar_t* all : {L"\\*", L"\\*.*"}) {
        const size_t tail = wcslen(all);
        if (length > tail && wcscmp(pattern + length - tail, all) == 0) {
            folder.assign(pattern, length - tail + 1);
            return true;
        }
    }
    return false;
}

// A drive's or a share's root, which the find functions list without "." and "..".
bool IsRootFolder(const std::wstring& folder) {
    std::wstring rest = folder;
    if (rest.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        rest = L"\\\\" + rest.substr(8);
    else if (rest.compare(0, 4, L"\\\\?\\") == 0)
        rest = rest.substr(4);
    if (rest.size() == 3 && rest[1] == L':')
        return true;
    if (rest.compare(0, 2, L"\\\\") != 0)
        return false;
    // "\\server\share\": two more separators, the last one closing the path.
    const size_t server = rest.find(L'\\', 2);
    return server != std::wstring::npos && rest.find(L'\\', server + 1) == rest.size() - 1;
}

} // namespace

FindFiles::~FindFiles() {
    Close();
}

bool FindFiles::First(const wchar_t* pattern) {
    Close();
    failure = 0;
    bool listed = false;
    DWORD openError = 0;
    if (FirstByFolder(pattern, listed, openError))
        return true;
    // An empty listing is the answer; anything else the find functions may still list.
    if (listed || failure != 0)
        return false;
    return FirstByFind(pattern, openError);
}

bool FindFiles::Next() {
    if (search) {
        if (!FindNextFileW(search.get(), &data)) {
            EndedWith(GetLastError());
            return false;
        }
        FillFromFind();
        return true;
    }
    if (!folder)
        return false;
    do {
        const auto* current = reinterpret_cast<const FILE_FULL_DIR_INFO*>(batch.Get() + at);
        if (current->NextEntryOffset != 0) {
            at += current->NextEntryOffset;
        } else if (!ReadBatch()) {
            EndedWith(GetLastError());
            return false;
        }
        FillFromBatch();
    } while (atRoot && IsDotEntry());
    return true;
}

void FindFiles::EndedWith(DWORD error) {
    if (error != ERROR_NO_MORE_FILES && error != ERROR_SUCCESS)
        failure = error;
}

void FindFiles::Close() {
    search.reset();
    folder.reset();
    batch.Reset();
}

bool FindFiles::FirstByFolder(const wchar_t* pattern, bool& listed, DWORD& openError) {
    std::wstring path;
    if (!FolderOfPattern(pattern, path))
        return false;
    folder.reset(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) {
        openError = GetLastError();
        return false;
    }
    batch = KeptBlock(BATCH_SIZE);
    atRoot = IsRootFolder(path);
    if (batch && ReadBatch()) {
        FillFromBatch();
        // Past the dot entries of a root; a read that fails there is the listing's failure.
        if (!atRoot || !IsDotEntry() || Next() || failure != 0) {
            if (failure != 0)
                Close();
            return failure == 0;
        }
        listed = true;
    } else {
        listed = batch && GetLastError() == ERROR_NO_MORE_FILES;
    }
    Close();
    return false;
}

bool FindFiles::FirstByFind(const wchar_t* pattern, DWORD openError) {
    search.reset(FindFirstFileExW(pattern, FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                  FIND_FIRST_EX_LARGE_FETCH));
    DWORD error = search ? ERROR_SUCCESS : GetLastError();
    // Systems before Windows 7 know neither the basic level nor the large fetch.
    if (!search && error == ERROR_INVALID_PARAMETER) {
        search.reset(FindFirstFileW(pattern, &data));
        error = search ? ERROR_SUCCESS : GetLastError();
    }
    if (!search) {
        // "Nothing matches" is no failure of a pattern or an empty drive, but it is of a folder
        // that could not be opened: that one's own error says why.
        const bool nothingMatched = error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
        EndedWith(nothingMatched ? openError : error);
        return false;
    }
    FillFromFind();
    return true;
}

bool FindFiles::ReadBatch() {
    at = 0;
    return GetFileInformationByHandleEx(folder.get(), FileFullDirectoryInfo, batch.Get(), BATCH_SIZE) != 0;
}

void FindFiles::FillFromBatch() {
    const auto* info = reinterpret_cast<const FILE_FULL_DIR_INFO*>(batch.Get() + at);
    // As the find functions give it: at most MAX_PATH - 1 characters.
    size_t length = info->FileNameLength / sizeof(wchar_t);
    if (length > MAX_PATH - 1)
        length = MAX_PATH - 1;
    memcpy(name, info->FileName, length * sizeof(wchar_t));
    name[length] = 0;
    entry.name = name;
    entry.attrib = info->FileAttributes;
    entry.size = uint64_t(info->EndOfFile.QuadPart);
    entry.time_write = UnixSecondsOf(info->LastWriteTime.QuadPart);
}

void FindFiles::FillFromFind() {
    entry.name = data.cFileName;
    entry.attrib = data.dwFileAttributes;
    entry.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.time_write = UnixSecondsOf(
        int64_t((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime));
}
