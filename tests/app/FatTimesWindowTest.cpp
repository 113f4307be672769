// The window over a real FAT volume (V:), which keeps last-write times in 2-second steps, and the
// toggle that ignores differences of exactly one hour: after a sync the next comparison plans
// nothing, and the line above the view says why.
#include "engine/SyncCounts.h"
#include "settings/UserPreferences.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FatDrive.h"

#include <string>

namespace {
const int64_t T = 1500000000;
} // namespace

class FatTimesWindowTest : public MainWindowFixture {
protected:
    std::wstring Notice() { return window.leftStatus.IsVisible() ? window.leftStatus.GetText() : L""; }
    int32_t Planned() { return CountSyncItems(window.difference.engine.root); }
};

TEST_F(FatTimesWindowTest, ASyncOntoFatIsFollowedByAComparisonThatPlansNothing) {
    if (!IsFatTestDrive())
        GTEST_SKIP() << NO_FAT_DRIVE;
    TempDir dir;
    FatFolder stick(L"window");
    ASSERT_TRUE(stick.Made());
    ASSERT_TRUE(dir.WriteFile(L"L\\odd.txt", "odd") && dir.SetWriteTime(L"L\\odd.txt", T + 1));
    ASSERT_TRUE(dir.WriteFile(L"L\\sub\\odd.txt", "odd") && dir.SetWriteTime(L"L\\sub\\odd.txt", T + 3));
    UseFolders(dir / L"L", stick.Path());
    const std::wstring steps =
        L"Times within 2 seconds count as equal: the right side stores times in 2-second steps.";

    for (int direction : {ID_RIGHT_LIKE_LEFT, ID_BOTH_EQUAL}) {
        SCOPED_TRACE(static_cast<int>(direction));
        ASSERT_TRUE(Compare(direction));
        if (Planned() > 0) {
            Command(ID_SYNCHRONIZE);
            ASSERT_TRUE(WaitForJobEnd());
            EXPECT_EQ(steps, Notice());
        }
        ASSERT_TRUE(Compare(direction));
        EXPECT_EQ(0, Planned());
        EXPECT_EQ(steps, Notice());
    }
    // Found once, the volume is known to the user's next start.
    EXPECT_EQ(std::vector<uint32_t>{0xfa72}, LoadUserPreferences().twoSecondVolumes);
}

TEST_F(FatTimesWindowTest, TheHourToggleIsKeptAndTakesAnHourOffAsNoChange) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"L\\a.txt", "same") && dir.SetWriteTime(L"L\\a.txt", T));
    ASSERT_TRUE(dir.WriteFile(L"R\\a.txt", "same") && dir.SetWriteTime(L"R\\a.txt", T + 3600));
    UseFolders(dir / L"L", dir / L"R");
    EXPECT_FALSE(PairVane::IsButtonChecked(window.optionsBar, ID_IGNORE_HOUR));

    struct Case {
        bool toggled;
        int32_t planned;
        const wchar_t* notice;
    } cases[] = {
        {false, 1, L""},
        {true, 0,
         L"1 file whose time is exactly one hour off (a change of daylight-saving time) counts as "
         L"unchanged."},
    };
    for (const Case& c : cases) {
        if (c.toggled)
            Command(ID_IGNORE_HOUR);
        EXPECT_EQ(c.toggled, PairVane::IsButtonChecked(window.optionsBar, ID_IGNORE_HOUR));
        EXPECT_EQ(c.toggled, LoadUserPreferences().ignoreHour);
        ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
        EXPECT_EQ(c.planned, Planned());
        EXPECT_EQ(c.notice, Notice());
    }
}
