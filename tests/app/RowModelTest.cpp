// The rows of the comparison view laid out from a tree built by hand: which nodes are listed in
// which order for each show mode, and the icon code each row gets.
#include "app/RowModel.h"
#include "tests/engine/EngineSides.h"
#include "tests/support/HandBuiltTree.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a row model on the hand-built tree: a test adds nodes with Folder and File, sets showMode,
// and then calls Rebuild, without which later changes do not reach the rows. The model is bound to
// the base class's engine, which is constructed before it and destroyed after it.
class LaidOutTree : public HandBuiltTree {
public:
    RowModel model{engine};
    LaidOutTree() { FillExtensionIcons(model.extensionIcons); }
    std::vector<std::wstring> RowNames() const {
        std::vector<std::wstring> names;
        for (const DiffNode* row : model.rows)
            names.emplace_back(row->first.name);
        return names;
    }
};

// Counts the nodes below a folder at every depth, without the folder itself; the 1 stands for the
// subfolder's own node. Two subfolders with five files each give 2 * (1 + 5) = 12. That is the
// number of rows to expect when every folder is open and nothing is filtered out.
size_t NodeCount(const DiffRecord& folder) {
    size_t count = folder.files.size();
    for (const DiffNode& sub : folder.folders)
        count += 1 + NodeCount(sub.second);
    return count;
}

} // namespace

// The closed codes 45, 46, 47, 48 and 112 each have an open partner 4 higher: 49, 50, 51, 52 and
// 116. A child file can outweigh the folder's own state: FOLDER_CREATE_LEFT alone gives 45, but 47
// with a FILE_OVERWRITE_NEWER_RIGHT child. Emptiness comes from EMPTY_FOLDER and not from a
// missing child, so an open FOLDER_BOTH without children gives 116, and 52 only with that flag.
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
        // A mark state keeps the code it had; one laid out for the first time starts as a copy.
        {DiffState::FOLDER_MARK_LEFT, 0, 0, 45},
        {DiffState::FOLDER_MARK_RIGHT, DiffFlag::EXPANDED, 0, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.flags << " " << int(c.childState));
        // Each case needs a new tree, because a mark state builds on the icon an earlier layout
        // left in the record.
        LaidOutTree tree;
        tree.model.showMode = ShowMode::SHOW_ALL;
        DiffRecord& folder = tree.Folder(tree.engine.root, L"d", c.state,
                                         uint16_t(DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | c.flags));
        if (c.childState)
            tree.File(folder, L"f", c.childState);
        tree.model.Rebuild();
        EXPECT_EQ(folder.icon, c.icon);
    }
}

