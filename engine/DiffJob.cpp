// The worker's job body: comparison or sync, and the end every job shares.
#include "engine/DiffEngine.h"

#include <new>

bool DiffEngine::StartJob(IJobReport* report, JobMode mode) {
    if (worker.HoldsThread())
        return false;
    jobMode = mode;
    jobReport = report;
    // The report, not the worker, tells the starter of the end: the engine knows no window.
    return worker.Start(nullptr, this);
}

int32_t DiffEngine::JobBody(Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                            Mt::LockedFlag& restartClock) {
    // The estimate counts from here, not from the thread's creation.
    restartClock.Set(true);
    LockedJobControl job(runningFlag, progressValue, jobReport);
    outOfMemory = false;
    try {
        if (jobMode == JobMode::COMPARE)
            ScanAndCompare(job);
        else if (jobMode == JobMode::SYNC)
            SyncTree(job);
    } catch (const std::bad_alloc&) {
        // A tree too big for the process: what was built is given back at once, and the window
        // says so instead of showing part of it.
        ClearTree();
        itemTotal = 0;
        itemDone = 0;
        outOfMemory = true;
    }
    runningFlag.Set(false);
    progressValue.Set(Mt::PROGRESS_COMPLETE);
    // The tree's own work ends the job; the starter lays out its rows on its own thread.
    MarkTree();
    const int32_t result = 0;
    if (jobReport)
        jobReport->JobEnded(result);
    return result;
}
