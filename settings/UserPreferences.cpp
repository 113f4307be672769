#include "settings/UserPreferences.h"

#include "fs/LocalAppData.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <cstring>

namespace {

const char HEADER[] = "PairVane preferences 1";
// Far more than the file ever holds; a larger one is not ours and is not read.
constexpr uint64_t MAX_FILE_BYTES = 4096;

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

std::wstring KeptPeriodText(int32_t days) {
    return std::to_wstring(days) + (days == 1 ? L" day" : L" days");
}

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
    std::string text;
    if (WholeFile::ReadSmallFile(path, MAX_FILE_BYTES, text).Read())
        Parse(text, result);
    return result;
}

bool WriteUserPreferences(const UserPreferences& preferences, const wchar_t* path) {
    return path && *path && WholeFile::WriteReplacing(path, L"~pvprefs", Format(preferences)).Written();
}
