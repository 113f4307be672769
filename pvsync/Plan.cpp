#include "pvsync/Plan.h"

#include "engine/HistoryReason.h"

#include <tuple>

namespace {

const SummaryRow LEFT_ROWS[] = {
    {L"Copy files", SyncCounts::COPY_TO_LEFT},
    {L"Overwrite NEWER files", SyncCounts::OVERWRITE_NEWER_LEFT},
    {L"Delete files", SyncCounts::DELETE_FILE_LEFT},
    {L"Delete folders", SyncCounts::DELETE_FOLDER_LEFT},
    {L"Create folders", SyncCounts::CREATE_FOLDER_LEFT},
};
const SummaryRow RIGHT_ROWS[] = {
    {L"Copy files", SyncCounts::COPY_TO_RIGHT},
    {L"Overwrite NEWER files", SyncCounts::OVERWRITE_NEWER_RIGHT},
    {L"Delete files", SyncCounts::DELETE_FILE_RIGHT},
    {L"Delete folders", SyncCounts::DELETE_FOLDER_RIGHT},
    {L"Create folders", SyncCounts::CREATE_FOLDER_RIGHT},
};

bool IsPlannedFolder(int8_t state) {
    return state >= FOLDER_CREATE_LEFT && state <= FOLDER_DELETE_RIGHT;
}

bool IsPlannedFile(int8_t state) {
    return state >= FILE_DELETE_LEFT && state <= FILE_OVERWRITE_NEWER_RIGHT;
}

std::wstring RelativePath(const DiffEngine& engine, const DiffNode& node) {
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

// Every entry below the folder that is not EXCLUDED: the folder's files, then each sub-folder
// followed by its content.
template <typename Visit> void Walk(const DiffRecord& folder, Visit& visit) {
    for (const DiffNode& file : folder.files)
        if (!file.second.Has(EXCLUDED))
            visit(file);
    for (const DiffNode& sub : folder.folders) {
        if (sub.second.Has(EXCLUDED))
            continue;
        visit(sub);
        Walk(sub.second, visit);
    }
}

} // namespace

bool PlannedAction::operator<(const PlannedAction& other) const {
    return std::tie(path, state, left) < std::tie(other.path, other.state, other.left);
}

bool PlannedAction::operator==(const PlannedAction& other) const {
    return state == other.state && left == other.left && path == other.path;
}

std::vector<PlannedAction> CollectActions(const DiffEngine& engine) {
    std::vector<PlannedAction> actions;
    auto visit = [&](const DiffNode& node) {
        const int8_t state = node.second.state;
        if (node.second.IsFolder() ? IsPlannedFolder(state) : IsPlannedFile(state))
            actions.push_back(
                {state, ChangesLeft(state), RelativePath(engine, node), HistoryReason(node.second)});
    };
    Walk(engine.root, visit);
    return actions;
}

std::vector<std::wstring> CollectUnresolved(const DiffEngine& engine) {
    std::vector<std::wstring> paths;
    auto visit = [&](const DiffNode& node) {
        if (node.second.IsFolder() ? node.second.Has(NAME_PROBLEM) : node.second.state == FILE_UNRESOLVED)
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
        if (engine.KeptForUnlisted(node.second, left))
            notes.push_back(KeptFolderNote(left, RelativePath(engine, node)));
    };
    Walk(engine.root, visit);
    return notes;
}

const wchar_t* ActionText(int8_t state) {
    switch (state) {
    case FOLDER_CREATE_LEFT:
    case FOLDER_CREATE_RIGHT:
        return L"Create folder";
    case FOLDER_DELETE_LEFT:
    case FOLDER_DELETE_RIGHT:
        return L"Delete folder";
    case FILE_DELETE_LEFT:
    case FILE_DELETE_RIGHT:
        return L"Delete file";
    case FILE_COPY_TO_LEFT:
    case FILE_COPY_TO_RIGHT:
        return L"Copy file";
    case FILE_OVERWRITE_NEWER_LEFT:
    case FILE_OVERWRITE_NEWER_RIGHT:
        return L"Overwrite NEWER file";
    default:
        return L"";
    }
}

bool ChangesLeft(int8_t state) {
    switch (state) {
    case FOLDER_CREATE_LEFT:
    case FOLDER_DELETE_LEFT:
    case FILE_DELETE_LEFT:
    case FILE_COPY_TO_LEFT:
    case FILE_OVERWRITE_NEWER_LEFT:
        return true;
    default:
        return false;
    }
}

const wchar_t* SideText(bool left) {
    return left ? L"Left" : L"Right";
}

const SummaryRow* SideRows(bool left, int& count) {
    count = 5;
    return left ? LEFT_ROWS : RIGHT_ROWS;
}
