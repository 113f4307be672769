#pragma once
// The comparison tree: every file and folder of the two sides, merged by name, with the state that
// says what a synchronization would do with it.
#include <cstdint>
#include <map>
#include <utility>

// Room for a name in a node, terminator included.
constexpr int NAME_SIZE = 260;

// Flags of a record; tested in combinations, so the bit values matter.
namespace DiffFlag {
enum : uint16_t {
    ON_LEFT = 0x0001,
    ON_RIGHT = 0x0002,
    EXCLUDED = 0x0004,
    IS_FOLDER = 0x0008,
    // A folder the direction deletes on a side whose every entry leaves it by a move or a rename
    // there: it goes with the moves, nothing of it is lost, and it is no deletion to ask about.
    EMPTIED_BY_MOVES = 0x0010,
    EXPANDED = 0x0020,
    HAS_COPY = 0x0040,
    HAS_WARNING = 0x0080,
    EMPTY_FOLDER = 0x0100,
    HAS_UNRESOLVED = 0x0200,
    // The folder holds, here or below, an entry the tree does not (left out by the filters, a
    // folder link, the inner root, a name that cannot be acted on): it is never removed, since
    // that would take what the user did not see in the plan (the scan marks the folder itself, the
    // comparison the folders above it).
    HOLDS_UNLISTED = 0x2000,
    // The entry cannot be acted on under the name the tree gives it: two names on one side that
    // differ only in case, a name ending in a dot or a space, or a name that one side holds as a
    // link the scan did not follow. It stays unresolved and is never written, deleted or counted
    // as equal; a folder is not entered.
    NAME_PROBLEM = 0x1000,
    // With NAME_PROBLEM: one side holds the name as a link the scan did not follow. It shares its
    // bit with EMPTIED_BY_MOVES (no bit is free): that one marks only a folder the direction
    // deletes, which never has NAME_PROBLEM, and a NAME_PROBLEM entry plans no action for it to
    // change. So test this one only together with NAME_PROBLEM.
    NAME_IS_LINK = 0x0010,
    // The sync history decided the state (a deletion on the other side, an edit that wins over
    // an older copy, an edit on both sides).
    BY_HISTORY = 0x4000,
    // The folder exists on that side but could not be listed (access denied, held by another
    // program, gone since its parent was listed, a device error): what it holds there is unknown,
    // not absent. Nothing below it is deleted, overwritten or copied on either side, the folder
    // stays, and the sync history keeps what it knew of it.
    UNREAD_LEFT = 0x0400,
    UNREAD_RIGHT = 0x0800,
    // On both sides, under names that differ in case only ("Report.txt" on the left, "report.txt"
    // on the right): the node's key is the left's name, the engine keeps the right's.
    NAME_CASE_DIFFERS = 0x8000,
};
constexpr uint16_t UNREAD = UNREAD_LEFT | UNREAD_RIGHT;
constexpr uint16_t AGGREGATE_FLAGS = HAS_COPY | HAS_WARNING | HAS_UNRESOLVED;
} // namespace DiffFlag

// States: what a sync does with the entry. Folders 1 to 8, files 16 to 23.
namespace DiffState {
enum Value : int8_t {
    FOLDER_NONE = 1,
    FOLDER_CREATE_LEFT = 2,
    FOLDER_CREATE_RIGHT = 3,
    FOLDER_DELETE_LEFT = 4,
    FOLDER_DELETE_RIGHT = 5,
    FOLDER_BOTH = 6,
    FOLDER_MARK_LEFT = 7,
    FOLDER_MARK_RIGHT = 8,
    // A folder on one side only whose every entry is, one for one, in a folder the direction would
    // delete on the other side: that folder is renamed to this place instead (RENAME), and the
    // old one goes with the rename (RENAMED_AWAY). The side named is the one renamed on.
    FOLDER_RENAME_LEFT = 9,
    FOLDER_RENAME_RIGHT = 10,
    FOLDER_RENAMED_AWAY_LEFT = 11,
    FOLDER_RENAMED_AWAY_RIGHT = 12,
    FILE_UNRESOLVED = 16,
    FILE_DELETE_LEFT = 17,
    FILE_DELETE_RIGHT = 18,
    FILE_COPY_TO_LEFT = 19,
    FILE_OVERWRITE_NEWER_LEFT = 20,
    FILE_COPY_TO_RIGHT = 21,
    FILE_OVERWRITE_NEWER_RIGHT = 22,
    FILE_EQUAL = 23,
    // A copy to a side that pairs with a deletion on that side of an equal file: the deleted file
    // is moved here instead (MOVE_TO), and its old place empties with the move (MOVED_AWAY).
    FILE_MOVE_TO_LEFT = 24,
    FILE_MOVE_TO_RIGHT = 25,
    FILE_MOVED_AWAY_LEFT = 26,
    FILE_MOVED_AWAY_RIGHT = 27,
};
} // namespace DiffState