// The first layout, as FOLDER_BOTH, stores 116; only then does the state become a mark. An open
// mark laid out for the first time would get 49, so 116 proves that the old code was kept. Closing
// still counts: the last step expects 116 - 4 = 112.
TEST(RowLayout, AMarkedFolderKeepsItsCodeAcrossLayouts) {
    LaidOutTree tree;
    tree.model.showMode = ShowMode::SHOW_ALL;
    DiffRecord& folder = tree.Folder(tree.engine.root, L"d", DiffState::FOLDER_BOTH,
                                     DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    tree.File(folder, L"f", DiffState::FILE_EQUAL);
    tree.model.Rebuild();
    ASSERT_EQ(folder.icon, 116);
    // A folder whose creation for a single copy failed keeps its mark state.
    folder.state = DiffState::FOLDER_MARK_LEFT;
    // Several layouts in a row show that the 4 for an open folder is not added again to a kept
    // code, which would turn 116 into 120.
    for (int layout = 0; layout < 3; ++layout) {
        tree.model.Rebuild();
        EXPECT_EQ(folder.icon, 116);
    }
    tree.model.CloseAllFolders();
    EXPECT_EQ(folder.icon, 112);
}

// Nodes are added out of name order, beta before Alpha and z.txt before a.txt, so the expected
// order cannot come from insertion. Within beta the folder inner precedes B1.txt although its name
// sorts later, and its content follows it directly, before beta's own files.
TEST(RowLayout, FoldersBeforeFilesByNameAndOnlyOpenFoldersShowTheirContent) {
    LaidOutTree tree;
    tree.model.showMode = ShowMode::SHOW_ALL;
    DiffRecord& beta = tree.Folder(tree.engine.root, L"beta", DiffState::FOLDER_BOTH,
                                   DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    DiffRecord& alpha = tree.Folder(tree.engine.root, L"Alpha", DiffState::FOLDER_BOTH);
    tree.File(alpha, L"hidden.txt", DiffState::FILE_COPY_TO_RIGHT);
    DiffRecord& inner = tree.Folder(beta, L"inner", DiffState::FOLDER_BOTH,
                                    DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    tree.File(inner, L"deep.txt", DiffState::FILE_EQUAL);
    tree.File(beta, L"b2.txt", DiffState::FILE_EQUAL);
    tree.File(beta, L"B1.txt", DiffState::FILE_EQUAL);
    tree.File(tree.engine.root, L"z.txt", DiffState::FILE_EQUAL);
    tree.File(tree.engine.root, L"a.txt", DiffState::FILE_EQUAL);
    tree.model.Rebuild();
    const std::vector<std::wstring> expected = {L"Alpha",  L"beta",   L"inner", L"deep.txt",
                                                L"B1.txt", L"b2.txt", L"a.txt", L"z.txt"};
    EXPECT_EQ(tree.RowNames(), expected);
}

// All folders here stay closed, so the files inside them never become rows and only decide whether
// their folder is listed. SHOW_DIFFERENCES drops same, sameFiles and f23. SHOW_WARNINGS also drops
// copy, create, f16, f19 and f21, yet keeps g16 because of BY_HISTORY.
TEST(RowLayout, ShowModesChooseTheVisibleRows) {
    LaidOutTree tree;
    tree.Folder(tree.engine.root, L"same", DiffState::FOLDER_BOTH);
    tree.File(tree.Folder(tree.engine.root, L"sameFiles", DiffState::FOLDER_BOTH), L"eq",
              DiffState::FILE_EQUAL);
    tree.Folder(tree.engine.root, L"none", DiffState::FOLDER_NONE, 0);
    tree.Folder(tree.engine.root, L"create", DiffState::FOLDER_CREATE_RIGHT, DiffFlag::ON_LEFT);
    tree.Folder(tree.engine.root, L"delete", DiffState::FOLDER_DELETE_LEFT, DiffFlag::ON_LEFT);
    tree.File(tree.Folder(tree.engine.root, L"unresolved", DiffState::FOLDER_BOTH), L"u",
              DiffState::FILE_UNRESOLVED);
    tree.File(tree.Folder(tree.engine.root, L"warning", DiffState::FOLDER_BOTH), L"w",
              DiffState::FILE_OVERWRITE_NEWER_LEFT);
    tree.File(tree.Folder(tree.engine.root, L"copy", DiffState::FOLDER_BOTH), L"c",
              DiffState::FILE_COPY_TO_LEFT);
    // Each name repeats the state's number, so a wrong row list tells at once which state was
    // misjudged.
    const int8_t fileStates[] = {16, 17, 18, 19, 20, 21, 22, 23};
    for (int8_t state : fileStates)
        tree.File(tree.engine.root, (L"f" + std::to_wstring(state)).c_str(), state);
    // Edited on both sides since the last sync: unresolved, and a warning.
    tree.File(tree.engine.root, L"g16", DiffState::FILE_UNRESOLVED,
              DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::BY_HISTORY);

    const struct {
        ShowMode mode;
        std::vector<std::wstring> rows;
    } cases[] = {
        {ShowMode::SHOW_ALL,
         {L"copy", L"create", L"delete", L"none", L"same", L"sameFiles", L"unresolved", L"warning", L"f16",
          L"f17", L"f18", L"f19", L"f20", L"f21", L"f22", L"f23", L"g16"}},
        {ShowMode::SHOW_DIFFERENCES,
         {L"copy", L"create", L"delete", L"none", L"unresolved", L"warning", L"f16", L"f17", L"f18", L"f19",
          L"f20", L"f21", L"f22", L"g16"}},
        {ShowMode::SHOW_WARNINGS,
         {L"delete", L"none", L"unresolved", L"warning", L"f17", L"f18", L"f20", L"f22", L"g16"}},
    };
    // One tree serves all modes: every Rebuild must replace the rows of the mode before, not add
    // to them.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        tree.model.showMode = c.mode;
        tree.model.Rebuild();
        EXPECT_EQ(tree.RowNames(), c.rows);
    }
}

// showMode keeps its default here, and the empty result relies on that default leaving out folders
// without a difference. Being EXPANDED must not bring a hidden folder's content into the rows.
TEST(RowLayout, AHiddenFolderHidesItsOpenContent) {
    LaidOutTree tree;
    DiffRecord& same = tree.Folder(tree.engine.root, L"same", DiffState::FOLDER_BOTH,
                                   DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    tree.File(same, L"eq.txt", DiffState::FILE_EQUAL);
    DiffRecord& inner = tree.Folder(same, L"inner", DiffState::FOLDER_BOTH,
                                    DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    tree.File(inner, L"eq2.txt", DiffState::FILE_EQUAL);
    tree.model.Rebuild();
    EXPECT_TRUE(tree.model.rows.empty());
}

TEST(RowLayout, AnEmptyTreeGivesNoRows) {
    LaidOutTree tree;
    // Rebuild makes room for as many rows as itemTotal says, so the capacity reaches 50 though
    // there is no node to list.
    tree.engine.itemTotal = 50;
    tree.model.Rebuild();
    EXPECT_TRUE(tree.model.rows.empty());
    EXPECT_GE(tree.model.rows.capacity(), 50u);
}

// The names are read without a Rebuild in between, since both commands lay out the rows
// themselves. Closing has to clear the flag in b and c too; otherwise opening a again would show
// them still open.
TEST(TreeCommands, OpenAndCloseAllFoldersReachEveryLevel) {
    LaidOutTree tree;
    tree.model.showMode = ShowMode::SHOW_ALL;
    DiffRecord& a = tree.Folder(tree.engine.root, L"a", DiffState::FOLDER_BOTH);
    DiffRecord& b = tree.Folder(a, L"b", DiffState::FOLDER_BOTH);
    DiffRecord& c = tree.Folder(b, L"c", DiffState::FOLDER_BOTH);
    DiffRecord& file = tree.File(c, L"f.txt", DiffState::FILE_EQUAL);
    tree.model.OpenAllFolders();
    EXPECT_TRUE(a.Has(DiffFlag::EXPANDED) && b.Has(DiffFlag::EXPANDED) && c.Has(DiffFlag::EXPANDED));
    EXPECT_FALSE(file.Has(DiffFlag::EXPANDED));
    EXPECT_EQ(tree.RowNames(), (std::vector<std::wstring>{L"a", L"b", L"c", L"f.txt"}));
    tree.model.CloseAllFolders();
    EXPECT_FALSE(a.Has(DiffFlag::EXPANDED) || b.Has(DiffFlag::EXPANDED) || c.Has(DiffFlag::EXPANDED));
    EXPECT_EQ(tree.RowNames(), (std::vector<std::wstring>{L"a"}));
}

// The extension is matched as a whole and without regard to case: b.TXT gets 28 like a.txt, and
// photo.JPG gets 21, while photo.jpeg gets 0. A name without a dot, or ending in one, also gets 0.
TEST(RowLayout, EveryListedFileTakesTheIconOfItsExtension) {
    LaidOutTree tree;
    tree.model.showMode = ShowMode::SHOW_ALL;
    const struct {
        const wchar_t* name;
        uint8_t icon;
    } cases[] = {
        {L"a.txt", 28},     {L"b.TXT", 28},     {L"c.txt", 28},    {L"Makefile", 0}, {L"photo.JPG", 21},
        {L"photo.jpeg", 0}, {L"setup.pvn", 36}, {L"trailing.", 0}, {L"x.users", 0},
    };
    DiffRecord& sub = tree.Folder(tree.engine.root, L"sub", DiffState::FOLDER_BOTH,
                                  DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED);
    for (const auto& c : cases) {
        tree.File(tree.engine.root, c.name, DiffState::FILE_EQUAL);
        // State and side differ from the file of the same name in the root, yet the icon must be
        // the same.
        tree.File(sub, c.name, DiffState::FILE_COPY_TO_LEFT, DiffFlag::ON_RIGHT);
    }
    tree.model.Rebuild();
    for (DiffRecord* folder : {&tree.engine.root, &sub})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.name)));
            EXPECT_EQ(folder->files.at(DiffNameKey(c.name)).icon, c.icon);
        }
}

