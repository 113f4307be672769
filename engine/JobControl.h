#pragma once
// How a long engine operation asks whether it may go on, where it reports its progress and its
// failed actions, and how a job on the worker tells its starter that it has ended.
#include "engine/DiffTree.h"
#include "mt/CriticalSection.h"

#include <cstdint>
#include <string>

// The starter's side of a job run on the worker thread. Both calls come on the worker thread.
// The window answers JobEnded by posting itself the end-of-job message; a console program wakes
// its waiting thread.
class IJobReport {
public:
    // A planned action of a sync that could not be done; the node keeps its planned state. path
    // is the path acted on, error the system's error code of the failure (0 when there is none).
    virtual void ActionFailed(const DiffNode& node, const std::wstring& path, uint32_t error) {
        (void)node, (void)path, (void)error;
    }
    // The job's last step, after the final rows rebuild. The starter then waits for the worker
    // (worker.Wait()) and has the tree to itself again.
    virtual void JobEnded(int32_t result) = 0;

protected:
    ~IJobReport() = default;
};

class IJobControl {
public:
    // False once the job has been told to stop.
    virtual bool KeepRunning() = 0;
    // done of total items are finished.
    virtual void PublishProgress(int32_t done, int32_t total) = 0;
    // As IJobReport::ActionFailed; ignored unless someone asked to hear of it.
    virtual void ActionFailed(const DiffNode& node, const std::wstring& path, uint32_t error) {
        (void)node, (void)path, (void)error;
    }

protected:
    ~IJobControl() = default;
};

// The worker's lock-protected running flag and progress value; failures go to the job's report.
class LockedJobControl : public IJobControl {
public:
    LockedJobControl(Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                     IJobReport* report = nullptr)
        : runningFlag(runningFlag), progressValue(progressValue), report(report) {}
    bool KeepRunning() override { return runningFlag.Get(); }
    void PublishProgress(int32_t done, int32_t total) override {
        progressValue.Set(Mt::ProgressOf(done, total));
    }
    void ActionFailed(const DiffNode& node, const std::wstring& path, uint32_t error) override {
        if (report)
            report->ActionFailed(node, path, error);
    }

private:
    Mt::LockedFlag& runningFlag;
    Mt::LockedProgress& progressValue;
    IJobReport* report;
};

// For work that runs on the window's thread: never stops, reports nothing.
class UnstoppableJob : public IJobControl {
public:
    bool KeepRunning() override { return true; }
    void PublishProgress(int32_t, int32_t) override {}
};
