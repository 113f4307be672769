/*
 * Builds small left and right trees, compares them in a given direction and checks two results
 * read from the compared tree: the per-kind counts of planned actions, and the number of items a
 * sync goes through. No sync is run. A table of cases feeds one parameterized test; separate tests
 * cover excluded entries, which must drop out of both results, and which counters raise a warning.
 */
#include "engine/SyncCounts.h"

#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Entry = SideEntry;

// Entries hold path, content and time; null content makes a folder. Parent folders come from the
// paths, so "L\\Old\\1" also yields the folder Old, which is counted too.
struct Case {
    const char* name;
    std::vector<Entry> entries;
    SyncDirection direction;
    // Indexed by the SyncCounts constants, so reordering those shifts the meaning of every row.
    // The rows put folder creations at 0 and 1, folder deletions at 2 and 3, file deletions at 4
    // and 5, each left then right. An empty {} means all zeros.
    std::array<int32_t, SyncCounts::COUNT> counts;
    // Planned actions plus the shared folders that lead to one. With one overwrite in the shared
    // folder S this is 2; shared folders with nothing to do below them add nothing.
    int32_t items;
};

// Base time in seconds; T + 1 already counts as newer.
const int64_t T = 1500000000;

class SyncCountsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SyncCountsTest, CountsTheComparedTree) {
    const Case& c = GetParam();
    EngineSides sides;
    ASSERT_TRUE(sides.Make(c.entries));
    sides.Compare(c.direction);

    SyncCounts counts = CountPlannedActions(sides.engine.root);
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        EXPECT_EQ(c.counts[size_t(i)], counts[i]) << c.name << ", counter " << i;
    EXPECT_EQ(c.items, CountSyncItems(sides.engine.root)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Plans, SyncCountsTest,
    ::testing::Values(
        Case{"equal files only",
             {{L"L\\a.txt", "a", T}, {L"R\\a.txt", "a", T}, {L"L\\S\\b", "b", T}, {L"R\\S\\b", "b", T}},
             SyncDirection::BOTH_EQUAL,
             {},
             0},
        Case{"left-only folder, right wins",
             {{L"L\\Old\\1", "1", T}, {L"L\\Old\\2", "2", T}, {L"L\\Old\\3", "3", T}},
             SyncDirection::LEFT_LIKE_RIGHT,
             {0, 0, 1, 0, 3, 0, 0, 0, 0, 0},
             4},
        Case{"left-only folder, both equal",
             {{L"L\\New\\1", "1", T}, {L"L\\New\\2", "2", T}, {L"L\\New\\3", "3", T}},
             SyncDirection::BOTH_EQUAL,
             {0, 1, 0, 0, 0, 0, 0, 0, 3, 0},
             4},
        Case{"right-only folder, left wins",
             {{L"R\\Gone\\1", "1", T}, {L"R\\Gone\\Deep\\2", "2", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             {0, 0, 0, 2, 0, 2, 0, 0, 0, 0},
             4},
        Case{"newer and missing files",
             {{L"L\\newer", "new", T + 10},
              {L"R\\newer", "old", T},
              {L"R\\only", "r", T},
              {L"L\\S\\lonely", "l", T}},
             SyncDirection::BOTH_EQUAL,
             {0, 1, 0, 0, 0, 0, 1, 0, 2, 0},
             4},
        Case{"newer left overwritten and left-only deleted",
             {{L"L\\newer", "new", T + 10}, {L"R\\newer", "old", T}, {L"L\\extra", "x", T}},
             SyncDirection::LEFT_LIKE_RIGHT,
             {0, 0, 0, 0, 1, 0, 0, 1, 0, 0},
             2},
        Case{"newer right overwritten inside a shared folder",
             {{L"L\\S\\f", "old", T}, {L"R\\S\\f", "new", T + 1}},
             SyncDirection::RIGHT_LIKE_LEFT,
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
             2},
        // A folder to create marks nothing on its parent, so the parent gives no sign of it.
        Case{"empty folders to create inside shared folders",
             {{L"L\\S\\Empty", nullptr, T},
              {L"R\\S", nullptr, T},
              {L"R\\A\\B\\New\\Newer", nullptr, T},
              {L"L\\A\\B", nullptr, T}},
             SyncDirection::BOTH_EQUAL,
             {2, 1, 0, 0, 0, 0, 0, 0, 0, 0},
             6},
        Case{"unresolved files count nothing",
             {{L"L\\S\\f", "ten bytes!", T}, {L"R\\S\\f", "eleven bytes", T}},
             SyncDirection::BOTH_EQUAL,
             {},
             0}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "equal files only" becomes
        // "equal_files_only". Names that differ only in punctuation would collide. The cast keeps
        // a negative char out of isalnum, where it is undefined.
        for (const char* p = info.param.name; *p; ++p)
            name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(SyncCountsExcluded, AnExcludedFolderAndItsSubtreeCountNothing) {
    EngineSides sides;
    sides.File(L"L\\Kept\\a", "a");
    sides.File(L"L\\Skipped\\a", "a");
    sides.File(L"L\\Skipped\\b", "b");
    sides.File(L"L\\Skipped\\Deeper\\c", "c");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    DiffRecord* skipped = sides.Node(L"Skipped", true);
    ASSERT_NE(nullptr, skipped);
    // The folder's own flag and those of its subtree are set separately, then the tree is marked
    // again before counting. What remains is Kept and its file a: one folder, one copy, two items.
    skipped->flags |= DiffFlag::EXCLUDED;
    DiffEngine::SetExcludedBelow(*skipped, true);
    sides.engine.MarkTree();

    SyncCounts counts = CountPlannedActions(sides.engine.root);
    EXPECT_EQ(1, counts[SyncCounts::CREATE_FOLDER_RIGHT]);
    EXPECT_EQ(1, counts[SyncCounts::COPY_TO_RIGHT]);
    EXPECT_EQ(2, CountSyncItems(sides.engine.root));

    // A single excluded file counts nothing either.
    sides.Node(L"Kept\\a")->flags |= DiffFlag::EXCLUDED;
    // No MarkTree here: the count must heed the file's own flag directly.
    EXPECT_EQ(0, CountPlannedActions(sides.engine.root)[SyncCounts::COPY_TO_RIGHT]);
}

TEST(SyncCountsWarnings, FileWarningsAreDeletionsAndNewerOverwrites) {
    struct Case {
        int index;
        bool fileWarning;
        bool warning;
    };
    for (Case c :
         {Case{SyncCounts::CREATE_FOLDER_LEFT, false, false},
          Case{SyncCounts::DELETE_FOLDER_RIGHT, false, true}, Case{SyncCounts::DELETE_FILE_LEFT, true, true},
          Case{SyncCounts::COPY_TO_RIGHT, false, false}, Case{SyncCounts::OVERWRITE_NEWER_LEFT, true, true},
          Case{SyncCounts::OVERWRITE_NEWER_RIGHT, true, true}}) {
        SyncCounts counts;
        // One counter at a time, on a fresh object, so a warning can come only from that counter.
        // A folder deletion warns, but not as a file warning.
        counts.counts[c.index] = 1;
        EXPECT_EQ(c.fileWarning, counts.HasFileWarnings()) << c.index;
        EXPECT_EQ(c.warning, counts.HasWarnings()) << c.index;
    }
}

} // namespace
