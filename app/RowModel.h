#pragma once
// The rows of the comparison view: the visible nodes of a comparison tree in display order, the
// show mode that chooses them, and the icon each row is painted with. Laid out from the tree on
// the window's thread; the tree stays the engine's, and a row points into it until the next
// layout or until the tree is cleared, whichever comes first.
#include "app/FileTypes.h"
#include "engine/DiffEngine.h"

#include <cstdint>
#include <string>
#include <vector>

// Which rows the view lists (the commands "Show All Files", "Show Differences Only" and "Show
// Warnings Only").
enum class ShowMode : int32_t {
    SHOW_ALL = 0,
    SHOW_DIFFERENCES = 1,
    SHOW_WARNINGS = 2,
};

// Folder icon codes given by the row layout (indices into the view's icons).
constexpr uint8_t ICON_FOLDER_COPY = 45;
constexpr uint8_t ICON_FOLDER_UNRESOLVED = 46;
constexpr uint8_t ICON_FOLDER_WARNING = 47;
constexpr uint8_t ICON_FOLDER_EMPTY = 48;
constexpr uint8_t ICON_FOLDER_SAME = 112;
constexpr uint8_t ICON_OPEN_OFFSET = 4;

class RowModel {
public:
    explicit RowModel(DiffEngine& tree) : tree(tree) {}
    RowModel(const RowModel&) = delete;
    RowModel& operator=(const RowModel&) = delete;

    std::vector<DiffNode*> rows; // the visible nodes in display order
    ShowMode showMode = ShowMode::SHOW_DIFFERENCES;
    // Extension to file-type icon; filled by the view when it is created (FillExtensionIcons).
    ExtensionIconMap extensionIcons;

    // Aggregate marking of the tree, then the rows laid out again, room reserved for the tree's
    // item total: every folder and every listed file gets its icon code. Where the rows find no
    // memory the tree is cleared, outOfMemory set, and no row is left: false then.
    bool Rebuild();
    // Sets or clears EXPANDED on every folder of the tree, then rebuilds; false as Rebuild.
    bool OpenAllFolders();
    bool CloseAllFolders();
    // No rows, their room given back; before the tree is cleared or handed to a job.
    void Clear();
    // The node of a row, null for one that does not exist.
    DiffNode* At(int row) const;

private:
    DiffEngine& tree;
    // The icon of the last file extension looked up: the files of a folder mostly share a few.
    std::wstring lastExtension;
    uint8_t lastIcon = 0;
    void Layout(DiffRecord& folder);
    uint8_t FileIcon(const wchar_t* name);
};
