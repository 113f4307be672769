/*
 * Runs comparisons and syncs on real folders and checks the result twice: on disk and in the
 * engine's tree. A test puts entries under L and R, lets Compare plan the actions for a direction,
 * may then hold a file, set flags or choose a stop point, and lets the sync carry the plan out.
 * The order matters, since the plan comes from what was on disk at the comparison. The rule
 * checked throughout is that a node changes to its finished state when the action was really done,
 * and otherwise keeps its plan. Tests of stopping and progress call SyncTree or single walks with
 * their own job control.
 */
#include "engine/SyncCounts.h"

#include "tests/engine/EngineSides.h"

#include "engine/SyncActions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The base of the file times. Cases add a few seconds to make one side newer, so a difference in
// time is always one the test has chosen.
const int64_t T = 1500000000;

// An entry put on disk before the comparison. For a folder the time and readOnly fields are not
// used, as the test goes on to the next entry once the folder is made.
struct Entry {
    const wchar_t* path; // "L\..." or "R\..."
    const char* content; // nullptr: an empty folder
    int64_t time;
    bool readOnly;
};

// What a path must hold after the sync. An empty file cannot be expressed here, because empty
// content stands for a folder.
struct OnDisk {
    const wchar_t* path;
    const char* content; // nullptr: must not exist; "" with folder: a folder
};

// What the tree must hold after the sync. The path has no "L\" or "R\", because one node stands
// for the entry on both sides; the folder field tells a file from a folder of the same name.
struct NodeIs {
    const wchar_t* path;
    bool folder;
    int state; // 0: erased from the tree
    uint16_t sides;
};

struct Case {
    const char* name;
    std::vector<Entry> entries;
    SyncDirection direction;
    std::vector<OnDisk> disk;
    std::vector<NodeIs> nodes;
};

// A missing path answers INVALID_FILE_ATTRIBUTES, which has the directory bit too.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void ExpectDisk(EngineSides& sides, const std::vector<OnDisk>& disk, const char* name) {
    for (const OnDisk& d : disk) {
        // The null test has to come first: the next one reads the first character of the content.
        if (!d.content)
            EXPECT_FALSE(sides.dir.Exists(d.path)) << name;
        else if (!*d.content)
            EXPECT_TRUE(IsFolder(sides.dir / d.path)) << name;
        else
            EXPECT_EQ(d.content, sides.dir.ReadFile(d.path)) << name;
    }
}

void ExpectNodes(EngineSides& sides, const std::vector<NodeIs>& nodes, const char* name) {
    for (const NodeIs& n : nodes) {
        DiffRecord* record = sides.Node(n.path, n.folder);
        // An erased node must not be found at all, so its other expected fields are not looked at
        // and the null record is never read.
        if (n.state == 0) {
            EXPECT_EQ(nullptr, record) << name;
            continue;
        }
        // A missing node ends this function, since the lines below read the record. It does not
        // end the calling test by itself.
        ASSERT_NE(nullptr, record) << name;
        EXPECT_EQ(n.state, record->state) << name;
        // Masked to the two side bits, so that other flags on the record do not disturb the
        // comparison.
        EXPECT_EQ(n.sides, record->flags & (DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT)) << name;
        EXPECT_EQ(n.folder, record->IsFolder()) << name;
        // A copied file must have its record brought up to date, not just its state. In the
        // read-only case the sides start with times T and T + 60 and with 3 and 11 bytes;
        // afterwards both halves of the record must agree.
        if (n.state == DiffState::FILE_EQUAL) {
            EXPECT_EQ(record->timeLeft, record->timeRight) << name;
            EXPECT_EQ(record->sizeLeft, record->sizeRight) << name;
        }
    }
}

class SyncTest : public ::testing::TestWithParam<Case> {};

