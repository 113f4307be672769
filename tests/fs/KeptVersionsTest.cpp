// The names of kept versions' dated folders: only a name the program made is ever taken for one,
// so that pruning never removes a folder the user put there.
#include "fs/KeptVersions.h"

#include <gtest/gtest.h>

#include <cstring>

// A name counts as dated when it is a full, real date and time, optionally followed by a space and
// a number in brackets. Each refused row breaks a single part of that, such as second 60 in 090560
// or the missing space in "090501(2)".
TEST(KeptVersionsNames, OnlyTheProgramsOwnStampsAreDatedFolders) {
    SYSTEMTIME t = {};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 9;
    t.wMinute = 5;
    t.wSecond = 1;
    const std::wstring stamp = VersionStamp(t);
    EXPECT_EQ(L"2026-03-07 090501", stamp);
    SYSTEMTIME parsed = {};
    ASSERT_TRUE(ParseVersionStamp(stamp.c_str(), parsed));
    // The comparison covers the whole structure, so the weekday and milliseconds must come back as
    // zero too; a parser that filled in the weekday would fail here.
    EXPECT_EQ(0, memcmp(&t, &parsed, sizeof t));

    const struct {
        const wchar_t* name;
        bool dated;
    } cases[] = {
        {L"2026-03-07 090501 (2)", true},
        {L"2026-03-07 090501 (1000)", true},
        {L"2026-03-07 090501 ()", false},
        {L"2026-03-07 090501 (2", false},
        {L"2026-03-07 090501(2)", false},
        {L"2026-03-07 090501 copy", false},
        {L"2026-03-07 09050", false},
        {L"2026-02-30 090501", false}, // no such day
        {L"2026-13-07 090501", false},
        {L"2026-03-07 240501", false},
        {L"2026-03-07 096001", false},
        {L"2026-03-07 090560", false},
        {L"1600-03-07 090501", false},
        {L"2026_03_07 090501", false},
        {L"2026-03-07T090501", false},
        {L"2001-01-01 old photos", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dated, ParseVersionStamp(c.name, parsed)) << c.name;

    for (const wchar_t* name : {L"PairVane Versions", L"pairvane versions", L"PAIRVANE VERSIONS"})
        EXPECT_TRUE(IsVersionsFolderName(name)) << name;
    // Letter case does not matter in the folder's name, but spaces do: a trailing or doubled one
    // makes it another folder.
    for (const wchar_t* name : {L"PairVane Versions ", L"PairVane Version", L"PairVane  Versions", L""})
        EXPECT_FALSE(IsVersionsFolderName(name)) << name;
}
