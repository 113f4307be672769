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

// An entry of the other kind that a copy of a file to a side finds in its way there, and the map
// that holds it: the folder of the file's name, or a file where a folder on its path is to be made.
struct Obstacle {
    DiffTree* map = nullptr;
    DiffTree::iterator at;
};

// The folders on the file's path, none for a file under the root; false when its folder is not
// in the tree (then nothing on the path is made).
bool PathOf(DiffEngine& engine, const DiffRecord& file, std::vector<DiffTree::iterator>& path) {
    return file.folderIndex == -1 || FindFolderPath(engine.root, file.folderIndex, path);
}

// An entry on the target side alone: one on both sides is not of the other kind.
bool OnlyOn(const DiffRecord& entry, bool left) {
    return entry.Has(left ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT) &&
           !entry.Has(left ? DiffFlag::ON_RIGHT : DiffFlag::ON_LEFT);
}

Obstacle FindObstacle(DiffEngine& engine, const DiffNode& node, bool toLeft) {
    Obstacle found;
    std::vector<DiffTree::iterator> path;
    if (!PathOf(engine, node.second, path))
        return found;
    DiffRecord* holder = &engine.root;
    for (auto it : path) {
        if (!it->second.Has(toLeft ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT)) {
            // The first folder to make; nothing below it is on that side.
            const auto file = holder->files.find(it->first.name);
            if (file != holder->files.end() && OnlyOn(file->second, toLeft))
                found = {&holder->files, file};
            return found;
        }
        holder = &it->second;
    }
    const auto folder = holder->folders.find(node.first.name);
    if (folder != holder->folders.end() && OnlyOn(folder->second, toLeft))
        found = {&holder->folders, folder};
    return found;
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

// Takes the obstacle away on the side as the sync does: a file only as the comparison saw it, into
// kept versions (deleted when none are kept), and its node with it. A failure is told of the entry
// that was to take its place.
static bool RemoveObstacle(DiffEngine& engine, const Obstacle& obstacle, const DiffNode& replacement,
                           bool left, IJobControl* failures) {
    const DiffNode& entry = *obstacle.at;
    const std::wstring path = engine.EntryPath(entry, left);
    const std::wstring what = entry.second.IsFolder() ? L"the folder of its name " : L"the file of its name ";
    SystemResult removed = Succeeded();
    if (entry.second.IsFolder()) {
        if (!engine.HasOwnPath(entry.second) || engine.HoldsOtherRoot(entry.second, left)) {
            ReportFailed(engine, failures, replacement, left, (what + L"holds the other side").c_str());
            return false;
        }
        removed = engine.RemoveFolderForSync(path, left);
    } else {
        const StampCheckResult seen = CheckStamp(path, SeenStamp(entry.second, left));
        switch (seen.check) {
        case StampCheck::SAME:
            removed = engine.RemoveFileForSync(path, left);
            break;
        case StampCheck::CHANGED:
            ReportFailed(engine, failures, replacement, left, (what + CHANGED_SINCE_COMPARISON).c_str());
            return false;
        case StampCheck::UNKNOWN:
            removed = FailedWith(seen.error);
            break;
        }
    }
    if (!removed.ok) {
        const std::wstring reason =
            what + (engine.keepVersions ? L"could not be moved aside: " : L"could not be deleted: ") +
            engine.FailureReason(left, removed.error);
        if (failures)
            failures->ActionFailed(
                {replacement.second.state, left, engine.RelativePath(replacement), reason, removed.error});
        return false;
    }
    obstacle.map->erase(obstacle.at);
    return true;
}

// Marks every folder on the file's path, then creates the marked ones parents first. A file in the
// way of the first one to make goes first; when it cannot, nothing is made and the copy is not
// tried (false).
static bool MakeFoldersOnPath(DiffEngine& engine, const DiffNode& node, bool toLeft, const Obstacle& obstacle,
                              IJobControl* failures) {
    const uint16_t targetSide = toLeft ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT;
    const int8_t mark = toLeft ? DiffState::FOLDER_MARK_LEFT : DiffState::FOLDER_MARK_RIGHT;
    std::vector<DiffTree::iterator> path;
    if (!PathOf(engine, node.second, path))
        return true;
    for (auto it : path)
        it->second.state = mark;
    bool fileInTheWay = obstacle.map && !obstacle.at->second.IsFolder();
    for (auto it : path) {
        DiffRecord& folder = it->second;
        if (!engine.HasOwnPath(folder))
            continue; // keeps its mark until the next comparison
        if (fileInTheWay && !folder.Has(targetSide)) {
            fileInTheWay = false;
            if (!RemoveObstacle(engine, obstacle, *it, toLeft, failures))
                return false;
        }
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
    return true;
}

// The copy itself, as the sync does: a file edited since the comparison is not written over, nor
// copied in a state the user did not see; its temporary file is listed in the journal first.
static bool CopyTheFile(DiffEngine& engine, DiffNode& node, bool toLeft, IJobControl* failures) {
    DiffRecord& file = node.second;
    const CopyCheck check{SeenStamp(file, !toLeft), SeenStamp(file, toLeft),
                          BeginCopies(engine.leftRoot, engine.rightRoot)};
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

// The copy of one file, toLeft choosing the direction. An entry of the other kind in its way goes
// first, as in the sync: into the command's kept versions, where a file it overwrites goes too.
static bool CopyOneFile(DiffEngine& engine, DiffNode& node, bool toLeft, IJobControl* failures) {
    const DiffRecord& file = node.second;
    if (file.IsFolder() || !file.Has(toLeft ? DiffFlag::ON_RIGHT : DiffFlag::ON_LEFT) ||
        !engine.HasRoot(toLeft))
        return false;
    engine.StartKeptVersions();
    const Obstacle obstacle = FindObstacle(engine, node, toLeft);
    // Asked before the path is made, which may take a file obstacle away with its node.
    const bool folderInTheWay = obstacle.map && obstacle.at->second.IsFolder();
    const bool ready = MakeFoldersOnPath(engine, node, toLeft, obstacle, failures) &&
                       (!folderInTheWay || RemoveObstacle(engine, obstacle, node, toLeft, failures));
    return ready && CopyTheFile(engine, node, toLeft, failures);
}

DiffNode* DiffEngine::ReplacedByCopy(DiffNode& node, bool toLeft) {
    if (node.second.IsFolder())
        return nullptr;
    const Obstacle obstacle = FindObstacle(*this, node, toLeft);
    return obstacle.map ? &*obstacle.at : nullptr;
}

bool DiffEngine::CopyFileToLeft(DiffNode& node, IJobControl* failures) {
    return CopyOneFile(*this, node, true, failures);
}

bool DiffEngine::CopyFileToRight(DiffNode& node, IJobControl* failures) {
    return CopyOneFile(*this, node, false, failures);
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
