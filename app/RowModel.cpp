/*
 * Turns the comparison tree into a flat list of row pointers, filtered by the show mode. Rebuild
 * marks the tree first, since visibility and folder icons depend on its flags, then walks it from
 * the root, giving icon codes on the way. Opening or closing all folders only changes flags and
 * goes through the same rebuild. Rows point at the tree's own nodes, so they must be dropped
 * before those nodes go.
 */
#include "app/RowModel.h"

#include <new>
#include <string_view>

namespace {

bool FolderVisible(ShowMode mode, const DiffRecord& folder) {
    switch (mode) {
    case ShowMode::SHOW_ALL:
        return true;
    case ShowMode::SHOW_DIFFERENCES:
        // The two range tests rely on the order of the DiffState values: a state added or moved
        // within a range changes what is listed. A folder outside both still shows when its
        // aggregate flags call for it.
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
// every layout. A folder not laid out before has no code yet: it starts as one that holds copies.
uint8_t ClosedFolderIcon(uint8_t icon) {
    // Closed codes 45 to 48 and open codes 49 to 52 do not overlap, so 50 goes back to 46 while 46
    // stays; likewise 116 goes back to 112. A fifth code in that run would break this unless the
    // offset grew too.
    if ((icon >= ICON_FOLDER_COPY + ICON_OPEN_OFFSET && icon <= ICON_FOLDER_EMPTY + ICON_OPEN_OFFSET) ||
        icon == ICON_FOLDER_SAME + ICON_OPEN_OFFSET)
        return uint8_t(icon - ICON_OPEN_OFFSET);
    if (icon < ICON_FOLDER_COPY)
        return ICON_FOLDER_COPY;
    return icon;
}

// The order of the tests is the priority: unresolved beats warning, warning beats copy, and the
// folder's own state counts only when none of these flags is set.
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
        // A state not named above keeps the icon of the last layout, in its closed form because
        // Layout adds the open offset again.
        return ClosedFolderIcon(folder.icon);
    }
}

// Changes the folders below the given one at every depth, but not that folder itself.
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

bool RowModel::Rebuild() {
    tree.MarkTree();
    rows.clear();
    // Forgetting the last extension keeps an icon found before extensionIcons changed from being
    // carried into this layout.
    lastExtension.clear();
    lastIcon = 0;
    try {
        // A negative total cast to size_t would ask for a huge reserve, hence the test.
        if (tree.itemTotal > 0)
            rows.reserve(size_t(tree.itemTotal));
        Layout(tree.root);
    } catch (const std::bad_alloc&) {
        // No room for the rows of this tree: the tree goes, so that the program has memory to go
        // on with; an empty list of rows takes none.
        Clear();
        tree.ClearTree();
        tree.itemTotal = 0;
        tree.outOfMemory = true;
        return false;
    }
    return true;
}

// Depth first, with subfolders and their contents ahead of the folder's own files. The walk stops
// at a closed or hidden folder, so nodes below it keep their former icon codes.
void RowModel::Layout(DiffRecord& folder) {
    for (auto& entry : folder.folders) {
        DiffRecord& sub = entry.second;
        sub.icon = FolderIcon(sub);
        if (sub.Has(DiffFlag::EXPANDED))
            sub.icon = uint8_t(sub.icon + ICON_OPEN_OFFSET);
        if (!FolderVisible(showMode, sub))
            continue;
        rows.push_back(&entry);
        if (sub.Has(DiffFlag::EXPANDED))
            Layout(sub);
    }
    for (auto& entry : folder.files) {
        if (!FileVisible(showMode, entry.second))
            continue;
        entry.second.icon = FileIcon(entry.first.name);
        rows.push_back(&entry);
    }
}

uint8_t RowModel::FileIcon(const wchar_t* name) {
    wchar_t ext[EXTENSION_LENGTH + 1];
    const std::wstring_view extension(ext, ExtensionOf(name, ext));
    // The map is searched only when the extension differs from the previous file's: a.txt, b.txt,
    // c.doc take two lookups.
    if (extension != lastExtension) {
        lastIcon = uint8_t(IconOfExtension(extensionIcons, extension));
        lastExtension.assign(extension);
    }
    return lastIcon;
}

bool RowModel::OpenAllFolders() {
    SetExpanded(tree.root, true);
    return Rebuild();
}

bool RowModel::CloseAllFolders() {
    SetExpanded(tree.root, false);
    return Rebuild();
}

void RowModel::Clear() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<DiffNode*>().swap(rows);
}

DiffNode* RowModel::At(int row) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (row < 0 || size_t(row) >= rows.size())
        return nullptr;
    return rows[size_t(row)];
}