// Runs one row of the table below: build the sides, plan, sync, then check disk and tree. The
// row's name goes with the checks, because they sit in shared helpers where the line alone does
// not tell which row failed.
TEST_P(SyncTest, CarriesOutThePlan) {
    const Case& c = GetParam();
    EngineSides sides;
    for (const Entry& e : c.entries) {
        if (!e.content) {
            ASSERT_TRUE(sides.dir.MakeFolder(e.path)) << c.name;
            continue;
        }
        sides.File(e.path, e.content, e.time);
        // The attribute comes last: once the file is read-only, its content could no longer be
        // written.
        if (e.readOnly)
            SetFileAttributesW((sides.dir / e.path).c_str(), FILE_ATTRIBUTE_READONLY);
    }
    sides.Compare(c.direction);
    sides.Sync();
    ExpectDisk(sides, c.disk, c.name);
    ExpectNodes(sides, c.nodes, c.name);
}

// The side bits of an entry that is on both sides. Nodes that a row expects to survive carry it,
// as the rows run to the end without a failure.
const uint16_t BOTH = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT;

// Two rows depend on their numbers. "f" is newer on the right (T + 9 against T + 5), yet
// RIGHT_LIKE_LEFT must still overwrite it with the left content. "u" has the same time on both
// sides but 10 bytes against 11, so neither side is the newer one; it stays unresolved and both
// contents must survive.
INSTANTIATE_TEST_SUITE_P(
    Plans, SyncTest,
    ::testing::Values(
        Case{"left-only folder copied right",
             {{L"L\\New\\1", "one", T, false}, {L"L\\New\\2", "two", T, false}},
             SyncDirection::BOTH_EQUAL,
             {{L"R\\New", ""}, {L"R\\New\\1", "one"}, {L"R\\New\\2", "two"}},
             {{L"New", true, DiffState::FOLDER_BOTH, BOTH},
              {L"New\\1", false, DiffState::FILE_EQUAL, BOTH},
              {L"New\\2", false, DiffState::FILE_EQUAL, BOTH}}},
        Case{"left-only folder deleted",
             {{L"L\\Old\\1", "one", T, false},
              {L"L\\Old\\Deep\\2", "two", T, false},
              {L"R\\keep", "k", T, false}},
             SyncDirection::LEFT_LIKE_RIGHT,
             {{L"L\\Old", nullptr}, {L"L\\keep", "k"}, {L"R\\keep", "k"}},
             {{L"Old", true, 0, 0}, {L"keep", false, DiffState::FILE_EQUAL, BOTH}}},
        Case{"right-only entries deleted and newer left copied over",
             {{L"R\\Gone\\x", "x", T, false},
              {L"R\\stale", "s", T, false},
              {L"L\\f", "new", T + 5, false},
              {L"R\\f", "newer time", T + 9, false}},
             SyncDirection::RIGHT_LIKE_LEFT,
             {{L"R\\Gone", nullptr}, {L"R\\stale", nullptr}, {L"R\\f", "new"}},
             {{L"Gone", true, 0, 0}, {L"stale", false, 0, 0}, {L"f", false, DiffState::FILE_EQUAL, BOTH}}},
        Case{"nested right-only folders created on the left, parents first",
             {{L"R\\A\\B\\C\\deep", "d", T, false}, {L"L\\A\\shallow", "shallow", T, false}},
             SyncDirection::LEFT_LIKE_RIGHT,
             {{L"L\\A\\B\\C\\deep", "d"}, {L"L\\A\\shallow", nullptr}},
             {{L"A", true, DiffState::FOLDER_BOTH, BOTH},
              {L"A\\B", true, DiffState::FOLDER_BOTH, BOTH},
              {L"A\\B\\C", true, DiffState::FOLDER_BOTH, BOTH},
              {L"A\\B\\C\\deep", false, DiffState::FILE_EQUAL, BOTH},
              {L"A\\shallow", false, 0, 0}}},
        Case{"empty folders created inside folders both sides have",
             {{L"L\\S\\Empty", nullptr, T, false},
              {L"R\\S", nullptr, T, false},
              {L"R\\A\\New\\Newer", nullptr, T, false},
              {L"L\\A", nullptr, T, false}},
             SyncDirection::BOTH_EQUAL,
             {{L"R\\S\\Empty", ""}, {L"L\\A\\New\\Newer", ""}},
             {{L"S\\Empty", true, DiffState::FOLDER_BOTH, BOTH},
              {L"A\\New", true, DiffState::FOLDER_BOTH, BOTH},
              {L"A\\New\\Newer", true, DiffState::FOLDER_BOTH, BOTH}}},
        Case{"read-only destination overwritten",
             {{L"L\\ro", "old", T, true}, {L"R\\ro", "new content", T + 60, false}},
             SyncDirection::BOTH_EQUAL,
             {{L"L\\ro", "new content"}},
             {{L"ro", false, DiffState::FILE_EQUAL, BOTH}}},
        Case{"unresolved and equal files left alone",
             {{L"L\\u", "ten bytes!", T, false},
              {L"R\\u", "eleven byte", T, false},
              {L"L\\e", "same", T, false},
              {L"R\\e", "same", T, false}},
             SyncDirection::BOTH_EQUAL,
             {{L"L\\u", "ten bytes!"}, {L"R\\u", "eleven byte"}},
             {{L"u", false, DiffState::FILE_UNRESOLVED, BOTH}, {L"e", false, DiffState::FILE_EQUAL, BOTH}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts letters, digits and underscores in a test name, so other characters
        // become underscores: "left-only folder deleted" gives "left_only_folder_deleted". Rows
        // must therefore differ in more than punctuation, since names have to be unique.
        std::string name;
        // The cast keeps isalnum defined for characters with a negative char value.
        for (const char* p = info.param.name; *p; ++p)
            name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(SyncFailure, LockedDestinationKeepsItsPlanAndTheOthersStillSync) {
    EngineSides sides;
    sides.File(L"L\\a", "new", T + 10);
    sides.File(L"R\\a", "old", T);
    sides.File(L"L\\b", "b");
    sides.File(L"L\\z", "z");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    {
        // The inner scope limits the hold to the sync, so the file can be read by the checks that
        // follow.
        HeldFile held(sides.dir / L"R\\a");
        ASSERT_TRUE(held.IsHeld());
        sides.Sync();
    }
    // The failed copy leaves both the plan and the old content in place. "b" and "z" show that one
    // failure does not end the walk.
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a"));
    EXPECT_EQ("old", sides.dir.ReadFile(L"R\\a"));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"b"));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"z"));
    EXPECT_EQ("z", sides.dir.ReadFile(L"R\\z"));
    // The failed copy is still listed as work to do.
    EXPECT_NE(nullptr, FindSyncAction(sides.State(L"a")));
}