// The entry goes with a move or a folder rename on the other side's behalf: the old place.
inline bool IsMovedAway(int state) {
    return state == DiffState::FILE_MOVED_AWAY_LEFT || state == DiffState::FILE_MOVED_AWAY_RIGHT ||
           state == DiffState::FOLDER_RENAMED_AWAY_LEFT || state == DiffState::FOLDER_RENAMED_AWAY_RIGHT;
}

enum class SyncDirection : int32_t {
    BOTH_EQUAL = 0,
    LEFT_LIKE_RIGHT = 1,
    RIGHT_LIKE_LEFT = 2,
};

// A name in a block of its own length (a tree of a million entries cannot afford 260 characters
// in every node), ordered as the file system compares names (NameOrder.h): "Readme.TXT" and
// "README.txt" are one key, and so are "Übung" and "übung". The characters do not move while the
// key lives, so a node's name stays where the rows see it.
struct DiffNameKey {
    const wchar_t* name; // never null; at most NAME_SIZE - 1 characters

    DiffNameKey() : name(EMPTY_NAME) {}
    // Copies at most NAME_SIZE - 1 characters.
    explicit DiffNameKey(const wchar_t* text);
    DiffNameKey(const DiffNameKey& other) : DiffNameKey(other.name) {}
    DiffNameKey(DiffNameKey&& other) noexcept : name(other.name) { other.name = EMPTY_NAME; }
    DiffNameKey& operator=(DiffNameKey other) noexcept {
        const wchar_t* mine = name;
        name = other.name;
        other.name = mine;
        return *this;
    }
    ~DiffNameKey();

    bool operator<(const DiffNameKey& other) const { return Compare(name, other.name) < 0; }
    // The key order: negative, 0 or positive.
    static int Compare(const wchar_t* a, const wchar_t* b);

private:
    static const wchar_t EMPTY_NAME[1];
};

struct DiffRecord;
// One map of a folder; its value_type is a node: the name followed by a record. Nodes stay put
// while other nodes are inserted or erased.
// The key order, also between a key and a plain name, so that a lookup needs no key of its own.
struct DiffNameLess {
    using is_transparent = void;
    bool operator()(const DiffNameKey& a, const DiffNameKey& b) const {
        return DiffNameKey::Compare(a.name, b.name) < 0;
    }
    bool operator()(const DiffNameKey& a, const wchar_t* b) const {
        return DiffNameKey::Compare(a.name, b) < 0;
    }
    bool operator()(const wchar_t* a, const DiffNameKey& b) const {
        return DiffNameKey::Compare(a, b.name) < 0;
    }
};
// The maps of a folder. Until it holds a node a map is one null pointer: most records are files,
// whose two maps stay empty, and a tree of ten million entries cannot afford two empty maps in
// every one of them. It answers as the standard map it holds; an empty one gives the iterators of
// one shared empty map.
class DiffTree {
public:
    using Map = std::map<DiffNameKey, DiffRecord, DiffNameLess>;
    using key_type = Map::key_type;
    using mapped_type = Map::mapped_type;
    using value_type = Map::value_type;
    using size_type = Map::size_type;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    DiffTree() noexcept = default;
    DiffTree(const DiffTree& other);
    DiffTree(DiffTree&& other) noexcept : map(other.map) { other.map = nullptr; }
    DiffTree& operator=(DiffTree other) noexcept {
        Map* mine = map;
        map = other.map;
        other.map = mine;
        return *this;
    }
    ~DiffTree();

    bool empty() const { return !map || map->empty(); }
    size_type size() const { return map ? map->size() : 0; }
    iterator begin() { return map ? map->begin() : None().begin(); }
    iterator end() { return map ? map->end() : None().end(); }
    const_iterator begin() const { return map ? map->cbegin() : None().cbegin(); }
    const_iterator end() const { return map ? map->cend() : None().cend(); }

