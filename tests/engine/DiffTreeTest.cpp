#include "engine/DiffEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// An engine whose tree is built by hand.
class TreeEngine : public DiffEngine {
public:
    DiffRecord& Folder(DiffRecord& parent, const wchar_t* name, int8_t state,
                       uint16_t flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT) {
        DiffRecord& node = parent.folders[DiffNameKey(name)];
        node.flags = uint16_t(flags | DiffFlag::IS_FOLDER);
        node.state = state;
        node.depth = parent.depth + 1;
        folderPaths.push_back(parent.folderIndex < 0
                                  ? std::wstring(name)
                                  : folderPaths[size_t(parent.folderIndex)] + L"\\" + name);
        node.folderIndex = int32_t(folderPaths.size() - 1);
        return node;
    }
    DiffRecord& File(DiffRecord& parent, const wchar_t* name, int8_t state,
                     uint16_t flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT) {
        DiffRecord& node = parent.files[DiffNameKey(name)];
        node.flags = flags;
        node.state = state;
        node.depth = parent.depth + 1;
        node.folderIndex = parent.folderIndex;
        return node;
    }
    std::vector<std::wstring> RowNames() const {
        std::vector<std::wstring> names;
        for (const DiffNode* row : rows)
            names.emplace_back(row->first.name);
        return names;
    }
};

} // namespace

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
        EXPECT_EQ(Sign(DiffNameKey::Compare(c.b, c.a)), -c.order);
    }
}

TEST(DiffNameKey, KeepsAtMost259CharactersInPlace) {
    const std::wstring longName(300, L'n');
    DiffNameKey key(longName.c_str());
    EXPECT_EQ(std::wstring(key.name), longName.substr(0, NAME_SIZE - 1));
    // Names equal in their kept part are one key.
    DiffTree map;
    map[DiffNameKey(longName.c_str())];
    map[DiffNameKey((longName + L"tail").c_str())];
    map[DiffNameKey(L"README.txt")];
    map[DiffNameKey(L"readme.TXT")];
    EXPECT_EQ(map.size(), 2u);
}

TEST(DiffRecord, ResetGivesTheStartingValues) {
    DiffRecord record;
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
        TreeEngine engine;
        DiffRecord& outer = engine.Folder(engine.root, L"outer", DiffState::FOLDER_BOTH);
        DiffRecord& inner = engine.Folder(outer, L"inner", DiffState::FOLDER_BOTH);
        engine.File(inner, L"f", c.state);
        // Stale marks from an earlier layout are cleared first.
        outer.flags |= DiffFlag::AGGREGATE_FLAGS;
        engine.root.flags |= DiffFlag::AGGREGATE_FLAGS;
        engine.RebuildRows(true);
        EXPECT_EQ(inner.flags & DiffFlag::AGGREGATE_FLAGS, c.marks);
        EXPECT_EQ(outer.flags & DiffFlag::AGGREGATE_FLAGS, c.marks);
        EXPECT_EQ(engine.root.flags & DiffFlag::AGGREGATE_FLAGS, c.marks);
    }
}

TEST(AggregateMarking, FolderDeletionsWarnTheParentAndExclusionDoesNotStopMarking) {
    TreeEngine engine;
    DiffRecord& top = engine.Folder(engine.root, L"top", DiffState::FOLDER_BOTH);
    engine.Folder(top, L"gone", DiffState::FOLDER_DELETE_RIGHT, DiffFlag::ON_RIGHT);
    DiffRecord& created =
        engine.Folder(engine.root, L"created", DiffState::FOLDER_CREATE_RIGHT, DiffFlag::ON_LEFT);
    DiffRecord& excluded = engine.Folder(engine.root, L"excluded", DiffState::FOLDER_BOTH,
                                         DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXCLUDED);
    engine.File(excluded, L"f", DiffState::FILE_COPY_TO_LEFT, DiffFlag::ON_RIGHT | DiffFlag::EXCLUDED);
    engine.RebuildRows(false);
    EXPECT_EQ(top.flags & DiffFlag::AGGREGATE_FLAGS, DiffFlag::HAS_WARNING);
    EXPECT_EQ(created.flags & DiffFlag::AGGREGATE_FLAGS, 0);
    EXPECT_EQ(excluded.flags & DiffFlag::AGGREGATE_FLAGS, DiffFlag::HAS_COPY);
    EXPECT_EQ(engine.root.flags & DiffFlag::AGGREGATE_FLAGS, DiffFlag::HAS_WARNING | DiffFlag::HAS_COPY);
}

