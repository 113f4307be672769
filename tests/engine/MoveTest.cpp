// Moves and renames: a file moved or renamed on one side, or a folder renamed, is moved on the
// other side by the sync, not copied again and deleted; the moved file keeps its identity (the
// volume's serial number and the file's index stay the same).
#include "engine/SyncActions.h"
#include "engine/SyncCounts.h"
#include "engine/UndoSync.h"

#include "tests/engine/EngineSides.h"
#include "tests/support/FileIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

const int64_t T = 1500000000;

// The entries of a side's folder but its kept versions, which hold the record of each sync.
std::vector<std::wstring> NamesOn(const std::wstring& folder) {
    std::vector<std::wstring> names = EntryNames(folder);
    names.erase(std::remove(names.begin(), names.end(), std::wstring(VERSIONS_FOLDER_NAME)), names.end());
    return names;
}

using Entry = SideEntry;

struct Planned {
    const wchar_t* path;
    bool folder;
    int state;
};

struct Case {
    const char* name;
    std::vector<Entry> entries;
    SyncDirection direction;
    bool byContent;
    std::vector<Planned> planned;
    std::vector<std::pair<SyncCounts::Index, int>> counts; // every other counter is 0
    // The entry at the first path before the sync is the one at the second after it.
    std::vector<std::pair<const wchar_t*, const wchar_t*>> same;
    std::vector<const wchar_t*> goneAfter;
};

class MoveTest : public ::testing::TestWithParam<Case> {};

TEST_P(MoveTest, PlansAndCarriesOutTheMove) {
    const Case& c = GetParam();
    EngineSides sides;
    ASSERT_TRUE(sides.Make(c.entries));
    sides.Compare(c.direction, c.byContent);
    for (const Planned& p : c.planned) {
        EXPECT_EQ(p.state, sides.State(p.path, p.folder)) << c.name << ": " << testing::PrintToString(p.path);
    }
    const SyncCounts counts = CountPlannedActions(sides.engine.root);
    for (int i = 0; i < SyncCounts::COUNT; ++i) {
        int expected = 0;
        for (const auto& count : c.counts)
            if (count.first == i)
                expected = count.second;
        EXPECT_EQ(expected, counts[i]) << c.name << ": " << ActionOfCounter(SyncCounts::Index(i)).summaryText;
    }
    // A move is no deletion, nor is the old folder it empties: the window asks first only for
    // what the case plans besides.
    bool warns = false;
    for (const auto& count : c.counts)
        warns = warns || ActionOfCounter(count.first).warning;
    EXPECT_EQ(warns, counts.HasWarnings()) << c.name;

    std::vector<FileIdentity> before;
    for (const auto& same : c.same) {
        before.push_back(IdentityOf(sides.dir / same.first));
        ASSERT_TRUE(before.back().Known()) << c.name;
    }
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty()) << c.name;
    for (size_t i = 0; i < c.same.size(); ++i)
        EXPECT_TRUE(before[i] == IdentityOf(sides.dir / c.same[i].second))
            << c.name << ": " << testing::PrintToString(c.same[i].second);
    for (const wchar_t* gone : c.goneAfter)
        EXPECT_FALSE(sides.dir.Exists(gone)) << c.name << ": " << testing::PrintToString(gone);
    // Afterwards the two sides are equal.
    sides.Compare(c.direction, c.byContent);
    const SyncCounts left = CountPlannedActions(sides.engine.root);
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        EXPECT_EQ(0, left[i]) << c.name << " after the sync: " << i;
}

const std::string BIG(100000, 'b');

