#include "settings/UserPreferences.h"

#include "fs/FilePrimitives.h"
#include "fs/LocalAppData.h"
#include "settings/File.h"

#include <windows.h>

#include <cstring>

namespace {

const char HEADER[] = "PairVane preferences 1";
// Far more than the file ever holds; a larger one is not ours and is not read.
constexpr long long MAX_FILE_BYTES = 4096;

std::string Format(const UserPreferences& p) {
    std::string text = HEADER;
    text += "\r\nuseHistory=";
    text += p.useHistory ? "1" : "0";
    text += "\r\nkeepVersions=";
    text += p.keepVersions ? "1" : "0";
    text += "\r\nversionDays=";
    text += std::to_string(p.versionDays);
    text += "\r\n";
    return text;
}

bool ParseSwitch(const std::string& value, bool& result) {
    if (value != "0" && value != "1")
        return false;
    result = value == "1";
    return true;
}

bool ParseDays(const std::string& value, int32_t& result) {
    if (value.empty() || value.size() > 4)
        return false;
    int32_t days = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        days = days * 10 + (c - '0');
    }
    if (days < MIN_VERSION_DAYS || days > MAX_VERSION_DAYS)
        return false;
    result = days;
    return true;
}

// The header line, then "key=value" lines. A key this version does not know is left for the
// version that wrote it; a known key with a value out of its range makes the whole file damaged.
bool Parse(const std::string& text, UserPreferences& result) {
    UserPreferences read;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos)
            return false;
        if (first) {
            if (line != HEADER)
                return false;
            first = false;
            continue;
        }
        if (line.empty())
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            return false;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "useHistory") {
            if (!ParseSwitch(value, read.useHistory))
                return false;
        } else if (key == "keepVersions") {
            if (!ParseSwitch(value, read.keepVersions))
                return false;
        } else if (key == "versionDays") {
            if (!ParseDays(value, read.versionDays))
                return false;
        }
    }
    if (first)
        return false;
    result = read;
    return true;
}

} // namespace

std::wstring UserPreferencesPath() {
    const std::wstring folder = LocalAppDataFolder();
    return folder.empty() ? std::wstring() : folder + L"\\preferences.txt";
}

UserPreferences LoadUserPreferences() {
    const std::wstring path = UserPreferencesPath();
    return path.empty() ? UserPreferences() : ReadUserPreferences(path.c_str());
}

bool SaveUserPreferences(const UserPreferences& preferences) {
    const std::wstring path = UserPreferencesPath();
    return !path.empty() && WriteUserPreferences(preferences, path.c_str());
}

UserPreferences ReadUserPreferences(const wchar_t* path) {
    UserPreferences result;
    if (!path || !*path)
        return result;
    Sys::File file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    // Only a small file on a disk: a device or a pipe could keep the read waiting.
    if (!file.IsOpen() || GetFileType(file.Handle()) != FILE_TYPE_DISK)
        return result;
    const long long size = file.Remaining();
    if (size <= 0 || size > MAX_FILE_BYTES)
        return result;
    std::string text(size_t(size), '\0');
    if (file.Read(&text[0], int(size)) != int(size))
        return result;
    Parse(text, result);
    return result;
}

bool WriteUserPreferences(const UserPreferences& preferences, const wchar_t* path) {
    if (!path || !*path)
        return false;
    const std::wstring target = path;
    std::wstring partName;
    Sys::File part(CreateNewFileBeside(target, L"~pvprefs", 100, GENERIC_WRITE, partName));
    if (!part.IsOpen())
        return false;
    const std::string text = Format(preferences);
    bool written =
        part.Write(text.data(), int(text.size())) == int(text.size()) && FlushFileBuffers(part.Handle());
    part.Close();
    written = written && MoveFileExW(partName.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written)
        DeleteFileW(partName.c_str());
    return written;
}
