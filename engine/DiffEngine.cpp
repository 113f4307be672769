/*
 * Maintains the comparison tree as a whole: it sums up file states into folder marks, empties the
 * tree and builds paths for its nodes. Marks are computed bottom-up, each folder taking over those
 * of its sub-folders, so they must be recomputed after states change. Paths are not stored in the
 * nodes: a node holds an index into folderPaths, which is therefore emptied together with the
 * tree.
 */
#include "engine/DiffEngine.h"

void MarkAggregates(DiffRecord& folder) {
    for (auto& file : folder.files) {
        switch (file.second.state) {
        case DiffState::FILE_UNRESOLVED:
            folder.flags |= DiffFlag::HAS_UNRESOLVED;
            if (IsEditedOnBothSides(file.second))
                folder.flags |= DiffFlag::HAS_WARNING;
            break;
        case DiffState::FILE_COPY_TO_LEFT:
        case DiffState::FILE_COPY_TO_RIGHT:
        case DiffState::FILE_MOVE_TO_LEFT:
        case DiffState::FILE_MOVE_TO_RIGHT:
        // The old place of a move empties: its folder is shown too.
        case DiffState::FILE_MOVED_AWAY_LEFT:
        case DiffState::FILE_MOVED_AWAY_RIGHT:
            folder.flags |= DiffFlag::HAS_COPY;
            break;
        case DiffState::FILE_DELETE_LEFT:
        case DiffState::FILE_DELETE_RIGHT:
        case DiffState::FILE_OVERWRITE_NEWER_LEFT:
        case DiffState::FILE_OVERWRITE_NEWER_RIGHT:
            folder.flags |= DiffFlag::HAS_COPY | DiffFlag::HAS_WARNING;
            break;
        default:
            break;
        }
    }
    for (auto& entry : folder.folders) {
        DiffRecord& sub = entry.second;
        // The walk only sets bits, so old marks must go before the recursion. The folder passed in
        // is not cleared here; MarkTree does that for the root.
        sub.flags &= ~DiffFlag::AGGREGATE_FLAGS;
        // The warning goes to the parent: the deleted folder's own marks tell only of what lies
        // below it.
        if ((sub.state == DiffState::FOLDER_DELETE_LEFT || sub.state == DiffState::FOLDER_DELETE_RIGHT) &&
            !sub.Has(DiffFlag::EMPTIED_BY_MOVES))
            folder.flags |= DiffFlag::HAS_WARNING;
        MarkAggregates(sub);
        // What a folder not listed holds is unknown: it is unresolved even when the tree shows
        // nothing of it.
        if (sub.Has(DiffFlag::UNREAD))
            sub.flags |= DiffFlag::HAS_UNRESOLVED;
        // Comes after the unread check, so that an unlisted folder shows as unresolved in every
        // folder above it too.
        folder.flags |= sub.flags & DiffFlag::AGGREGATE_FLAGS;
    }
}

void DiffEngine::ClearTree() {
    root.Reset();
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<std::wstring>().swap(folderPaths);
    largestSize = 0;
    removedLeftovers.clear();
    skippedEntries.clear();
    unsyncableNames.clear();
    unreadFolders.clear();
    nodesMade = 0;
    foldersFilteredOut = false;
    moves.Clear();
    rightNames.clear();
    // A comparison that ended early (out of memory) may still hold the history open for its cursor.
    history.Close();
}

void DiffEngine::MarkTree() {
    root.flags &= ~DiffFlag::AGGREGATE_FLAGS;
    MarkAggregates(root);
}

void DiffEngine::SetExcludedBelow(DiffRecord& folder, bool excluded) {
    for (DiffTree* map : {&folder.files, &folder.folders}) {
        for (auto& entry : *map) {
            if (excluded)
                entry.second.flags |= DiffFlag::EXCLUDED;
            else
                entry.second.flags &= ~DiffFlag::EXCLUDED;
            SetExcludedBelow(entry.second, excluded);
        }
    }
}

std::wstring DiffEngine::FolderPath(int32_t folderIndex, bool left) const {
    std::wstring path = left ? leftRoot : rightRoot;
    // With -1 or an index past the end the result is the bare root, so check HasOwnPath before
    // acting on a folder's path.
    if (folderIndex >= 0 && size_t(folderIndex) < folderPaths.size()) {
        path += L'\\';
        path += folderPaths[size_t(folderIndex)];
    }
    return path;
}

std::wstring DiffEngine::EntryPath(const DiffNode& node, bool left) const {
    std::wstring path = FolderPath(node.second.folderIndex, left);
    // A folder's index names its own path, a file's that of the folder holding it. With root
    // "D:\B" and folder path "x\y", file "n.txt" gives "D:\B\x\y\n.txt".
    if (!node.second.IsFolder()) {
        path += L'\\';
        path += node.first.name;
    }
    return path;
}

std::wstring DiffEngine::RelativePath(const DiffNode& node) const {
    const int32_t index = node.second.folderIndex;
    std::wstring path;
    if (index >= 0 && size_t(index) < folderPaths.size())
        path = folderPaths[size_t(index)];
    if (!node.second.IsFolder()) {
        // A file directly under the roots gets no leading separator: just "n.txt".
        if (!path.empty())
            path += L'\\';
        path += node.first.name;
    }
    return path;
}
