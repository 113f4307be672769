// The user's preferences: kept under %LOCALAPPDATA%\PairVane, written whole or not at all, and
// read as untrusted input.
#include "settings/UserPreferences.h"

#include "tests/support/LocalAppDataScope.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {
UserPreferences Changed() {
    UserPreferences p;
    p.useHistory = false;
    p.keepVersions = false;
    p.versionDays = 365;
    return p;
}
} // namespace

TEST(UserPreferences, SavedPreferencesComeBackAndTheFolderHoldsNothingElse) {
    TempDir dir;
    LocalAppDataScope scope(dir.Path());
    EXPECT_EQ(UserPreferences(), LoadUserPreferences()); // no file yet
    const UserPreferences defaults;
    EXPECT_TRUE(defaults.useHistory && defaults.keepVersions && defaults.versionDays == 30);

    ASSERT_TRUE(SaveUserPreferences(Changed()));
    EXPECT_EQ(Changed(), LoadUserPreferences());
    EXPECT_EQ(dir / L"PairVane\\preferences.txt", UserPreferencesPath());
    // Saved again over the older file, and no temporary is left beside it.
    UserPreferences limits = Changed();
    for (int32_t days : {MIN_VERSION_DAYS, MAX_VERSION_DAYS}) {
        limits.versionDays = days;
        ASSERT_TRUE(SaveUserPreferences(limits));
        EXPECT_EQ(limits, LoadUserPreferences());
    }
    EXPECT_EQ(std::vector<std::wstring>{L"preferences.txt"}, EntryNames(dir / L"PairVane"));
}

TEST(UserPreferences, ADamagedFileGivesTheDefaults) {
    TempDir dir;
    const std::wstring path = dir / L"preferences.txt";
    const std::string header = "PairVane preferences 1\r\n";
    const std::string good = header + "useHistory=0\r\nkeepVersions=0\r\nversionDays=365\r\n";
    ASSERT_TRUE(WriteBytes(path, good));
    ASSERT_EQ(Changed(), ReadUserPreferences(path.c_str()));

    const std::string damaged[] = {
        "",
        "PairVane preferences 2\r\nkeepVersions=0\r\n", // another version's
        "pairvane preferences 1\r\nkeepVersions=0\r\n",
        "keepVersions=0\r\n",
        header + "keepVersions=no\r\n",
        header + "keepVersions=0\r\nuseHistory=\r\n",
        header + "keepVersions=0\r\nversionDays=0\r\n",
        header + "keepVersions=0\r\nversionDays=3651\r\n",
        header + "keepVersions=0\r\nversionDays=-5\r\n",
        header + "keepVersions=0\r\nversionDays=4294967326\r\n", // 30 after a 32-bit wrap
        header + "keepVersions=0\r\nversionDays= 30\r\n",
        header + "keepVersions=0\r\nversion days\r\n",
        header + "keepVersions=0\r\n=1\r\n",
        header + std::string("keepVersions=0\0\r\n", 17),
        good + std::string(4096, '#'), // larger than any file of ours
        std::string("\xff\xfe", 2) + good,
    };
    for (const std::string& text : damaged) {
        ASSERT_TRUE(WriteBytes(path, text));
        EXPECT_EQ(UserPreferences(), ReadUserPreferences(path.c_str())) << text;
    }

    // What a later version adds is left alone, and lines may end in a bare line feed.
    ASSERT_TRUE(WriteBytes(path, "PairVane preferences 1\nkeepVersions=0\nlaterSwitch=7\n\nversionDays=7"));
    UserPreferences expected;
    expected.keepVersions = false;
    expected.versionDays = 7;
    EXPECT_EQ(expected, ReadUserPreferences(path.c_str()));

    // Not a file on a disk, or no file.
    for (const wchar_t* other : {L"NUL", L"\\\\.\\NUL", L"", dir.Path().c_str()})
        EXPECT_EQ(UserPreferences(), ReadUserPreferences(other)) << other;
}

TEST(UserPreferences, AFailedSaveKeepsTheOlderFile) {
    TempDir dir;
    const std::wstring path = dir / L"preferences.txt";
    ASSERT_TRUE(WriteUserPreferences(Changed(), path.c_str()));
    const std::string older = dir.ReadFile(L"preferences.txt");

    // Held open without sharing by another program: it cannot be replaced.
    {
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        EXPECT_FALSE(WriteUserPreferences(UserPreferences(), path.c_str()));
        CloseHandle(held);
    }
    EXPECT_EQ(older, dir.ReadFile(L"preferences.txt"));
    EXPECT_EQ(std::vector<std::wstring>{L"preferences.txt"}, EntryNames(dir.Path()));

    // No folder to keep them in: nothing is saved and the defaults are what a load gives.
    LocalAppDataScope scope(dir / L"missing");
    EXPECT_FALSE(SaveUserPreferences(Changed()));
    EXPECT_EQ(UserPreferences(), LoadUserPreferences());
}

TEST(UserPreferences, TheHourAndTheTwoSecondVolumesAreKeptAndCheckedAsTheOthers) {
    TempDir dir;
    LocalAppDataScope scope(dir.Path());
    UserPreferences p;
    EXPECT_FALSE(p.ignoreHour);
    p.ignoreHour = true;
    EXPECT_TRUE(RememberTwoSecondVolume(p, 0xfa72));
    EXPECT_FALSE(RememberTwoSecondVolume(p, 0xfa72)); // known already
    EXPECT_FALSE(RememberTwoSecondVolume(p, 0));      // a volume that answered nothing
    EXPECT_TRUE(RememberTwoSecondVolume(p, 0xDEADBEEF));
    ASSERT_TRUE(SaveUserPreferences(p));
    EXPECT_EQ(p, LoadUserPreferences());
    EXPECT_EQ((std::vector<uint32_t>{0xfa72, 0xDEADBEEF}), LoadUserPreferences().twoSecondVolumes);

    // The oldest gives way to a new one beyond the most kept, and all of them fit in the file.
    for (uint32_t serial = 1; serial <= MAX_TWO_SECOND_VOLUMES; ++serial)
        RememberTwoSecondVolume(p, serial);
    EXPECT_EQ(MAX_TWO_SECOND_VOLUMES, p.twoSecondVolumes.size());
    EXPECT_EQ(1u, p.twoSecondVolumes.front());
    ASSERT_TRUE(SaveUserPreferences(p));
    EXPECT_EQ(p, LoadUserPreferences());

    const std::string header = "PairVane preferences 1\r\n";
    const std::string damaged[] = {
        header + "ignoreHour=2\r\n",
        header + "twoSecondVolumes=fa72\r\n",      // not 8 digits
        header + "twoSecondVolumes=0000fa72,\r\n", // a trailing comma
        header + "twoSecondVolumes=0000FA72\r\n",  // written in lower case only
        header + "twoSecondVolumes=0000fa72,,0000fa73\r\n",
        header + "twoSecondVolumes=-000fa72\r\n",
    };
    const std::wstring path = dir / L"other.txt";
    for (const std::string& text : damaged) {
        ASSERT_TRUE(WriteBytes(path, text));
        EXPECT_EQ(UserPreferences(), ReadUserPreferences(path.c_str())) << text;
    }
    ASSERT_TRUE(WriteBytes(path, header + "twoSecondVolumes=\r\nignoreHour=1\r\n"));
    UserPreferences expected;
    expected.ignoreHour = true;
    EXPECT_EQ(expected, ReadUserPreferences(path.c_str()));
}
