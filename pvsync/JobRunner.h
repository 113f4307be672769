#pragma once
// Runs the engine's jobs on its worker thread as the window does, for a console: the job's end
// comes through a callback that wakes the waiting thread, progress (percent and the time-left
// text) goes to standard error when it is a console, and Ctrl+C asks the job to stop as "Stop"
// does, so that what was done stays done and nothing is left half-written.
#include "engine/DiffEngine.h"
#include "pvsync/Output.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class JobRunner : public IJobReport {
public:
    JobRunner(DiffEngine& engine, Output& progress);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Runs one job to its end; false when it could not be started. activity names the job in the
    // progress line.
    bool Run(JobMode mode, const wchar_t* activity);
    // Ctrl+C (or Ctrl+Break, or the console closing) was pressed during this run.
    static bool StopRequested();

    // The failed actions of the sync jobs run so far, and the notes of every job.
    std::vector<FailedAction> failures;
    std::vector<std::wstring> notes;

    void ActionFailed(const FailedAction& failure) override;
    void JobNote(const std::wstring& text) override;
    void JobEnded(int32_t result) override;

private:
    void ShowProgress(const wchar_t* activity);

    DiffEngine& engine;
    Output& progress;
    std::mutex lock;
    std::condition_variable endSignal;
    bool ended = false;
    size_t shownLength = 0; // of the progress line on the console
};
