// Names that differ in case only between the two sides ("Report.txt" on the left, "report.txt"
// on the right): one entry of the tree, which the sync renames on one side so that both carry
// the same name, as a move within its folder.
#include "engine/DiffEngine.h"

#include <cwchar>
#include <string>

const wchar_t* DiffEngine::SideName(const DiffNode& node, bool left) const {
    if (left || !node.second.Has(DiffFlag::NAME_CASE_DIFFERS))
        return node.first.name;
    const auto right = rightNames.find(&node.second);
    return right == rightNames.end() ? node.first.name : right->second.c_str();
}

namespace {

// Both ways, each side changed the file's name since the last sync: both gave it another case, or
// one gave it another case while the other changed what it holds (the copy would undo the rename).
bool CaseChangedOnBothSides(const DiffRecord& file, const std::wstring& before, const std::wstring& leftName,
                            const std::wstring& rightName) {
    if (before != leftName && before != rightName)
        return true;
    const bool toLeft =
        file.state == DiffState::FILE_COPY_TO_LEFT || file.state == DiffState::FILE_OVERWRITE_NEWER_LEFT;
    const bool toRight =
        file.state == DiffState::FILE_COPY_TO_RIGHT || file.state == DiffState::FILE_OVERWRITE_NEWER_RIGHT;
    return (toLeft && before != leftName) || (toRight && before != rightName);
}

} // namespace

void DiffEngine::TakeSourceName(DiffNode& file, bool fromLeft) {
    const auto right = rightNames.find(&file.second);
    if (right == rightNames.end())
        return;
    // The same length, and the same place in the key order, which ignores case.
    if (!fromLeft && right->second.size() == std::wcslen(file.first.name))
        std::wmemcpy(const_cast<wchar_t*>(file.first.name), right->second.c_str(), right->second.size());
    rightNames.erase(right);
    file.second.flags &= ~DiffFlag::NAME_CASE_DIFFERS;
}

void DiffEngine::PlanCaseRename(DiffNode& node, const HistoryItem* was) {
    DiffRecord& entry = node.second;
    const auto right = rightNames.find(&entry);
    if (right == rightNames.end() || entry.Has(DiffFlag::NAME_PROBLEM | DiffFlag::EXCLUDED))
        return;
    const std::wstring leftName = node.first.name;
    // Left alone, as an edit on both sides is: no side's change is taken back without a word.
    if (syncDirection == SyncDirection::BOTH_EQUAL && was && !entry.IsFolder() &&
        CaseChangedOnBothSides(entry, std::wstring(was->name, was->length), leftName, right->second)) {
        entry.state = DiffState::FILE_UNRESOLVED;
        entry.flags |= DiffFlag::BY_HISTORY;
        return;
    }
    if (entry.state != (entry.IsFolder() ? DiffState::FOLDER_BOTH : DiffState::FILE_EQUAL))
        return;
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
