// Operations on one row of the view, run on the window's thread while no job runs: copy one file
// to the other side (creating the folders on its path first), delete a folder tree or a file on
// one side. Each changes the disk and the tree at once and ends with a rows rebuild that keeps the
// selection.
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

// Tells the caller (if it asked) of an action on one entry that was not done: with the error the
// failed call left, or skipped for the reason given.
static void ReportFailed(const DiffEngine& engine, IJobControl* failures, const DiffNode& node, bool left,
                         const wchar_t* reason = nullptr) {
    const DWORD error = reason ? 0 : GetLastError();
    if (failures)
        failures->ActionFailed({node.second.state, left, engine.RelativePath(node),
                                reason ? std::wstring(reason) : engine.FailureReason(left, error), error});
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
            SetLastError(ERROR_SUCCESS);
            if (!WholeFile::MakeFolder(engine.EntryPath(*it, toLeft)).made) {
                ReportFailed(engine, failures, *it, toLeft);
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
    SetLastError(ERROR_SUCCESS);
    int64_t held = 0;
    const CopyResult result = engine.CopyForSync(
        engine.EntryPath(node, !toLeft), engine.EntryPath(node, toLeft), toLeft, check, KeepGoing(), &held);
    const DWORD error = GetLastError();
    EndCopies(check.token);
    SetLastError(error);
    switch (result) {
    case CopyResult::DONE:
        file.state = DiffState::FILE_EQUAL;
        file.TakeOtherSide(toLeft);
        (toLeft ? file.timeLeft : file.timeRight) = held;
        break;
    case CopyResult::FAILED:
    case CopyResult::STOPPED: // nothing stops a command on one entry
        ReportFailed(engine, failures, node, toLeft);
        break;
    case CopyResult::CHANGED:
        ReportFailed(engine, failures, node, toLeft, CHANGED_SINCE_COMPARISON);
        break;
    }
    const bool copied = result == CopyResult::DONE;
    engine.RebuildRows(false);
    return copied;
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
        SetLastError(ERROR_SUCCESS);
        deleted = RemoveFolderForSync(FolderPath(folderIndex, left), left);
        if (deleted) {
            DiffRecord& parent = path.size() > 1 ? path[path.size() - 2]->second : root;
            parent.folders.erase(path.back());
        } else {
            ReportFailed(*this, failures, *path.back(), left);
        }
    }
    RebuildRows(false);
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
            SetLastError(ERROR_SUCCESS);
            const StampCheck check = CheckStamp(filePath, SeenStamp(it->second, left));
            if (check == StampCheck::UNKNOWN) {
                ReportFailed(*this, failures, *it, left);
            } else if (check == StampCheck::CHANGED) {
                ReportFailed(*this, failures, *it, left, CHANGED_SINCE_COMPARISON);
            } else if (RemoveFileForSync(filePath, left)) {
                deleted = true;
                folder->files.erase(it);
            } else {
                ReportFailed(*this, failures, *it, left);
            }
        }
    }
    RebuildRows(false);
    return deleted;
}
