/*
 * Checks what the default setup is and how IsDefault() tells it from others. One test resets a
 * setup that differs and compares its fields with the default values one by one, so a changed
 * default has to be changed here too. The other makes one small change at a time to a new Settings
 * and expects IsDefault() to notice it.
 */
#include "settings/Settings.h"

#include "tests/settings/CustomSettings.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(Settings, ResetGivesTheDefaultSetupAndClearsEarlierDrives) {
    EXPECT_TRUE(Settings().IsDefault());
    Settings s = Custom();
    EXPECT_FALSE(s.IsDefault());

    s.Reset();
    EXPECT_TRUE(s.IsDefault());
    EXPECT_FALSE(s.compareContent);
    EXPECT_STREQ(L"", s.leftPath);
    EXPECT_STREQ(L"Users", s.rightPath);
    EXPECT_EQ(L'E', s.leftDrive.letter);
    EXPECT_EQ(L'C', s.rightDrive.letter);
    EXPECT_STREQ(L"", s.leftDrive.volumeLabel);
    EXPECT_EQ(0u, s.leftDrive.serialNumber);
    EXPECT_STREQ(L"", s.leftDrive.fileSystem);
    EXPECT_EQ(0u, s.leftDrive.fileSystemFlags);
    EXPECT_EQ(0u, s.rightDrive.maxComponentLength);
    EXPECT_STREQ(L"*.*", s.includeFile);
    EXPECT_EQ(L"desktop.ini#Thumbs.db", s.excludeFile);
    EXPECT_EQ(L"", s.excludeExtension);
    EXPECT_STREQ(L"*", s.includeMainFolder);
    EXPECT_EQ(L"", s.excludeMainFolder);
    EXPECT_STREQ(L"*", s.includeFolder);
    EXPECT_EQ(L"", s.excludeFolder);
}

TEST(Settings, EachChangeCountsAgainstTheDefaults) {
    // Some changes are as small as they can be: L"users" differs from the default only in case,
    // and an empty includeFolder from L"*" by one character. Both drives are covered, by letter
    // and by a text.
    void (*changes[])(Settings&) = {
        [](Settings& s) { s.compareContent = true; },
        [](Settings& s) { wcscpy(s.leftPath, L"a"); },
        [](Settings& s) { wcscpy(s.rightPath, L"users"); },
        [](Settings& s) { s.leftDrive.letter = L'F'; },
        [](Settings& s) { s.rightDrive.letter = L'0'; },
        [](Settings& s) { wcscpy(s.leftDrive.volumeLabel, L"USB"); },
        [](Settings& s) { wcscpy(s.rightDrive.fileSystem, L"NTFS"); },
        [](Settings& s) { wcscpy(s.includeFile, L"*"); },
        [](Settings& s) { s.excludeFile = L"desktop.ini"; },
        [](Settings& s) { s.excludeExtension = L"#"; },
        [](Settings& s) { wcscpy(s.includeMainFolder, L"*.*"); },
        [](Settings& s) { s.excludeMainFolder = L"x"; },
        [](Settings& s) { wcscpy(s.includeFolder, L""); },
        [](Settings& s) { s.excludeFolder = L"x"; },
    };
    for (size_t i = 0; i < sizeof changes / sizeof changes[0]; ++i) {
        // New for each change, so that no earlier change can be what IsDefault() notices.
        Settings s;
        changes[i](s);
        EXPECT_FALSE(s.IsDefault()) << "change " << i;
    }
}
