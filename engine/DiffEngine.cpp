#include "engine/DiffEngine.h"

#include <new>

namespace {

bool FolderVisible(ShowMode mode, const DiffRecord& folder) {
    switch (mode) {
    case SHOW_ALL:
        return true;
    case SHOW_DIFFERENCES:
        return (folder.state >= FOLDER_NONE && folder.state <= FOLDER_DELETE_RIGHT) ||
               (folder.state >= FOLDER_RENAME_LEFT && folder.state <= FOLDER_RENAMED_AWAY_RIGHT) || folder.Has(AGGREGATE_FLAGS);
    case SHOW_WARNINGS:
        return folder.state == FOLDER_NONE || folder.state == FOLDER_DELETE_LEFT ||
               folder.state == FOLDER_DELETE_RIGHT || folder.Has(HAS_WARNING | HAS_UNRESOLVED);
    }
    return true;
}

bool FileVisible(ShowMode mode, const DiffRecord& file) {
    switch (mode) {
    case SHOW_ALL:
        return true;
    case SHOW_DIFFERENCES:
        return file.state != FILE_EQUAL;
    case SHOW_WARNINGS:
        return file.state == FILE_DELETE_LEFT || file.state == FILE_DELETE_RIGHT ||
               file.state == FILE_OVERWRITE_NEWER_LEFT || file.state == FILE_OVERWRITE_NEWER_RIGHT ||
               IsEditedOnBothSides(file);
    }
    return true;
}

// The closed form of a folder icon code, so that a kept code does not grow by the open offset at
// every layout.
uint8_t ClosedFolderIcon(uint8_t icon) {
    if ((icon >= ICON_FOLDER_COPY + ICON_OPEN_OFFSET && icon <= ICON_FOLDER_EMPTY + ICON_OPEN_OFFSET) ||
        icon == ICON_FOLDER_SAME + ICON_OPEN_OFFSET)
        return uint8_t(icon - ICON_OPEN_OFFSET);
    return icon;
}

uint8_t FolderIcon(const DiffRecord& folder) {
    if (folder.Has(HAS_UNRESOLVED))
        return ICON_FOLDER_UNRESOLVED;
    if (folder.Has(HAS_WARNING))
        return ICON_FOLDER_WARNING;
    if (folder.Has(HAS_COPY))
        return ICON_FOLDER_COPY;
    switch (folder.state) {
    case FOLDER_NONE:
        return ICON_FOLDER_UNRESOLVED;
    case FOLDER_CREATE_LEFT:
    case FOLDER_CREATE_RIGHT:
    case FOLDER_RENAME_LEFT:
    case FOLDER_RENAME_RIGHT:
    case FOLDER_RENAMED_AWAY_LEFT:
    case FOLDER_RENAMED_AWAY_RIGHT:
        return ICON_FOLDER_COPY;
    case FOLDER_DELETE_LEFT:
    case FOLDER_DELETE_RIGHT:
        return ICON_FOLDER_WARNING;
    case FOLDER_BOTH:
        return folder.Has(EMPTY_FOLDER) ? ICON_FOLDER_EMPTY : ICON_FOLDER_SAME;
    default:
        return ClosedFolderIcon(folder.icon);
    }
}

void SetExpanded(DiffRecord& folder, bool expanded) {
    for (auto& sub : folder.folders) {
        if (expanded)
            sub.second.flags |= EXPANDED;
        else
            sub.second.flags &= ~EXPANDED;
        SetExpanded(sub.second, expanded);
    }
}

} // namespace

