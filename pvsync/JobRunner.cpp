#include "pvsync/JobRunner.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cwchar>

namespace {

// The console's control handler has no argument: it finds the running job here.
std::atomic<DiffJob*> runningJob{nullptr};
std::atomic<bool> stopRequested{false};
std::atomic<bool> jobRunning{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
    stopRequested = true;
    if (DiffJob* job = runningJob.load())
        job->Stop();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // The console is closing or the session ends: the process is ended once this returns, so
    // give the job the moment it needs to finish the action under way.
    for (int i = 0; i < 40 && jobRunning; ++i)
        Sleep(100);
    return TRUE;
}

} // namespace

JobRunner::JobRunner(DiffJob& job, Output& progress, UserPreferences& preferences)
    : job(job), progress(progress), preferences(preferences) {
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

JobRunner::~JobRunner() {
    runningJob = nullptr;
    SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
}

bool JobRunner::StopRequested() {
    return stopRequested;
}

JobRunner::Ran JobRunner::Run(JobMode mode, const wchar_t* activity) {
    if (stopRequested)
        return Ran();
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = false;
    }
    jobRunning = true;
    runningJob = &job;
    if (const SystemResult started = job.Start(mode, this); !started) {
        runningJob = nullptr;
        jobRunning = false;
        return Ran{false, true, started.error};
    }
    // A Ctrl+C that came between the check above and the start found no job to stop.
    if (stopRequested)
        job.Stop();
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        if (endSignal.wait_for(guard, std::chrono::milliseconds(1000), [this] { return ended; }))
            break;
        guard.unlock();
        ShowProgress(activity);
    }
    job.Finish(&preferences);
    runningJob = nullptr;
    jobRunning = false;
    if (progress.IsConsole() && shownLength > 0) {
        progress.Write(L"\r" + std::wstring(shownLength, L' ') + L"\r");
        shownLength = 0;
    }
    return Ran{true, false, 0};
}

void JobRunner::ShowProgress(const wchar_t* activity) {
    if (!progress.IsConsole())
        return;
    wchar_t text[Mt::ESTIMATE_TEXT_SIZE] = {};
    const double percent = job.Estimate(text);
    wchar_t line[160];
    if (stopRequested)
        swprintf(line, 160, L"%ls: Trying to stop, please wait...", activity);
    else
        swprintf(line, 160, L"%ls: %3d%%  %ls", activity, int(percent), text);
    std::wstring shown = line;
    const size_t length = shown.size();
    if (length < shownLength)
        shown.append(shownLength - length, L' ');
    shownLength = length;
    progress.Write(L"\r" + shown);
}

void JobRunner::JobEnded(int32_t) {
    std::lock_guard<std::mutex> guard(lock);
    ended = true;
    endSignal.notify_all();
}
