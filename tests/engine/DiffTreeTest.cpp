/*
 * Checks the comparison's tree on small trees put together by hand, their states and flags set
 * directly, with no comparison run. DiffNameKey decides which names share one entry and in what
 * order entries stand. MarkTree carries the states of entries up into flags on the folders above
 * them, while SetExcludedBelow works from a folder downwards. Paths are joined from a side's root,
 * the folders on the way and the name in the node's key. Each test builds its own data, so their
 * order doesn't matter.
 */
#include "engine/DiffEngine.h"
#include "tests/support/HandBuiltTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reduces a comparison result to -1, 0 or 1, so the table below relies on the sign of Compare and
// not on its size.
int Sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

} // namespace

// Letters beyond ASCII fold as well, and the order is that of the folded values: "B" against "a"
// compares 0x42 with 0x41 and gives 1.
TEST(DiffNameKey, FoldsAsciiOnlyAndOrdersByFoldedValues) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int order;
    } cases[] = {
        {L"a.txt", L"A.TXT", 0},
        {L"Readme.TXT", L"README.txt", 0},
        {L"a", L"b", -1},
        {L"B", L"a", 1},
        {L"ab", L"abc", -1},
        {L"", L"a", -1},
        {L"_", L"a", 1},           // "_" (0x5F) sorts after the folded "A" (0x41)
        {L"[", L"z", 1},           // 0x5B after "Z" (0x5A)
        {L"\u00e4", L"\u00c4", 0}, // the system's capitals beyond ASCII too
        {L"\u00c4rger.txt", L"\u00e4rger.TXT", 0},
        {L"\u00dcbung", L"\u00fcbung", 0},
        {L"\u0436", L"\u0416", 0}, // Cyrillic zhe
        {L"\u00c4", L"a", 1},
        {L"\u00c4b", L"\u00e4c", -1}, // equal letters, then the next one decides
        {L"x\u00e4", L"XA", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.a) + L" / " + c.b);
        EXPECT_EQ(Sign(DiffNameKey::Compare(c.a, c.b)), c.order);
        // Swapped arguments must give the opposite sign, and 0 for equal names; a sorted tree
        // needs this to find its entries again.
        EXPECT_EQ(Sign(DiffNameKey::Compare(c.b, c.a)), -c.order);
    }
}

TEST(DiffNameKey, KeepsAtMost259CharactersInPlace) {
    const std::wstring longName(300, L'n');
    // Of the 300 characters 259 are kept, since one place of NAME_SIZE goes to the terminating
    // zero.
    DiffNameKey key(longName.c_str());
    EXPECT_EQ(std::wstring(key.name), longName.substr(0, NAME_SIZE - 1));
    // Names equal in their kept part are one key.
    DiffTree map;
    // Four insertions leave two entries: the long names differ only after the cut, and the README
    // names only in case.
    map[DiffNameKey(longName.c_str())];
    map[DiffNameKey((longName + L"tail").c_str())];
    map[DiffNameKey(L"README.txt")];
    map[DiffNameKey(L"readme.TXT")];
    EXPECT_EQ(map.size(), 2u);
}

TEST(DiffRecord, ResetGivesTheStartingValues) {
    DiffRecord record;
    // Every field checked below first gets a value other than its starting one, so a field that
    // Reset skips shows up.
    record.flags = 0xffff;
    record.state = 6;
    record.icon = 9;
    record.depth = 3;
    record.folderIndex = 7;
    record.sizeLeft = record.sizeRight = 5;
    record.timeLeft = record.timeRight = 99;
    record.files[DiffNameKey(L"f")];
    record.folders[DiffNameKey(L"d")];
    record.Reset();
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.state, 16);
    EXPECT_EQ(record.icon, 0);
    EXPECT_EQ(record.depth, 0);
    // -1 stands for the root and not for a folder: FolderPath(-1, true) gives the bare left root,
    // while 0 would be a real index.
    EXPECT_EQ(record.folderIndex, -1);
    EXPECT_EQ(record.sizeLeft + record.sizeRight, 0u);
    EXPECT_EQ(record.timeLeft, 0);
    EXPECT_EQ(record.timeRight, 0);
    EXPECT_TRUE(record.files.empty());
    EXPECT_TRUE(record.folders.empty());
}

