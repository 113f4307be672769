#include "engine/DiffEngine.h"

#include <new>

namespace {

bool FolderVisible(ShowMode mode, const DiffRecord& folder) {
    switch (mode) {
    case ShowMode::SHOW_ALL:
        return true;
    case ShowMode::SHOW_DIFFERENCES:
        return (folder.state >= DiffState::FOLDER_NONE && folder.state <= DiffState::FOLDER_DELETE_RIGHT) ||
               (folder.state >= DiffState::FOLDER_RENAME_LEFT &&
                folder.state <= DiffState::FOLDER_RENAMED_AWAY_RIGHT) ||
               folder.Has(DiffFlag::AGGREGATE_FLAGS);
    case ShowMode::SHOW_WARNINGS:
        return folder.state == DiffState::FOLDER_NONE || folder.state == DiffState::FOLDER_DELETE_LEFT ||
               folder.state == DiffState::FOLDER_DELETE_RIGHT ||
               folder.Has(DiffFlag::HAS_WARNING | DiffFlag::HAS_UNRESOLVED);
    }
    return true;
}

bool FileVisible(ShowMode mode, const DiffRecord& file) {
    switch (mode) {
    case ShowMode::SHOW_ALL:
        return true;
    case ShowMode::SHOW_DIFFERENCES:
        return file.state != DiffState::FILE_EQUAL;
    case ShowMode::SHOW_WARNINGS:
        return file.state == DiffState::FILE_DELETE_LEFT || file.state == DiffState::FILE_DELETE_RIGHT ||
               file.state == DiffState::FILE_OVERWRITE_NEWER_LEFT ||
               file.state == DiffState::FILE_OVERWRITE_NEWER_RIGHT || IsEditedOnBothSides(file);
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
    if (folder.Has(DiffFlag::HAS_UNRESOLVED))
        return ICON_FOLDER_UNRESOLVED;
    if (folder.Has(DiffFlag::HAS_WARNING))
        return ICON_FOLDER_WARNING;
    if (folder.Has(DiffFlag::HAS_COPY))
        return ICON_FOLDER_COPY;
    switch (folder.state) {
    case DiffState::FOLDER_NONE:
        return ICON_FOLDER_UNRESOLVED;
    case DiffState::FOLDER_CREATE_LEFT:
    case DiffState::FOLDER_CREATE_RIGHT:
    case DiffState::FOLDER_RENAME_LEFT:
    case DiffState::FOLDER_RENAME_RIGHT:
    case DiffState::FOLDER_RENAMED_AWAY_LEFT:
    case DiffState::FOLDER_RENAMED_AWAY_RIGHT:
        return ICON_FOLDER_COPY;
    case DiffState::FOLDER_DELETE_LEFT:
    case DiffState::FOLDER_DELETE_RIGHT:
        return ICON_FOLDER_WARNING;
    case DiffState::FOLDER_BOTH:
        return folder.Has(DiffFlag::EMPTY_FOLDER) ? ICON_FOLDER_EMPTY : ICON_FOLDER_SAME;
    default:
        return ClosedFolderIcon(folder.icon);
    }
}

void SetExpanded(DiffRecord& folder, bool expanded) {
    for (auto& sub : folder.folders) {
        if (expanded)
            sub.second.flags |= DiffFlag::EXPANDED;
        else
            sub.second.flags &= ~DiffFlag::EXPANDED;
        SetExpanded(sub.second, expanded);
    }
}

} // namespace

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
        sub.flags &= ~DiffFlag::AGGREGATE_FLAGS;
        if ((sub.state == DiffState::FOLDER_DELETE_LEFT || sub.state == DiffState::FOLDER_DELETE_RIGHT) &&
            !sub.Has(DiffFlag::EMPTIED_BY_MOVES))
            folder.flags |= DiffFlag::HAS_WARNING;
        MarkAggregates(sub);
        // What a folder not listed holds is unknown: it is unresolved even when the tree shows
        // nothing of it.
        if (sub.Has(DiffFlag::UNREAD))
            sub.flags |= DiffFlag::HAS_UNRESOLVED;
        folder.flags |= sub.flags & DiffFlag::AGGREGATE_FLAGS;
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
    root.flags &= ~DiffFlag::AGGREGATE_FLAGS;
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
    (void)selectFirst;
}

void DiffEngine::LayoutRows(DiffRecord& folder) {
    for (auto& entry : folder.folders) {
        DiffRecord& sub = entry.second;
        sub.icon = FolderIcon(sub);
        if (sub.Has(DiffFlag::EXPANDED))
            sub.icon = uint8_t(sub.icon + ICON_OPEN_OFFSET);
        if (!FolderVisible(showMode, sub))
            continue;
        rows.push_back(&entry);
        if (sub.Has(DiffFlag::EXPANDED))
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
                entry.second.flags |= DiffFlag::EXCLUDED;
            else
                entry.second.flags &= ~DiffFlag::EXCLUDED;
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