// A scan stopped half-way leaves a tree whose every node can be laid out and read.
TEST(RowLayout, AScanStoppedHalfWayLeavesATreeTheRowsCanShow) {
    // Answers true to the first calls of KeepRunning, as many as checks says, and false from then
    // on: with 3, the fourth call stops the scan.
    class StopAfter : public IJobControl {
    public:
        explicit StopAfter(int checks) : left(checks) {}
        bool KeepRunning() override { return left-- > 0; }
        void PublishProgress(int32_t, int32_t) override {}

    private:
        int left;
    };
    TempDir dir;
    DiffEngine engine;
    RowModel model(engine);
    ASSERT_TRUE(UseFoldersLR(dir, engine.settings));
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(
                dir.WriteFile(L"L\\f" + std::to_wstring(f) + L"\\n" + std::to_wstring(i) + L".txt", "x"));
    engine.PrepareComparison();
    StopAfter stop(3);
    const int32_t count = engine.ScanFolder(engine.root, 0, true, true, stop);
    // Six folders with five files each make 6 + 30 = 36 nodes. A count between 6 and 36 means that
    // the scan got inside the folders and was cut off there.
    EXPECT_GT(count, 6);
    EXPECT_LT(count, 36);
    // The mode is set first because OpenAllFolders already lays out the rows with it; only with
    // everything listed can rows and nodes be compared by number.
    model.showMode = ShowMode::SHOW_ALL;
    model.OpenAllFolders();
    ASSERT_EQ(model.rows.size(), NodeCount(engine.root));
    for (const DiffNode* row : model.rows)
        EXPECT_NE(row->first.name[0], 0);
}