    template <class Key> iterator find(const Key& key) { return map ? map->find(key) : end(); }
    template <class Key> const_iterator find(const Key& key) const { return map ? map->find(key) : end(); }
    template <class Key> iterator lower_bound(const Key& key) { return map ? map->lower_bound(key) : end(); }
    template <class Key> const_iterator lower_bound(const Key& key) const {
        return map ? map->lower_bound(key) : end();
    }

    template <class... Args> std::pair<iterator, bool> emplace(Args&&... args);
    // A hint from an empty map is no place in the new one: it is ignored then.
    template <class... Args> iterator emplace_hint(const_iterator hint, Args&&... args);
    DiffRecord& operator[](DiffNameKey&& key);
    DiffRecord& operator[](const DiffNameKey& key);
    // As the standard map's: std::out_of_range when the key is not there.
    DiffRecord& at(const DiffNameKey& key) { return map ? map->at(key) : None().at(key); }
    const DiffRecord& at(const DiffNameKey& key) const { return map ? map->at(key) : None().at(key); }
    size_type erase(const DiffNameKey& key) { return map ? map->erase(key) : 0; }
    iterator erase(const_iterator position) { return map->erase(position); }
    iterator erase(iterator position) { return map->erase(position); }
    // Frees the map itself too.
    void clear() noexcept;

private:
    static Map& None();
    Map& Made();
    Map* map = nullptr;
};
using DiffNode = DiffTree::value_type;

// The fixed part of every node, and the tree's root.
struct DiffRecord {
    uint16_t flags;
    int8_t state;
    uint8_t icon;        // the view's icon code, given by its row layout: file type or folder code
    int32_t depth;       // 1 directly under a root; 0 for the root
    int32_t folderIndex; // folder: its own path's index in folderPaths; file: its folder's; -1: root
    uint64_t sizeLeft;   // size in bytes; 0 for folders and absent sides
    uint64_t sizeRight;
    int64_t timeLeft; // last-write time, seconds since 1970
    int64_t timeRight;
    DiffTree files;
    DiffTree folders;

    DiffRecord() { Reset(); }
    // flags 0, state 16, icon 0, depth 0, folderIndex -1, sizes and times 0, maps emptied.
    void Reset();

    bool IsFolder() const { return (flags & DiffFlag::IS_FOLDER) != 0; }
    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    // After a copy or a creation on one side: that side is present with the other side's time
    // and size.
    void TakeOtherSide(bool toLeft);
};

inline DiffTree::DiffTree(const DiffTree& other) : map(other.map ? new Map(*other.map) : nullptr) {}
inline DiffTree::~DiffTree() {
    delete map;
}
inline void DiffTree::clear() noexcept {
    delete map;
    map = nullptr;
}
inline DiffTree::Map& DiffTree::None() {
    static Map none;
    return none;
}
inline DiffTree::Map& DiffTree::Made() {
    if (!map)
        map = new Map;
    return *map;
}
template <class... Args> std::pair<DiffTree::iterator, bool> DiffTree::emplace(Args&&... args) {
    return Made().emplace(std::forward<Args>(args)...);
}
template <class... Args> DiffTree::iterator DiffTree::emplace_hint(const_iterator hint, Args&&... args) {
    if (!map)
        return Made().emplace(std::forward<Args>(args)...).first;
    return map->emplace_hint(hint, std::forward<Args>(args)...);
}
inline DiffRecord& DiffTree::operator[](DiffNameKey&& key) {
    return Made()[std::move(key)];
}
inline DiffRecord& DiffTree::operator[](const DiffNameKey& key) {
    return Made()[key];
}

// A folder renamed as a whole, at its new or its old place: its content goes with it, so no walk
// of the sync acts inside it on its own. (A folder on both sides renamed for the case of its name
// only keeps its content where it is, which the sync treats as any other.)
inline bool IsRenamedFolder(const DiffRecord& folder) {
    return folder.state >= DiffState::FOLDER_RENAME_LEFT &&
           folder.state <= DiffState::FOLDER_RENAMED_AWAY_RIGHT &&
           !(folder.Has(DiffFlag::ON_LEFT) && folder.Has(DiffFlag::ON_RIGHT));
}

// A file the history found edited on both sides since the last sync: unresolved, and a warning.
inline bool IsEditedOnBothSides(const DiffRecord& file) {
    return file.state == DiffState::FILE_UNRESOLVED && file.Has(DiffFlag::BY_HISTORY) && !file.IsFolder();
}
