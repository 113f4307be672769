#include "engine/DiffEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// An engine whose tree is built by hand, with the window's hook recorded.
class TreeEngine : public DiffEngine {
public:
    int rebuilds = 0;
    bool lastSelectFirst = false;
    ~TreeEngine() override { worker.Wait(); }
    void OnRowsRebuilt(bool selectFirst) override {
        ++rebuilds;
        lastSelectFirst = selectFirst;
    }

    DiffRecord& Folder(DiffRecord& parent, const wchar_t* name, int8_t state,
                       uint16_t flags = ON_LEFT | ON_RIGHT) {
        DiffRecord& node = parent.folders[DiffNameKey(name)];
        node.flags = uint16_t(flags | IS_FOLDER);
        node.state = state;
        node.depth = parent.depth + 1;
        folderPaths.push_back(parent.folderIndex < 0
                                  ? std::wstring(name)
                                  : folderPaths[size_t(parent.folderIndex)] + L"\\" + name);
        node.folderIndex = int32_t(folderPaths.size() - 1);
        return node;
    }
    DiffRecord& File(DiffRecord& parent, const wchar_t* name, int8_t state,
                     uint16_t flags = ON_LEFT | ON_RIGHT) {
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
        {FILE_UNRESOLVED, HAS_UNRESOLVED},
        {FILE_DELETE_LEFT, HAS_COPY | HAS_WARNING},
        {FILE_DELETE_RIGHT, HAS_COPY | HAS_WARNING},
        {FILE_COPY_TO_LEFT, HAS_COPY},
        {FILE_OVERWRITE_NEWER_LEFT, HAS_COPY | HAS_WARNING},
        {FILE_COPY_TO_RIGHT, HAS_COPY},
        {FILE_OVERWRITE_NEWER_RIGHT, HAS_COPY | HAS_WARNING},
        {FILE_EQUAL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        TreeEngine engine;
        DiffRecord& outer = engine.Folder(engine.root, L"outer", FOLDER_BOTH);
        DiffRecord& inner = engine.Folder(outer, L"inner", FOLDER_BOTH);
        engine.File(inner, L"f", c.state);
        // Stale marks from an earlier layout are cleared first.
        outer.flags |= AGGREGATE_FLAGS;
        engine.root.flags |= AGGREGATE_FLAGS;
        engine.RebuildRows(true);
        EXPECT_EQ(inner.flags & AGGREGATE_FLAGS, c.marks);
        EXPECT_EQ(outer.flags & AGGREGATE_FLAGS, c.marks);
        EXPECT_EQ(engine.root.flags & AGGREGATE_FLAGS, c.marks);
    }
}

TEST(AggregateMarking, FolderDeletionsWarnTheParentAndExclusionDoesNotStopMarking) {
    TreeEngine engine;
    DiffRecord& top = engine.Folder(engine.root, L"top", FOLDER_BOTH);
    engine.Folder(top, L"gone", FOLDER_DELETE_RIGHT, ON_RIGHT);
    DiffRecord& created = engine.Folder(engine.root, L"created", FOLDER_CREATE_RIGHT, ON_LEFT);
    DiffRecord& excluded =
        engine.Folder(engine.root, L"excluded", FOLDER_BOTH, ON_LEFT | ON_RIGHT | EXCLUDED);
    engine.File(excluded, L"f", FILE_COPY_TO_LEFT, ON_RIGHT | EXCLUDED);
    engine.RebuildRows(false);
    EXPECT_EQ(top.flags & AGGREGATE_FLAGS, HAS_WARNING);
    EXPECT_EQ(created.flags & AGGREGATE_FLAGS, 0);
    EXPECT_EQ(excluded.flags & AGGREGATE_FLAGS, HAS_COPY);
    EXPECT_EQ(engine.root.flags & AGGREGATE_FLAGS, HAS_WARNING | HAS_COPY);
}

TEST(RowLayout, FolderIconCodes) {
    const struct {
        int8_t state;
        uint16_t flags;
        int8_t childState; // 0: no child file
        uint8_t icon;
    } cases[] = {
        {FOLDER_BOTH, 0, FILE_UNRESOLVED, 46},
        {FOLDER_BOTH, 0, FILE_DELETE_LEFT, 47},
        {FOLDER_BOTH, 0, FILE_COPY_TO_RIGHT, 45},
        {FOLDER_CREATE_LEFT, 0, FILE_OVERWRITE_NEWER_RIGHT, 47},
        {FOLDER_NONE, 0, 0, 46},
        {FOLDER_CREATE_LEFT, 0, 0, 45},
        {FOLDER_CREATE_RIGHT, 0, 0, 45},
        {FOLDER_DELETE_LEFT, 0, 0, 47},
        {FOLDER_DELETE_RIGHT, 0, 0, 47},
        {FOLDER_BOTH, 0, FILE_EQUAL, 112},
        {FOLDER_BOTH, EMPTY_FOLDER, 0, 48},
        {FOLDER_BOTH, EXPANDED, 0, 116},
        {FOLDER_BOTH, EXPANDED | EMPTY_FOLDER, 0, 52},
        {FOLDER_BOTH, EXPANDED, FILE_COPY_TO_LEFT, 49},
        {FOLDER_NONE, EXPANDED, 0, 50},
        {FOLDER_DELETE_LEFT, EXPANDED, 0, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.flags << " " << int(c.childState));
        TreeEngine engine;
        engine.showMode = SHOW_ALL;
        DiffRecord& folder =
            engine.Folder(engine.root, L"d", c.state, uint16_t(ON_LEFT | ON_RIGHT | c.flags));
        if (c.childState)
            engine.File(folder, L"f", c.childState);
        engine.RebuildRows(false);
        EXPECT_EQ(folder.icon, c.icon);
    }
}

TEST(RowLayout, AMarkedFolderKeepsItsCodeAcrossLayouts) {
    TreeEngine engine;
    engine.showMode = SHOW_ALL;
    DiffRecord& folder = engine.Folder(engine.root, L"d", FOLDER_BOTH, ON_LEFT | ON_RIGHT | EXPANDED);
    engine.File(folder, L"f", FILE_EQUAL);
    engine.RebuildRows(false);
    ASSERT_EQ(folder.icon, 116);
    // A folder whose creation for a single copy failed keeps its mark state.
    folder.state = FOLDER_MARK_LEFT;
    for (int layout = 0; layout < 3; ++layout) {
        engine.RebuildRows(false);
        EXPECT_EQ(folder.icon, 116);
    }
    engine.CloseAllFolders();
    EXPECT_EQ(folder.icon, 112);
}

TEST(RowLayout, FoldersBeforeFilesByNameAndOnlyOpenFoldersShowTheirContent) {
    TreeEngine engine;
    engine.showMode = SHOW_ALL;
    DiffRecord& beta = engine.Folder(engine.root, L"beta", FOLDER_BOTH, ON_LEFT | ON_RIGHT | EXPANDED);
    DiffRecord& alpha = engine.Folder(engine.root, L"Alpha", FOLDER_BOTH);
    engine.File(alpha, L"hidden.txt", FILE_COPY_TO_RIGHT);
    DiffRecord& inner = engine.Folder(beta, L"inner", FOLDER_BOTH, ON_LEFT | ON_RIGHT | EXPANDED);
    engine.File(inner, L"deep.txt", FILE_EQUAL);
    engine.File(beta, L"b2.txt", FILE_EQUAL);
    engine.File(beta, L"B1.txt", FILE_EQUAL);
    engine.File(engine.root, L"z.txt", FILE_EQUAL);
    engine.File(engine.root, L"a.txt", FILE_EQUAL);
    engine.RebuildRows(true);
    const std::vector<std::wstring> expected = {L"Alpha",  L"beta",   L"inner", L"deep.txt",
                                                L"B1.txt", L"b2.txt", L"a.txt", L"z.txt"};
    EXPECT_EQ(engine.RowNames(), expected);
    EXPECT_EQ(engine.rebuilds, 1);
    EXPECT_TRUE(engine.lastSelectFirst);
}

TEST(RowLayout, ShowModesChooseTheVisibleRows) {
    TreeEngine engine;
    engine.Folder(engine.root, L"same", FOLDER_BOTH);
    engine.File(engine.Folder(engine.root, L"sameFiles", FOLDER_BOTH), L"eq", FILE_EQUAL);
    engine.Folder(engine.root, L"none", FOLDER_NONE, 0);
    engine.Folder(engine.root, L"create", FOLDER_CREATE_RIGHT, ON_LEFT);
    engine.Folder(engine.root, L"delete", FOLDER_DELETE_LEFT, ON_LEFT);
    engine.File(engine.Folder(engine.root, L"unresolved", FOLDER_BOTH), L"u", FILE_UNRESOLVED);
    engine.File(engine.Folder(engine.root, L"warning", FOLDER_BOTH), L"w", FILE_OVERWRITE_NEWER_LEFT);
    engine.File(engine.Folder(engine.root, L"copy", FOLDER_BOTH), L"c", FILE_COPY_TO_LEFT);
    const int8_t fileStates[] = {16, 17, 18, 19, 20, 21, 22, 23};
    for (int8_t state : fileStates)
        engine.File(engine.root, (L"f" + std::to_wstring(state)).c_str(), state);

    const struct {
        ShowMode mode;
        std::vector<std::wstring> rows;
    } cases[] = {
        {SHOW_ALL,
         {L"copy", L"create", L"delete", L"none", L"same", L"sameFiles", L"unresolved", L"warning", L"f16",
          L"f17", L"f18", L"f19", L"f20", L"f21", L"f22", L"f23"}},
        {SHOW_DIFFERENCES,
         {L"copy", L"create", L"delete", L"none", L"unresolved", L"warning", L"f16", L"f17", L"f18", L"f19",
          L"f20", L"f21", L"f22"}},
        {SHOW_WARNINGS, {L"delete", L"none", L"unresolved", L"warning", L"f17", L"f18", L"f20", L"f22"}},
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
    DiffRecord& same = engine.Folder(engine.root, L"same", FOLDER_BOTH, ON_LEFT | ON_RIGHT | EXPANDED);
    engine.File(same, L"eq.txt", FILE_EQUAL);
    DiffRecord& inner = engine.Folder(same, L"inner", FOLDER_BOTH, ON_LEFT | ON_RIGHT | EXPANDED);
    engine.File(inner, L"eq2.txt", FILE_EQUAL);
    engine.RebuildRows(false);
    EXPECT_TRUE(engine.rows.empty());
}

TEST(RowLayout, AnEmptyTreeGivesNoRows) {
    TreeEngine engine;
    engine.itemTotal = 50;
    engine.RebuildRows(true);
    EXPECT_TRUE(engine.rows.empty());
    EXPECT_GE(engine.rows.capacity(), 50u);
    EXPECT_EQ(engine.rebuilds, 1);
}

TEST(TreeCommands, OpenAndCloseAllFoldersReachEveryLevel) {
    TreeEngine engine;
    engine.showMode = SHOW_ALL;
    DiffRecord& a = engine.Folder(engine.root, L"a", FOLDER_BOTH);
    DiffRecord& b = engine.Folder(a, L"b", FOLDER_BOTH);
    DiffRecord& c = engine.Folder(b, L"c", FOLDER_BOTH);
    DiffRecord& file = engine.File(c, L"f.txt", FILE_EQUAL);
    engine.OpenAllFolders();
    EXPECT_TRUE(a.Has(EXPANDED) && b.Has(EXPANDED) && c.Has(EXPANDED));
    EXPECT_FALSE(file.Has(EXPANDED));
    EXPECT_EQ(engine.RowNames(), (std::vector<std::wstring>{L"a", L"b", L"c", L"f.txt"}));
    EXPECT_FALSE(engine.lastSelectFirst);
    engine.CloseAllFolders();
    EXPECT_FALSE(a.Has(EXPANDED) || b.Has(EXPANDED) || c.Has(EXPANDED));
    EXPECT_EQ(engine.RowNames(), (std::vector<std::wstring>{L"a"}));
    EXPECT_EQ(engine.rebuilds, 2);
    EXPECT_FALSE(engine.lastSelectFirst);
}

TEST(TreeCommands, ExcludeMarksTheWholeSubtreeButNotTheFolder) {
    TreeEngine engine;
    DiffRecord& top = engine.Folder(engine.root, L"top", FOLDER_BOTH);
    DiffRecord& sub = engine.Folder(top, L"sub", FOLDER_BOTH);
    DiffRecord& deep = engine.File(sub, L"deep", FILE_COPY_TO_LEFT);
    DiffRecord& sibling = engine.File(top, L"near", FILE_COPY_TO_LEFT);
    DiffRecord& outside = engine.File(engine.root, L"outside", FILE_COPY_TO_LEFT);
    DiffEngine::SetExcludedBelow(top, true);
    EXPECT_FALSE(top.Has(EXCLUDED));
    EXPECT_TRUE(sub.Has(EXCLUDED) && deep.Has(EXCLUDED) && sibling.Has(EXCLUDED));
    EXPECT_FALSE(outside.Has(EXCLUDED));
    DiffEngine::SetExcludedBelow(top, false);
    EXPECT_FALSE(sub.Has(EXCLUDED) || deep.Has(EXCLUDED) || sibling.Has(EXCLUDED));
}

TEST(EntryPath, JoinsRootFolderPathAndName) {
    TreeEngine engine;
    wcscpy(engine.leftRoot, L"E:");
    wcscpy(engine.rightRoot, L"C:\\Users");
    DiffRecord& photos = engine.Folder(engine.root, L"Photos", FOLDER_BOTH);
    engine.Folder(photos, L"Trips", FOLDER_BOTH);
    engine.File(photos, L"a.jpg", FILE_EQUAL);
    engine.File(engine.root, L"top.txt", FILE_EQUAL);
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
