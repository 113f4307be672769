// pvsync onto a real FAT volume (V:), which keeps last-write times in 2-second steps, and across a
// change of daylight-saving time: a run after a sync finds nothing to do, and the text and the
// JSON say why times that differ count as equal.
#include "settings/UserPreferences.h"
#include "tests/pvsync/PvsyncJson.h"
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"
#include "tests/support/FatDrive.h"
#include "tests/support/LocalAppDataScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const wchar_t RIGHT_STEPS[] =
    L"Times within 2 seconds count as equal: the right side stores times in 2-second steps.";

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

const std::vector<std::wstring> NAMES = {L"odd1", L"odd2", L"even", L"edited"};

// A folder of files at odd seconds (and one even) against a folder on the FAT drive.
struct StickSetup {
    SetupFixture f;
    FatFolder stick;
    std::wstring setup;
    explicit StickSetup(const wchar_t* name) : stick(name) {
        wcscpy(f.settings.rightPath, stick.Path().c_str());
        for (size_t i = 0; i < NAMES.size(); ++i)
            f.File(L"L\\" + NAMES[i], Narrow(NAMES[i]), T0 + 1 + (i == 2));
        setup = f.Save();
    }
};

TEST(PvsyncTimes, ABackupOntoFatIsFollowedByARunWithNothingToDo) {
    if (!IsFatTestDrive())
        GTEST_SKIP() << NO_FAT_DRIVE;
    TempDir appData;
    LocalAppDataScope scope(appData.Path());
    for (const wchar_t* direction : {L"right", L"both"}) {
        SCOPED_TRACE(Narrow(direction));
        // Each pair from the start: the volume is not known yet.
        ASSERT_TRUE(SaveUserPreferences(UserPreferences()));
        StickSetup pair(direction);
        ASSERT_TRUE(pair.stick.Made());
        const PvsyncResult sync = RunPvsync({pair.setup, L"--direction", direction, L"--sync"});
        EXPECT_EQ(0u, sync.exitCode) << Narrow(sync.out) << Narrow(sync.err);
        EXPECT_EQ(std::vector<uint32_t>{0xfa72}, LoadUserPreferences().twoSecondVolumes);

        const PvsyncResult text = RunPvsync({pair.setup, L"--direction", direction});
        EXPECT_EQ(0u, text.exitCode) << Narrow(text.out);
        EXPECT_TRUE(Contains(text.out, RIGHT_STEPS)) << Narrow(text.out);
        const JsonValue json = Json(RunPvsync({pair.setup, L"--direction", direction, L"--json"}));
        EXPECT_EQ(L"Nothing to do", json[L"result"].text);
        EXPECT_TRUE(json[L"times"][L"rightTwoSecondSteps"].boolean);
        EXPECT_FALSE(json[L"times"][L"leftTwoSecondSteps"].boolean);
        EXPECT_TRUE(json[L"times"][L"dstHour"].boolean); // always for a FAT side
        EXPECT_EQ(RIGHT_STEPS, json[L"times"][L"notice"].text);

        // The clocks went forward: every file on the stick reads an hour later; one was edited.
        for (const std::wstring& name : NAMES)
            EXPECT_TRUE(SetFatWriteTime(pair.stick / name, WriteTimeOf(pair.stick / name) + 3600));
        pair.f.File(L"L\\edited", "a real edit", T0 + 7200);
        const JsonValue shifted = Json(RunPvsync({pair.setup, L"--direction", direction, L"--json"}));
        ASSERT_EQ(1u, shifted[L"actions"].items.size()) << Narrow(shifted[L"result"].text);
        EXPECT_EQ(L"edited", shifted[L"actions"].items[0][L"path"].text);
        EXPECT_EQ(3, int(shifted[L"times"][L"hourIgnored"].number));
        EXPECT_TRUE(
            Contains(shifted[L"times"][L"notice"].text, L"3 files whose times are exactly one hour off"));
        EXPECT_EQ(0u, RunPvsync({pair.setup, L"--direction", direction, L"--sync"}).exitCode);
        EXPECT_EQ(0u, RunPvsync({pair.setup, L"--direction", direction}).exitCode);
    }
}

TEST(PvsyncTimes, DstHourCountsTimesAnHourApartAsEqual) {
    TempDir appData;
    LocalAppDataScope scope(appData.Path());
    struct Case {
        std::vector<std::wstring> args;
        bool preference;
        DWORD code;
        int hourIgnored;
    } cases[] = {
        {{L"--direction", L"right"}, false, 1, 0},
        {{L"--direction", L"right", L"--dst-hour"}, false, 0, 1},
        {{L"--direction", L"left", L"--dst-hour"}, false, 0, 1},
        {{L"--direction", L"right"}, true, 0, 1}, // as chosen in the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() == 3 ? Narrow(c.args[1] + L" " + c.args[2]) : Narrow(c.args[1]));
        UserPreferences preferences;
        preferences.ignoreHour = c.preference;
        ASSERT_TRUE(SaveUserPreferences(preferences));
        SetupFixture f;
        f.File(L"L\\a", "same", T0);
        f.File(L"R\\a", "same", T0 + 3600);
        std::vector<std::wstring> args = {f.Save(), L"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PvsyncResult run = RunPvsync(args);
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.out);
        const JsonValue json = Json(run);
        EXPECT_EQ(c.hourIgnored, int(json[L"times"][L"hourIgnored"].number));
        EXPECT_FALSE(json[L"times"][L"rightTwoSecondSteps"].boolean);
    }
}

} // namespace
