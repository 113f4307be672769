#include "fs/LocalAppData.h"

#include <windows.h>

namespace {

std::wstring EnvironmentValue(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    DWORD length = GetEnvironmentVariableW(name, &value[0], DWORD(value.size()));
    if (length >= value.size()) {
        value.resize(length);
        length = GetEnvironmentVariableW(name, &value[0], DWORD(value.size()));
    }
    if (length == 0 || length >= value.size())
        return std::wstring();
    value.resize(length);
    return value;
}

// "C:\..." or "\\server\share\...": a relative value would put the user's files wherever the
// current folder happens to be.
bool IsAbsolute(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'))
        return true;
    return path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::wstring& path) {
    return CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path);
}

} // namespace

std::wstring LocalAppDataFolder(const wchar_t* sub) {
    std::wstring path = EnvironmentValue(L"LOCALAPPDATA");
    if (!IsAbsolute(path) || !IsFolder(path))
        return std::wstring();
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    if (path.back() != L'\\')
        path += L'\\';
    path += L"PairVane";
    if (!MakeFolder(path))
        return std::wstring();
    // Each piece of sub in turn, so that nested folders come with their parents; an empty piece
    // or one that climbs out is not a folder of ours.
    const std::wstring rest = sub ? sub : L"";
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = rest.size();
        const std::wstring piece = rest.substr(start, end - start);
        if (piece.empty() || piece == L"." || piece == L".." || piece.find(L':') != std::wstring::npos)
            return std::wstring();
        path += L'\\';
        path += piece;
        if (!MakeFolder(path))
            return std::wstring();
        start = end + 1;
    }
    return path;
}