TEST(SyncFailure, FolderWithALockedFileIsNotErased) {
    EngineSides sides;
    sides.File(L"L\\Old\\busy", "busy");
    sides.File(L"L\\Old\\free", "free");
    sides.File(L"R\\new", "n");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    {
        HeldFile held(sides.dir / L"L\\Old\\busy");
        ASSERT_TRUE(held.IsHeld());
        sides.Sync();
    }
    // The folder keeps its plan because "busy" is still in it, while "free" is gone from both disk
    // and tree. A later sync can finish from this state.
    EXPECT_EQ(DiffState::FOLDER_DELETE_LEFT, sides.State(L"Old", true));
    EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"Old\\busy"));
    EXPECT_EQ(nullptr, sides.Node(L"Old\\free"));
    EXPECT_EQ("busy", sides.dir.ReadFile(L"L\\Old\\busy"));
    EXPECT_FALSE(sides.dir.Exists(L"L\\Old\\free"));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"new"));
    EXPECT_EQ("n", sides.dir.ReadFile(L"L\\new"));
}

TEST(SyncFailure, FileInTheWayOfAFolderIsNotTakenForTheFolder) {
    EngineSides sides;
    sides.File(L"L\\x", "a file named x");
    sides.File(L"R\\x\\inside", "in a folder named x");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // The tree now has two nodes named "x", a file and a folder, which is why the lookups below
    // pass true for the folder.
    ASSERT_EQ(DiffState::FOLDER_CREATE_LEFT, sides.State(L"x", true));
    sides.Sync();
    DiffRecord* folder = sides.Node(L"x", true);
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(DiffState::FOLDER_CREATE_LEFT, folder->state);
    // Finding that something named "x" exists on the left is not enough: it is the file. Setting
    // the flag here would claim a folder that is not there, and "inside" would be copied into it.
    EXPECT_FALSE(folder->Has(DiffFlag::ON_LEFT));
    EXPECT_EQ(DiffState::FILE_COPY_TO_LEFT, sides.State(L"x\\inside"));
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"x"));
    EXPECT_EQ("a file named x", sides.dir.ReadFile(L"L\\x"));
    EXPECT_EQ("in a folder named x", sides.dir.ReadFile(L"R\\x\\inside"));
}