// The names a side lists, its kept versions left out.
std::vector<std::wstring> WithoutVersionsFolder(std::vector<std::wstring> names) {
    names.erase(std::remove(names.begin(), names.end(), std::wstring(L"PairVane Versions")), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(
        Case{"file moved into a folder both sides have",
             {{L"L\\docs\\big.bin", BIG.c_str(), T},
              {L"R\\big.bin", BIG.c_str(), T},
              {L"L\\docs\\other", "o", T},
              {L"R\\docs\\other", "o", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"docs\\big.bin", false, DiffState::FILE_MOVE_TO_RIGHT},
              {L"big.bin", false, DiffState::FILE_MOVED_AWAY_RIGHT}},
             {{SyncCounts::MOVE_FILE_RIGHT, 1}},
             {{L"R\\big.bin", L"R\\docs\\big.bin"}},
             {L"R\\big.bin"}},
        Case{"file renamed, mirrored to the left",
             {{L"R\\renamed.txt", "text", T}, {L"L\\original.txt", "text", T}},
             SyncDirection::LEFT_LIKE_RIGHT,
             false,
             {{L"renamed.txt", false, DiffState::FILE_MOVE_TO_LEFT},
              {L"original.txt", false, DiffState::FILE_MOVED_AWAY_LEFT}},
             {{SyncCounts::MOVE_FILE_LEFT, 1}},
             {{L"L\\original.txt", L"L\\renamed.txt"}},
             {L"L\\original.txt"}},
        Case{"folder renamed with everything in it",
             {{L"L\\Photos 2020\\a.jpg", "aaa", T},
              {L"L\\Photos 2020\\Trip\\b.jpg", "bbbb", T + 1},
              {L"R\\Photos\\a.jpg", "aaa", T},
              {L"R\\Photos\\Trip\\b.jpg", "bbbb", T + 1}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"Photos 2020", true, DiffState::FOLDER_RENAME_RIGHT},
              {L"Photos", true, DiffState::FOLDER_RENAMED_AWAY_RIGHT}},
             {{SyncCounts::RENAME_FOLDER_RIGHT, 1}},
             {{L"R\\Photos", L"R\\Photos 2020"}, {L"R\\Photos\\Trip\\b.jpg", L"R\\Photos 2020\\Trip\\b.jpg"}},
             {L"R\\Photos"}},
        Case{"folder moved into another folder",
             {{L"L\\Archive\\2019\\a.jpg", "aaa", T},
              {L"L\\Archive\\keep", "k", T},
              {L"R\\Archive\\keep", "k", T},
              {L"R\\2019\\a.jpg", "aaa", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"Archive\\2019", true, DiffState::FOLDER_RENAME_RIGHT},
              {L"2019", true, DiffState::FOLDER_RENAMED_AWAY_RIGHT}},
             {{SyncCounts::RENAME_FOLDER_RIGHT, 1}},
             {{L"R\\2019", L"R\\Archive\\2019"}},
             {L"R\\2019"}},
        Case{"folder renamed and a file added: its files move, the new one is copied",
             {{L"L\\New\\a.jpg", "aaa", T}, {L"L\\New\\added.jpg", "added", T}, {L"R\\Old\\a.jpg", "aaa", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"New\\a.jpg", false, DiffState::FILE_MOVE_TO_RIGHT},
              {L"Old\\a.jpg", false, DiffState::FILE_MOVED_AWAY_RIGHT},
              {L"New\\added.jpg", false, DiffState::FILE_COPY_TO_RIGHT},
              {L"Old", true, DiffState::FOLDER_DELETE_RIGHT}},
             {{SyncCounts::MOVE_FILE_RIGHT, 1},
              {SyncCounts::COPY_TO_RIGHT, 1},
              {SyncCounts::CREATE_FOLDER_RIGHT, 1}},
             {{L"R\\Old\\a.jpg", L"R\\New\\a.jpg"}},
             {L"R\\Old"}},
        Case{"folder renamed and a file added, a sub-folder renamed whole",
             {{L"L\\New\\a.jpg", "aaa", T},
              {L"L\\New\\added.jpg", "added", T},
              {L"L\\New\\Trip\\b.jpg", "bbbb", T},
              {L"R\\Old\\a.jpg", "aaa", T},
              {L"R\\Old\\Trip\\b.jpg", "bbbb", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"New\\Trip", true, DiffState::FOLDER_RENAME_RIGHT},
              {L"Old\\Trip", true, DiffState::FOLDER_RENAMED_AWAY_RIGHT},
              {L"Old", true, DiffState::FOLDER_DELETE_RIGHT}},
             {{SyncCounts::MOVE_FILE_RIGHT, 1},
              {SyncCounts::RENAME_FOLDER_RIGHT, 1},
              {SyncCounts::COPY_TO_RIGHT, 1},
              {SyncCounts::CREATE_FOLDER_RIGHT, 1}},
             {{L"R\\Old\\Trip\\b.jpg", L"R\\New\\Trip\\b.jpg"}},
             {L"R\\Old"}},
        Case{"a tree of empty folders renamed",
             {{L"L\\keep", "k", T},
              {L"R\\keep", "k", T},
              {L"L\\Renamed\\Sub", nullptr, 0},
              {L"R\\Empty\\Sub", nullptr, 0}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"Renamed", true, DiffState::FOLDER_RENAME_RIGHT},
              {L"Empty", true, DiffState::FOLDER_RENAMED_AWAY_RIGHT}},
             {{SyncCounts::RENAME_FOLDER_RIGHT, 1}},
             {{L"R\\Empty\\Sub", L"R\\Renamed\\Sub"}},
             {L"R\\Empty"}},
        // A place that must change kind first: a deletion and a copy, in the order of the name.
        Case{"file moved into a new folder of its own name",
             {{L"L\\Budget\\Budget", BIG.c_str(), T}, {L"R\\Budget", BIG.c_str(), T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"Budget", false, DiffState::FILE_DELETE_RIGHT},
              {L"Budget", true, DiffState::FOLDER_CREATE_RIGHT},
              {L"Budget\\Budget", false, DiffState::FILE_COPY_TO_RIGHT}},
             {{SyncCounts::DELETE_FILE_RIGHT, 1},
              {SyncCounts::CREATE_FOLDER_RIGHT, 1},
              {SyncCounts::COPY_TO_RIGHT, 1}},
             {},
             {}},
        Case{"file moved out of a folder of its own name in its place",
             {{L"L\\Budget", BIG.c_str(), T}, {L"R\\Budget\\Budget", BIG.c_str(), T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"Budget", false, DiffState::FILE_COPY_TO_RIGHT},
              {L"Budget", true, DiffState::FOLDER_DELETE_RIGHT},
              {L"Budget\\Budget", false, DiffState::FILE_DELETE_RIGHT}},
             {{SyncCounts::DELETE_FILE_RIGHT, 1},
              {SyncCounts::DELETE_FOLDER_RIGHT, 1},
              {SyncCounts::COPY_TO_RIGHT, 1}},
             {},
             {}},
        Case{"folder renamed to where a file of its name was",
             {{L"L\\Pics\\a.jpg", BIG.c_str(), T},
              {L"R\\Photos\\a.jpg", BIG.c_str(), T},
              {L"R\\Pics", "a file", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"Pics", true, DiffState::FOLDER_CREATE_RIGHT},
              {L"Pics", false, DiffState::FILE_DELETE_RIGHT},
              {L"Pics\\a.jpg", false, DiffState::FILE_MOVE_TO_RIGHT}},
             {{SyncCounts::DELETE_FILE_RIGHT, 1},
              {SyncCounts::CREATE_FOLDER_RIGHT, 1},
              {SyncCounts::MOVE_FILE_RIGHT, 1}},
             {{L"R\\Photos\\a.jpg", L"R\\Pics\\a.jpg"}},
             {L"R\\Photos"}},
        Case{"by content: equal contents pair whatever the times",
             {{L"L\\new.txt", "same words", T}, {L"R\\old.txt", "same words", T + 3600}},
             SyncDirection::RIGHT_LIKE_LEFT,
             true,
             {{L"new.txt", false, DiffState::FILE_MOVE_TO_RIGHT},
              {L"old.txt", false, DiffState::FILE_MOVED_AWAY_RIGHT}},
             {{SyncCounts::MOVE_FILE_RIGHT, 1}},
             {{L"R\\old.txt", L"R\\new.txt"}},
             {L"R\\old.txt"}},
        Case{"by content: same size, other words stay a copy and a deletion",
             {{L"L\\new.txt", "same words", T}, {L"R\\old.txt", "some words", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             true,
             {{L"new.txt", false, DiffState::FILE_COPY_TO_RIGHT},
              {L"old.txt", false, DiffState::FILE_DELETE_RIGHT}},
             {{SyncCounts::COPY_TO_RIGHT, 1}, {SyncCounts::DELETE_FILE_RIGHT, 1}},
             {},
             {L"R\\old.txt"}},
        Case{"by time: another time stays a copy and a deletion",
             {{L"L\\new.txt", "text", T}, {L"R\\old.txt", "text", T + 2}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"new.txt", false, DiffState::FILE_COPY_TO_RIGHT},
              {L"old.txt", false, DiffState::FILE_DELETE_RIGHT}},
             {{SyncCounts::COPY_TO_RIGHT, 1}, {SyncCounts::DELETE_FILE_RIGHT, 1}},
             {},
             {L"R\\old.txt"}},
        Case{"two equal candidates stay copies and a deletion",
             {{L"L\\one.bin", "xx", T}, {L"L\\two.bin", "xx", T}, {L"R\\old.bin", "xx", T}},
             SyncDirection::RIGHT_LIKE_LEFT,
             false,
             {{L"one.bin", false, DiffState::FILE_COPY_TO_RIGHT},
              {L"two.bin", false, DiffState::FILE_COPY_TO_RIGHT},
              {L"old.bin", false, DiffState::FILE_DELETE_RIGHT}},
             {{SyncCounts::COPY_TO_RIGHT, 2}, {SyncCounts::DELETE_FILE_RIGHT, 1}},
             {},
             {L"R\\old.bin"}},
        Case{"both ways without a history nothing is deleted, so nothing moves",
             {{L"L\\new.txt", "text", T}, {L"R\\old.txt", "text", T}},
             SyncDirection::BOTH_EQUAL,
             false,
             {{L"new.txt", false, DiffState::FILE_COPY_TO_RIGHT},
              {L"old.txt", false, DiffState::FILE_COPY_TO_LEFT}},
             {{SyncCounts::COPY_TO_RIGHT, 1}, {SyncCounts::COPY_TO_LEFT, 1}},
             {},
             {}}));

