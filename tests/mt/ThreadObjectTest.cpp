/*
 * Runs jobs on a ThreadObject and follows them from Start to the end-of-job message, Wait and
 * destruction. TestJob announces that it has begun and can then be held on an event, which lets a
 * test act at a known point without sleeping. Its plain fields carry what the job saw back to the
 * test, which reads them after an event or after the thread has ended. A thread stays held after
 * its job is done, so Wait has to come before the next Start.
 */
#include "mt/ThreadObject.h"
#include "tests/support/EndOfJobWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Owns a manual-reset event.
class Event {
public:
    // Manual reset keeps the event set, so a wait that begins after Set returns at once and the
    // order of the two threads does not matter.
    Event() : handle(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { CloseHandle(handle); }
    void Set() { SetEvent(handle); }
    void WaitSet() { WaitForSingleObject(handle, INFINITE); }

private:
    HANDLE handle;
};

// A job that can be held at its start, and records what it saw.
class TestJob : public Mt::IThread {
public:
    int32_t result = 7;
    bool holdAtStart = false;
    Event started;
    Event release;
    bool sawRunning = false;
    bool finished = false;
    // Written before started is set, so a test may read it once started.WaitSet has returned, even
    // while the job is still held.
    DWORD threadId = 0;

    int32_t JobBody(Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                    Mt::LockedFlag& restartClock) override {
        threadId = GetCurrentThreadId();
        started.Set();
        if (holdAtStart)
            release.WaitSet();
        // The flag is read only after the release, so a Stop made while the job was held shows up
        // here as false.
        sawRunning = runningFlag.Get();
        restartClock.Set(true);
        progressValue.Set(sawRunning ? 25 * Mt::PROGRESS_ONE_PERCENT : Mt::PROGRESS_COMPLETE);
        finished = true;
        return result;
    }
};

TEST(ThreadObject, PostsTheJobResultAndNoticeToTheTarget) {
    struct Case {
        bool withJob;
        int32_t result;
    };
    // A thread started without a job still posts its message, with result 0. The case of -3 checks
    // that a negative result survives the trip through the unsigned wParam.
    for (Case c : {Case{true, 7}, Case{true, -3}, Case{false, 0}}) {
        EndOfJobWindow window;
        Mt::ThreadObject worker;
        TestJob job;
        job.result = c.result;
        ASSERT_TRUE(worker.Start(window.Handle(), c.withJob ? &job : nullptr));
        MSG msg = window.WaitForEndOfJob();
        EXPECT_EQ(Mt::END_OF_JOB_MESSAGE, msg.message);
        EXPECT_EQ(c.result, static_cast<int32_t>(msg.wParam));
        EXPECT_EQ(Mt::END_OF_JOB_NOTICE, msg.lParam);
        // Running and held are different states: once the message is here the job is over, but the
        // thread is held until Wait.
        EXPECT_FALSE(worker.IsRunning());
        EXPECT_TRUE(worker.HoldsThread());
        worker.Wait();
        EXPECT_FALSE(worker.HoldsThread());
        EXPECT_EQ(c.withJob, job.finished);
    }
}

TEST(ThreadObject, StartFailsWhileAThreadIsHeldAndWorksAgainAfterWait) {
    EndOfJobWindow window;
    Mt::ThreadObject worker;
    TestJob job;
    job.holdAtStart = true;
    ASSERT_TRUE(worker.Start(window.Handle(), &job));
    EXPECT_FALSE(worker.Start(window.Handle(), &job));
    job.release.Set();
    window.WaitForEndOfJob();
    // A finished thread whose handle is still held refuses a new start as well.
    EXPECT_FALSE(worker.Start(window.Handle(), &job));
    worker.Wait();

    TestJob second;
    ASSERT_TRUE(worker.Start(window.Handle(), &second));
    window.WaitForEndOfJob();
    worker.Wait();
    EXPECT_TRUE(second.finished);
    EXPECT_TRUE(second.sawRunning);
}

TEST(ThreadObject, StopBeforeTheJobChecksIsSeenByTheJob) {
    EndOfJobWindow window;
    Mt::ThreadObject worker;
    TestJob job;
    job.holdAtStart = true;
    ASSERT_TRUE(worker.Start(window.Handle(), &job));
    EXPECT_TRUE(worker.IsRunning());
    // Once started is set, the job is inside its body but has not yet read the flag, so Stop falls
    // exactly between the two.
    job.started.WaitSet();
    worker.Stop();
    job.release.Set();
    MSG msg = window.WaitForEndOfJob();
    EXPECT_EQ(Mt::END_OF_JOB_NOTICE, msg.lParam);
    worker.Wait();
    EXPECT_FALSE(job.sawRunning);
    // The job puts 25 percent when it finds the flag still set, so a complete value here means it
    // took the stopped branch.
    EXPECT_EQ(Mt::PROGRESS_COMPLETE, worker.Progress());
}

TEST(ThreadObject, WithoutTargetNoMessageIsPosted) {
    EndOfJobWindow window;
    Mt::ThreadObject worker;
    TestJob job;
    ASSERT_TRUE(worker.Start(nullptr, &job));
    worker.Wait();
    EXPECT_TRUE(job.finished);
    // The thread has ended by now, so a message posted by mistake would already be in the queue.
    EXPECT_FALSE(window.HasQueuedEndOfJob());
}

TEST(ThreadObject, DestructorWaitsForTheRunningJob) {
    TestJob job;
    job.holdAtStart = true;
    auto worker = std::make_unique<Mt::ThreadObject>();
    ASSERT_TRUE(worker->Start(nullptr, &job));
    job.started.WaitSet();
    // The test needs a handle of its own, opened while the held job keeps the thread alive,
    // because the worker is gone when the thread is checked.
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, job.threadId);
    ASSERT_NE(nullptr, thread);
    job.release.Set();
    worker.reset();
    // A timeout of zero only asks: the thread must already have ended when the destructor returns.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0));
    EXPECT_TRUE(job.finished);
    CloseHandle(thread);
}

