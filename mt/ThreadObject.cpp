/*
 * Runs one job at a time on a worker thread and tells a window when it is done. The running flag,
 * the progress and the restart request pass between the threads under their locks. Start fills the
 * job, window and message fields before the thread exists, because the worker reads them without a
 * lock, and Wait sets them back to idle once it has ended.
 */
#include "mt/ThreadObject.h"

#include "mt/TimeLeft.h"

#include <process.h>

namespace Mt {
namespace {

// A local calendar time as seconds of a file time, fractions included.
double ToSeconds(const SYSTEMTIME& time) {
    // A failed conversion gives a hugely negative time: if it hits the current time, elapsed comes
    // out negative and TimeLeftText gives no estimate.
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file))
        return -9.99e300;
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    return static_cast<double>(ticks.QuadPart) / 10000000.0;
}

} // namespace

// One of four gives 25 * 2^31 = 53687091200; the integer product would overflow from about 43
// million done.
int64_t ProgressOf(int64_t done, int64_t total) {
    if (total <= 0)
        return 0;
    // In floating point: done * 100 * 2^31 overflows 64 bits for large counts.
    return static_cast<int64_t>(static_cast<double>(done) * 100.0 / static_cast<double>(total) *
                                static_cast<double>(PROGRESS_ONE_PERCENT));
}

double ProgressToPercent(int64_t progress) {
    return static_cast<double>(progress) / static_cast<double>(PROGRESS_ONE_PERCENT);
}

ThreadObject::ThreadObject() : runningFlag(false), progressValue(0), restartClock(false) {
    GetLocalTime(&startTime);
}

// Waits for the job without asking it to stop; call Stop first for an early end.
ThreadObject::~ThreadObject() {
    Wait();
}

int32_t ThreadObject::JobBody(LockedFlag&, LockedProgress&, LockedFlag&) {
    return 0;
}

bool ThreadObject::Start(HWND target, IThread* newJob) {
    startError = 0;
    if (HoldsThread())
        return false;
    job = newJob;
    runningFlag.Set(true);
    progressValue.Set(0);
    GetLocalTime(&startTime);
    restartClock.Set(false);

    threadId = 0;
    targetWindow = target;
    animationCounter = 0;
    messageId = END_OF_JOB_MESSAGE;
    noticeCode = 100;

    unsigned id = 0;
    uintptr_t handle = _beginthreadex(nullptr, 0, &ThreadObject::ThreadRoutine, this, 0, &id);
    if (handle == 0) {
        // Read before anything else can overwrite it.
        startError = GetLastError();
        runningFlag.Set(false);
        job = nullptr;
        targetWindow = nullptr;
        noticeCode = 1;
        return false;
    }
    thread.reset(reinterpret_cast<HANDLE>(handle));
    threadId = id;
    return true;
}

// The job itself must not call this, as it would wait for its own end.
void ThreadObject::Wait() {
    if (!HoldsThread())
        return;
    WaitForSingleObject(thread.get(), INFINITE);
    thread.reset();
    runningFlag.Set(false);
    job = nullptr;
    targetWindow = nullptr;
    messageId = END_OF_JOB_MESSAGE;
    noticeCode = 1;
    threadId = 0;
}

unsigned __stdcall ThreadObject::ThreadRoutine(void* argument) {
    ThreadObject* self = static_cast<ThreadObject*>(argument);
    int32_t result = self->job
                         ? self->job->JobBody(self->runningFlag, self->progressValue, self->restartClock)
                         : self->JobBody(self->runningFlag, self->progressValue, self->restartClock);
    // Cleared before the post, so a window handling the message already sees IsRunning false; the
    // thread's handle is still held until Wait.
    self->runningFlag.Set(false);
    if (self->targetWindow)
        PostMessageW(self->targetWindow, self->messageId, static_cast<WPARAM>(result),
                     MAKELPARAM(self->noticeCode, 1));
    return static_cast<unsigned>(result);
}

double ThreadObject::Estimate(wchar_t (&text)[ESTIMATE_TEXT_SIZE]) {
    // The job only raises the flag; startTime is rewritten here, on the window's thread, so it
    // needs no lock.
    if (restartClock.Get()) {
        GetLocalTime(&startTime);
        restartClock.Set(false);
    }
    double percent = ProgressToPercent(progressValue.Get());
    SYSTEMTIME now;
    GetLocalTime(&now);
    double elapsed = ToSeconds(now) - ToSeconds(startTime);
    return TimeLeftText(percent, elapsed, animationCounter, text, ESTIMATE_TEXT_SIZE);
}

} // namespace Mt
