#pragma once
// How a long engine operation asks whether it may go on and where it reports its progress.
#include "mt/CriticalSection.h"

#include <cstdint>

class IJobControl {
public:
    // False once the job has been told to stop.
    virtual bool KeepRunning() = 0;
    // done of total items are finished.
    virtual void PublishProgress(int32_t done, int32_t total) = 0;

protected:
    ~IJobControl() = default;
};

// The worker's lock-protected running flag and progress value.
class LockedJobControl : public IJobControl {
public:
    LockedJobControl(Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue)
        : runningFlag(runningFlag), progressValue(progressValue) {}
    bool KeepRunning() override { return runningFlag.Get(); }
    void PublishProgress(int32_t done, int32_t total) override {
        progressValue.Set(Mt::ProgressOf(done, total));
    }

private:
    Mt::LockedFlag& runningFlag;
    Mt::LockedProgress& progressValue;
};

// For work that runs on the window's thread: never stops, reports nothing.
class UnstoppableJob : public IJobControl {
public:
    bool KeepRunning() override { return true; }
    void PublishProgress(int32_t, int32_t) override {}
};
