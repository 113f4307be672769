// Operations on one row of the view, run on the window's thread while no job runs: copy one file
// to the other side (creating the folders on its path first), delete a folder tree or a file on
// one side. Each changes the disk and the tree at once; the caller rebuilds the rows.
#include "fs/WholeFile.h"
#include "engine/DiffEngine.h"
#include "fs/CopyJournal.h"
#include "fs/FilePrimitives.h"
#include "fs/SystemError.h"

#include <cwchar>
#include <vector>

namespace {

// The folders from the top down to the one whose own index is folderIndex, searched level by
// level and skipping excluded folders with their subtrees. False when there is none.
bool FindFolderPath(DiffRecord& folder, int32_t folderIndex, std::vector<DiffTree::iterator>& path) {
    for (auto it = folder.folders.begin(); it != folder.folders.end(); ++it) {
        if (!it->second.Has(DiffFlag::EXCLUDED) && it->second.folderIndex == folderIndex) {
            path.push_back(it);
            return true;
        }
    }
    for (auto it = folder.folders.begin(); it != folder.folders.end(); ++it) {
        if (it->second.Has(DiffFlag::EXCLUDED))
            continue;
        path.push_back(it);
        if (FindFolderPath(it->second, folderIndex, path))
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

// Tells the caller (if it asked) of an action on one entry that was not done: failed with the
// system's error, or skipped for the reason given.
static void ReportFailedWith(const DiffEngine& engine, IJobControl* failures, const DiffNode& node, bool left,
                             uint32_t error) {
    if (failures)
        failures->ActionFailed(
            {node.second.state, left, engine.RelativePath(node), engine.FailureReason(left, error), error});
}

static void ReportFailed(const DiffEngine& engine, IJobControl* failures, const DiffNode& node, bool left,
                         const wchar_t* reason) {
    if (failures)
        failures->ActionFailed({node.second.state, left, engine.RelativePath(node), reason, 0});
}

// The copy of one file, toLeft choosing the direction.
static bool CopyOneFile(DiffEngine& engine, int32_t row, bool toLeft, IJobControl* failures) {
    if (row < 0 || size_t(row) >= engine.rows.size())
        return false;
    DiffNode& node = *engine.rows[size_t(row)];
    DiffRecord& file = node.second;
    const uint16_t sourceSide = toLeft ? DiffFlag::ON_RIGHT : DiffFlag::ON_LEFT;
    const uint16_t targetSide = toLeft ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT;
    if (file.IsFolder() || !file.Has(sourceSide) || !engine.HasRoot(toLeft))
        return false;

    // Mark every folder on the file's path, then create the marked ones parents first.
    const int8_t mark = toLeft ? DiffState::FOLDER_MARK_LEFT : DiffState::FOLDER_MARK_RIGHT;
    std::vector<DiffTree::iterator> path;
    if (file.folderIndex != -1 && FindFolderPath(engine.root, file.folderIndex, path)) {
        for (auto it : path)
            it->second.state = mark;
        for (auto it : path) {
            DiffRecord& folder = it->second;
            if (!engine.HasOwnPath(folder))
                continue; // keeps its mark until the next comparison
            const WholeFile::FolderResult made = WholeFile::MakeFolder(engine.EntryPath(*it, toLeft));
            if (!made.made) {
                ReportFailedWith(engine, failures, *it, toLeft, made.error);
                continue;
            }
            // A side that was already there keeps its own time.
            if (!folder.Has(targetSide))
                folder.TakeOtherSide(toLeft);
            folder.state = DiffState::FOLDER_BOTH;
        }
    }

    // As the sync does: a file edited since the comparison is not written over, nor copied in a
    // state the user did not see; its temporary file is listed in the journal first.
    const CopyCheck check{SeenStamp(file, !toLeft), SeenStamp(file, toLeft),
                          BeginCopies(engine.leftRoot, engine.rightRoot)};
    engine.StartKeptVersions();
    int64_t held = 0;
    const CopyOutcome copied = engine.CopyForSync(
        engine.EntryPath(node, !toLeft), engine.EntryPath(node, toLeft), toLeft, check, KeepGoing(), &held);
    EndCopies(check.token);
    switch (copied.result) {
    case CopyResult::DONE:
        file.state = DiffState::FILE_EQUAL;
        file.TakeOtherSide(toLeft);
        (toLeft ? file.timeLeft : file.timeRight) = held;
        break;
    case CopyResult::FAILED:
    case CopyResult::STOPPED: // nothing stops a command on one entry
        ReportFailedWith(engine, failures, node, toLeft, copied.error);
        break;
    case CopyResult::CHANGED:
        ReportFailed(engine, failures, node, toLeft, CHANGED_SINCE_COMPARISON);
        break;
    }
    return copied.result == CopyResult::DONE;
}

bool DiffEngine::CopyFileToLeft(int32_t row, IJobControl* failures) {
    return CopyOneFile(*this, row, true, failures);
}

bool DiffEngine::CopyFileToRight(int32_t row, IJobControl* failures) {
    return CopyOneFile(*this, row, false, failures);
}

bool DiffEngine::DeleteFolderOnSide(int32_t folderIndex, bool left, IJobControl* failures) {
    std::vector<DiffTree::iterator> path;
    bool deleted = false;
    if (folderIndex != -1 && HasRoot(left) && FindFolderPath(root, folderIndex, path) &&
        HasOwnPath(path.back()->second) && !HoldsOtherRoot(path.back()->second, left)) {
        StartKeptVersions();
        const SystemResult removed = RemoveFolderForSync(FolderPath(folderIndex, left), left);
        deleted = removed.ok;
        if (deleted) {
            DiffRecord& parent = path.size() > 1 ? path[path.size() - 2]->second : root;
            parent.folders.erase(path.back());
        } else {
            ReportFailedWith(*this, failures, *path.back(), left, removed.error);
        }
    }
    return deleted;
}

bool DiffEngine::DeleteFileOnSide(int32_t folderIndex, bool left, const wchar_t* name,
                                  IJobControl* failures) {
    DiffRecord* folder = nullptr;
    std::vector<DiffTree::iterator> path;
    if (folderIndex == -1)
        folder = &root;
    else if (FindFolderPath(root, folderIndex, path) && HasOwnPath(path.back()->second))
        folder = &path.back()->second;

    bool deleted = false;
    if (folder && name && HasRoot(left)) {
        auto it = folder->files.find(DiffNameKey(name));
        // The map folds case; the file to delete must carry exactly this name.
        if (it != folder->files.end() && std::wcscmp(it->first.name, name) == 0) {
            std::wstring filePath = FolderPath(folderIndex, left) + L"\\" + name;
            StartKeptVersions();
            const StampCheckResult seen = CheckStamp(filePath, SeenStamp(it->second, left));
            if (seen.check == StampCheck::UNKNOWN) {
                ReportFailedWith(*this, failures, *it, left, seen.error);
            } else if (seen.check == StampCheck::CHANGED) {
                ReportFailed(*this, failures, *it, left, CHANGED_SINCE_COMPARISON);
            } else if (const SystemResult removed = RemoveFileForSync(filePath, left)) {
                deleted = true;
                folder->files.erase(it);
            } else {
                ReportFailedWith(*this, failures, *it, left, removed.error);
            }
        }
    }
    return deleted;
}