TEST(SyncFailure, EachFailedActionIsReportedWithItsPathAndTheSystemError) {
    // The path starts with the side the action would have changed, not the source: a copy to the
    // right is listed under "R\".
    struct Expected {
        const wchar_t* path;
        int8_t state;
        const wchar_t* reason = nullptr; // the system's error and its text when null
    };
    struct Case {
        SyncDirection direction;
        const wchar_t* held;
        // The expected order is folders to create, then files, with those of a folder before those
        // of its subfolders, then folders to delete. The checks compare by index, so a change in
        // the order of the walks shows here too.
        std::vector<Expected> failures; // in the order of the walks
    };
    const Case cases[] = {
        // File x on the left and folder x on the right: neither can be made on the other side;
        // what goes into the folder is not tried, and reported once each for that reason; a held
        // destination of a copy. The copy of "ok" succeeds and is not reported.
        {SyncDirection::BOTH_EQUAL,
         L"R\\held",
         {{L"L\\x", DiffState::FOLDER_CREATE_LEFT},
          {L"L\\x\\sub", DiffState::FOLDER_CREATE_LEFT, L"not made: the folder it goes in could not be made"},
          {L"R\\held", DiffState::FILE_COPY_TO_RIGHT},
          {L"R\\x", DiffState::FILE_COPY_TO_RIGHT},
          {L"L\\x\\inside", DiffState::FILE_COPY_TO_LEFT, L"not copied: its folder could not be made"},
          {L"L\\x\\sub\\deep", DiffState::FILE_COPY_TO_LEFT, L"not copied: its folder could not be made"}}},
        // A held file in a folder to delete: the file's deletion, then the folder's.
        {SyncDirection::LEFT_LIKE_RIGHT,
         L"L\\Old\\busy",
         {{L"L\\Old\\busy", DiffState::FILE_DELETE_LEFT}, {L"L\\Old", DiffState::FOLDER_DELETE_LEFT}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.direction));
        EngineSides sides;
        // The direction also selects the files to create, so a row with a further direction would
        // need a branch of its own.
        if (c.direction == SyncDirection::BOTH_EQUAL) {
            sides.File(L"L\\x", "a file named x");
            sides.File(L"R\\x\\inside", "in a folder named x");
            sides.File(L"R\\x\\sub\\deep", "deeper in it");
            sides.File(L"L\\held", "new", T + 10);
            sides.File(L"R\\held", "old", T);
            sides.File(L"L\\ok", "ok");
        } else {
            sides.File(L"L\\Old\\busy", "busy");
            sides.File(L"R\\new", "n");
        }
        sides.Compare(c.direction);
        {
            HeldFile held(sides.dir / c.held);
            ASSERT_TRUE(held.IsHeld());
            sides.Sync();
        }
        // This must stop the test on a mismatch, because the loop indexes both lists up to the
        // expected size.
        ASSERT_EQ(c.failures.size(), sides.report.failures.size());
        for (size_t i = 0; i < c.failures.size(); ++i) {
            const FailedAction& failure = sides.report.failures[i];
            // A failure holds its side and its relative path separately; they are joined here to
            // compare with the table.
            EXPECT_EQ(c.failures[i].path, std::wstring(failure.left ? L"L\\" : L"R\\") + failure.path);
            EXPECT_EQ(c.failures[i].state, failure.state);
            // An action that was not tried has a fixed reason and error 0. One that the system
            // refused has a nonzero error, and its text is only checked for being there, since
            // Windows words it in the user's language.
            if (c.failures[i].reason) {
                EXPECT_EQ(0u, failure.error) << i;
                EXPECT_EQ(std::wstring(c.failures[i].reason), failure.reason) << i;
            } else {
                EXPECT_NE(0u, failure.error) << i;
                EXPECT_FALSE(failure.reason.empty()) << i;
            }
        }
    }
}

