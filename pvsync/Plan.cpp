/*
 * Reads the states that a comparison left in the tree and gathers them into flat lists for output.
 * The Collect functions share Walk, which sets the order and skips what is excluded; each brings a
 * visitor that picks nodes and records their paths. Texts and sides come from the table behind
 * FindSyncAction and ActionOfCounter, so the action lines and the summary draw on one source. The
 * engine is only read.
 */
#include "pvsync/Plan.h"

#include "engine/HistoryReason.h"
#include "engine/SyncActions.h"

#include <tuple>

namespace {

constexpr SummaryRow Row(SyncCounts::Index counter) {
    return {ActionOfCounter(counter).summaryText, counter};
}

// The order here is the order shown. Both arrays must keep the same length, because SideRows
// counts the left one for either side.
const SummaryRow LEFT_ROWS[] = {
    Row(SyncCounts::COPY_TO_LEFT),       Row(SyncCounts::OVERWRITE_NEWER_LEFT),
    Row(SyncCounts::DELETE_FILE_LEFT),   Row(SyncCounts::DELETE_FOLDER_LEFT),
    Row(SyncCounts::CREATE_FOLDER_LEFT), Row(SyncCounts::MOVE_FILE_LEFT),
    Row(SyncCounts::RENAME_FOLDER_LEFT),
};
const SummaryRow RIGHT_ROWS[] = {
    Row(SyncCounts::COPY_TO_RIGHT),       Row(SyncCounts::OVERWRITE_NEWER_RIGHT),
    Row(SyncCounts::DELETE_FILE_RIGHT),   Row(SyncCounts::DELETE_FOLDER_RIGHT),
    Row(SyncCounts::CREATE_FOLDER_RIGHT), Row(SyncCounts::MOVE_FILE_RIGHT),
    Row(SyncCounts::RENAME_FOLDER_RIGHT),
};

std::wstring RelativePath(const DiffEngine& engine, const DiffNode& node) {
    // A folder's entry in folderPaths is its whole path; a file's index leads to the folder that
    // holds it, and its name is added. "docs\2024" and "a.txt" give "docs\2024\a.txt", while an
    // empty folder path gives just "a.txt", without a leading backslash.
    const int32_t index = node.second.folderIndex;
    std::wstring path;
    if (index >= 0 && size_t(index) < engine.folderPaths.size())
        path = engine.folderPaths[size_t(index)];
    if (!node.second.IsFolder()) {
        if (!path.empty())
            path += L'\\';
        path += node.first.name;
    }
    return path;
}

// Every entry below the folder that is not DiffFlag::EXCLUDED: the folder's files, then each sub-folder
// followed by its content, but for a renamed folder's, which goes with it.
template <typename Visit> void Walk(const DiffRecord& folder, Visit& visit) {
    // The folder handed in is not visited itself, so the root never appears in a list.
    for (const DiffNode& file : folder.files)
        if (!file.second.Has(DiffFlag::EXCLUDED))
            visit(file);
    for (const DiffNode& sub : folder.folders) {
        // Leaves out the whole subtree, even entries in it that do not carry the flag themselves.
        if (sub.second.Has(DiffFlag::EXCLUDED))
            continue;
        // The folder comes before its content, so a renamed folder is still listed although the
        // walk does not go into it.
        visit(sub);
        if (!IsRenamedFolder(sub.second))
            Walk(sub.second, visit);
    }
}

} // namespace

bool PlannedAction::operator<(const PlannedAction& other) const {
    // Path comes first, so sorted actions stand by path, then by state, with right before left.
    // Neither reason nor from is compared, here or in the equality below, and the two must go on
    // agreeing.
    return std::tie(path, state, left) < std::tie(other.path, other.state, other.left);
}

bool PlannedAction::operator==(const PlannedAction& other) const {
    return state == other.state && left == other.left && path == other.path;
}

std::vector<PlannedAction> CollectActions(const DiffEngine& engine) {
    std::vector<PlannedAction> actions;
    auto visit = [&](const DiffNode& node) {
        // States without a sync action, such as those of entries left alone, are dropped here.
        const int8_t state = node.second.state;
        // A folder that empties by the moves goes with them, as a moved file's old place does.
        if (!FindSyncAction(state) || node.second.Has(DiffFlag::EMPTIED_BY_MOVES))
            return;
        // The entry is first recorded as a plain action with from empty, then corrected in place
        // if it belongs to a move.
        actions.push_back(
            {state, ChangesLeft(state), RelativePath(engine, node), HistoryReason(node.second)});
        // A name given another case is one node: its new name is the move's.
        if (const MovePlan* move = engine.moves.Of(node.second)) {
            // For a file moved from "old\a.txt" to "new\a.txt", path becomes "new\a.txt" and from
            // "old\a.txt", whatever path the node itself gave.
            actions.back().from = move->from;
            actions.back().path = move->to;
            // Both ways, a move pairs a deletion that only the history planned.
            if (engine.syncDirection == SyncDirection::BOTH_EQUAL)
                actions.back().reason = MoveHistoryReason(*move);
        }
    };
    Walk(engine.root, visit);
    return actions;
}

std::vector<std::wstring> CollectUnresolved(const DiffEngine& engine) {
    std::vector<std::wstring> paths;
    auto visit = [&](const DiffNode& node) {
        // Folders are judged by their flag and files by their state, so the two kinds get here by
        // different tests.
        if (node.second.IsFolder() ? node.second.Has(DiffFlag::NAME_PROBLEM)
                                   : node.second.state == DiffState::FILE_UNRESOLVED)
            paths.push_back(RelativePath(engine, node));
    };
    Walk(engine.root, visit);
    return paths;
}

std::vector<std::wstring> CollectEditedOnBothSides(const DiffEngine& engine) {
    std::vector<std::wstring> paths;
    auto visit = [&](const DiffNode& node) {
        if (IsEditedOnBothSides(node.second))
            paths.push_back(RelativePath(engine, node));
    };
    Walk(engine.root, visit);
    return paths;
}

std::vector<std::wstring> CollectKeptFolders(const DiffEngine& engine) {
    std::vector<std::wstring> notes;
    auto visit = [&](const DiffNode& node) {
        bool left = false;
        // Unlike the other lists, this one holds finished notes, each with the side and the path
        // already in it.
        if (engine.KeptForUnlisted(node.second, left))
            notes.push_back(KeptFolderNote(left, RelativePath(engine, node)));
    };
    Walk(engine.root, visit);
    return notes;
}

const wchar_t* ActionText(int8_t state) {
    const SyncAction* action = FindSyncAction(state);
    // An empty text rather than null, so the result can be printed or appended without a check.
    return action ? action->consoleText : L"";
}

bool ChangesLeft(int8_t state) {
    const SyncAction* action = FindSyncAction(state);
    // False stands for the right side but also for a state without an action, so callers must rule
    // that out first, as CollectActions does.
    return action && action->left;
}

const wchar_t* SideText(bool left) {
    return left ? L"Left" : L"Right";
}

const SummaryRow* SideRows(bool left, int& count) {
    // The size of the array in rows, for the caller to loop over, since the returned pointer
    // carries no length.
    count = int(sizeof LEFT_ROWS / sizeof LEFT_ROWS[0]);
    return left ? LEFT_ROWS : RIGHT_ROWS;
}
