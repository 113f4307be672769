// Names that differ in case only between the two sides ("Report.txt" on the left, "report.txt"
// on the right): one entry of the tree, which the sync renames on one side so that both carry
// the same name, as a move within its folder.
#include "engine/DiffEngine.h"

#include <string>

const wchar_t* DiffEngine::SideName(const DiffNode& node, bool left) const {
    if (left || !node.second.Has(DiffFlag::NAME_CASE_DIFFERS))
        return node.first.name;
    const auto right = rightNames.find(&node.second);
    return right == rightNames.end() ? node.first.name : right->second.c_str();
}

void DiffEngine::PlanCaseRename(DiffNode& node, const HistoryItem* was) {
    DiffRecord& entry = node.second;
    const auto right = rightNames.find(&entry);
    if (right == rightNames.end() || entry.Has(DiffFlag::NAME_PROBLEM | DiffFlag::EXCLUDED) ||
        entry.state != (entry.IsFolder() ? DiffState::FOLDER_BOTH : DiffState::FILE_EQUAL))
        return;
    const std::wstring leftName = node.first.name;
    bool toLeft = false; // the side renamed
    switch (syncDirection) {
    case SyncDirection::LEFT_LIKE_RIGHT:
        toLeft = true;
        break;
    case SyncDirection::RIGHT_LIKE_LEFT:
        toLeft = false;
        break;
    case SyncDirection::BOTH_EQUAL: {
        // The history keeps the name both sides had; the side that still has it takes the other's.
        if (!was)
            return;
        const std::wstring before(was->name, was->length);
        if (before == leftName)
            toLeft = true;
        else if (before == right->second)
            toLeft = false;
        else
            return;
        break;
    }
    }
    const std::wstring path = RelativePath(node);
    const std::wstring parent = path.substr(0, path.size() - leftName.size());
    const std::wstring& oldName = toLeft ? leftName : right->second;
    const std::wstring& newName = toLeft ? right->second : leftName;
    if (entry.IsFolder())
        entry.state = toLeft ? DiffState::FOLDER_RENAME_LEFT : DiffState::FOLDER_RENAME_RIGHT;
    else
        entry.state = toLeft ? DiffState::FILE_MOVE_TO_LEFT : DiffState::FILE_MOVE_TO_RIGHT;
    MovePlan plan{toLeft, entry.IsFolder(), parent + oldName, parent + newName};
    plan.caseOnly = true;
    moves.Add(entry, entry, std::move(plan));
}