TEST(SyncExcluded, ExcludedFolderIsNeitherCreatedNorEntered) {
    EngineSides sides;
    sides.File(L"L\\Ex\\f", "f");
    sides.File(L"L\\In\\g", "g");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    DiffRecord* ex = sides.Node(L"Ex", true);
    ASSERT_EQ(DiffState::FOLDER_CREATE_RIGHT, ex->state);
    // The folder's own flag is set here, and what lies below it is handled by the separate call
    // that follows.
    ex->flags |= DiffFlag::EXCLUDED;
    DiffEngine::SetExcludedBelow(*ex, true);
    sides.Sync();
    EXPECT_FALSE(sides.dir.Exists(L"R\\Ex"));
    // Exclusion is a flag beside the state, so the excluded nodes still show what was planned for
    // them. "In" is synchronized as usual.
    EXPECT_EQ(DiffState::FOLDER_CREATE_RIGHT, sides.State(L"Ex", true));
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"Ex\\f"));
    EXPECT_EQ("g", sides.dir.ReadFile(L"R\\In\\g"));
}

// Deleting the folder as a tree would take the excluded file with it.
TEST(SyncExcluded, ExcludedFileInAFolderToDeleteIsKept) {
    EngineSides sides;
    sides.File(L"L\\Old\\keep", "keep me");
    sides.File(L"L\\Old\\drop", "drop");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    sides.Node(L"Old\\keep")->flags |= DiffFlag::EXCLUDED;
    sides.engine.MarkTree();
    sides.Sync();
    EXPECT_EQ("keep me", sides.dir.ReadFile(L"L\\Old\\keep"));
    EXPECT_FALSE(sides.dir.Exists(L"L\\Old\\drop"));
    EXPECT_EQ(DiffState::FOLDER_DELETE_LEFT, sides.State(L"Old", true));
    EXPECT_EQ(nullptr, sides.Node(L"Old\\drop"));
    // The folder staying is told with its reason, not as an action that could not be done.
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(L"L\\Old: ") + HOLDS_EXCLUDED_ENTRIES},
              sides.report.FailureTexts());
}

// A side typed with a closing "\\" (as "D:\\" for a whole drive) is synchronized like any other.
TEST(SyncPaths, SidesEndingInABackslashCreateAndDelete) {
    EngineSides sides;
    sides.File(L"L\\Old\\o", "o");
    sides.File(L"L\\stale", "s");
    sides.File(L"R\\New\\n", "n");
    // Added after the files are made, so that only the engine sees the changed paths. A join that
    // always puts in its own backslash would now double it, which Windows does not tidy up in
    // paths with the long-path prefix.
    wcscat(sides.engine.settings.leftPath, L"\\");
    wcscat(sides.engine.settings.rightPath, L"\\");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    sides.Sync();
    EXPECT_FALSE(sides.dir.Exists(L"L\\Old"));
    EXPECT_FALSE(sides.dir.Exists(L"L\\stale"));
    EXPECT_EQ("n", sides.dir.ReadFile(L"L\\New\\n"));
    EXPECT_EQ(nullptr, sides.Node(L"Old", true));
    EXPECT_EQ(nullptr, sides.Node(L"stale"));
    EXPECT_EQ(DiffState::FOLDER_BOTH, sides.State(L"New", true));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"New\\n"));
}

