// Times across file systems: a real FAT volume (V:) keeps last-write times in 2-second steps, and
// a change of daylight-saving time moves every time on a FAT side by an hour. Neither is an edit.
#include "engine/SyncCounts.h"
#include "engine/UndoSync.h"

#include "tests/engine/EngineSides.h"
#include "tests/support/FatDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int64_t T = 1500000000; // an even second
const uint32_t FAT_SERIAL = 0xfa72;

struct Fixture {
    const wchar_t* path;
    const char* content;
    int64_t time;
};
// Odd and even seconds, in the root and below it.
const std::vector<Fixture> FILES = {
    {L"odd.txt", "odd", T + 1}, {L"even.txt", "even", T}, {L"sub\\deep.txt", "deep", T + 3}};

// A left folder in the temporary folder against a right folder on the FAT drive.
class FatSides : public EngineSides {
public:
    FatFolder right{L"timesteps"};

    FatSides() {
        wcscpy(engine.settings.rightPath, right.Path().c_str());
        engine.history.folder = dir / L"History";
    }
    void LeftFiles() {
        for (const Fixture& f : FILES)
            File(std::wstring(L"L\\") + f.path, f.content, f.time);
    }
    // Every file on the right an hour later, as a FAT drive reads after the clocks go forward.
    void ShiftRight(int64_t seconds) {
        for (const Fixture& f : FILES) {
            const std::wstring path = right / f.path;
            EXPECT_TRUE(SetFatWriteTime(path, WriteTimeOf(path) + seconds));
        }
    }
    int32_t Planned() { return CountSyncItems(engine.root); }
};

TEST(FatTimes, ASyncOntoFatIsFollowedByAComparisonThatPlansNothing) {
    if (!IsFatTestDrive())
        GTEST_SKIP() << NO_FAT_DRIVE;
    for (SyncDirection direction : {SyncDirection::RIGHT_LIKE_LEFT, SyncDirection::BOTH_EQUAL}) {
        SCOPED_TRACE(direction == SyncDirection::BOTH_EQUAL ? "both equal" : "right like left");
        FatSides sides;
        ASSERT_TRUE(sides.right.Made());
        sides.LeftFiles();
        sides.Compare(direction);
        EXPECT_LT(0, sides.Planned());
        sides.Sync();
        EXPECT_EQ(0, sides.Planned());
        // The copy read back what the drive keeps: the odd seconds became other times.
        EXPECT_NE(T + 1, WriteTimeOf(sides.right / L"odd.txt"));
        EXPECT_TRUE(sides.engine.twoSecondSide[1]);
        EXPECT_FALSE(sides.engine.twoSecondSide[0]);
        EXPECT_EQ(std::vector<uint32_t>{FAT_SERIAL}, sides.engine.twoSecondVolumes);
        EXPECT_EQ(L"Times within 2 seconds count as equal: the right side stores times in 2-second steps.",
                  sides.engine.TimeNotice());

        sides.Compare(direction);
        EXPECT_EQ(0, sides.Planned());
        for (const Fixture& f : FILES)
            EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(f.path)) << f.path;
    }
}

TEST(FatTimes, ARememberedVolumeKeepsItsStepsAndTheHistoryItsHeldTimes) {
    if (!IsFatTestDrive())
        GTEST_SKIP() << NO_FAT_DRIVE;
    struct Case {
        const char* name;
        bool remembered; // the new engine knows the volume from the preferences
        SyncDirection direction;
    } cases[] = {
        {"remembered, one way", true, SyncDirection::RIGHT_LIKE_LEFT},
        {"remembered, both ways", true, SyncDirection::BOTH_EQUAL},
        // Forgotten, the history still holds what each side held when they were equal.
        {"forgotten, both ways", false, SyncDirection::BOTH_EQUAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FatSides sides;
        ASSERT_TRUE(sides.right.Made());
        sides.LeftFiles();
        sides.Compare(SyncDirection::BOTH_EQUAL);
        sides.Sync();
        UserPreferences preferences;
        EXPECT_TRUE(sides.engine.KeepLearnedTimeSteps(preferences));
        EXPECT_FALSE(sides.engine.KeepLearnedTimeSteps(preferences));

        DiffEngine fresh;
        fresh.settings = sides.engine.settings;
        fresh.history.folder = sides.engine.history.folder;
        if (c.remembered)
            fresh.TakeTimePreferences(preferences);
        fresh.syncDirection = c.direction;
        fresh.PrepareComparison();
        EXPECT_EQ(c.remembered, fresh.twoSecondSide[1]);
        DiffJob freshJob(fresh);
        ASSERT_EQ(Mt::END_OF_JOB_MESSAGE,
                  RunJobToItsEnd(freshJob, JobMode::COMPARE, sides.report, sides.window).message);
        EXPECT_EQ(0, CountSyncItems(fresh.root));
    }
}

TEST(FatTimes, AnHourOffOnTheFatSideIsNoEditButARealEditIsSeen) {
    if (!IsFatTestDrive())
        GTEST_SKIP() << NO_FAT_DRIVE;
    // With the history, and one way, where the hour is ignored for the FAT side by default.
    for (SyncDirection direction : {SyncDirection::BOTH_EQUAL, SyncDirection::RIGHT_LIKE_LEFT}) {
        SCOPED_TRACE(direction == SyncDirection::BOTH_EQUAL ? "both equal" : "right like left");
        FatSides sides;
        ASSERT_TRUE(sides.right.Made());
        sides.LeftFiles();
        sides.Compare(SyncDirection::BOTH_EQUAL);
        sides.Sync();
        sides.ShiftRight(3600);
        sides.File(L"L\\even.txt", "edited on the left", T + 7200);

        sides.Compare(direction);
        EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"even.txt"));
        EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"odd.txt"));
        EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"sub\\deep.txt"));
        EXPECT_EQ(1, sides.Planned());
        EXPECT_EQ(2, sides.engine.hourIgnored);
        EXPECT_NE(std::wstring::npos,
                  sides.engine.TimeNotice().find(
                      L"2 files whose times are exactly one hour off (a change of daylight-saving time) "
                      L"count as unchanged."));

        sides.Sync();
        EXPECT_EQ("edited on the left", ReadBytes(sides.right / L"even.txt"));
        sides.Compare(direction);
        EXPECT_EQ(0, sides.Planned());
    }
}

