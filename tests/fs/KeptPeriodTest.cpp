// The kept period's boundary, to the second: a dated folder exactly as old as the period is
// still inside it, one a second older is past it, across the ends of months, of a leap February
// and of a year.
#include "fs/KeptVersions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

TEST(KeptPeriod, ADatedFolderGoesTheSecondItIsOlderThanThePeriod) {
    const struct {
        const wchar_t* now;
        int32_t days;
        const wchar_t* stamp;
        bool kept;
    } cases[] = {
        // 30 days before the first of March 2026 is the 30th of January.
        {L"2026-03-01 000000", 30, L"2026-01-30 000001", true},
        {L"2026-03-01 000000", 30, L"2026-01-30 000000", true},
        {L"2026-03-01 000000", 30, L"2026-01-29 235959", false},
        {L"2026-03-01 000000", 30, L"2026-01-30 120000", true},  // 29 and a half days
        {L"2026-03-01 000000", 30, L"2026-01-29 120000", false}, // 30 and a half days
        {L"2026-03-01 000000", 30, L"2026-01-29 000000", false}, // 31 days
        // 2028 has a 29th of February.
        {L"2028-03-01 120000", 30, L"2028-01-31 120000", true},
        {L"2028-03-01 120000", 30, L"2028-01-31 115959", false},
        {L"2026-01-10 083000", 30, L"2025-12-11 083000", true},
        {L"2026-01-10 083000", 30, L"2025-12-11 082959", false},
        {L"2026-03-01 000000", 1, L"2026-02-28 000000", true},
        {L"2026-03-01 000000", 1, L"2026-02-27 235959", false},
        {L"2026-03-01 000000", 1, L"2026-02-28 120000 (2)", true},
        {L"2026-03-01 000000", 3650, L"2016-03-03 000000", true},
        {L"2026-03-01 000000", 3650, L"2016-03-02 235959", false},
    };
    for (const auto& c : cases) {
        const std::string what = "now " + std::string(c.now, c.now + wcslen(c.now)) + ", " +
                                 std::to_string(c.days) + " days, " +
                                 std::string(c.stamp, c.stamp + wcslen(c.stamp));
        SCOPED_TRACE(what);
        SYSTEMTIME now;
        ASSERT_TRUE(ParseVersionStamp(c.now, now));
        TempDir root;
        ASSERT_TRUE(root.WriteFile(L"old.txt", "old"));
        // Kept as a sync at the stamp's time keeps a file; " (2)" only when a folder of the stamp
        // is there already.
        std::wstring stamp = c.stamp;
        const size_t second = stamp.find(L" (2)");
        if (second != std::wstring::npos) {
            stamp.erase(second);
            ASSERT_TRUE(root.WriteFile(L"first.txt", "first"));
            ASSERT_TRUE(VersionKeeper(root.Path(), stamp).Keep(L"first.txt"));
        }
        ASSERT_TRUE(VersionKeeper(root.Path(), stamp).Keep(L"old.txt"));
        ASSERT_TRUE(root.Exists(L"PairVane Versions\\" + std::wstring(c.stamp) + L"\\old.txt"));
        PruneVersions(root.Path(), c.days, now);
        EXPECT_EQ(c.kept, root.Exists(L"PairVane Versions\\" + std::wstring(c.stamp) + L"\\old.txt"));
    }
}
