#pragma once
// The moves a comparison planned: a file copied to a side that pairs with an equal file deleted on
// that side is moved there instead, and a folder whose every entry pairs so with a folder deleted
// on that side is renamed. Each move is known by both of its ends, the new place (the node in
// state FILE_MOVE_TO_* or FOLDER_RENAME_*) and the old one (FILE_MOVED_AWAY_*, FOLDER_RENAMED_AWAY_*).
#include "engine/DiffTree.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

struct MovePlan {
    bool left = false;   // the side the entry is moved on
    bool folder = false; // a folder renamed with everything in it
    std::wstring from;   // the old place, relative to the roots
    std::wstring to;     // the new place
    // A name on both sides that takes the other side's case: one node is both ends.
    bool caseOnly = false;
};

// The tip of a row that is one end of the move: "Moved on the right from a\big.bin" at the new
// place, "Moved on the right to b\big.bin" at the old one ("Renamed" for a folder).
inline std::wstring MoveText(const MovePlan& plan, bool atNewPlace) {
    return std::wstring(plan.folder || plan.caseOnly ? L"Renamed" : L"Moved") +
           (plan.left ? L" on the left " : L" on the right ") +
           (atNewPlace ? L"from " + plan.from : L"to " + plan.to);
}

class MovePlans {
public:
    // Set by the comparison job: the comparison notes its candidates (planned copies of a file to a
    // side where it is absent, planned deletions of a file) for the pairing after the walk.
    bool collecting = false;
    std::vector<DiffNode*> candidates;
    // Folders to create or delete that hold no file, for the renames of empty folders.
    std::vector<DiffNode*> emptyFolders;

    void Clear();
    void Add(const DiffRecord& target, const DiffRecord& source, MovePlan plan);
    // The move that the node is one end of; null for none.
    const MovePlan* Of(const DiffRecord& node) const;
    // The move is done or given up: its ends are no longer looked up.
    void Forget(const DiffRecord& target, const DiffRecord& source);
    bool Empty() const { return byNode.empty(); }

private:
    std::vector<MovePlan> plans;
    std::unordered_map<const DiffRecord*, size_t> byNode;
};

inline void MovePlans::Clear() {
    collecting = false;
    std::vector<DiffNode*>().swap(candidates);
    std::vector<DiffNode*>().swap(emptyFolders);
    std::vector<MovePlan>().swap(plans);
    byNode.clear();
}

inline void MovePlans::Add(const DiffRecord& target, const DiffRecord& source, MovePlan plan) {
    plans.push_back(std::move(plan));
    byNode[&target] = plans.size() - 1;
    byNode[&source] = plans.size() - 1;
}

inline const MovePlan* MovePlans::Of(const DiffRecord& node) const {
    const auto it = byNode.find(&node);
    return it == byNode.end() ? nullptr : &plans[it->second];
}

inline void MovePlans::Forget(const DiffRecord& target, const DiffRecord& source) {
    byNode.erase(&target);
    byNode.erase(&source);
}
