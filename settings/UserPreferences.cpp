/*
 * Turns the user's preferences into a small text file and back, and works out where that file
 * lies. Format writes a header and a line for each field. Parse reads the same lines and hands
 * over its result only when the whole text passes, so a damaged file gives the defaults and not a
 * mixture. Loading and saving look up the path, then call the functions that take one, which leave
 * the file access to WholeFile.
 */
#include "settings/UserPreferences.h"

#include "fs/LocalAppData.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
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
    // Nothing here checks the range: a value outside MIN_VERSION_DAYS to MAX_VERSION_DAYS would
    // make Parse refuse the whole file at the next start.
    text += std::to_string(p.versionDays);
    text += "\r\nignoreHour=";
    text += p.ignoreHour ? "1" : "0";
    text += "\r\ntwoSecondVolumes=";
    for (size_t i = 0; i < p.twoSecondVolumes.size(); ++i) {
        // A comma, eight digits and the closing zero need 10 of the 16 bytes.
        char hex[16];
        snprintf(hex, sizeof hex, "%s%08x", i ? "," : "", unsigned(p.twoSecondVolumes[i]));
        text += hex;
    }
    text += "\r\n";
    return text;
}

// Serial numbers in 8 hexadecimal digits, separated by commas; none is an empty list.
bool ParseVolumes(const std::string& value, std::vector<uint32_t>& result) {
    std::vector<uint32_t> volumes;
    for (size_t start = 0; start < value.size();) {
        size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        // In "0000001f,89abcdef" the first serial runs from 0 to 8 and the second from 9 to 17. A
        // 65th serial is refused, not dropped.
        if (end - start != 8 || volumes.size() >= MAX_TWO_SECOND_VOLUMES)
            return false;
        uint32_t serial = 0;
        for (size_t i = start; i < end; ++i) {
            const char c = value[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return false;
            // Eight digits of four bits fill the 32 bits exactly, so nothing is shifted out:
            // "0000001f" ends as 1 << 4 | 15 = 31.
            serial = serial << 4 | uint32_t(digit);
        }
        volumes.push_back(serial);
        start = end + 1;
        // After "0000001f," start would equal the size and the loop would end as if the list were
        // complete. Without a comma, end + 1 is already past the size.
        if (end + 1 == value.size())
            return false; // a trailing comma
    }
    result = volumes;
    return true;
}

bool ParseSwitch(const std::string& value, bool& result) {
    if (value != "0" && value != "1")
        return false;
    result = value == "1";
    return true;
}

bool ParseDays(const std::string& value, int32_t& result) {
    // Four digits keep the sum at 9999 or less, so it cannot overflow. Leading zeros pass: "0030"
    // is 30.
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
    // Starts with the defaults, so a key missing from the file keeps its default. When a key comes
    // twice, the last one counts.
    UserPreferences read;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // For a last line without a line feed this is one past the size, which ends the loop.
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
        } else if (key == "ignoreHour") {
            if (!ParseSwitch(value, read.ignoreHour))
                return false;
        } else if (key == "twoSecondVolumes") {
            if (!ParseVolumes(value, read.twoSecondVolumes))
                return false;
        }
    }
    // An empty text has no line at all, so the header was never seen.
    if (first)
        return false;
    result = read;
    return true;
}

} // namespace

std::wstring KeptPeriodText(int32_t days) {
    return std::to_wstring(days) + (days == 1 ? L" day" : L" days");
}

bool RememberTwoSecondVolume(UserPreferences& preferences, uint32_t serial) {
    std::vector<uint32_t>& volumes = preferences.twoSecondVolumes;
    // A volume already known keeps its place, so the order is that of first being remembered, not
    // of last use.
    if (serial == 0 || std::find(volumes.begin(), volumes.end(), serial) != volumes.end())
        return false;
    // Dropping the front one keeps the list at 64, the most that ParseVolumes accepts.
    if (volumes.size() >= MAX_TWO_SECOND_VOLUMES)
        volumes.erase(volumes.begin());
    volumes.push_back(serial);
    return true;
}

std::wstring UserPreferencesPath() {
    const std::wstring folder = LocalAppDataFolder();
    // Without this check an empty folder would give "\preferences.txt", a file in the root of the
    // current drive.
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
    // The answer of Parse can be ignored because it leaves result untouched when it fails, and
    // result still holds the defaults.
    if (WholeFile::ReadSmallFile(path, MAX_FILE_BYTES, text).Read())
        Parse(text, result);
    return result;
}

bool WriteUserPreferences(const UserPreferences& preferences, const wchar_t* path) {
    return path && *path && WholeFile::WriteReplacing(path, L"~pvprefs", Format(preferences)).Written();
}
