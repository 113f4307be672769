// A job on the engine's worker: started, stopped, and what it leaves the user to hear of.
#include "engine/DiffJob.h"

DiffJob::~DiffJob() {
    if (engine.worker.HoldsThread()) {
        engine.worker.Stop();
        engine.worker.Wait();
    }
}

bool DiffJob::Start(JobMode mode, IJobReport* starterReport) {
    if (engine.worker.HoldsThread())
        return false;
    starter = starterReport;
    outcome = JobOutcome();
    outcome.mode = mode;
    stopAsked = false;
    // A sync carries out the plan it was given; a second one would act on what the first did.
    compared = false;
    return engine.StartJob(this, mode);
}

void DiffJob::Stop() {
    stopAsked = true;
    engine.worker.Stop();
}

double DiffJob::Estimate(wchar_t (&text)[Mt::ESTIMATE_TEXT_SIZE]) {
    return engine.worker.Estimate(text);
}

const JobOutcome& DiffJob::Finish(UserPreferences* preferences) {
    engine.worker.Wait();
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
