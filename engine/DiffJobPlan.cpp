// The rules a compared plan must pass before it is carried out.
#include "engine/DiffJob.h"

#include "engine/RootFolder.h"
#include "fs/WholeFile.h"

#include <windows.h>

namespace {

// The counters of the actions that change a side, in SyncCounts' order.
constexpr int LEFT_COUNTERS[] = {SyncCounts::CREATE_FOLDER_LEFT,   SyncCounts::DELETE_FOLDER_LEFT,
                                 SyncCounts::DELETE_FILE_LEFT,     SyncCounts::COPY_TO_LEFT,
                                 SyncCounts::OVERWRITE_NEWER_LEFT, SyncCounts::MOVE_FILE_LEFT,
                                 SyncCounts::RENAME_FOLDER_LEFT};
constexpr int RIGHT_COUNTERS[] = {SyncCounts::CREATE_FOLDER_RIGHT,   SyncCounts::DELETE_FOLDER_RIGHT,
                                  SyncCounts::DELETE_FILE_RIGHT,     SyncCounts::COPY_TO_RIGHT,
                                  SyncCounts::OVERWRITE_NEWER_RIGHT, SyncCounts::MOVE_FILE_RIGHT,
                                  SyncCounts::RENAME_FOLDER_RIGHT};

} // namespace

// Reads the engine's tree as the comparison left it, so the answers hold only until the tree is
// rebuilt or a sync starts to act on it.
PlanRisks DiffJob::Risks(int32_t maxDeletePercent) const {
    PlanRisks risks;
    risks.counts = CountPlannedActions(engine.root);
    risks.editedOnBothSides = CountEditedOnBothSides(engine.root);
    // The return value says whether the limit was passed; the details come back through
    // risks.deletion.
    risks.massDeletion = FindMassDeletion(engine, maxDeletePercent, risks.deletion);
    // A side without room for what it receives would fail every copy with "Disk full.".
    risks.space[0] = engine.SpaceFor(true);
    risks.space[1] = engine.SpaceFor(false);
    return risks;
}

bool DiffJob::PlanChanges(bool left) const {
    const SyncCounts counts = CountPlannedActions(engine.root);
    // Both tables must keep the same length: a counter added to one needs its partner in the
    // other, or the conditional yields a plain pointer, which a range-based for cannot walk.
    for (int index : left ? LEFT_COUNTERS : RIGHT_COUNTERS)
        if (counts[index] > 0)
            return true;
    return false;
}

// With the left root missing, a plan of three copies to the left passes; one that also deletes a
// file on the right returns true with left set to true. When it returns false, left is not
// written.
bool DiffJob::MissingRootInTheWay(bool& left) const {
    for (bool side : {true, false})
        if (RootMissing(side) && PlanChanges(!side)) {
            left = side;
            return true;
        }
    return false;
}

bool DiffJob::MakeMissingRoots(bool& failedLeft, uint32_t& error, bool (&made)[2]) {
    // Cleared first so that made is valid on failure too: with the left root made and the right
    // one failing, it reads {true, false} and the caller knows what now exists.
    made[0] = made[1] = false;
    for (bool left : {true, false}) {
        if (!RootMissing(left))
            continue;
        const WholeFile::FolderResult result =
            WholeFile::MakeFolderWithParents(ShownRoot(left ? engine.leftRoot : engine.rightRoot));
        if (!result.made) {
            failedLeft = left;
            error = result.error;
            return false;
        }
        made[left ? 0 : 1] = true;
        // From here the root counts as present: a second call skips it, and MissingRootInTheWay no
        // longer holds the plan back because of it.
        missing[left ? 0 : 1] = false;
    }
    return true;
}
