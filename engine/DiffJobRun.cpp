// A job on the job's worker: started, stopped, and what it leaves the user to hear of.
#include "engine/DiffJob.h"

DiffJob::~DiffJob() {
    if (worker.HoldsThread()) {
        worker.Stop();
        worker.Wait();
    }
}

std::wstring NotStartedText(JobMode mode, uint32_t error) {
    std::wstring text = mode == JobMode::SYNC ? L"The synchronization could not be started"
                                              : L"The comparison could not be started";
    if (error == 0)
        return text;
    text += L": " + SystemErrorText(error);
    while (!text.empty() && text.back() == L'.')
        text.pop_back();
    return text;
}

SystemResult DiffJob::Start(JobMode mode, IJobReport* starterReport) {
    if (worker.HoldsThread())
        return FailedWith(ERROR_BUSY);
    starter = starterReport;
    outcome = JobOutcome();
    outcome.mode = mode;
    stopAsked = false;
    // A sync carries out the plan it was given; a second one would act on what the first did.
    compared = false;
    // The report, not the worker, tells the starter of the end: the job knows no window.
    if (!worker.Start(nullptr, this))
        return FailedWith(worker.StartError());
    return Succeeded();
}

int32_t DiffJob::JobBody(Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                         Mt::LockedFlag& restartClock) {
    return Body(outcome.mode, runningFlag, progressValue, restartClock);
}

int32_t DiffJob::Body(JobMode mode, Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                      Mt::LockedFlag& restartClock) {
    // The estimate counts from here, not from the thread's creation.
    restartClock.Set(true);
    LockedJobControl control(runningFlag, progressValue, this);
    engine.RunJob(mode, control);
    runningFlag.Set(false);
    progressValue.Set(Mt::PROGRESS_COMPLETE);
    const int32_t result = 0;
    JobEnded(result);
    return result;
}

void DiffJob::Stop() {
    stopAsked = true;
    worker.Stop();
}

double DiffJob::Estimate(wchar_t (&text)[Mt::ESTIMATE_TEXT_SIZE]) {
    return worker.Estimate(text);
}

const JobOutcome& DiffJob::Finish(UserPreferences* preferences) {
    worker.Wait();
    outcome.stopped = stopAsked;
    outcome.outOfMemory = engine.outOfMemory;
    // Out of memory the tree was cleared, and a stopped comparison's tree is incomplete: neither
    // is a plan to carry out.
    compared = outcome.mode == JobMode::COMPARE && !outcome.stopped && !outcome.outOfMemory;
    outcome.historyNote = engine.history.note;
    outcome.noHistoryFolder = NoHistoryFolder();
    outcome.timeNotice = engine.TimeNotice();
    // A copy may have found a side keeping 2-second times: kept for the next start.
    if (preferences && engine.KeepLearnedTimeSteps(*preferences))
        outcome.timeStepsLost = !SaveUserPreferences(*preferences);
    if (outcome.mode == JobMode::SYNC && outcome.stopped)
        for (int32_t count : CountPlannedActions(engine.root).counts)
            outcome.undone += count;
    return outcome;
}

bool DiffJob::NoHistoryFolder() const {
    // Without a folder for it the history can neither follow deletions nor be kept.
    return engine.history.folder.empty() && engine.history.use &&
           engine.syncDirection == SyncDirection::BOTH_EQUAL;
}

void DiffJob::ActionFailed(const FailedAction& failure) {
    // On the worker; read by the starter only after Finish has waited for it.
    outcome.failures.push_back(failure);
    if (starter)
        starter->ActionFailed(failure);
}

void DiffJob::JobNote(const std::wstring& text) {
    outcome.notes.push_back(text);
    if (starter)
        starter->JobNote(text);
}

void DiffJob::JobEnded(int32_t result) {
    if (starter)
        starter->JobEnded(result);
}
