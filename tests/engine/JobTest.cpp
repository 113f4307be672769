/*
 * Runs comparisons and synchronizations as jobs and checks what is left when they end: the end
 * message, full progress, the item count and the state of the tree. Most tests start the job on
 * its worker and wait for its message; the two stop tests call the job's body directly, with a
 * running flag that is already cleared. A comparison started as a job needs PrepareComparison
 * first, and a synchronization works on the tree that a comparison left in the engine. A job that
 * has ended still has to be finished before the same job object accepts another start.
 */
#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

namespace {

const int64_t T = 1500000000;

TEST(Job, ComparisonOnTheWorkerEndsWithMessageFullProgressAndTheTreeMarked) {
    struct Case {
        bool withFiles;
        int32_t items;
        uint16_t marks; // the root's aggregate marks
    };
    // The three items are the file a, the folder Sub and the file b inside it. With nothing on
    // either side the job must still end in the same way, with no items and no marks.
    for (Case c : {Case{true, 3, DiffFlag::HAS_COPY}, Case{false, 0, 0}}) {
        EngineSides sides;
        if (c.withFiles) {
            // One second newer on the left is enough to make this a copy to the right, although
            // the content is the same.
            sides.File(L"L\\a", "a", T + 1);
            sides.File(L"R\\a", "a", T);
            sides.File(L"R\\Sub\\b", "b");
        }
        sides.engine.syncDirection = SyncDirection::BOTH_EQUAL;
        sides.engine.PrepareComparison();
        MSG msg = sides.RunJob(JobMode::COMPARE);
        EXPECT_EQ(Mt::END_OF_JOB_MESSAGE, msg.message);
        EXPECT_EQ(0u, msg.wParam);
        EXPECT_EQ(Mt::END_OF_JOB_NOTICE, msg.lParam);
        EXPECT_EQ(Mt::PROGRESS_COMPLETE, sides.job.Progress());
        EXPECT_FALSE(sides.job.IsRunning());
        EXPECT_EQ(c.items, sides.engine.itemTotal);
        EXPECT_EQ(c.marks, sides.engine.root.flags & DiffFlag::AGGREGATE_FLAGS);
        if (c.withFiles) {
            EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a"));
            EXPECT_EQ(DiffState::FOLDER_CREATE_LEFT, sides.State(L"Sub", true));
        }
    }
}

// A tree the process cannot hold, at the scan's first node or midway (the node limit stands in for
// an allocation that fails): the job ends as usual, with the tree and its lists given back and
// outOfMemory set, and the next comparison builds the whole tree.
TEST(Job, ATreeTooBigForTheProcessIsGivenBackAndTheNextComparisonWorks) {
    EngineSides sides;
    for (int k = 0; k < 20; ++k) {
        sides.File(L"L\\Sub\\f" + std::to_wstring(k), "a", T);
        sides.File(L"R\\Sub\\f" + std::to_wstring(k), "a", T);
    }
    sides.File(L"L\\top", "t");
    // Both limits lie below the 22 entries of the full tree, so neither scan can complete: 1 stops
    // it at the start, 12 partway through the files.
    for (int32_t limit : {1, 12}) {
        SCOPED_TRACE(limit);
        sides.engine.nodeLimit = limit;
        sides.engine.PrepareComparison();
        MSG msg = sides.RunJob(JobMode::COMPARE);
        EXPECT_EQ(Mt::END_OF_JOB_NOTICE, msg.lParam);
        EXPECT_EQ(Mt::PROGRESS_COMPLETE, sides.job.Progress());
        EXPECT_FALSE(sides.job.IsRunning());
        EXPECT_TRUE(sides.engine.outOfMemory);
        EXPECT_EQ(0, sides.engine.itemTotal);
        EXPECT_TRUE(sides.engine.root.files.empty());
        EXPECT_TRUE(sides.engine.root.folders.empty());
        EXPECT_TRUE(sides.engine.folderPaths.empty());
    }
    // Zero lifts the limit. The same engine is used again, so this also shows that outOfMemory
    // does not stick; the 22 items are twenty files in Sub, Sub itself and top.
    sides.engine.nodeLimit = 0;
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_FALSE(sides.engine.outOfMemory);
    EXPECT_EQ(22, sides.engine.itemTotal);
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"Sub\\f7"));
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"top"));
}

