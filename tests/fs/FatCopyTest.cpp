// Copies onto a real FAT volume (V:), which keeps last-write times in 2-second steps: the copy
// tells the time the destination holds, and that is the time a listing of it reads.
#include "fs/FilePrimitives.h"

#include "tests/support/FatDrive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int64_t T = 1500000000; // an even second

TEST(CopyHeldTime, TheDestinationsOwnTimeIsToldOnFatAndExactTimesElsewhere) {
    const bool fat = IsFatTestDrive();
    if (!fat)
        GTEST_SKIP() << NO_FAT_DRIVE;
    TempDir dir;
    FatFolder onFat(L"heldtime");
    ASSERT_TRUE(onFat.Made());
    struct Case {
        const char* name;
        int64_t time;
        bool toFat;
        bool replacing; // over a file already there
    } cases[] = {
        {"odd second onto FAT", T + 1, true, false},
        {"odd second over a file on FAT", T + 3, true, true},
        {"even second onto FAT", T, true, false},
        {"odd second elsewhere", T + 1, false, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = L"file" + std::to_wstring(++number) + L".txt";
        ASSERT_TRUE(dir.WriteFile(name, "content"));
        ASSERT_TRUE(dir.SetWriteTime(name, c.time));
        const std::wstring destination = c.toFat ? onFat / name : dir / (L"copy-" + name);
        CopyCheck check;
        ASSERT_TRUE(ReadFileStamp((dir / name).c_str(), check.source));
        if (c.replacing) {
            ASSERT_TRUE(WriteBytes(destination, "old"));
            ASSERT_TRUE(ReadFileStamp(destination.c_str(), check.destination));
        }
        int64_t held = 0;
        ASSERT_EQ(
            CopyResult::DONE,
            CopyFileChecked((dir / name).c_str(), destination.c_str(), check, nullptr, {}, &held).result);
        EXPECT_EQ(held, WriteTimeOf(destination));
        EXPECT_LE(held - c.time, 2);
        EXPECT_GE(held - c.time, -2);
        // Only an odd second onto FAT is another time.
        EXPECT_EQ(c.toFat && c.time % 2 != 0, held != c.time);
        EXPECT_EQ("content", ReadBytes(destination));
    }
}

} // namespace
