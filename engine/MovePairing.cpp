// Moves found in a compared tree: a file the plan copies to a side and a file it deletes on that
// side that the comparison method counts as equal are one file, moved on the other side since the
// last sync. Only such one-sided copies and deletions are candidates, noted by the comparison as it
// decides them, so a tree without them costs nothing here.
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"

#include <cwchar>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

using Pair = std::pair<DiffNode*, DiffNode*>; // the new place, the old place

// A copy to a side where the file is absent; left tells the side.
bool CopyTo(const DiffRecord& file, bool& left) {
    left = file.state == DiffState::FILE_COPY_TO_LEFT;
    return (left && !file.Has(DiffFlag::ON_LEFT)) ||
           (file.state == DiffState::FILE_COPY_TO_RIGHT && !file.Has(DiffFlag::ON_RIGHT));
}

bool DeletionOn(const DiffRecord& file, bool& left) {
    left = file.state == DiffState::FILE_DELETE_LEFT;
    return left || file.state == DiffState::FILE_DELETE_RIGHT;
}

struct Key {
    uint64_t size;
    int64_t time; // 0 when comparing by content
    bool operator==(const Key& other) const { return size == other.size && time == other.time; }
};
struct KeyHash {
    size_t operator()(const Key& key) const {
        return std::hash<uint64_t>()(key.size * 0x9E3779B97F4A7C15ull ^ uint64_t(key.time));
    }
};

// What the file holds on the side it is read from.
Key KeyOf(const DiffRecord& file, bool left, bool byTime) {
    return {left ? file.sizeLeft : file.sizeRight, byTime ? (left ? file.timeLeft : file.timeRight) : 0};
}

// The copies to a side each paired with the one deletion on that side that matches it, when that
// deletion matches no other copy: several equal candidates stay copies and deletions. Times
// count as the same within the pair's step (every time within it is looked up).
std::vector<Pair> UniqueMatches(const std::vector<DiffNode*>& candidates, bool side, bool byTime,
                                int64_t tolerance) {
    std::vector<DiffNode*> copies, deletions;
    for (DiffNode* node : candidates) {
        bool left = false;
        if (CopyTo(node->second, left)) {
            if (left == side)
                copies.push_back(node);
        } else if (DeletionOn(node->second, left) && left == side) {
            deletions.push_back(node);
        }
    }
    std::vector<Pair> pairs;
    if (copies.empty() || deletions.empty())
        return pairs;
    std::unordered_map<Key, std::vector<size_t>, KeyHash> byKey;
    byKey.reserve(deletions.size());
    for (size_t d = 0; d < deletions.size(); ++d)
        byKey[KeyOf(deletions[d]->second, side, byTime)].push_back(d);
    std::vector<size_t> matchesOf(deletions.size(), 0);
    std::vector<size_t> only(copies.size(), deletions.size());
    const int64_t spread = byTime ? tolerance : 0;
    for (size_t c = 0; c < copies.size(); ++c) {
        const Key key = KeyOf(copies[c]->second, !side, byTime);
        size_t found = 0;
        for (int64_t time = key.time - spread; time <= key.time + spread; ++time) {
            const auto it = byKey.find({key.size, time});
            if (it == byKey.end())
                continue;
            for (size_t d : it->second) {
                ++matchesOf[d];
                ++found;
                only[c] = d;
            }
        }
        if (found != 1)
            only[c] = deletions.size();
    }
    for (size_t c = 0; c < copies.size(); ++c)
        if (only[c] < deletions.size() && matchesOf[only[c]] == 1)
            pairs.push_back({copies[c], deletions[only[c]]});
    return pairs;
}