// Paths on a side without a root would start with "\\": the root of the current drive.
TEST(SyncPaths, NothingIsWrittenToASideWithoutAPath) {
    EngineSides sides;
    // The process id keeps test runs at the same time from meeting each other's file in the root
    // of the drive.
    const std::wstring name = L"pvstray_" + std::to_wstring(GetCurrentProcessId());
    sides.File(L"R\\" + name, "r");
    sides.File(L"R\\Sub\\f", "f");
    sides.engine.settings.leftPath[0] = 0;
    // The current drive is the temporary folder's, so that a stray write is seen and removed.
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(sides.dir.Path().c_str()));
    // The first two characters are the drive, so with a temporary folder on C: and process 1234
    // this is "C:\pvstray_1234".
    const std::wstring stray = sides.dir.Path().substr(0, 2) + L"\\" + name;
    sides.Compare(SyncDirection::BOTH_EQUAL);
    sides.Sync();
    ASSERT_EQ(DiffState::FILE_COPY_TO_LEFT, sides.State(name));
    // The copy is also called directly, past the walk, because it has to refuse by itself when the
    // side has no path.
    EXPECT_FALSE(sides.engine.CopyFileToLeft(*sides.Entry(name)));
    // The attributes are taken before the cleanup and checked after it, so a stray file is removed
    // whatever the result.
    const DWORD attributes = GetFileAttributesW(stray.c_str());
    DeleteFileW(stray.c_str());
    // Windows does not remove a folder that is a process's current directory, so this goes back
    // before the temporary folder is cleaned up.
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_EQ(DiffState::FILE_COPY_TO_LEFT, sides.State(name));
    EXPECT_EQ(DiffState::FOLDER_CREATE_LEFT, sides.State(L"Sub", true));
    EXPECT_EQ(DiffState::FILE_COPY_TO_LEFT, sides.State(L"Sub\\f"));
}

// Records every progress the walks publish.
class ProgressRecorder : public IJobControl {
public:
    bool KeepRunning() override { return true; }
    void PublishProgress(int32_t done, int32_t total) override { published.emplace_back(done, total); }
    std::vector<std::pair<int32_t, int32_t>> published;
};

TEST(SyncProgress, NeverPassesTheTotal) {
    EngineSides sides;
    ASSERT_TRUE(sides.dir.MakeFolder(L"L\\S\\Empty"));
    ASSERT_TRUE(sides.dir.MakeFolder(L"R\\S"));
    sides.File(L"L\\Old\\o", "o");
    sides.File(L"R\\r", "r");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ProgressRecorder job;
    // Called directly rather than through Sync, so that the recorder receives the progress. "S" is
    // on both sides and is no action itself.
    sides.engine.SyncTree(job);
    // Without this an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(job.published.empty());
    for (const auto& p : job.published)
        EXPECT_LE(p.first, p.second);
    EXPECT_EQ(sides.engine.itemDone, 4); // Old and Empty created, o and r copied
    EXPECT_LE(sides.engine.itemDone, sides.engine.itemTotal);
    EXPECT_TRUE(sides.dir.Exists(L"R\\S\\Empty"));
}

// Says stop from the given stop check on, as the cleared running flag does.
class StopFromCheck : public IJobControl {
public:
    explicit StopFromCheck(int check) : stopAt(check) {}
    // With stopAt 3 the first two checks answer true and the third and later ones false. Counting
    // goes on after the stop, so the caller can compare checks with stopAt to learn whether the
    // stop was ever reached.
    bool KeepRunning() override { return ++checks < stopAt; }
    void PublishProgress(int32_t, int32_t) override {}
    int checks = 0;

private:
    int stopAt;
};

