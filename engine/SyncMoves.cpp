// The sync's moves: a file moved, or a folder renamed with everything in it, on one side, instead
// of a copy of it and a deletion of its old place. Nothing is lost by a move, so it needs no
// question of its own; like the other steps it first makes sure that both places are still what
// the comparison saw, and a move that cannot be made is reported and changes nothing.
#include "engine/DiffEngine.h"
#include "engine/SyncRecord.h"
#include "fs/FilePrimitives.h"
#include "fs/FileStamp.h"
#include "fs/NameCase.h"
#include "fs/SystemError.h"

#include <windows.h>

#include <cwchar>

namespace {

// The side's entry of an old place, as the new place now holds it.
void TakeSide(DiffRecord& to, const DiffRecord& from, bool left) {
    to.flags |= left ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT;
    if (left) {
        to.sizeLeft = from.sizeLeft;
        to.timeLeft = from.timeLeft;
    } else {
        to.sizeRight = from.sizeRight;
        to.timeRight = from.timeRight;
    }
}

// After a folder's rename: its new place holds, on that side, everything the old one held.
void TakeRenamed(DiffRecord& created, const DiffRecord& renamed, bool left) {
    TakeSide(created, renamed, left);
    created.state = DiffState::FOLDER_BOTH;
    for (DiffNode& file : created.files) {
        const auto old = renamed.files.find(file.first.name);
        if (old == renamed.files.end())
            continue;
        TakeSide(file.second, old->second, left);
        file.second.state = DiffState::FILE_EQUAL;
    }
    for (DiffNode& sub : created.folders) {
        const auto old = renamed.folders.find(sub.first.name);
        if (old != renamed.folders.end())
            TakeRenamed(sub.second, old->second, left);
    }
}

// The node's file on the side is still what the comparison saw (absent where it saw none).
bool AsSeen(const DiffEngine& engine, const DiffNode& node, bool left) {
    FileStamp now;
    return ReadFileStamp(engine.EntryPath(node, left).c_str(), now) && now == SeenStamp(node.second, left);
}

// A folder is at the path (true) or nothing is (false for anything else).
bool FolderThere(const std::wstring& path, bool& there) {
    const DWORD attributes = GetFileAttributesW(LongPath(path.c_str()).c_str());
    there = attributes != INVALID_FILE_ATTRIBUTES;
    if (!there)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Both places of a move are as the comparison saw them: a file's old place and its source on the
// other side unchanged and its new place empty; a folder's old place a folder, its new one empty.
bool PlacesAsSeen(const DiffEngine& engine, const DiffNode& target, const DiffNode& source, bool left) {
    if (!target.second.IsFolder())
        return AsSeen(engine, source, left) && AsSeen(engine, target, left) && AsSeen(engine, target, !left);
    bool oldThere = false, newThere = true;
    return engine.HasOwnPath(target.second) && engine.HasOwnPath(source.second) &&
           FolderThere(engine.EntryPath(source, left), oldThere) && oldThere &&
           FolderThere(engine.EntryPath(target, left), newThere) && !newThere;
}

} // namespace

SystemResult DiffEngine::MoveOnSide(const std::wstring& from, const std::wstring& to, bool left) {
    const std::wstring root = left ? leftRoot : rightRoot;
    // Neither MOVEFILE_COPY_ALLOWED (to another volume it would be a copy after all) nor
    // MOVEFILE_REPLACE_EXISTING (whatever is at the new place stays).
    return CallResult(MoveFileExW(LongPath((root + L'\\' + from).c_str()).c_str(),
                                  LongPath((root + L'\\' + to).c_str()).c_str(), 0));
}

MoveOutcome DiffEngine::SyncMove(DiffNode& target, IJobControl& job) {
    DiffRecord& entry = target.second;
    const bool folder = entry.IsFolder();
    const bool left = entry.state == (folder ? DiffState::FOLDER_RENAME_LEFT : DiffState::FILE_MOVE_TO_LEFT);
    const MovePlan* plan = moves.Of(entry);
    if (plan && plan->caseOnly)
        return SyncCaseRename(target, *plan, job) ? MoveOutcome::MOVED : MoveOutcome::NOT_MOVED;
    DiffTree* sourceMap = nullptr;
    DiffNode* source = plan ? FindEntry(plan->from, folder, &sourceMap) : nullptr;
    // Excluded since the comparison: it takes no part in the sync.
    if (source && source->second.Has(DiffFlag::EXCLUDED))
        return MoveOutcome::NOT_MOVED;
    if (!source || !HasRoot(left) || !HasRoot(!left) || !PlacesAsSeen(*this, target, *source, left)) {
        ReportFailure(target, left, job, CHANGED_SINCE_COMPARISON);
        return MoveOutcome::NOT_MOVED;
    }
    const SystemResult moved = MoveOnSide(plan->from, plan->to, left);
    if (!moved && moved.error == ERROR_NOT_SAME_DEVICE)
        return MoveAcrossVolumes(target, *source, left);
    if (!moved) {
        ReportError(target, left, job, moved.error);
        return MoveOutcome::NOT_MOVED;
    }
    if (folder) {
        TakeRenamed(entry, source->second, left);
        RecordChange(left, {RunChange::FolderRenamed, plan->to, plan->from, {}, {}});
    } else {
        TakeSide(entry, source->second, left);
        entry.state = DiffState::FILE_EQUAL;
        RecordChange(left, {RunChange::Moved, plan->to, plan->from, SeenStamp(entry, left), {}});
    }
    moves.Forget(entry, source->second);
    sourceMap->erase(sourceMap->find(source->first.name));
    return MoveOutcome::MOVED;
}

bool DiffEngine::SyncCaseRename(DiffNode& node, const MovePlan& plan, IJobControl& job) {
    DiffRecord& entry = node.second;
    const bool left = plan.left;
    bool there = false;
    const bool asSeen =
        entry.IsFolder() ? FolderThere(EntryPath(node, left), there) && there : AsSeen(*this, node, left);
    if (!HasRoot(left) || entry.Has(DiffFlag::EXCLUDED) || !asSeen) {
        if (!entry.Has(DiffFlag::EXCLUDED))
            ReportFailure(node, left, job, CHANGED_SINCE_COMPARISON);
        return false;
    }
    const std::wstring root = left ? leftRoot : rightRoot;
    const SystemResult renamed = RenameCase(root + L'\\' + plan.from, root + L'\\' + plan.to);
    if (!renamed) {
        ReportError(node, left, job, renamed.error);
        return false;
    }
    // Its undo gives the name its old case back.
    RecordChange(left, entry.IsFolder()
                           ? RunEntry{RunChange::FolderRenamed, plan.to, plan.from, {}, {}}
                           : RunEntry{RunChange::Moved, plan.to, plan.from, SeenStamp(entry, left), {}});
    // Both sides now carry the name the key needs: the new case is written over the key's own
    // characters (the same length, and the same place in the key order, which ignores case).
    const std::wstring name = plan.to.substr(plan.to.size() - std::wcslen(node.first.name));
    std::wmemcpy(const_cast<wchar_t*>(node.first.name), name.c_str(), name.size());
    if (entry.IsFolder() && HasOwnPath(entry)) {
        std::wstring& own = folderPaths[size_t(entry.folderIndex)];
        own.replace(own.size() - name.size(), name.size(), name);
    }
    rightNames.erase(&entry);
    entry.flags &= ~DiffFlag::NAME_CASE_DIFFERS;
    entry.state = entry.IsFolder() ? DiffState::FOLDER_BOTH : DiffState::FILE_EQUAL;
    moves.Forget(entry, entry);
    return true;
}
