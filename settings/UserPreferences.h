#pragma once
// What one user chooses once for every setup: kept in %LOCALAPPDATA%\PairVane, not in the .pvn
// file, which is shared between users and machines.
#include <cstdint>
#include <string>
#include <vector>

// How long kept versions of deleted and overwritten files stay, in days.
constexpr int32_t MIN_VERSION_DAYS = 1;
constexpr int32_t MAX_VERSION_DAYS = 3650;
constexpr int32_t DEFAULT_VERSION_DAYS = 30;
// The most volumes remembered as keeping 2-second times; the oldest give way.
constexpr size_t MAX_TWO_SECOND_VOLUMES = 64;

// The kept period as the program says it: "1 day", "30 days".
std::wstring KeptPeriodText(int32_t days);

struct UserPreferences {
    // A record of each sync per pair of sides.
    bool useHistory = true;
    // What a sync deletes or overwrites is moved into the side's versions folder instead.
    bool keepVersions = true;
    // Kept versions older than this are removed at the next sync on their side.
    int32_t versionDays = DEFAULT_VERSION_DAYS;
    // Last-write times exactly one hour apart (a change of daylight-saving time) count as equal
    // on every pair of sides; without it, only where a side keeps 2-second times (FAT stores
    // local time, so every file there reads an hour off after the change).
    bool ignoreHour = false;
    // Serial numbers of the volumes a copy found keeping last-write times in 2-second steps,
    // oldest first.
    std::vector<uint32_t> twoSecondVolumes;

    bool operator==(const UserPreferences& other) const {
        return useHistory == other.useHistory && keepVersions == other.keepVersions &&
               versionDays == other.versionDays && ignoreHour == other.ignoreHour &&
               twoSecondVolumes == other.twoSecondVolumes;
    }
    bool operator!=(const UserPreferences& other) const { return !(*this == other); }
};

// Adds a volume to twoSecondVolumes (serial 0, a volume that answered nothing, is not kept);
// false when it was there already.
bool RememberTwoSecondVolume(UserPreferences& preferences, uint32_t serial);

// The user's file, %LOCALAPPDATA%\PairVane\preferences.txt (its folder created when missing);
// empty when there is no such folder.
std::wstring UserPreferencesPath();

// The user's preferences; the defaults when the file is missing, unreadable or damaged.
UserPreferences LoadUserPreferences();
// Keeps the preferences for the next start; false when they could not be written, and then an
// older file stays as it was.
bool SaveUserPreferences(const UserPreferences& preferences);

// The same with a file named by the caller.
UserPreferences ReadUserPreferences(const wchar_t* path);
bool WriteUserPreferences(const UserPreferences& preferences, const wchar_t* path);