TEST(RowLayout, FolderIconCodes) {
    const struct {
        int8_t state;
        uint16_t flags;
        int8_t childState; // 0: no child file
        uint8_t icon;
    } cases[] = {
        {DiffState::FOLDER_BOTH, 0, DiffState::FILE_UNRESOLVED, 46},
        {DiffState::FOLDER_BOTH, 0, DiffState::FILE_DELETE_LEFT, 47},
        {DiffState::FOLDER_BOTH, 0, DiffState::FILE_COPY_TO_RIGHT, 45},
        {DiffState::FOLDER_CREATE_LEFT, 0, DiffState::FILE_OVERWRITE_NEWER_RIGHT, 47},
        {DiffState::FOLDER_NONE, 0, 0, 46},
        {DiffState::FOLDER_CREATE_LEFT, 0, 0, 45},
        {DiffState::FOLDER_CREATE_RIGHT, 0, 0, 45},
        {DiffState::FOLDER_DELETE_LEFT, 0, 0, 47},
        {DiffState::FOLDER_DELETE_RIGHT, 0, 0, 47},
        {DiffState::FOLDER_BOTH, 0, DiffState::FILE_EQUAL, 112},
        {DiffState::FOLDER_BOTH, DiffFlag::EMPTY_FOLDER, 0, 48},
        {DiffState::FOLDER_BOTH, DiffFlag::EXPANDED, 0, 116},
        {DiffState::FOLDER_BOTH, DiffFlag::EXPANDED | DiffFlag::EMPTY_FOLDER, 0, 52},
        {DiffState::FOLDER_BOTH, DiffFlag::EXPANDED, DiffState::FILE_COPY_TO_LEFT, 49},
        {DiffState::FOLDER_NONE, DiffFlag::EXPANDED, 0, 50},
        {DiffState::FOLDER_DELETE_LEFT, DiffFlag::EXPANDED, 0, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.flags << " " << int(c.childState));
        TreeEngine engine;
        engine.showMode = ShowMode::SHOW_ALL;
        DiffRecord& folder = engine.Folder(engine.root, L"d", c.state,
                                           uint16_t(DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | c.flags));
        if (c.childState)
            engine.File(folder, L"f", c.childState);
        engine.RebuildRows(false);
        EXPECT_EQ(folder.icon, c.icon);
    }
}