void MarkAggregates(DiffRecord& folder) {
    for (auto& file : folder.files) {
        switch (file.second.state) {
        case FILE_UNRESOLVED:
            folder.flags |= HAS_UNRESOLVED;
            if (IsEditedOnBothSides(file.second))
                folder.flags |= HAS_WARNING;
            break;
        case FILE_COPY_TO_LEFT:
        case FILE_COPY_TO_RIGHT:
        case FILE_MOVE_TO_LEFT:
        case FILE_MOVE_TO_RIGHT:
        // The old place of a move empties: its folder is shown too.
        case FILE_MOVED_AWAY_LEFT:
        case FILE_MOVED_AWAY_RIGHT:
            folder.flags |= HAS_COPY;
            break;
        case FILE_DELETE_LEFT:
        case FILE_DELETE_RIGHT:
        case FILE_OVERWRITE_NEWER_LEFT:
        case FILE_OVERWRITE_NEWER_RIGHT:
            folder.flags |= HAS_COPY | HAS_WARNING;
            break;
        default:
            break;
        }
    }
    for (auto& entry : folder.folders) {
        DiffRecord& sub = entry.second;
        sub.flags &= ~AGGREGATE_FLAGS;
        if (sub.state == FOLDER_DELETE_LEFT || sub.state == FOLDER_DELETE_RIGHT)
            folder.flags |= HAS_WARNING;
        MarkAggregates(sub);
        // What a folder not listed holds is unknown: it is unresolved even when the tree shows
        // nothing of it.
        if (sub.Has(UNREAD))
            sub.flags |= HAS_UNRESOLVED;
        folder.flags |= sub.flags & AGGREGATE_FLAGS;
    }
}

void DiffEngine::ClearTree() {
    root.Reset();
    std::vector<std::wstring>().swap(folderPaths);
    std::vector<DiffNode*>().swap(rows);
    largestSize = 0;
    removedLeftovers.clear();
    skippedEntries.clear();
    unsyncableNames.clear();
    unreadFolders.clear();
    nodesMade = 0;
    moves.Clear();
    rightNames.clear();
}

void DiffEngine::RebuildRows(bool selectFirst) {
    root.flags &= ~AGGREGATE_FLAGS;
    MarkAggregates(root);
    rows.clear();
    try {
        if (itemTotal > 0)
            rows.reserve(size_t(itemTotal));
        LayoutRows(root);
    } catch (const std::bad_alloc&) {
        // No room for the rows of this tree: the tree goes, so that the program has memory to go
        // on with; an empty list of rows takes none.
        ClearTree();
        itemTotal = 0;
        outOfMemory = true;
    }
    OnRowsRebuilt(selectFirst);
}

void DiffEngine::LayoutRows(DiffRecord& folder) {
    for (auto& entry : folder.folders) {
        DiffRecord& sub = entry.second;
        sub.icon = FolderIcon(sub);
        if (sub.Has(EXPANDED))
            sub.icon = uint8_t(sub.icon + ICON_OPEN_OFFSET);
        if (!FolderVisible(showMode, sub))
            continue;
        rows.push_back(&entry);
        if (sub.Has(EXPANDED))
            LayoutRows(sub);
    }
    for (auto& entry : folder.files)
        if (FileVisible(showMode, entry.second))
            rows.push_back(&entry);
}

void DiffEngine::OpenAllFolders() {
    SetExpanded(root, true);
    RebuildRows(false);
}

void DiffEngine::CloseAllFolders() {
    SetExpanded(root, false);
    RebuildRows(false);
}

void DiffEngine::SetExcludedBelow(DiffRecord& folder, bool excluded) {
    for (DiffTree* map : {&folder.files, &folder.folders}) {
        for (auto& entry : *map) {
            if (excluded)
                entry.second.flags |= EXCLUDED;
            else
                entry.second.flags &= ~EXCLUDED;
            SetExcludedBelow(entry.second, excluded);
        }
    }
}

std::wstring DiffEngine::FolderPath(int32_t folderIndex, bool left) const {
    std::wstring path = left ? leftRoot : rightRoot;
    if (folderIndex >= 0 && size_t(folderIndex) < folderPaths.size()) {
        path += L'\\';
        path += folderPaths[size_t(folderIndex)];
    }
    return path;
}

std::wstring DiffEngine::EntryPath(const DiffNode& node, bool left) const {
    std::wstring path = FolderPath(node.second.folderIndex, left);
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
        if (!path.empty())
            path += L'\\';
        path += node.first.name;
    }
    return path;
}
