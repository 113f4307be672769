// Moves whose two places lie on different volumes of one side: a folder of the side can be another
// file system mounted there, and no rename joins the two. The sync then does what the move stood
// for, the copy to the new place and the deletion of the old one, with the checks each of them
// has; the deletion follows only a copy that was made.
#include "engine/DiffEngine.h"
#include "engine/SyncCounts.h"

#include <string>

MoveOutcome DiffEngine::MoveAcrossVolumes(DiffNode& target, DiffNode& source, bool left) {
    DiffRecord& created = target.second;
    if (!created.IsFolder()) {
        // Made once the file walk is done, so that no walk comes to its old place after it.
        crossVolumeMoves.push_back(&target);
        return MoveOutcome::NOT_MOVED;
    }
    // The folder is made and what it holds is moved file by file, each falling back in turn; the
    // old folder goes once it is empty, as a planned deletion does.
    moves.Forget(created, source.second);
    created.state = left ? DiffState::FOLDER_CREATE_LEFT : DiffState::FOLDER_CREATE_RIGHT;
    source.second.state = left ? DiffState::FOLDER_DELETE_LEFT : DiffState::FOLDER_DELETE_RIGHT;
    itemTotal += 1 + CountSyncItems(created) + CountSyncItems(source.second);
    return MoveOutcome::FOLDER_TO_CREATE;
}

void DiffEngine::CopyForCrossVolumeMoves(IJobControl& job) {
    std::vector<DiffNode*> targets;
    targets.swap(crossVolumeMoves);
    int made[2] = {0, 0};
    for (DiffNode* target : targets) {
        if (!job.KeepRunning())
            break;
        const MovePlan* plan = moves.Of(target->second);
        DiffTree* sourceMap = nullptr;
        DiffNode* source = plan ? FindEntry(plan->from, false, &sourceMap) : nullptr;
        if (!source)
            continue;
        const bool left = plan->left;
        DiffRecord& file = target->second;
        file.state = left ? DiffState::FILE_COPY_TO_LEFT : DiffState::FILE_COPY_TO_RIGHT;
        int64_t held = 0;
        if (!SyncCopyFile(*target, left, job, held)) {
            // Still planned as the move, its old place untouched.
            file.state = left ? DiffState::FILE_MOVE_TO_LEFT : DiffState::FILE_MOVE_TO_RIGHT;
            continue;
        }
        file.state = DiffState::FILE_EQUAL;
        file.TakeOtherSide(left);
        (left ? file.timeLeft : file.timeRight) = held;
        moves.Forget(file, source->second);
        ++made[left ? 0 : 1];
        DiffRecord& old = source->second;
        old.state = left ? DiffState::FILE_DELETE_LEFT : DiffState::FILE_DELETE_RIGHT;
        if (!SyncDeleteFile(*source, left, job))
            continue;
        const uint16_t other = left ? DiffFlag::ON_RIGHT : DiffFlag::ON_LEFT;
        old.flags &= other;
        if (!old.Has(other))
            sourceMap->erase(sourceMap->find(source->first.name));
    }
    for (bool left : {true, false}) {
        const int count = made[left ? 0 : 1];
        if (count > 0)
            job.JobNote(
                std::to_wstring(count) + (count == 1 ? L" move on the " : L" moves on the ") +
                (left ? L"left" : L"right") + (count == 1 ? L" was" : L" were") +
                L" made as a copy and a deletion: the old and the new place lie on different volumes.");
    }
}