std::wstring ParentPath(const std::wstring& path) {
    const size_t at = path.rfind(L'\\');
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

std::wstring LastName(const std::wstring& path) {
    const size_t at = path.rfind(L'\\');
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

// A folder the direction creates on the side and one it deletes there, both wholly in the tree.
bool Renamable(const DiffRecord& created, const DiffRecord& deleted, bool side) {
    const uint16_t unsure =
        DiffFlag::EXCLUDED | DiffFlag::NAME_PROBLEM | DiffFlag::HOLDS_UNLISTED | DiffFlag::UNREAD;
    return created.state == (side ? DiffState::FOLDER_CREATE_LEFT : DiffState::FOLDER_CREATE_RIGHT) &&
           deleted.state == (side ? DiffState::FOLDER_DELETE_LEFT : DiffState::FOLDER_DELETE_RIGHT) &&
           !created.Has(unsure) && !deleted.Has(unsure);
}

// Every entry of the new folder is, under exactly the same name, the moved file or the renamable
// folder of the old one, and the old one holds nothing else.
bool SameContent(const MovePlans& moves, const DiffRecord& created, const DiffRecord& deleted, bool side) {
    if (created.files.size() != deleted.files.size() || created.folders.size() != deleted.folders.size())
        return false;
    for (const DiffNode& file : created.files) {
        const auto old = deleted.files.find(file.first.name);
        if (old == deleted.files.end() || std::wcscmp(old->first.name, file.first.name) != 0)
            return false;
        const MovePlan* plan = moves.Of(file.second);
        if (!plan || plan->folder || plan != moves.Of(old->second))
            return false;
    }
    for (const DiffNode& sub : created.folders) {
        const auto old = deleted.folders.find(sub.first.name);
        if (old == deleted.folders.end() || std::wcscmp(old->first.name, sub.first.name) != 0 ||
            !Renamable(sub.second, old->second, side) || !SameContent(moves, sub.second, old->second, side))
            return false;
    }
    return true;
}

// The folder that holds a file: the root for one directly under it; null when it is not found.
const DiffRecord* HolderOf(DiffEngine& engine, const DiffRecord& file) {
    if (file.folderIndex < 0)
        return &engine.root;
    if (size_t(file.folderIndex) >= engine.folderPaths.size())
        return nullptr;
    const DiffNode* holder = engine.FindEntry(engine.folderPaths[size_t(file.folderIndex)], true);
    return holder ? &holder->second : nullptr;
}

// A folder of the file's name, beside it, stands on the side or is to be made there: the file
// cannot be moved out of or into that place before the folder is made or removed, which the sync
// does with a deletion and a copy, in the order of that name.
bool FolderInThePlace(DiffEngine& engine, const DiffNode& file, bool side) {
    const DiffRecord* holder = HolderOf(engine, file.second);
    if (!holder)
        return true;
    const auto it = holder->folders.find(file.first.name);
    if (it == holder->folders.end())
        return false;
    return it->second.Has(side ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT) ||
           it->second.state == (side ? DiffState::FOLDER_CREATE_LEFT : DiffState::FOLDER_CREATE_RIGHT);
}

// A file of the folder's name stands on the side where the folder would be renamed to.
bool FileInThePlace(DiffEngine& engine, const std::wstring& folderPath, bool side) {
    const DiffNode* file = engine.FindEntry(folderPath, false);
    return file && file->second.Has(side ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT);
}

// A folder the direction deletes on the side whose every entry goes by a move or a rename.
bool EmptiedByMoves(const DiffRecord& folder, bool side) {
    const uint16_t unsure =
        DiffFlag::EXCLUDED | DiffFlag::NAME_PROBLEM | DiffFlag::HOLDS_UNLISTED | DiffFlag::UNREAD;
    if (folder.state != (side ? DiffState::FOLDER_DELETE_LEFT : DiffState::FOLDER_DELETE_RIGHT) ||
        folder.Has(unsure))
        return false;
    for (const DiffNode& file : folder.files)
        if (file.second.state !=
                (side ? DiffState::FILE_MOVED_AWAY_LEFT : DiffState::FILE_MOVED_AWAY_RIGHT) ||
            file.second.Has(DiffFlag::EXCLUDED))
            return false;
    for (const DiffNode& sub : folder.folders)
        if (sub.second.state !=
                (side ? DiffState::FOLDER_RENAMED_AWAY_LEFT : DiffState::FOLDER_RENAMED_AWAY_RIGHT) &&
            !sub.second.Has(DiffFlag::EMPTIED_BY_MOVES) && !EmptiedByMoves(sub.second, side))
            return false;
    return true;
}

// From the old place of each move upwards: the folders that empty only by the moves.
void MarkEmptiedFolders(DiffEngine& engine, const std::vector<Pair>& pairs, bool side) {
    std::unordered_set<const DiffRecord*> seen;
    for (const Pair& pair : pairs) {
        const DiffRecord& old = pair.second->second;
        if (old.folderIndex < 0 || size_t(old.folderIndex) >= engine.folderPaths.size())
            continue;
        for (std::wstring path = engine.folderPaths[size_t(old.folderIndex)]; !path.empty();
             path = ParentPath(path)) {
            DiffNode* folder = engine.FindEntry(path, true);
            if (!folder || !seen.insert(&folder->second).second)
                break;
            // A folder renamed as a whole goes with its rename; the one above may still empty.
            if (folder->second.state ==
                (side ? DiffState::FOLDER_RENAMED_AWAY_LEFT : DiffState::FOLDER_RENAMED_AWAY_RIGHT))
                continue;
            if (!EmptiedByMoves(folder->second, side))
                break;
            folder->second.flags |= DiffFlag::EMPTIED_BY_MOVES;
        }
    }
}

// The folders below a folder that holds no file anywhere, by their paths from it ("a\nb\\c\n");
// false when a file, or an entry the tree does not show in full, is found.
bool EmptyShape(const DiffRecord& folder, const std::wstring& at, std::wstring& shape) {
    const uint16_t unsure =
        DiffFlag::EXCLUDED | DiffFlag::NAME_PROBLEM | DiffFlag::HOLDS_UNLISTED | DiffFlag::UNREAD;
    if (!folder.files.empty() || folder.Has(unsure))
        return false;
    for (const DiffNode& sub : folder.folders) {
        const std::wstring path = at + sub.first.name;
        shape += path + L'\n';
        if (sub.second.state != folder.state || !EmptyShape(sub.second, path + L'\\', shape))
            return false;
    }
    return true;
}

} // namespace

void DiffEngine::NoteEmptyFolder(DiffNode& folder) {
    const int8_t state = folder.second.state;
    if (moves.collecting && folder.second.files.empty() &&
        (state == DiffState::FOLDER_CREATE_LEFT || state == DiffState::FOLDER_CREATE_RIGHT ||
         state == DiffState::FOLDER_DELETE_LEFT || state == DiffState::FOLDER_DELETE_RIGHT))
        moves.emptyFolders.push_back(&folder);
}

void DiffEngine::PairEmptyFolders(bool side) {
    // By shape: the folders made there, and those deleted there; only the highest of a tree.
    std::unordered_map<std::wstring, std::vector<DiffNode*>> made, deleted;
    std::unordered_set<std::wstring> paths;
    for (DiffNode* folder : moves.emptyFolders)
        if (HasOwnPath(folder->second))
            paths.insert(folderPaths[size_t(folder->second.folderIndex)]);
    for (DiffNode* folder : moves.emptyFolders) {
        const DiffRecord& f = folder->second;
        std::wstring shape;
        const bool toMake =
            f.state == (side ? DiffState::FOLDER_CREATE_LEFT : DiffState::FOLDER_CREATE_RIGHT);
        const bool toDelete =
            f.state == (side ? DiffState::FOLDER_DELETE_LEFT : DiffState::FOLDER_DELETE_RIGHT);
        if ((!toMake && !toDelete) || !HasOwnPath(f) ||
            paths.count(ParentPath(folderPaths[size_t(f.folderIndex)])) ||
            !EmptyShape(f, std::wstring(), shape))
            continue;
        (toMake ? made : deleted)[shape].push_back(folder);
    }
    for (const auto& shape : made) {
        const auto old = deleted.find(shape.first);
        if (shape.second.size() != 1 || old == deleted.end() || old->second.size() != 1)
            continue;
        DiffNode* newFolder = shape.second.front();
        DiffNode* oldFolder = old->second.front();
        const std::wstring to = folderPaths[size_t(newFolder->second.folderIndex)];
        if (FileInThePlace(*this, to, side))
            continue;
        newFolder->second.state = side ? DiffState::FOLDER_RENAME_LEFT : DiffState::FOLDER_RENAME_RIGHT;
        oldFolder->second.state =
            side ? DiffState::FOLDER_RENAMED_AWAY_LEFT : DiffState::FOLDER_RENAMED_AWAY_RIGHT;
        moves.Add(newFolder->second, oldFolder->second,
                  {side, true, folderPaths[size_t(oldFolder->second.folderIndex)], to});
    }
}

void DiffEngine::NoteMoveCandidate(DiffNode& file) {
    const DiffRecord& f = file.second;
    if (!moves.collecting || f.Has(DiffFlag::NAME_PROBLEM | DiffFlag::EXCLUDED))
        return;
    bool left = false;
    const bool copy = CopyTo(f, left);
    if (!copy && !DeletionOn(f, left))
        return;
    // An empty file is copied as fast as it is moved, and is like every other empty file.
    const bool from = copy ? !left : left;
    if ((from ? f.sizeLeft : f.sizeRight) > 0)
        moves.candidates.push_back(&file);
}

DiffNode* DiffEngine::FindEntry(const std::wstring& relativePath, bool folder, DiffTree** map) {
    DiffRecord* at = &root;
    for (size_t start = 0;;) {
        const size_t end = relativePath.find(L'\\', start);
        const bool last = end == std::wstring::npos;
        const std::wstring name = relativePath.substr(start, last ? std::wstring::npos : end - start);
        DiffTree& in = last && !folder ? at->files : at->folders;
        const auto it = in.find(name.c_str());
        if (name.empty() || it == in.end())
            return nullptr;
        if (last) {
            if (map)
                *map = &in;
            return &*it;
        }
        at = &it->second;
        start = end + 1;
    }
}

void DiffEngine::PairMoves(IJobControl& job) {
    std::vector<DiffNode*> candidates;
    candidates.swap(moves.candidates);
    moves.collecting = false;
    const bool byContent = settings.compareContent && !sameFolder;
    for (bool side : {true, false}) {
        std::vector<Pair> pairs;
        for (const Pair& pair : UniqueMatches(candidates, side, !byContent, TimeStep())) {
            if (FolderInThePlace(*this, *pair.first, side) || FolderInThePlace(*this, *pair.second, side))
                continue;
            // By content the two files are read once: equal contents, whatever the times say.
            if (byContent) {
                const KeepGoing keepGoing = [&job] { return job.KeepRunning(); };
                if (!job.KeepRunning() ||
                    CompareFileContents(EntryPath(*pair.first, !side).c_str(),
                                        EntryPath(*pair.second, side).c_str(), keepGoing) != 1)
                    continue;
            }
            pair.first->second.state = side ? DiffState::FILE_MOVE_TO_LEFT : DiffState::FILE_MOVE_TO_RIGHT;
            pair.second->second.state =
                side ? DiffState::FILE_MOVED_AWAY_LEFT : DiffState::FILE_MOVED_AWAY_RIGHT;
            moves.Add(pair.first->second, pair.second->second,
                      {side, false, RelativePath(*pair.second), RelativePath(*pair.first)});
            pairs.push_back(pair);
        }
        PairFolders(pairs, side);
        PairEmptyFolders(side);
        MarkEmptiedFolders(*this, pairs, side);
    }
    std::vector<DiffNode*>().swap(moves.emptyFolders);
}

void DiffEngine::PairFolders(const std::vector<std::pair<DiffNode*, DiffNode*>>& pairs, bool side) {
    // By the new folder's path: whether it was found to be the old one renamed.
    std::unordered_map<std::wstring, bool> tried;
    for (const Pair& pair : pairs) {
        const DiffRecord& created = pair.first->second;
        const DiffRecord& deleted = pair.second->second;
        if (!HasOwnPath(created) || !HasOwnPath(deleted))
            continue;
        // From the two files' folders upwards, as long as both are renamable and, above the
        // lowest, the names below them are the same.
        std::vector<std::pair<std::wstring, std::wstring>> chain;
        std::wstring to = folderPaths[size_t(created.folderIndex)];
        std::wstring from = folderPaths[size_t(deleted.folderIndex)];
        while (!to.empty() && !from.empty()) {
            const DiffNode* newFolder = FindEntry(to, true);
            const DiffNode* oldFolder = FindEntry(from, true);
            if (!newFolder || !oldFolder || !Renamable(newFolder->second, oldFolder->second, side) ||
                FileInThePlace(*this, to, side))
                break;
            chain.push_back({to, from});
            if (LastName(to) != LastName(from))
                break;
            to = ParentPath(to);
            from = ParentPath(from);
        }
        // The highest folder that is the old one renamed is the one rename.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto known = tried.find(it->first);
            if (known != tried.end()) {
                if (known->second)
                    break;
                continue;
            }
            DiffNode* newFolder = FindEntry(it->first, true);
            DiffNode* oldFolder = FindEntry(it->second, true);
            const bool renamed = SameContent(moves, newFolder->second, oldFolder->second, side);
            tried[it->first] = renamed;
            if (!renamed)
                continue;
            newFolder->second.state = side ? DiffState::FOLDER_RENAME_LEFT : DiffState::FOLDER_RENAME_RIGHT;
            oldFolder->second.state =
                side ? DiffState::FOLDER_RENAMED_AWAY_LEFT : DiffState::FOLDER_RENAMED_AWAY_RIGHT;
            moves.Add(newFolder->second, oldFolder->second, {side, true, it->second, it->first});
            break;
        }
    }
}