// A move whose old place changed after the comparison is not made, and reported; nothing is lost.
TEST(MoveChecks, AFileChangedSinceTheComparisonIsNotMoved) {
    EngineSides sides;
    sides.File(L"L\\docs\\f.txt", "text", T);
    sides.File(L"L\\docs\\o", "o", T);
    sides.File(L"R\\docs\\o", "o", T);
    sides.File(L"R\\f.txt", "text", T);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    ASSERT_EQ(DiffState::FILE_MOVE_TO_RIGHT, sides.State(L"docs\\f.txt"));
    sides.File(L"R\\f.txt", "edited", T + 60);
    sides.Sync();
    EXPECT_EQ(std::vector<std::wstring>{L"R\\docs\\f.txt: changed since the comparison"},
              sides.report.FailureTexts());
    EXPECT_EQ("edited", sides.dir.ReadFile(L"R\\f.txt"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\docs\\f.txt"));
    EXPECT_EQ(DiffState::FILE_MOVE_TO_RIGHT, sides.State(L"docs\\f.txt"));
}

// "Make Both Sides Equal" with a history: a file moved or a folder renamed on one side since the
// last sync is moved on the other side, and the history follows it.
TEST(MoveHistory, AMoveSinceTheLastSyncIsMadeOnTheOtherSide) {
    EngineSides sides;
    sides.engine.history.folder = sides.dir / L"History";
    const std::pair<const wchar_t*, const char*> synced[] = {
        {L"f.txt", "file"}, {L"docs\\o", "o"}, {L"Album\\a.jpg", "aaa"}, {L"Album\\b.jpg", "bbbb"}};
    for (const auto& entry : synced) {
        sides.File(std::wstring(L"L\\") + entry.first, entry.second, T);
        sides.File(std::wstring(L"R\\") + entry.first, entry.second, T);
    }
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ASSERT_FALSE(sides.engine.history.path.empty());
    ASSERT_TRUE(MoveFileW((sides.dir / L"L\\f.txt").c_str(), (sides.dir / L"L\\docs\\f.txt").c_str()));
    ASSERT_TRUE(MoveFileW((sides.dir / L"R\\Album").c_str(), (sides.dir / L"R\\Album 2").c_str()));
    const FileIdentity file = IdentityOf(sides.dir / L"R\\f.txt");
    const FileIdentity album = IdentityOf(sides.dir / L"L\\Album");

    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_MOVE_TO_RIGHT, sides.State(L"docs\\f.txt"));
    EXPECT_EQ(DiffState::FILE_MOVED_AWAY_RIGHT, sides.State(L"f.txt"));
    EXPECT_EQ(DiffState::FOLDER_RENAME_LEFT, sides.State(L"Album 2", true));
    EXPECT_EQ(DiffState::FOLDER_RENAMED_AWAY_LEFT, sides.State(L"Album", true));
    const SyncCounts counts = CountPlannedActions(sides.engine.root);
    EXPECT_EQ(1, counts[SyncCounts::MOVE_FILE_RIGHT]);
    EXPECT_EQ(1, counts[SyncCounts::RENAME_FOLDER_LEFT]);
    EXPECT_FALSE(counts.HasWarnings());

    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_TRUE(file == IdentityOf(sides.dir / L"R\\docs\\f.txt"));
    EXPECT_TRUE(album == IdentityOf(sides.dir / L"L\\Album 2"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\f.txt"));
    EXPECT_FALSE(sides.dir.Exists(L"L\\Album"));
    // The history knows the new places: nothing is left to do, and nothing comes back.
    sides.Compare(SyncDirection::BOTH_EQUAL);
    const SyncCounts after = CountPlannedActions(sides.engine.root);
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        EXPECT_EQ(0, after[i]) << i;
}

// A name that differs in case only between the sides, the entry otherwise equal: in the one-way
// directions the target takes the source's case; both ways only the history tells which side
// changed. A file copied over takes the source's name with its content.
TEST(MoveCase, TheTargetTakesTheSourcesCase) {
    struct CaseCase {
        const char* name;
        const wchar_t* left;  // a file, or a folder holding "a"
        const wchar_t* right; // the same name in another case
        bool folder;
        SyncDirection direction;
        const char* rightContent; // of the right's file (the left's is "same")
        int state;                // of the entry after the comparison
        const wchar_t* after[2];  // the names each side lists afterwards
    } cases[] = {
        {"a file mirrored to the right",
         L"Report.txt",
         L"report.txt",
         false,
         SyncDirection::RIGHT_LIKE_LEFT,
         "same",
         DiffState::FILE_MOVE_TO_RIGHT,
         {L"Report.txt", L"Report.txt"}},
        {"a folder mirrored to the left",
         L"Photos",
         L"PHOTOS",
         true,
         SyncDirection::LEFT_LIKE_RIGHT,
         "same",
         DiffState::FOLDER_RENAME_LEFT,
         {L"PHOTOS", L"PHOTOS"}},
        {"both ways without a history nothing is renamed",
         L"Report.txt",
         L"report.txt",
         false,
         SyncDirection::BOTH_EQUAL,
         "same",
         DiffState::FILE_EQUAL,
         {L"Report.txt", L"report.txt"}},
        {"an older file is copied with its name",
         L"Report.txt",
         L"report.txt",
         false,
         SyncDirection::RIGHT_LIKE_LEFT,
         "old",
         DiffState::FILE_COPY_TO_RIGHT,
         {L"Report.txt", L"report.txt"}},
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSides sides;
        sides.engine.keepVersions = false;
        const std::wstring leftFile = std::wstring(L"L\\") + c.left + (c.folder ? L"\\a" : L"");
        const std::wstring rightFile = std::wstring(L"R\\") + c.right + (c.folder ? L"\\a" : L"");
        sides.File(leftFile, "same", T + 5);
        sides.File(rightFile, c.rightContent, std::string(c.rightContent) == "same" ? T + 5 : T);
        const FileIdentity before =
            IdentityOf(sides.dir / (std::wstring(c.state == DiffState::FOLDER_RENAME_LEFT ? L"L\\" : L"R\\") +
                                    (c.state == DiffState::FOLDER_RENAME_LEFT ? c.left : c.right)));
        sides.Compare(c.direction);
        EXPECT_EQ(c.state, sides.State(c.left, c.folder));
        const SyncCounts counts = CountPlannedActions(sides.engine.root);
        EXPECT_EQ(c.state == DiffState::FILE_MOVE_TO_RIGHT ? 1 : 0, counts[SyncCounts::MOVE_FILE_RIGHT]);
        EXPECT_EQ(c.state == DiffState::FOLDER_RENAME_LEFT ? 1 : 0, counts[SyncCounts::RENAME_FOLDER_LEFT]);
        EXPECT_FALSE(counts.HasWarnings());
        sides.Sync();
        EXPECT_TRUE(sides.report.failures.empty());
        EXPECT_EQ(std::vector<std::wstring>{c.after[0]}, EntryNames(sides.dir / L"L"));
        EXPECT_EQ(std::vector<std::wstring>{c.after[1]}, EntryNames(sides.dir / L"R"));
        const bool renamed =
            c.state == DiffState::FILE_MOVE_TO_RIGHT || c.state == DiffState::FOLDER_RENAME_LEFT;
        if (renamed) {
            const std::wstring side = c.state == DiffState::FOLDER_RENAME_LEFT ? L"L\\" : L"R\\";
            EXPECT_TRUE(before == IdentityOf(sides.dir / (side + c.after[0])));
            // The tree shows the new name, and a new comparison finds nothing to do.
            EXPECT_NE(nullptr, sides.Node(c.after[0], c.folder));
            sides.Compare(c.direction);
            EXPECT_EQ(c.folder ? DiffState::FOLDER_BOTH : DiffState::FILE_EQUAL,
                      sides.State(c.after[0], c.folder));
        }
    }
}

// Both ways, the history knows the name both sides had: the side that still has it takes the
// other's case.
TEST(MoveCase, BothWaysTheSideThatRenamedGivesItsCase) {
    EngineSides sides;
    sides.engine.history.folder = sides.dir / L"History";
    sides.File(L"L\\report.txt", "same", T);
    sides.File(L"R\\report.txt", "same", T);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // In two steps: Wine takes a rename to the same name in another case for one onto itself.
    ASSERT_TRUE(MoveFileW((sides.dir / L"R\\report.txt").c_str(), (sides.dir / L"R\\x").c_str()));
    ASSERT_TRUE(MoveFileW((sides.dir / L"R\\x").c_str(), (sides.dir / L"R\\Report.txt").c_str()));
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_MOVE_TO_LEFT, sides.State(L"report.txt"));
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_EQ(std::vector<std::wstring>{L"Report.txt"}, NamesOn(sides.dir / L"L"));
    EXPECT_EQ(std::vector<std::wstring>{L"Report.txt"}, NamesOn(sides.dir / L"R"));
}

// A copy onto the left takes the source's name as one onto the right does, so that the next
// comparison finds nothing left to rename.
TEST(MoveCase, ACopyOntoTheLeftTakesTheSourcesCase) {
    EngineSides sides;
    sides.File(L"L\\report.txt", "old", T);
    sides.File(L"R\\Report.txt", "newer content", T + 60);
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    EXPECT_EQ(DiffState::FILE_COPY_TO_LEFT, sides.State(L"report.txt"));
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_EQ(std::vector<std::wstring>{L"Report.txt"}, WithoutVersionsFolder(EntryNames(sides.dir / L"L")));
    EXPECT_EQ("newer content", sides.dir.ReadFile(L"L\\Report.txt"));
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"Report.txt"));
}