TEST(RowLayout, AMarkedFolderKeepsItsCodeAcrossLayouts) {
    TreeEngine engine;
    engine.showMode = ShowMode::SHOW_ALL;
    DiffRecord& folder = engine.Folder(engine.root, L"d", DiffState::FOLDER_BOTH,
                                       DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    engine.File(folder, L"f", DiffState::FILE_EQUAL);
    engine.RebuildRows(false);
    ASSERT_EQ(folder.icon, 116);
    // A folder whose creation for a single copy failed keeps its mark state.
    folder.state = DiffState::FOLDER_MARK_LEFT;
    for (int layout = 0; layout < 3; ++layout) {
        engine.RebuildRows(false);
        EXPECT_EQ(folder.icon, 116);
    }
    engine.CloseAllFolders();
    EXPECT_EQ(folder.icon, 112);
}

TEST(RowLayout, FoldersBeforeFilesByNameAndOnlyOpenFoldersShowTheirContent) {
    TreeEngine engine;
    engine.showMode = ShowMode::SHOW_ALL;
    DiffRecord& beta = engine.Folder(engine.root, L"beta", DiffState::FOLDER_BOTH,
                                     DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    DiffRecord& alpha = engine.Folder(engine.root, L"Alpha", DiffState::FOLDER_BOTH);
    engine.File(alpha, L"hidden.txt", DiffState::FILE_COPY_TO_RIGHT);
    DiffRecord& inner = engine.Folder(beta, L"inner", DiffState::FOLDER_BOTH,
                                      DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    engine.File(inner, L"deep.txt", DiffState::FILE_EQUAL);
    engine.File(beta, L"b2.txt", DiffState::FILE_EQUAL);
    engine.File(beta, L"B1.txt", DiffState::FILE_EQUAL);
    engine.File(engine.root, L"z.txt", DiffState::FILE_EQUAL);
    engine.File(engine.root, L"a.txt", DiffState::FILE_EQUAL);
    engine.RebuildRows(true);
    const std::vector<std::wstring> expected = {L"Alpha",  L"beta",   L"inner", L"deep.txt",
                                                L"B1.txt", L"b2.txt", L"a.txt", L"z.txt"};
    EXPECT_EQ(engine.RowNames(), expected);
}

TEST(RowLayout, ShowModesChooseTheVisibleRows) {
    TreeEngine engine;
    engine.Folder(engine.root, L"same", DiffState::FOLDER_BOTH);
    engine.File(engine.Folder(engine.root, L"sameFiles", DiffState::FOLDER_BOTH), L"eq",
                DiffState::FILE_EQUAL);
    engine.Folder(engine.root, L"none", DiffState::FOLDER_NONE, 0);
    engine.Folder(engine.root, L"create", DiffState::FOLDER_CREATE_RIGHT, DiffFlag::ON_LEFT);
    engine.Folder(engine.root, L"delete", DiffState::FOLDER_DELETE_LEFT, DiffFlag::ON_LEFT);
    engine.File(engine.Folder(engine.root, L"unresolved", DiffState::FOLDER_BOTH), L"u",
                DiffState::FILE_UNRESOLVED);
    engine.File(engine.Folder(engine.root, L"warning", DiffState::FOLDER_BOTH), L"w",
                DiffState::FILE_OVERWRITE_NEWER_LEFT);
    engine.File(engine.Folder(engine.root, L"copy", DiffState::FOLDER_BOTH), L"c",
                DiffState::FILE_COPY_TO_LEFT);
    const int8_t fileStates[] = {16, 17, 18, 19, 20, 21, 22, 23};
    for (int8_t state : fileStates)
        engine.File(engine.root, (L"f" + std::to_wstring(state)).c_str(), state);

    const struct {
        ShowMode mode;
        std::vector<std::wstring> rows;
    } cases[] = {
        {ShowMode::SHOW_ALL,
         {L"copy", L"create", L"delete", L"none", L"same", L"sameFiles", L"unresolved", L"warning", L"f16",
          L"f17", L"f18", L"f19", L"f20", L"f21", L"f22", L"f23"}},
        {ShowMode::SHOW_DIFFERENCES,
         {L"copy", L"create", L"delete", L"none", L"unresolved", L"warning", L"f16", L"f17", L"f18", L"f19",
          L"f20", L"f21", L"f22"}},
        {ShowMode::SHOW_WARNINGS,
         {L"delete", L"none", L"unresolved", L"warning", L"f17", L"f18", L"f20", L"f22"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        engine.showMode = c.mode;
        engine.RebuildRows(false);
        EXPECT_EQ(engine.RowNames(), c.rows);
    }
}

TEST(RowLayout, AHiddenFolderHidesItsOpenContent) {
    TreeEngine engine;
    DiffRecord& same = engine.Folder(engine.root, L"same", DiffState::FOLDER_BOTH,
                                     DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    engine.File(same, L"eq.txt", DiffState::FILE_EQUAL);
    DiffRecord& inner = engine.Folder(same, L"inner", DiffState::FOLDER_BOTH,
                                      DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    engine.File(inner, L"eq2.txt", DiffState::FILE_EQUAL);
    engine.RebuildRows(false);
    EXPECT_TRUE(engine.rows.empty());
}

TEST(RowLayout, AnEmptyTreeGivesNoRows) {
    TreeEngine engine;
    engine.itemTotal = 50;
    engine.RebuildRows(true);
    EXPECT_TRUE(engine.rows.empty());
    EXPECT_GE(engine.rows.capacity(), 50u);
}

TEST(TreeCommands, OpenAndCloseAllFoldersReachEveryLevel) {
    TreeEngine engine;
    engine.showMode = ShowMode::SHOW_ALL;
    DiffRecord& a = engine.Folder(engine.root, L"a", DiffState::FOLDER_BOTH);
    DiffRecord& b = engine.Folder(a, L"b", DiffState::FOLDER_BOTH);
    DiffRecord& c = engine.Folder(b, L"c", DiffState::FOLDER_BOTH);
    DiffRecord& file = engine.File(c, L"f.txt", DiffState::FILE_EQUAL);
    engine.OpenAllFolders();
    EXPECT_TRUE(a.Has(DiffFlag::EXPANDED) && b.Has(DiffFlag::EXPANDED) && c.Has(DiffFlag::EXPANDED));
    EXPECT_FALSE(file.Has(DiffFlag::EXPANDED));
    EXPECT_EQ(engine.RowNames(), (std::vector<std::wstring>{L"a", L"b", L"c", L"f.txt"}));
    engine.CloseAllFolders();
    EXPECT_FALSE(a.Has(DiffFlag::EXPANDED) || b.Has(DiffFlag::EXPANDED) || c.Has(DiffFlag::EXPANDED));
    EXPECT_EQ(engine.RowNames(), (std::vector<std::wstring>{L"a"}));
}

TEST(TreeCommands, ExcludeMarksTheWholeSubtreeButNotTheFolder) {
    TreeEngine engine;
    DiffRecord& top = engine.Folder(engine.root, L"top", DiffState::FOLDER_BOTH);
    DiffRecord& sub = engine.Folder(top, L"sub", DiffState::FOLDER_BOTH);
    DiffRecord& deep = engine.File(sub, L"deep", DiffState::FILE_COPY_TO_LEFT);
    DiffRecord& sibling = engine.File(top, L"near", DiffState::FILE_COPY_TO_LEFT);
    DiffRecord& outside = engine.File(engine.root, L"outside", DiffState::FILE_COPY_TO_LEFT);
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
    TreeEngine engine;
    wcscpy(engine.leftRoot, L"E:");
    wcscpy(engine.rightRoot, L"C:\\Users");
    DiffRecord& photos = engine.Folder(engine.root, L"Photos", DiffState::FOLDER_BOTH);
    engine.Folder(photos, L"Trips", DiffState::FOLDER_BOTH);
    engine.File(photos, L"a.jpg", DiffState::FILE_EQUAL);
    engine.File(engine.root, L"top.txt", DiffState::FILE_EQUAL);
    const DiffNode& photosNode = *engine.root.folders.find(DiffNameKey(L"Photos"));
    const DiffNode& tripsNode = *photos.folders.begin();
    const DiffNode& fileNode = *photos.files.begin();
    const DiffNode& topNode = *engine.root.files.begin();
    EXPECT_EQ(engine.EntryPath(photosNode, true), L"E:\\Photos");
    EXPECT_EQ(engine.EntryPath(tripsNode, false), L"C:\\Users\\Photos\\Trips");
    EXPECT_EQ(engine.EntryPath(fileNode, true), L"E:\\Photos\\a.jpg");
    EXPECT_EQ(engine.EntryPath(topNode, false), L"C:\\Users\\top.txt");
    EXPECT_EQ(engine.FolderPath(-1, true), L"E:");
    EXPECT_EQ(engine.FolderPath(tripsNode.second.folderIndex, true), L"E:\\Photos\\Trips");
}