TEST(Job, SyncOnTheWorkerEndsTheSameWayWithOrWithoutWork) {
    for (bool work : {true, false}) {
        EngineSides sides;
        sides.File(L"L\\a", "a");
        if (!work)
            sides.File(L"R\\a", "a");
        sides.Compare(SyncDirection::BOTH_EQUAL);
        MSG msg = sides.RunJob(JobMode::SYNC);
        EXPECT_EQ(Mt::END_OF_JOB_NOTICE, msg.lParam);
        EXPECT_EQ(0u, msg.wParam);
        EXPECT_EQ(Mt::PROGRESS_COMPLETE, sides.job.Progress());
        EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"a"));
        EXPECT_EQ("a", sides.dir.ReadFile(L"R\\a"));
        // After a synchronization the total counts only what there was to do: the equal pair gives
        // 0 here, whereas a comparison counts equal files too.
        EXPECT_EQ(work ? 1 : 0, sides.engine.itemTotal);
    }
}

TEST(Job, StopBeforeTheScanComparesNothingAndStillEndsAtFullProgress) {
    EngineSides sides;
    sides.File(L"L\\a", "a");
    sides.engine.PrepareComparison();
    Mt::LockedFlag running(false); // "Stop" came before the job looked
    Mt::LockedProgress progress(0);
    Mt::LockedFlag restart(false);
    // Called on the test's own thread, so the flags and the progress can be read as soon as it
    // returns, with no message to wait for.
    EXPECT_EQ(0, sides.job.Body(JobMode::COMPARE, running, progress, restart));
    EXPECT_TRUE(sides.engine.root.files.empty());
    EXPECT_EQ(0, sides.engine.itemTotal);
    EXPECT_EQ(Mt::PROGRESS_COMPLETE, progress.Get());
    // The restart flag is set even though the job was stopped before doing anything.
    EXPECT_TRUE(restart.Get());
    EXPECT_FALSE(running.Get());
}

TEST(Job, StopBeforeTheSyncChangesNothing) {
    EngineSides sides;
    sides.File(L"L\\a", "a");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    Mt::LockedFlag running(false);
    Mt::LockedProgress progress(0);
    Mt::LockedFlag restart(false);
    sides.job.Body(JobMode::SYNC, running, progress, restart);
    // The planned copy stays in the tree as the comparison left it, so the item is not shown as
    // done.
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\a"));
    EXPECT_EQ(Mt::PROGRESS_COMPLETE, progress.Get());
}

// The view and pvsync let their job object go before the engine and the report it uses: a job
// still running then is stopped and has ended, its end told, before the object is gone.
TEST(Job, AJobObjectThatGoesWhileItsJobRunsStopsItAndWaitsForIt) {
    EngineSides sides;
    for (int k = 0; k < 200; ++k)
        sides.File(L"L\\f" + std::to_wstring(k), "a");
    sides.engine.PrepareComparison();
    {
        // A job object of its own, not the one in sides, so that it is destroyed at the closing
        // brace while the engine, the report and the window live on.
        DiffJob job(sides.engine);
        ASSERT_TRUE(job.Start(JobMode::COMPARE, &sides.report));
    }
    // Looks without waiting: the message has to be queued by the time the destructor returns.
    EXPECT_TRUE(sides.window.HasQueuedEndOfJob());
    // The engine is free for the next job.
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"f7"));
}

TEST(Job, StartRefusedUntilTheFinishedJobIsWaitedFor) {
    EngineSides sides;
    sides.engine.PrepareComparison();
    ASSERT_TRUE(sides.job.Start(JobMode::COMPARE, &sides.report));
    // The end message alone does not free the job object; until Finish is called, the next Start
    // is refused.
    sides.window.WaitForEndOfJob();
    const SystemResult refused = sides.job.Start(JobMode::SYNC, &sides.report);
    EXPECT_FALSE(refused);
    // The refusal carries a reason the front ends can show.
    EXPECT_EQ(uint32_t(ERROR_BUSY), refused.error);
    const std::wstring text = NotStartedText(JobMode::SYNC, refused.error);
    const std::wstring reason = SystemErrorText(ERROR_BUSY);
    EXPECT_EQ(0u, text.rfind(L"The synchronization could not be started: ", 0)) << text;
    // The reason is compared without its last character, because the sentence is left open for the
    // callers to end.
    EXPECT_NE(std::wstring::npos, text.find(reason.substr(0, reason.size() - 1))) << text;
    EXPECT_NE(L'.', text.back()) << "the callers end the sentence";
    // An error of 0 gives the bare sentence, with no colon and no reason.
    EXPECT_EQ(L"The comparison could not be started", NotStartedText(JobMode::COMPARE, 0));
    // The refused start must not overwrite the outcome of the comparison that ended before it.
    EXPECT_EQ(JobMode::COMPARE, sides.job.Outcome().mode);
    sides.job.Finish(nullptr);
    ASSERT_TRUE(sides.job.Start(JobMode::SYNC, &sides.report));
    EXPECT_EQ(JobMode::SYNC, sides.job.Outcome().mode);
    sides.window.WaitForEndOfJob();
    sides.job.Finish(nullptr);
}

} // namespace
