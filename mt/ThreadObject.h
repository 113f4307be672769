#pragma once
// The reusable worker: one thread that runs one job, three lock-protected values shared with it,
// and a message posted to a window when the job has returned.
//
// Use from the window's thread:
//   Start(hwnd, &job)   start the job; false while a thread is still held (call Wait first)
//   Stop()              ask the job to end at its next check
//   Estimate(text)      on the window's timer: percent for the progress bar and the status text
//   Wait()              on the end-of-job message (END_OF_JOB_MESSAGE, lParam END_OF_JOB_NOTICE)
#include "base/UniqueHandle.h"
#include "mt/CriticalSection.h"
#include "mt/IThread.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace Mt {

constexpr UINT END_OF_JOB_MESSAGE = WM_USER;  // 0x400
constexpr LPARAM END_OF_JOB_NOTICE = 0x10064; // notice code 100 in the low word, 1 in the high word
constexpr size_t ESTIMATE_TEXT_SIZE = 64;

class ThreadObject {
public:
    ThreadObject();
    virtual ~ThreadObject();
    ThreadObject(const ThreadObject&) = delete;
    ThreadObject& operator=(const ThreadObject&) = delete;

    // The job run when Start is given none.
    virtual int32_t JobBody(LockedFlag& runningFlag, LockedProgress& progressValue, LockedFlag& restartClock);

    // Starts a thread running job (or the default job body when job is null). When it returns the
    // target window (if any) gets END_OF_JOB_MESSAGE with wParam = the job's result. False when a
    // thread is still held or none could be made (StartError says why).
    bool Start(HWND target, IThread* job);
    // Why the last Start made no thread: the system's error code, 0 when it gave none.
    uint32_t StartError() const { return startError; }
    // Waits for the thread without limit and makes the object ready for the next Start.
    void Wait();
    // Asks the running job to stop.
    void Stop() { runningFlag.Set(false); }

    bool IsRunning() const { return runningFlag.Get(); }
    bool HoldsThread() const { return thread.is_valid(); }
    int64_t Progress() const { return progressValue.Get(); }

    // The progress in percent and, in text, "Initializing...", the star animation while nothing
    // is done yet, or the time left. Runs on the window's thread.
    double Estimate(wchar_t (&text)[ESTIMATE_TEXT_SIZE]);

private:
    static unsigned __stdcall ThreadRoutine(void* argument);

    LockedFlag runningFlag;
    LockedProgress progressValue;
    LockedFlag restartClock;
    Sys::UniqueKernelHandle thread;
    unsigned threadId = 0;
    SYSTEMTIME startTime = {};
    IThread* job = nullptr;
    int32_t animationCounter = 0;
    HWND targetWindow = nullptr;
    UINT messageId = END_OF_JOB_MESSAGE;
    uint16_t noticeCode = 1;
    uint32_t startError = 0;
};

} // namespace Mt