TEST(AggregateMarking, FileStatesMarkEveryFolderAbove) {
    const struct {
        int8_t state;
        uint16_t marks;
    } cases[] = {
        {DiffState::FILE_UNRESOLVED, DiffFlag::HAS_UNRESOLVED},
        {DiffState::FILE_DELETE_LEFT, DiffFlag::HAS_COPY | DiffFlag::HAS_WARNING},
        {DiffState::FILE_DELETE_RIGHT, DiffFlag::HAS_COPY | DiffFlag::HAS_WARNING},
        {DiffState::FILE_COPY_TO_LEFT, DiffFlag::HAS_COPY},
        {DiffState::FILE_OVERWRITE_NEWER_LEFT, DiffFlag::HAS_COPY | DiffFlag::HAS_WARNING},
        {DiffState::FILE_COPY_TO_RIGHT, DiffFlag::HAS_COPY},
        {DiffState::FILE_OVERWRITE_NEWER_RIGHT, DiffFlag::HAS_COPY | DiffFlag::HAS_WARNING},
        {DiffState::FILE_EQUAL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        // A new tree for each state keeps the marks of one case out of the next.
        HandBuiltTree tree;
        DiffEngine& engine = tree.engine;
        DiffRecord& outer = tree.Folder(engine.root, L"outer", DiffState::FOLDER_BOTH);
        DiffRecord& inner = tree.Folder(outer, L"inner", DiffState::FOLDER_BOTH);
        tree.File(inner, L"f", c.state);
        // Stale marks from an earlier marking are cleared first.
        outer.flags |= DiffFlag::AGGREGATE_FLAGS;
        // With all the marks set beforehand, FILE_EQUAL proves the clearing: its expected 0 is
        // reached only if the old marks go.
        engine.root.flags |= DiffFlag::AGGREGATE_FLAGS;
        engine.MarkTree();
        // The mask is needed because the same field also holds flags such as ON_LEFT and EXCLUDED.
        // All three levels must agree, as the only state with marks to give lies in the innermost
        // folder.
        EXPECT_EQ(inner.flags & DiffFlag::AGGREGATE_FLAGS, c.marks);
        EXPECT_EQ(outer.flags & DiffFlag::AGGREGATE_FLAGS, c.marks);
        EXPECT_EQ(engine.root.flags & DiffFlag::AGGREGATE_FLAGS, c.marks);
    }
}

TEST(AggregateMarking, FolderDeletionsWarnTheParentAndExclusionDoesNotStopMarking) {
    HandBuiltTree tree;
    DiffEngine& engine = tree.engine;
    DiffRecord& top = tree.Folder(engine.root, L"top", DiffState::FOLDER_BOTH);
    // A folder deletion gives its parent the warning alone, whereas a file deletion also gives
    // HAS_COPY.
    tree.Folder(top, L"gone", DiffState::FOLDER_DELETE_RIGHT, DiffFlag::ON_RIGHT);
    DiffRecord& created =
        tree.Folder(engine.root, L"created", DiffState::FOLDER_CREATE_RIGHT, DiffFlag::ON_LEFT);
    DiffRecord& excluded = tree.Folder(engine.root, L"excluded", DiffState::FOLDER_BOTH,
                                       DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXCLUDED);
    // The excluded copy still marks its folder, so a folder's marks don't tell whether the action
    // below it is included.
    tree.File(excluded, L"f", DiffState::FILE_COPY_TO_LEFT, DiffFlag::ON_RIGHT | DiffFlag::EXCLUDED);
    engine.MarkTree();
    EXPECT_EQ(top.flags & DiffFlag::AGGREGATE_FLAGS, DiffFlag::HAS_WARNING);
    EXPECT_EQ(created.flags & DiffFlag::AGGREGATE_FLAGS, 0);
    EXPECT_EQ(excluded.flags & DiffFlag::AGGREGATE_FLAGS, DiffFlag::HAS_COPY);
    // The root holds the union of its branches: the warning comes up from "top", the copy from
    // "excluded".
    EXPECT_EQ(engine.root.flags & DiffFlag::AGGREGATE_FLAGS, DiffFlag::HAS_WARNING | DiffFlag::HAS_COPY);
}

TEST(TreeCommands, ExcludeMarksTheWholeSubtreeButNotTheFolder) {
    HandBuiltTree tree;
    DiffEngine& engine = tree.engine;
    DiffRecord& top = tree.Folder(engine.root, L"top", DiffState::FOLDER_BOTH);
    DiffRecord& sub = tree.Folder(top, L"sub", DiffState::FOLDER_BOTH);
    DiffRecord& deep = tree.File(sub, L"deep", DiffState::FILE_COPY_TO_LEFT);
    DiffRecord& sibling = tree.File(top, L"near", DiffState::FILE_COPY_TO_LEFT);
    DiffRecord& outside = tree.File(engine.root, L"outside", DiffState::FILE_COPY_TO_LEFT);
    // The flag is set on what lies below the folder at any depth, here on "deep" two levels down,
    // but not on the folder passed in. A caller that wants the folder excluded too has to set its
    // flag itself.
    DiffEngine::SetExcludedBelow(top, true);
    EXPECT_FALSE(top.Has(DiffFlag::EXCLUDED));
    EXPECT_TRUE(sub.Has(DiffFlag::EXCLUDED) && deep.Has(DiffFlag::EXCLUDED) &&
                sibling.Has(DiffFlag::EXCLUDED));
    EXPECT_FALSE(outside.Has(DiffFlag::EXCLUDED));
    DiffEngine::SetExcludedBelow(top, false);
    EXPECT_FALSE(sub.Has(DiffFlag::EXCLUDED) || deep.Has(DiffFlag::EXCLUDED) ||
                 sibling.Has(DiffFlag::EXCLUDED));
}

TEST(EntryPath, JoinsRootFolderPathAndName) {
    HandBuiltTree tree;
    DiffEngine& engine = tree.engine;
    // Roots carry no separator at their end, not even a bare drive; the join puts it in, so "E:"
    // and "Photos" give "E:\Photos".
    wcscpy(engine.leftRoot, L"E:");
    wcscpy(engine.rightRoot, L"C:\\Users");
    DiffRecord& photos = tree.Folder(engine.root, L"Photos", DiffState::FOLDER_BOTH);
    tree.Folder(photos, L"Trips", DiffState::FOLDER_BOTH);
    tree.File(photos, L"a.jpg", DiffState::FILE_EQUAL);
    tree.File(engine.root, L"top.txt", DiffState::FILE_EQUAL);
    // EntryPath takes the whole node, because the name is in the key and the record alone doesn't
    // have it.
    const DiffNode& photosNode = *engine.root.folders.find(DiffNameKey(L"Photos"));
    const DiffNode& tripsNode = *photos.folders.begin();
    const DiffNode& fileNode = *photos.files.begin();
    const DiffNode& topNode = *engine.root.files.begin();
    EXPECT_EQ(engine.EntryPath(photosNode, true), L"E:\\Photos");
    EXPECT_EQ(engine.EntryPath(tripsNode, false), L"C:\\Users\\Photos\\Trips");
    EXPECT_EQ(engine.EntryPath(fileNode, true), L"E:\\Photos\\a.jpg");
    // An entry directly below the root has no folder part, and must not get a second separator in
    // its place.
    EXPECT_EQ(engine.EntryPath(topNode, false), L"C:\\Users\\top.txt");
    EXPECT_EQ(engine.FolderPath(-1, true), L"E:");
    // A folder's index leads to its full path below the root, its own name included.
    EXPECT_EQ(engine.FolderPath(tripsNode.second.folderIndex, true), L"E:\\Photos\\Trips");
}
