#pragma once
// Runs a job's comparison or sync on the engine's worker as the window does, for a console: the job's end
// comes through a callback that wakes the waiting thread, progress (percent and the time-left
// text) goes to standard error when it is a console, and Ctrl+C asks the job to stop as "Stop"
// does, so that what was done stays done and nothing is left half-written.
#include "engine/DiffJob.h"
#include "pvsync/Output.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

class JobRunner : public IJobReport {
public:
    // preferences keep what a sync learned of the sides' times.
    JobRunner(DiffJob& job, Output& progress, UserPreferences& preferences);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // How Run ended: the job ran to its end, or it did not run, for a stop asked before it
    // started or because its worker could not start (error: the system's reason, 0 for none).
    struct Ran {
        bool ran = false;
        bool startFailed = false;
        uint32_t error = 0;
    };
    // Runs one job to its end, its outcome gathered by the job. activity names the job in the
    // progress line.
    Ran Run(JobMode mode, const wchar_t* activity);
    // Ctrl+C (or Ctrl+Break, or the console closing) was pressed during this run.
    static bool StopRequested();

    void JobEnded(int32_t result) override;

private:
    void ShowProgress(const wchar_t* activity);

    DiffJob& job;
    Output& progress;
    UserPreferences& preferences;
    std::mutex lock;
    std::condition_variable endSignal;
    bool ended = false;
    size_t shownLength = 0; // of the progress line on the console
};