// Every node still in the tree shows what is on disk: done actions as done, the others as planned.
void ExpectTreeMatchesDisk(EngineSides& sides, const DiffRecord& folder, const std::wstring& path) {
    for (const DiffTree* map : {&folder.files, &folder.folders}) {
        for (const DiffNode& node : *map) {
            const DiffRecord& r = node.second;
            const std::wstring relative = path.empty() ? node.first.name : path + L"\\" + node.first.name;
            const bool left = sides.dir.Exists(L"L\\" + relative);
            const bool right = sides.dir.Exists(L"R\\" + relative);
            SCOPED_TRACE(testing::Message() << relative << " state " << int(r.state));
            switch (r.state) {
            case DiffState::FILE_EQUAL:
                EXPECT_EQ(sides.dir.ReadFile(L"L\\" + relative), sides.dir.ReadFile(L"R\\" + relative));
                // An equal file must be on both sides as well, which is what the next case checks.
                [[fallthrough]];
            case DiffState::FOLDER_BOTH:
                EXPECT_TRUE(left && right);
                break;
            case DiffState::FOLDER_CREATE_LEFT:
                EXPECT_TRUE(!left && right);
                break;
            case DiffState::FOLDER_CREATE_RIGHT:
                EXPECT_TRUE(left && !right);
                break;
            // For a copy just the source is required: the destination may hold an older file, as
            // "both" does, or nothing, as with "g".
            case DiffState::FILE_COPY_TO_LEFT:
                EXPECT_TRUE(right);
                break;
            case DiffState::FILE_COPY_TO_RIGHT:
                EXPECT_TRUE(left);
                break;
            case DiffState::FILE_OVERWRITE_NEWER_LEFT:
                EXPECT_TRUE(left && right);
                break;
            case DiffState::FOLDER_DELETE_LEFT:
            case DiffState::FILE_DELETE_LEFT:
                EXPECT_TRUE(left && !right);
                break;
            // The layouts of the stop test lead to none of the remaining states, so meeting one is
            // a failure in itself.
            default:
                ADD_FAILURE() << "unexpected state";
            }
            // The flags are checked apart from the state, since an action cut short could leave
            // one updated without the other.
            EXPECT_EQ(left, r.Has(DiffFlag::ON_LEFT));
            EXPECT_EQ(right, r.Has(DiffFlag::ON_RIGHT));
            ExpectTreeMatchesDisk(sides, r, relative);
        }
    }
}

TEST(SyncStop, AtEveryStopCheckTheTreeShowsWhatIsOnDisk) {
    for (SyncDirection direction : {SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT}) {
        // Tries each stop point in turn. If a whole sync makes N checks, passes 1 to N stop it
        // somewhere, and pass N + 1 runs to the end with checks at N, which breaks the loop. The
        // sides are built anew each time because a sync changes them.
        for (int stopAt = 1;; ++stopAt) {
            SCOPED_TRACE(testing::Message()
                         << "direction " << int(direction) << ", stop at check " << stopAt);
            EngineSides sides;
            sides.File(L"L\\A\\In\\f", "f");
            sides.File(L"L\\top", "t");
            sides.File(L"R\\B\\g", "g");
            sides.File(L"R\\both", "new", T + 1);
            sides.File(L"L\\both", "old", T);
            sides.Compare(direction);
            StopFromCheck stop(stopAt);
            sides.engine.SyncTree(stop);
            ExpectTreeMatchesDisk(sides, sides.engine.root, L"");
            if (stop.checks < stopAt)
                break; // the sync ended before this check: every later stop point is the same
        }
    }
}

// Asks to stop as soon as a number of actions is done, as a user pressing "Stop" right then would.
class StopAfterActions : public IJobControl {
public:
    // Takes the engine's counter by reference, so that each check sees its current value, and the
    // limit by value, so that it stays put. The counter must outlive this object.
    StopAfterActions(const int32_t& itemDone, int32_t actions) : itemDone(itemDone), actions(actions) {}
    bool KeepRunning() override { return itemDone < actions; }
    void PublishProgress(int32_t, int32_t) override {}

private:
    const int32_t& itemDone;
    int32_t actions;
};

TEST(SyncStop, StopDuringFileCopiesDeletesNoFolderAndKeepsWhatWasDone) {
    EngineSides sides;
    sides.File(L"R\\x1", "1");
    sides.File(L"R\\x2", "2");
    sides.File(L"R\\x3", "3");
    sides.File(L"L\\Old\\o", "o");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    // With a limit of 1 the sync stops after "x1". The other two copies and the deletion of "Old"
    // must stay planned, even though the folder walk comes after the file walk.
    StopAfterActions stop(sides.engine.itemDone, 1);
    sides.engine.SyncTree(stop);
    sides.engine.MarkTree();

    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"x1"));
    EXPECT_EQ("1", sides.dir.ReadFile(L"L\\x1"));
    for (const wchar_t* name : {L"x2", L"x3"}) {
        EXPECT_EQ(DiffState::FILE_COPY_TO_LEFT, sides.State(name));
        EXPECT_FALSE(sides.dir.Exists(std::wstring(L"L\\") + name));
    }
    EXPECT_EQ(DiffState::FOLDER_DELETE_LEFT, sides.State(L"Old", true));
    EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"Old\\o"));
    EXPECT_EQ("o", sides.dir.ReadFile(L"L\\Old\\o"));
    EXPECT_EQ(1, sides.engine.itemDone);
}