// While nothing is done the estimate animates; every start begins the animation again.
TEST(ThreadObject, EstimateAnimatesFromEveryStartWhileNothingIsDone) {
    Mt::ThreadObject worker;
    for (int run = 0; run < 2; ++run) {
        TestJob job;
        job.holdAtStart = true;
        ASSERT_TRUE(worker.Start(nullptr, &job));
        job.started.WaitSet();
        // Counts the ticks that showed stars, as each must show one more than the last. It starts
        // at zero in both runs, so an animation that carried on from the first run would show too
        // many in the second.
        size_t stars = 0;
        for (int tick = 0; tick < 3; ++tick) {
            wchar_t text[Mt::ESTIMATE_TEXT_SIZE];
            EXPECT_EQ(0, worker.Estimate(text));
            std::wstring shown = text;
            if (shown == L"Initializing...") // the clock has not moved since the start
                continue;
            EXPECT_EQ(std::wstring(++stars, L'*'), shown) << run << " " << tick;
        }
        job.release.Set();
        // The job lives only for this pass while the worker outlives it, so the thread must end
        // before the job is destroyed.
        worker.Wait();
    }
}

TEST(Progress, FixedPointOfDoneOverTotal) {
    struct Case {
        int64_t done, total, progress;
    };
    // A total of zero gives no progress instead of a division by zero. With two thousand million
    // done, scaling before the division goes beyond 32 bits, so the sum has to be done in 64.
    for (Case c :
         {Case{0, 10, 0}, Case{5, 10, 50 * Mt::PROGRESS_ONE_PERCENT}, Case{10, 10, Mt::PROGRESS_COMPLETE},
          Case{1, 0, 0}, Case{2000000000, 2000000000, Mt::PROGRESS_COMPLETE}})
        EXPECT_EQ(c.progress, Mt::ProgressOf(c.done, c.total)) << c.done << "/" << c.total;
    EXPECT_DOUBLE_EQ(100.0, Mt::ProgressToPercent(Mt::PROGRESS_COMPLETE));
}

} // namespace