// The undo of a sync onto FAT knows the files the sync added there by the times the drive holds,
// not by the source's odd seconds.
TEST(FatTimes, ASyncOntoFatIsUndoneWhole) {
    if (!IsFatTestDrive())
        GTEST_SKIP() << NO_FAT_DRIVE;
    FatSides sides;
    ASSERT_TRUE(sides.right.Made());
    sides.LeftFiles();
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    ASSERT_TRUE(sides.report.failures.empty());
    ASSERT_NE(T + 1, WriteTimeOf(sides.right / L"odd.txt"));

    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << undo.message;
    EXPECT_EQ(std::vector<std::wstring>(), undo.leftAlone);
    EXPECT_EQ(std::vector<std::wstring>(), undo.failures);
    for (const wchar_t* gone : {L"odd.txt", L"even.txt", L"sub"})
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((sides.right / gone).c_str())) << gone;
}

// Two folders of a file system that keeps exact times: the hour counts only when asked, or with
// the history, and a second is a second.
TEST(HourApart, IgnoredOnlyByThePreferenceOrTheHistory) {
    struct Case {
        const char* name;
        SyncDirection direction;
        bool ignoreHour;
        bool history;
        int oneHourState;   // of the file an hour later on the right
        int oneSecondState; // of the file a second later on the right
    } cases[] = {
        {"one way", SyncDirection::RIGHT_LIKE_LEFT, false, false, DiffState::FILE_OVERWRITE_NEWER_RIGHT,
         DiffState::FILE_OVERWRITE_NEWER_RIGHT},
        {"one way, preference", SyncDirection::RIGHT_LIKE_LEFT, true, false, DiffState::FILE_EQUAL,
         DiffState::FILE_OVERWRITE_NEWER_RIGHT},
        {"other way, preference", SyncDirection::LEFT_LIKE_RIGHT, true, false, DiffState::FILE_EQUAL,
         DiffState::FILE_COPY_TO_LEFT},
        {"both, no history", SyncDirection::BOTH_EQUAL, false, false, DiffState::FILE_COPY_TO_LEFT,
         DiffState::FILE_COPY_TO_LEFT},
        {"both, history", SyncDirection::BOTH_EQUAL, false, true, DiffState::FILE_EQUAL,
         DiffState::FILE_COPY_TO_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSides sides;
        sides.engine.ignoreHour = c.ignoreHour;
        for (const wchar_t* side : {L"L\\", L"R\\"})
            for (const wchar_t* name : {L"hour.txt", L"second.txt", L"edit.txt"})
                sides.File(std::wstring(side) + name, "same", T);
        if (c.history) {
            sides.engine.history.folder = sides.dir / L"History";
            sides.Compare(SyncDirection::BOTH_EQUAL);
        }
        sides.dir.SetWriteTime(L"R\\hour.txt", T + 3600);
        sides.dir.SetWriteTime(L"R\\second.txt", T + 1);
        sides.File(L"L\\edit.txt", "a real edit", T + 3600);

        sides.Compare(c.direction);
        EXPECT_EQ(c.oneHourState, sides.State(L"hour.txt"));
        EXPECT_EQ(c.oneSecondState, sides.State(L"second.txt"));
        EXPECT_NE(DiffState::FILE_EQUAL, sides.State(L"edit.txt"));
        EXPECT_EQ(c.oneHourState == DiffState::FILE_EQUAL ? 1 : 0, sides.engine.hourIgnored);
        EXPECT_FALSE(sides.engine.twoSecondSide[0] || sides.engine.twoSecondSide[1]);
    }
}

} // namespace
