// A job's body: comparison or sync, and the end every job shares.
#include "engine/DiffEngine.h"

#include <new>

void DiffEngine::RunJob(JobMode mode, IJobControl& job) {
    outOfMemory = false;
    try {
        switch (mode) {
        case JobMode::COMPARE:
            ScanAndCompare(job);
            break;
        case JobMode::SYNC:
            SyncTree(job);
            break;
        }
    } catch (const std::bad_alloc&) {
        // A tree too big for the process: what was built is given back at once, and the window
        // says so instead of showing part of it.
        ClearTree();
        itemTotal = 0;
        itemDone = 0;
        outOfMemory = true;
    }
    // The tree's own work ends the job; the starter lays out its rows on its own thread.
    MarkTree();
}
