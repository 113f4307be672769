// The job both front ends drive: the sides checked before anything is compared, only a complete
// comparison's plan offered for a sync, and the rules that plan must pass. Real folders, real
// drives of the test prefix, the worker's end through a real message.
#include "engine/DiffJob.h"
#include "engine/RootFolder.h"
#include "tests/engine/EngineSides.h"
#include "tests/support/MissingDrive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one job of the sides' engine through the job object, the end posted to the test window.
const JobOutcome& RunThroughJob(EngineSides& sides, DiffJob& job, JobMode mode) {
    EXPECT_TRUE(job.Start(mode, &sides.report));
    sides.window.WaitForEndOfJob();
    return job.Finish(nullptr);
}

} // namespace

TEST(DiffJob, NamesTheFirstSideThatCannotBeCompared) {
    struct SideCase {
        const char* name;
        const wchar_t* left; // under the temporary folder; null: no path
        const wchar_t* right;
        SideTrouble trouble;
        bool onLeft;
    };
    const SideCase cases[] = {
        {"both folders", L"L", L"R", SideTrouble::NONE, true},
        {"left without a path", nullptr, L"R", SideTrouble::NO_PATH, true},
        {"right missing", L"L", L"gone", SideTrouble::MISSING, false},
        {"both missing: the left first", L"gone", L"gone2", SideTrouble::MISSING, true},
        {"a file as the right", L"L", L"file.txt", SideTrouble::NOT_A_FOLDER, false},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSides sides;
        sides.File(L"file.txt", "x");
        DiffJob job(sides.engine);
        wcscpy(sides.engine.settings.leftPath, c.left ? (sides.dir / c.left).c_str() : L"");
        wcscpy(sides.engine.settings.rightPath, (sides.dir / c.right).c_str());
        const SideCheck check = job.PrepareSides();
        EXPECT_EQ(check.trouble, c.trouble);
        if (c.trouble != SideTrouble::NONE) {
            EXPECT_EQ(check.left, c.onLeft);
        }
        // A folder side never counts as a drive that gets its folder made.
        EXPECT_EQ(job.PrepareSides(true).trouble, c.trouble);
    }
}

TEST(DiffJob, ADriveSideIsCheckedForItsDriveAndMayWaitForItsFolder) {
    EngineSides sides;
    DiffJob job(sides.engine);
    const wchar_t missing = MissingDriveLetter();
    ASSERT_NE(missing, 0);
    sides.engine.settings.rightDrive.letter = missing;
    wcscpy(sides.engine.settings.rightPath, L"Backup");
    SideCheck check = job.PrepareSides(true);
    EXPECT_EQ(check.trouble, SideTrouble::NO_DRIVE);
    EXPECT_FALSE(check.left);
    EXPECT_EQ(check.letter, missing);

    // A folder not there yet on a drive that is: an unattended sync onto a new drive may make it.
    const std::wstring folder = L"PvDiffJobTest" + std::to_wstring(GetCurrentProcessId());
    sides.engine.settings.rightDrive.letter = L'P';
    wcscpy(sides.engine.settings.rightPath, folder.c_str());
    EXPECT_EQ(job.PrepareSides().trouble, SideTrouble::MISSING);
    EXPECT_FALSE(job.RootMissing(false));
    EXPECT_TRUE(job.PrepareSides(true).Passed());
    EXPECT_TRUE(job.RootMissing(false));

    // Comparing takes it as empty: the plan copies to it, and changes nothing on the left.
    sides.File(L"L\\a.txt", "a");
    sides.engine.syncDirection = SyncDirection::BOTH_EQUAL;
    RunThroughJob(sides, job, JobMode::COMPARE);
    bool left = true;
    EXPECT_FALSE(job.MissingRootInTheWay(left));
    bool failedLeft = true;
    uint32_t error = 0;
    bool made[2] = {};
    ASSERT_TRUE(job.MakeMissingRoots(failedLeft, error, made));
    EXPECT_FALSE(made[0]);
    EXPECT_TRUE(made[1]);
    EXPECT_EQ(CheckRootFolder(sides.engine.rightRoot), RootFolder::FOLDER);
    RemoveDirectoryW(sides.engine.rightRoot);

    // A plan that would change the other side takes the empty side for the truth: refused.
    EXPECT_TRUE(job.PrepareSides(true).Passed());
    sides.engine.syncDirection = SyncDirection::LEFT_LIKE_RIGHT;
    RunThroughJob(sides, job, JobMode::COMPARE);
    EXPECT_TRUE(job.MissingRootInTheWay(left));
    EXPECT_FALSE(left);
}

TEST(DiffJob, OnlyACompleteComparisonIsOfferedForASync) {
    EngineSides sides;
    DiffJob job(sides.engine);
    sides.File(L"L\\a.txt", "a");
    sides.File(L"L\\b.txt", "b");
    sides.File(L"R\\c.txt", "c");
    sides.engine.syncDirection = SyncDirection::RIGHT_LIKE_LEFT;
    ASSERT_TRUE(job.PrepareSides().Passed());
    EXPECT_FALSE(job.Compared());
    const JobOutcome& compared = RunThroughJob(sides, job, JobMode::COMPARE);
    EXPECT_FALSE(compared.stopped);
    EXPECT_TRUE(job.Compared());

    // The copies and the deletion of the right's only file: asked first, and most of the side.
    const PlanRisks risks = job.Risks(DEFAULT_MAX_DELETE);
    EXPECT_EQ(risks.counts[SyncCounts::COPY_TO_RIGHT], 2);
    EXPECT_TRUE(risks.Deletes());
    EXPECT_TRUE(risks.massDeletion);
    EXPECT_TRUE(risks.NeedsConfirmation());
    EXPECT_FALSE(job.Risks(100).massDeletion);
    EXPECT_TRUE(job.PlanChanges(false));
    EXPECT_FALSE(job.PlanChanges(true));

    const JobOutcome& synced = RunThroughJob(sides, job, JobMode::SYNC);
    EXPECT_EQ(synced.mode, JobMode::SYNC);
    EXPECT_TRUE(synced.failures.empty());
    // What the sync did is no plan to carry out again.
    EXPECT_FALSE(job.Compared());

    // A tree too big for the process is given back: nothing of it is offered.
    sides.engine.nodeLimit = 1;
    ASSERT_TRUE(job.PrepareSides().Passed());
    const JobOutcome& tooBig = RunThroughJob(sides, job, JobMode::COMPARE);
    EXPECT_TRUE(tooBig.outOfMemory);
    EXPECT_FALSE(job.Compared());
}
