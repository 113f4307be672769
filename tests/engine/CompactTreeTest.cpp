// The tree keeps each name in a block of its own: the names must stay where the rows see them,
// and a scan must give the same tree as before for the cases where a new layout could differ.
#include "engine/DiffEngine.h"

#include "tests/engine/EngineSides.h"
#include "tests/support/MissingDrive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every node below a folder as "path|sides|state", folders before files, in key order.
void Describe(const DiffRecord& folder, const std::wstring& prefix, std::vector<std::wstring>& out) {
    for (const DiffTree* map : {&folder.folders, &folder.files})
        for (const DiffNode& node : *map) {
            const std::wstring path = prefix + node.first.name + (node.second.IsFolder() ? L"\\" : L"");
            out.push_back(path + L"|" +
                          std::to_wstring(node.second.flags & (DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT)) +
                          L"|" + std::to_wstring(node.second.state));
            Describe(node.second, path, out);
        }
}

} // namespace

TEST(CompactNames, CopiesMovesAndEmptyNamesKeepTheirCharacters) {
    const std::wstring longName(300, L'n');
    DiffNameKey a(L"Report.txt");
    DiffNameKey copy(a);
    DiffNameKey moved(std::move(copy));
    EXPECT_STREQ(a.name, L"Report.txt");
    EXPECT_STREQ(moved.name, L"Report.txt");
    EXPECT_NE(moved.name, a.name);
    EXPECT_STREQ(copy.name, L"");
    DiffNameKey assigned;
    assigned = a;
    EXPECT_STREQ(assigned.name, L"Report.txt");
    assigned = DiffNameKey(longName.c_str());
    EXPECT_EQ(std::wstring(assigned.name), longName.substr(0, NAME_SIZE - 1));
    EXPECT_STREQ(DiffNameKey(nullptr).name, L"");
    EXPECT_STREQ(DiffNameKey(L"").name, L"");
}

// The rows hold node addresses, and the view reads names through them: inserting and erasing
// other nodes must move neither the node nor its name.
TEST(CompactNames, ANodesNameStaysPutWhileOthersComeAndGo) {
    DiffTree tree;
    const DiffNode& kept = *tree.emplace(DiffNameKey(L"m-kept.txt"), DiffRecord()).first;
    const wchar_t* name = kept.first.name;
    for (int i = 0; i < 2000; ++i)
        tree.emplace(DiffNameKey((L"file" + std::to_wstring(i)).c_str()), DiffRecord());
    for (int i = 0; i < 2000; i += 2)
        tree.erase(DiffNameKey((L"file" + std::to_wstring(i)).c_str()));
    const auto found = tree.find(DiffNameKey(L"M-KEPT.TXT"));
    ASSERT_NE(found, tree.end());
    EXPECT_EQ(&*found, &kept);
    EXPECT_EQ(found->first.name, name);
    EXPECT_STREQ(name, L"m-kept.txt");
}

// Scans of real folders whose shapes a different tree layout could get wrong, described node by
// node and compared with what they must give.
TEST(CompactTree, ScansGiveTheSameTreeForShapesALayoutCouldGetWrong) {
    enum RightSide { FOLDER, MISSING, UNAVAILABLE_DRIVE };
    struct Case {
        const char* what;
        std::vector<const wchar_t*> leftFiles, rightFiles;
        RightSide right;
        std::vector<std::wstring> expected;
    };
    const std::wstring longest(255, L'n');
    const std::vector<Case> cases = {
        {"a missing side",
         {L"a.txt", L"sub\\b.txt"},
         {},
         MISSING,
         {L"sub\\|1|1", L"sub\\b.txt|1|16", L"a.txt|1|16"}},
        {"an unavailable drive", {L"a.txt"}, {}, UNAVAILABLE_DRIVE, {L"a.txt|1|16"}},
        {"an empty side", {}, {L"a.txt"}, FOLDER, {L"a.txt|2|16"}},
        {"the longest name a disk holds", {longest.c_str()}, {longest.c_str()}, FOLDER, {longest + L"|3|16"}},
        {"a folder on one side only",
         {L"only\\deep\\x.bin", L"both.txt"},
         {L"both.txt"},
         FOLDER,
         {L"only\\|1|1", L"only\\deep\\|1|1", L"only\\deep\\x.bin|1|16", L"both.txt|3|16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        DiffEngine engine;
        ASSERT_TRUE(UseFoldersLR(dir, engine.settings));
        for (const wchar_t* file : c.leftFiles)
            ASSERT_TRUE(dir.WriteFile(std::wstring(L"L\\") + file, "x"));
        for (const wchar_t* file : c.rightFiles)
            ASSERT_TRUE(dir.WriteFile(std::wstring(L"R\\") + file, "x"));
        if (c.right == MISSING)
            wcscpy(engine.settings.rightPath, (dir / L"missing").c_str());
        if (c.right == UNAVAILABLE_DRIVE) {
            engine.settings.rightDrive.letter = MissingDriveLetter();
            ASSERT_NE(engine.settings.rightDrive.letter, 0);
            engine.settings.rightPath[0] = 0;
        }
        UnstoppableJob job;
        engine.PrepareComparison();
        const int32_t count = engine.ScanFolder(engine.root, 0, true, true, job);
        std::vector<std::wstring> tree;
        Describe(engine.root, L"", tree);
        EXPECT_EQ(count, int32_t(tree.size()));
        EXPECT_EQ(tree, c.expected);
    }
}
