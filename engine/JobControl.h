#pragma once
// How a long engine operation asks whether it may go on, where it reports its progress and its
// failed actions, and how a job on the worker tells its starter that it has ended.
#include "engine/DiffTree.h"
#include "mt/CriticalSection.h"

#include <cstdint>
#include <string>

// A planned action of a sync that was not done; its node keeps its planned state.
struct FailedAction {
    int8_t state;        // the planned action (a folder state 2 to 5, a file state 17 to 22)
    bool left;           // the side the action changes
    std::wstring path;   // of the entry, relative to the roots
    std::wstring reason; // for the user: the system's text of the error, or why it was skipped
    uint32_t error;      // the system's error code; 0 when the action was skipped on purpose
};

// Why an action was skipped: the entry is not what the comparison saw.
extern const wchar_t* const CHANGED_SINCE_COMPARISON;
// Why a file or folder was not made: the folder it goes in could not be made, and was reported.
extern const wchar_t* const FOLDER_NOT_MADE;
extern const wchar_t* const PARENT_NOT_MADE;
// Why a folder was not deleted: the user excluded something in it, which would go with it.
extern const wchar_t* const HOLDS_EXCLUDED_ENTRIES;
// Why nothing could be kept: a file has the versions folder's name at the side's root.
extern const wchar_t* const VERSIONS_NAME_TAKEN;

// The starter's side of a job run on the worker thread. Both calls come on the worker thread.
// The window answers JobEnded by posting itself the end-of-job message; a console program wakes
// its waiting thread.
class IJobReport {
public:
    // A planned action of a sync that was not done.
    virtual void ActionFailed(const FailedAction& failure) { (void)failure; }
    // Something the job did or left alone that the user should hear of, though nothing failed (a
    // folder kept for what it holds, a temporary file of an interrupted copy removed).
    virtual void JobNote(const std::wstring& text) { (void)text; }
    // The job's last step, after the tree is marked. The starter then waits for the worker
    // (DiffJob::Finish) and has the tree to itself again.
    virtual void JobEnded(int32_t result) = 0;

protected:
    ~IJobReport() = default;
};

class IJobControl {
public:
    // False once the job has been told to stop.
    virtual bool KeepRunning() = 0;
    // The same answer for the job's own workers (the scan's listers): asked on any thread and not
    // counted as a stop check. False where the control cannot tell another thread (the job then
    // ends its workers at its next stop check).
    virtual bool StopAsked() const { return false; }
    // done of total items are finished.
    virtual void PublishProgress(int32_t done, int32_t total) = 0;
    // As IJobReport::ActionFailed and JobNote; ignored unless someone asked to hear of them.
    virtual void ActionFailed(const FailedAction& failure) { (void)failure; }
    virtual void JobNote(const std::wstring& text) { (void)text; }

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
    bool StopAsked() const override { return !runningFlag.Get(); }
    void PublishProgress(int32_t done, int32_t total) override {
        progressValue.Set(Mt::ProgressOf(done, total));
    }
    void ActionFailed(const FailedAction& failure) override {
        if (report)
            report->ActionFailed(failure);
    }
    void JobNote(const std::wstring& text) override {
        if (report)
            report->JobNote(text);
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
