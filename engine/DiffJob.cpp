// The worker's job body: comparison or sync, and the end every job shares.
#include "engine/DiffEngine.h"

bool DiffEngine::StartJob(HWND target, JobMode mode) {
    if (worker.HoldsThread())
        return false;
    jobMode = mode;
    return worker.Start(target, this);
}

int32_t DiffEngine::JobBody(Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                            Mt::LockedFlag& restartClock) {
    // The estimate counts from here, not from the thread's creation.
    restartClock.Set(true);
    LockedJobControl job(runningFlag, progressValue);
    if (jobMode == JOB_COMPARE)
        ScanAndCompare(job);
    else if (jobMode == JOB_SYNC)
        SyncTree(job);
    runningFlag.Set(false);
    progressValue.Set(Mt::PROGRESS_COMPLETE);
    RebuildRows(true);
    return 0;
}