// Both ways, a name whose case each side changed since the last sync, or whose case one side
// changed while the other changed its content, is left alone as an edit on both sides is, at
// every comparison until the user settles it; a rename and an edit on the same side go over whole.
TEST(MoveCase, BothWaysCaseChangesOnBothSidesAreLeftAlone) {
    struct Change {
        const char* name;
        const wchar_t* left;      // the left's name since the sync ("Notes.txt" before)
        const wchar_t* right;     // the right's
        const char* rightContent; // "base" when unchanged
        int state;
        const wchar_t* after[2]; // the names each side lists after a sync
    } cases[] = {
        {"each side another case",
         L"NOTES.txt",
         L"notes.txt",
         "base",
         DiffState::FILE_UNRESOLVED,
         {L"NOTES.txt", L"notes.txt"}},
        {"renamed on the left, edited on the right",
         L"notes.txt",
         L"Notes.txt",
         "edited",
         DiffState::FILE_UNRESOLVED,
         {L"notes.txt", L"Notes.txt"}},
        {"renamed and edited on the right",
         L"Notes.txt",
         L"notes.txt",
         "edited",
         DiffState::FILE_COPY_TO_LEFT,
         {L"notes.txt", L"notes.txt"}},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSides sides;
        sides.engine.history.folder = sides.dir / L"History";
        sides.File(L"L\\Notes.txt", "base", T);
        sides.File(L"R\\Notes.txt", "base", T);
        sides.Compare(SyncDirection::BOTH_EQUAL);
        // In two steps: Wine takes a rename to the same name in another case for one onto itself.
        for (const auto& side : {std::make_pair(L"L\\", c.left), std::make_pair(L"R\\", c.right)}) {
            ASSERT_TRUE(MoveFileW((sides.dir / (std::wstring(side.first) + L"Notes.txt")).c_str(),
                                  (sides.dir / (std::wstring(side.first) + L"x")).c_str()));
            ASSERT_TRUE(MoveFileW((sides.dir / (std::wstring(side.first) + L"x")).c_str(),
                                  (sides.dir / (std::wstring(side.first) + side.second)).c_str()));
        }
        if (std::string(c.rightContent) != "base")
            sides.File(std::wstring(L"R\\") + c.right, c.rightContent, T + 60);
        for (int comparison = 0; comparison < 2; ++comparison) {
            sides.Compare(SyncDirection::BOTH_EQUAL);
            EXPECT_EQ(c.state, sides.State(L"notes.txt")) << comparison;
            EXPECT_EQ(c.state == DiffState::FILE_UNRESOLVED, IsEditedOnBothSides(*sides.Node(L"notes.txt")));
        }
        sides.Sync();
        EXPECT_TRUE(sides.report.failures.empty());
        EXPECT_EQ(std::vector<std::wstring>{c.after[0]}, WithoutVersionsFolder(EntryNames(sides.dir / L"L")));
        EXPECT_EQ(std::vector<std::wstring>{c.after[1]}, WithoutVersionsFolder(EntryNames(sides.dir / L"R")));
    }
}