TEST(SyncStop, StopInsideASubtreeEndsTheFolderDeletions) {
    EngineSides sides;
    sides.File(L"L\\A\\Inner\\f", "f");
    sides.File(L"L\\B\\g", "g");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    // The walks are called one by one here instead of through SyncTree, so the test sets up the
    // counters itself.
    sides.engine.itemTotal = CountSyncItems(sides.engine.root);
    sides.engine.itemDone = 0;
    UnstoppableJob run;
    // Deletes "f" and "g" without a stop, which leaves just the empty folders for the walk under
    // test.
    sides.engine.ProcessFiles(sides.engine.root, run);
    // Inner goes first; the stop comes right after it.
    StopAfterActions stop(sides.engine.itemDone, sides.engine.itemDone + 1);
    sides.engine.DeleteFolders(sides.engine.root, stop);
    EXPECT_EQ(nullptr, sides.Node(L"A\\Inner", true));
    EXPECT_FALSE(sides.dir.Exists(L"L\\A\\Inner"));
    // "A" is empty by now and could be deleted, but the stop inside it must hold for "A" itself
    // and for its neighbour "B" too.
    EXPECT_EQ(DiffState::FOLDER_DELETE_LEFT, sides.State(L"A", true));
    EXPECT_TRUE(sides.dir.Exists(L"L\\A"));
    EXPECT_EQ(DiffState::FOLDER_DELETE_LEFT, sides.State(L"B", true));
    EXPECT_TRUE(sides.dir.Exists(L"L\\B"));
}

// A drive side: the paths are built on a drive letter, and the folders are created with the
// long-path prefix on that drive. The copy is several of the copy's blocks long, with bytes that
// differ from place to place, so that a block lost, doubled or cut short shows.
TEST(SyncDrive, CreatesFoldersAndCopiesOntoAMappedDrive) {
    EngineSides sides;
    std::wstring sub = L"pvsync_" + std::to_wstring(GetCurrentProcessId());
    std::wstring onDrive = L"P:\\" + sub;
    ASSERT_TRUE(CreateDirectoryW(onDrive.c_str(), nullptr));
    // The side is given as a drive letter and a path without drive or leading backslash, which the
    // engine has to join into the same folder as onDrive.
    sides.engine.settings.rightDrive.letter = L'P';
    wcscpy(sides.engine.settings.rightPath, sub.c_str());
    // 197842 bytes: three times 65536 and a rest of 1234, so the end of the file does not fall on
    // a 65536-byte boundary.
    std::string content(3 * 65536 + 1234, 0);
    // The first term alone repeats every 256 bytes, so stretches 65536 bytes apart would look the
    // same. The second grows by one every 509 bytes: over 65536 bytes it adds 128 or 129, over
    // twice that 257 or 258, neither a multiple of 256, so swapped or repeated stretches differ.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 13 + i / 509);
    sides.File(L"L\\New\\Deeper\\f", content, T + 3600);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    sides.Sync();
    EXPECT_EQ(DiffState::FOLDER_BOTH, sides.State(L"New\\Deeper", true));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"New\\Deeper\\f"));
    const std::wstring copy = onDrive + L"\\New\\Deeper\\f";
    // Compared inside EXPECT_TRUE so that a failure prints the size and not the whole content.
    EXPECT_TRUE(ReadBytes(copy) == content) << "the copy on P: has " << ReadBytes(copy).size() << " bytes";
    EXPECT_EQ(WriteTimeOf(copy), T + 3600);
    // This folder lies outside the temporary one, so the test has to remove it itself.
    RemoveTree(onDrive);
}

} // namespace
