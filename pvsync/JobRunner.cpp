#include "pvsync/JobRunner.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cwchar>

namespace {

// The console's control handler has no argument: it finds the running job's worker here.
std::atomic<Mt::ThreadObject*> runningWorker{nullptr};
std::atomic<bool> stopRequested{false};
std::atomic<bool> jobRunning{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
    stopRequested = true;
    if (Mt::ThreadObject* worker = runningWorker.load())
        worker->Stop();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // The console is closing or the session ends: the process is ended once this returns, so
    // give the job the moment it needs to finish the action under way.
    for (int i = 0; i < 40 && jobRunning; ++i)
        Sleep(100);
    return TRUE;
}

} // namespace

JobRunner::JobRunner(DiffEngine& engine, Output& progress) : engine(engine), progress(progress) {
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

JobRunner::~JobRunner() {
    runningWorker = nullptr;
    SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
}

bool JobRunner::StopRequested() {
    return stopRequested;
}

bool JobRunner::Run(JobMode mode, const wchar_t* activity) {
    if (stopRequested)
        return false;
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = false;
    }
    jobRunning = true;
    runningWorker = &engine.worker;
    if (!engine.StartJob(this, mode)) {
        runningWorker = nullptr;
        jobRunning = false;
        return false;
    }
    // A Ctrl+C that came between the check above and the start found no job to stop.
    if (stopRequested)
        engine.worker.Stop();
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        if (endSignal.wait_for(guard, std::chrono::milliseconds(1000), [this] { return ended; }))
            break;
        guard.unlock();
        ShowProgress(activity);
    }
    engine.worker.Wait();
    runningWorker = nullptr;
    jobRunning = false;
    if (progress.IsConsole() && shownLength > 0) {
        progress.Write(L"\r" + std::wstring(shownLength, L' ') + L"\r");
        shownLength = 0;
    }
    return true;
}

void JobRunner::ShowProgress(const wchar_t* activity) {
    if (!progress.IsConsole())
        return;
    wchar_t text[Mt::ESTIMATE_TEXT_SIZE] = {};
    const double percent = engine.worker.Estimate(text);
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

void JobRunner::ActionFailed(const FailedAction& failure) {
    // Called on the worker; the lists are read only after the worker was waited for.
    failures.push_back(failure);
}

void JobRunner::JobNote(const std::wstring& text) {
    notes.push_back(text);
}

void JobRunner::JobEnded(int32_t) {
    std::lock_guard<std::mutex> guard(lock);
    ended = true;
    endSignal.notify_all();
}