// The sync's record holds its moves and renames: the undo moves every file back to its old place
// (the same file again) and the renamed folder's tree with them.
TEST(MoveUndo, MovesAndRenamesAreUndone) {
    EngineSides sides;
    sides.engine.history.folder = sides.dir / L"History";
    sides.File(L"L\\docs\\big.bin", BIG.c_str(), T);
    sides.File(L"R\\big.bin", BIG.c_str(), T);
    for (const wchar_t* side : {L"L\\docs\\o", L"R\\docs\\o"})
        sides.File(side, "o", T);
    sides.File(L"L\\New\\Inner\\a.jpg", "aaa", T);
    sides.File(L"R\\Old\\Inner\\a.jpg", "aaa", T);
    sides.File(L"R\\stale.txt", "stale", T); // a deletion, so that the sync keeps versions
    const FileIdentity file = IdentityOf(sides.dir / L"R\\big.bin");
    const FileIdentity photo = IdentityOf(sides.dir / L"R\\Old\\Inner\\a.jpg");
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    ASSERT_EQ(DiffState::FOLDER_RENAME_RIGHT, sides.State(L"New", true));
    sides.Sync();
    ASSERT_TRUE(sides.report.failures.empty());
    ASSERT_TRUE(photo == IdentityOf(sides.dir / L"R\\New\\Inner\\a.jpg"));

    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << testing::PrintToString(undo.message);
    EXPECT_TRUE(undo.failures.empty());
    EXPECT_TRUE(undo.leftAlone.empty());
    EXPECT_TRUE(file == IdentityOf(sides.dir / L"R\\big.bin"));
    EXPECT_TRUE(photo == IdentityOf(sides.dir / L"R\\Old\\Inner\\a.jpg"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\docs\\big.bin"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\New"));
    EXPECT_EQ("stale", sides.dir.ReadFile(L"R\\stale.txt"));
}

