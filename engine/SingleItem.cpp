// Operations on one row of the view, run on the window's thread while no job runs: copy one file
// to the other side (creating the folders on its path first), delete a folder tree or a file on
// one side. Each changes the disk and the tree at once and ends with a rows rebuild that keeps the
// selection.
#include "engine/CreateFolder.h"
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"

#include <cwchar>
#include <vector>

namespace {

// The folders from the top down to the one whose own index is folderIndex, searched level by
// level and skipping excluded folders with their subtrees. False when there is none.
bool FindFolderPath(DiffRecord& folder, int32_t folderIndex, std::vector<DiffTree::iterator>& path) {
    for (auto it = folder.folders.begin(); it != folder.folders.end(); ++it) {
        if (!it->second.Has(EXCLUDED) && it->second.folderIndex == folderIndex) {
            path.push_back(it);
            return true;
        }
    }
    for (auto it = folder.folders.begin(); it != folder.folders.end(); ++it) {
        if (it->second.Has(EXCLUDED))
            continue;
        path.push_back(it);
        if (FindFolderPath(it->second, folderIndex, path))
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

// The copy of one file, toLeft choosing the direction.
static bool CopyOneFile(DiffEngine& engine, int32_t row, bool toLeft) {
    if (row < 0 || size_t(row) >= engine.rows.size())
        return false;
    DiffNode& node = *engine.rows[size_t(row)];
    DiffRecord& file = node.second;
    const uint16_t sourceSide = toLeft ? ON_RIGHT : ON_LEFT;
    const uint16_t targetSide = toLeft ? ON_LEFT : ON_RIGHT;
    if (file.IsFolder() || !file.Has(sourceSide) || !engine.HasRoot(toLeft))
        return false;

    // Mark every folder on the file's path, then create the marked ones parents first.
    const int8_t mark = toLeft ? FOLDER_MARK_LEFT : FOLDER_MARK_RIGHT;
    std::vector<DiffTree::iterator> path;
    if (file.folderIndex != -1 && FindFolderPath(engine.root, file.folderIndex, path)) {
        for (auto it : path)
            it->second.state = mark;
        for (auto it : path) {
            DiffRecord& folder = it->second;
            if (!engine.HasOwnPath(folder) || !CreateFolderForSync(engine.EntryPath(*it, toLeft)))
                continue; // keeps its mark until the next comparison
            // A side that was already there keeps its own time.
            if (!folder.Has(targetSide))
                folder.TakeOtherSide(toLeft);
            folder.state = FOLDER_BOTH;
        }
    }

    engine.RemoveStaleCopies(file.folderIndex, toLeft);
    // As the sync does: a file edited since the comparison is not written over, nor copied in a
    // state the user did not see.
    const CopyCheck check{SeenStamp(file, !toLeft), SeenStamp(file, toLeft)};
    bool copied = CopyFileChecked(engine.EntryPath(node, !toLeft).c_str(),
                                  engine.EntryPath(node, toLeft).c_str(), check) == COPY_DONE;
    if (copied) {
        file.state = FILE_EQUAL;
        file.TakeOtherSide(toLeft);
    }
    engine.RebuildRows(false);
    return copied;
}

bool DiffEngine::CopyFileToLeft(int32_t row) {
    return CopyOneFile(*this, row, true);
}

bool DiffEngine::CopyFileToRight(int32_t row) {
    return CopyOneFile(*this, row, false);
}

bool DiffEngine::DeleteFolderOnSide(int32_t folderIndex, bool left) {
    std::vector<DiffTree::iterator> path;
    bool deleted = false;
    if (folderIndex != -1 && HasRoot(left) && FindFolderPath(root, folderIndex, path) &&
        HasOwnPath(path.back()->second) && !HoldsOtherRoot(path.back()->second, left)) {
        deleted = DeleteFolderTree(FolderPath(folderIndex, left).c_str());
        if (deleted) {
            DiffRecord& parent = path.size() > 1 ? path[path.size() - 2]->second : root;
            parent.folders.erase(path.back());
        }
    }
    RebuildRows(false);
    return deleted;
}

bool DiffEngine::DeleteFileOnSide(int32_t folderIndex, bool left, const wchar_t* name) {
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
            FileStamp now;
            deleted = ReadFileStamp(filePath.c_str(), now) && now == SeenStamp(it->second, left) &&
                      DeleteOneFile(filePath.c_str());
            if (deleted)
                folder->files.erase(it);
        }
    }
    RebuildRows(false);
    return deleted;
}