// A name given the source's case is in the record: the undo gives it its old case back, the same
// file or folder, and comparing again plans the same renames.
TEST(MoveUndo, ACaseRenameIsUndone) {
    EngineSides sides;
    sides.engine.history.folder = sides.dir / L"History";
    sides.File(L"L\\Report.txt", "same", T);
    sides.File(L"R\\report.txt", "same", T);
    sides.File(L"L\\Photos\\a.jpg", "aaa", T);
    sides.File(L"R\\PHOTOS\\a.jpg", "aaa", T);
    const FileIdentity file = IdentityOf(sides.dir / L"R\\report.txt");
    const FileIdentity folder = IdentityOf(sides.dir / L"R\\PHOTOS");
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    ASSERT_EQ(DiffState::FILE_MOVE_TO_RIGHT, sides.State(L"Report.txt"));
    ASSERT_EQ(DiffState::FOLDER_RENAME_RIGHT, sides.State(L"Photos", true));
    sides.Sync();
    ASSERT_TRUE(sides.report.failures.empty());
    ASSERT_EQ((std::vector<std::wstring>{L"Photos", L"Report.txt"}), NamesOn(sides.dir / L"R"));

    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << testing::PrintToString(undo.message);
    EXPECT_TRUE(undo.failures.empty()) << testing::PrintToString(undo.failures);
    EXPECT_TRUE(undo.leftAlone.empty()) << testing::PrintToString(undo.leftAlone);
    EXPECT_EQ((std::vector<std::wstring>{L"PHOTOS", L"report.txt"}), NamesOn(sides.dir / L"R"));
    EXPECT_TRUE(file == IdentityOf(sides.dir / L"R\\report.txt"));
    EXPECT_TRUE(folder == IdentityOf(sides.dir / L"R\\PHOTOS"));
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    EXPECT_EQ(DiffState::FILE_MOVE_TO_RIGHT, sides.State(L"Report.txt"));
    EXPECT_EQ(DiffState::FOLDER_RENAME_RIGHT, sides.State(L"Photos", true));
}

// A name the user gave yet another case since the sync is not the one the sync left: left alone.
TEST(MoveUndo, ANameRenamedAgainSinceTheSyncIsLeftAlone) {
    EngineSides sides;
    sides.File(L"L\\Report.txt", "same", T);
    sides.File(L"R\\report.txt", "same", T);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    ASSERT_TRUE(sides.report.failures.empty());
    ASSERT_TRUE(MoveFileW((sides.dir / L"R\\Report.txt").c_str(), (sides.dir / L"R\\x").c_str()));
    ASSERT_TRUE(MoveFileW((sides.dir / L"R\\x").c_str(), (sides.dir / L"R\\REPORT.TXT").c_str()));
    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << testing::PrintToString(undo.message);
    EXPECT_EQ(std::vector<std::wstring>{L"Right: Report.txt (changed since the sync)"}, undo.leftAlone);
    EXPECT_EQ(std::vector<std::wstring>{L"REPORT.TXT"}, NamesOn(sides.dir / L"R"));
}

} // namespace
