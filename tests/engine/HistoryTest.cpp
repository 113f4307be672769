// "Make Both Sides Equal" with the sync history: what was equal at the last comparison or sync
// decides deletions and edits, on real files in real folders.
#include "engine/SyncCounts.h"
#include "engine/SyncHistory.h"
#include "fs/SystemError.h"

#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The write time of everything that starts out equal; edits are placed around it, so T + 50 is
// newer and T - 500 older than what the history holds.
const int64_t T = 1500000000;

// One change made after the history was recorded. Edits run in the order of the row, so deleting
// "R\a" and then writing "R\a\in" turns a file into a folder of the same name.
struct Edit {
    const wchar_t* path; // "L\..." or "R\..."
    const char* content; // nullptr: delete the file or folder tree
    // Not used for a deletion, where the rows write 0.
    int64_t time;
};

// What the second comparison must plan for one path. A name may be both a file and a folder in the
// tree, one from each side, so such a case has two rows that differ in the folder flag.
struct Expect {
    const wchar_t* path;
    bool folder;
    int state;
    // Whether the record carries the flag that the history, not the plain rules, settled its
    // state.
    bool byHistory;
};

// What one path must hold after the sync; a side that a row leaves out is not checked.
struct OnDisk {
    const wchar_t* path;
    const char* content; // nullptr: must not exist
};

// One row of the table: the agreed start, what changes, what is then planned, and what the sync
// leaves on disk. The name also becomes the name of the test.
struct Case {
    const char* name;
    std::vector<const wchar_t*> synced; // on both sides with "base" at T; "\" at the end: a folder
    std::vector<Edit> edits;
    std::vector<Expect> planned;
    std::vector<OnDisk> afterSync;
};

// The two sides with a history folder of their own, plus helpers to set up an agreed state and to
// change it.
class HistorySides : public EngineSides {
public:
    // Beside L and R and not inside them, so the history is never scanned as part of a side, and
    // it goes away with the temporary folder. It must be set before the first comparison, which
    // settles the path of the history file.
    HistorySides() { engine.history.folder = dir / L"History"; }

    // Only puts the same entry on both sides; the history learns of it from the comparison that
    // follows. A path such as "F\E\" makes the empty folder F\E on each side.
    void Synced(const std::wstring& path) {
        if (!path.empty() && path.back() == L'\\') {
            dir.MakeFolder(L"L\\" + path.substr(0, path.size() - 1));
            dir.MakeFolder(L"R\\" + path.substr(0, path.size() - 1));
            return;
        }
        // Same content and same time, so the pair is equal whether it is compared by time and size
        // or by content.
        File(L"L\\" + path, "base", T);
        File(L"R\\" + path, "base", T);
    }
    // Carries out one edit on the disk alone, so the next comparison has to discover it.
    void Apply(const Edit& edit) {
        if (edit.content) {
            File(edit.path, edit.content, edit.time);
            return;
        }
        // The row does not say what kind of entry it deletes; the disk does, as a folder needs its
        // whole tree removed and a file a plain delete.
        const std::wstring full = dir / edit.path;
        if (GetFileAttributesW(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(full);
        else
            DeleteFileW(full.c_str());
    }
    // Also false when the path has no node, so a check for false means little without a check of
    // State beside it, which gives 0 for a missing node.
    bool ByHistory(const std::wstring& path, bool folder = false) {
        DiffRecord* record = Node(path, folder);
        return record && record->Has(DiffFlag::BY_HISTORY);
    }
    // Reads the path that a comparison has set, so one must have run before.
    std::string HistoryBytes() { return ReadBytes(engine.history.path); }
};

// True when every kind of planned action counts zero. A file left unresolved is no action and does
// not count, which is why a tree with a conflict can still plan nothing.
bool PlansNothing(const DiffRecord& root) {
    const SyncCounts counts = CountPlannedActions(root);
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        if (counts[i] != 0)
            return false;
    return true;
}

// Hands each row to the test below as its parameter; the sides are made inside the test, so rows
// share no files and no history.
class HistoryTable : public ::testing::TestWithParam<Case> {};

// Three comparisons around one sync: the first records the agreed state, the second must explain
// the edits by it, and the third shows that the sync left nothing to do. The order matters, since
// an edit made before the first comparison would not be seen as a change since then.
TEST_P(HistoryTable, DecidesAndSettles) {
    const Case& c = GetParam();
    HistorySides sides;
    for (const wchar_t* path : c.synced)
        sides.Synced(path);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // Stops here if the start is not equal on both sides, because the expectations below all build
    // on a history that holds these entries.
    ASSERT_TRUE(PlansNothing(sides.engine.root));
    ASSERT_TRUE(sides.engine.history.note.empty()) << c.name;

    // From here the disk differs from the history, which still describes the state before the
    // edits.
    for (const Edit& edit : c.edits)
        sides.Apply(edit);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    for (const Expect& e : c.planned) {
        // The wide path is narrowed character by character for the message, which works as the
        // paths in the table are plain ASCII.
        EXPECT_EQ(e.state, sides.State(e.path, e.folder))
            << c.name << " " << std::string(e.path, e.path + wcslen(e.path));
        EXPECT_EQ(e.byHistory, sides.ByHistory(e.path, e.folder)) << c.name;
    }

    // Carries out the plan of the second comparison, without comparing again first.
    sides.Sync();
    for (const OnDisk& d : c.afterSync) {
        if (d.content)
            EXPECT_EQ(d.content, sides.dir.ReadFile(d.path)) << c.name;
        else
            EXPECT_FALSE(sides.dir.Exists(d.path)) << c.name;
    }
    // A third comparison plans nothing; a file edited on both sides stays unresolved.
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_TRUE(PlansNothing(sides.engine.root)) << c.name;
    for (const Expect& e : c.planned) {
        // The sync must not have recorded such a pair as equal: if it had, the next comparison
        // would see no edit on either side and the conflict would vanish.
        if (e.state == DiffState::FILE_UNRESOLVED) {
            EXPECT_EQ(DiffState::FILE_UNRESOLVED, sides.State(e.path, e.folder)) << c.name;
        }
    }
}

// The rows compare by time and size, and "base" is 4 bytes at T. So "edit" at T + 50 is told by
// its time alone, as it has 4 bytes too, while "edited" at T is told by its 6 bytes alone. A side
// that still matches the history is taken as unchanged, and the other side's change wins even when
// it is older: "older" at T - 500 on the left overwrites the newer right. When both sides moved
// away from the history and still differ, the file stays unresolved.
INSTANTIATE_TEST_SUITE_P(
    Rows, HistoryTable,
    ::testing::Values(
        Case{"deleted on the right",
             {L"a", L"b"},
             {{L"R\\a", nullptr, 0}},
             {{L"a", false, DiffState::FILE_DELETE_LEFT, true}, {L"b", false, DiffState::FILE_EQUAL, false}},
             {{L"L\\a", nullptr}, {L"R\\a", nullptr}, {L"L\\b", "base"}}},
        Case{"deleted on the left",
             {L"a"},
             {{L"L\\a", nullptr, 0}},
             {{L"a", false, DiffState::FILE_DELETE_RIGHT, true}},
             {{L"L\\a", nullptr}, {L"R\\a", nullptr}}},
        Case{"deleted on the right, edited on the left",
             {L"a"},
             {{L"R\\a", nullptr, 0}, {L"L\\a", "edit", T + 50}},
             {{L"a", false, DiffState::FILE_COPY_TO_RIGHT, true}},
             {{L"R\\a", "edit"}}},
        Case{"deleted on the left, edited on the right",
             {L"a"},
             {{L"L\\a", nullptr, 0}, {L"R\\a", "edited", T}},
             {{L"a", false, DiffState::FILE_COPY_TO_LEFT, true}},
             {{L"L\\a", "edited"}}},
        Case{"edited on the left, newer",
             {L"a"},
             {{L"L\\a", "edit", T + 50}},
             {{L"a", false, DiffState::FILE_COPY_TO_RIGHT, true}},
             {{L"R\\a", "edit"}}},
        Case{"edited on the left to an older copy",
             {L"a"},
             {{L"L\\a", "older", T - 500}},
             {{L"a", false, DiffState::FILE_OVERWRITE_NEWER_RIGHT, true}},
             {{L"R\\a", "older"}}},
        Case{"edited on the right to an older copy",
             {L"a"},
             {{L"R\\a", "older", T - 500}},
             {{L"a", false, DiffState::FILE_OVERWRITE_NEWER_LEFT, true}},
             {{L"L\\a", "older"}}},
        Case{"edited on the right, same time, other size",
             {L"a"},
             {{L"R\\a", "longer edit", T}},
             {{L"a", false, DiffState::FILE_OVERWRITE_NEWER_LEFT, true}},
             {{L"L\\a", "longer edit"}}},
        Case{"edited on both sides",
             {L"a"},
             {{L"L\\a", "left edit", T + 10}, {L"R\\a", "right edit", T + 20}},
             {{L"a", false, DiffState::FILE_UNRESOLVED, true}},
             {{L"L\\a", "left edit"}, {L"R\\a", "right edit"}}},
        Case{"edited on both sides the same way",
             {L"a"},
             {{L"L\\a", "same", T + 10}, {L"R\\a", "same", T + 10}},
             {{L"a", false, DiffState::FILE_EQUAL, false}},
             {{L"L\\a", "same"}, {L"R\\a", "same"}}},
        Case{"new files the history does not hold",
             {L"a"},
             {{L"L\\b", "new", T}, {L"R\\c", "new", T}, {L"L\\d", "newer", T + 9}, {L"R\\d", "new", T}},
             {{L"a", false, DiffState::FILE_EQUAL, false},
              {L"b", false, DiffState::FILE_COPY_TO_RIGHT, false},
              {L"c", false, DiffState::FILE_COPY_TO_LEFT, false},
              {L"d", false, DiffState::FILE_UNRESOLVED, true}},
             {{L"R\\b", "new"}, {L"L\\c", "new"}, {L"L\\d", "newer"}, {L"R\\d", "new"}}},
        // Made on both sides since the last sync: neither is older news of the other.
        Case{"new on both sides, other content or time",
             {L"a"},
             {{L"L\\b", "left", T},
              {L"R\\b", "right", T},
              {L"L\\c", "same", T + 5},
              {L"R\\c", "same", T + 9},
              {L"L\\e", "same", T},
              {L"R\\e", "same", T},
              {L"L\\N\\f", "left", T},
              {L"R\\N\\f", "right!", T}},
             {{L"b", false, DiffState::FILE_UNRESOLVED, true},
              {L"c", false, DiffState::FILE_UNRESOLVED, true},
              {L"e", false, DiffState::FILE_EQUAL, false},
              {L"N\\f", false, DiffState::FILE_UNRESOLVED, true}},
             {{L"L\\b", "left"}, {L"R\\b", "right"}, {L"L\\N\\f", "left"}, {L"R\\N\\f", "right!"}}},
        // One kind of entry in the place of the other: the old one goes first, in one sync.
        Case{"file replaced by a folder on the right",
             {L"a", L"b"},
             {{L"R\\a", nullptr, 0}, {L"R\\a\\in", "in", T}, {L"R\\a\\Deep\\x", "x", T}},
             {{L"a", false, DiffState::FILE_DELETE_LEFT, true},
              {L"a", true, DiffState::FOLDER_CREATE_LEFT, false}},
             {{L"L\\a\\in", "in"}, {L"L\\a\\Deep\\x", "x"}, {L"L\\b", "base"}}},
        Case{"folder replaced by a file on the left",
             {L"F\\x", L"F\\G\\y"},
             {{L"L\\F", nullptr, 0}, {L"L\\F", "a file now", T}},
             {{L"F", true, DiffState::FOLDER_DELETE_RIGHT, true},
              {L"F\\G\\y", false, DiffState::FILE_DELETE_RIGHT, true},
              {L"F", false, DiffState::FILE_COPY_TO_RIGHT, false}},
             {{L"R\\F", "a file now"}}},
        // Each side changed the name since: neither kind is taken for the other.
        Case{"file edited on the left, replaced by a folder on the right",
             {L"a"},
             {{L"L\\a", "edit", T + 50}, {L"R\\a", nullptr, 0}, {L"R\\a\\in", "in", T}},
             {{L"a", false, DiffState::FILE_UNRESOLVED, true},
              {L"a", true, DiffState::FOLDER_NONE, false},
              {L"a\\in", false, DiffState::FILE_UNRESOLVED, false}},
             {{L"L\\a", "edit"}, {L"R\\a\\in", "in"}}},
        Case{"folder replaced by a file on the left, a file in it edited on the right",
             {L"F\\x", L"F\\y"},
             {{L"L\\F", nullptr, 0}, {L"L\\F", "a file now", T}, {L"R\\F\\x", "edit", T + 50}},
             {{L"F", false, DiffState::FILE_UNRESOLVED, true},
              {L"F", true, DiffState::FOLDER_NONE, false},
              {L"F\\x", false, DiffState::FILE_UNRESOLVED, false},
              {L"F\\y", false, DiffState::FILE_UNRESOLVED, false}},
             {{L"L\\F", "a file now"}, {L"R\\F\\x", "edit"}, {L"R\\F\\y", "base"}}},
        Case{"folder deleted on the right",
             {L"F\\x", L"F\\G\\y", L"F\\E\\"},
             {{L"R\\F", nullptr, 0}},
             {{L"F", true, DiffState::FOLDER_DELETE_LEFT, true},
              {L"F\\x", false, DiffState::FILE_DELETE_LEFT, true},
              {L"F\\G", true, DiffState::FOLDER_DELETE_LEFT, true},
              {L"F\\G\\y", false, DiffState::FILE_DELETE_LEFT, true},
              {L"F\\E", true, DiffState::FOLDER_DELETE_LEFT, true}},
             {{L"L\\F", nullptr}, {L"R\\F", nullptr}}},
        Case{"folder deleted on the left",
             {L"F\\x"},
             {{L"L\\F", nullptr, 0}},
             {{L"F", true, DiffState::FOLDER_DELETE_RIGHT, true},
              {L"F\\x", false, DiffState::FILE_DELETE_RIGHT, true}},
             {{L"L\\F", nullptr}, {L"R\\F", nullptr}}},
        Case{
            "folder deleted on the right while a file was added to it on the left",
            {L"F\\x", L"F\\G\\y"},
            {{L"R\\F", nullptr, 0}, {L"L\\F\\G\\new", "n", T}},
            {{L"F", true, DiffState::FOLDER_CREATE_RIGHT, true},
             {L"F\\x", false, DiffState::FILE_DELETE_LEFT, true},
             {L"F\\G", true, DiffState::FOLDER_CREATE_RIGHT, true},
             {L"F\\G\\y", false, DiffState::FILE_DELETE_LEFT, true},
             {L"F\\G\\new", false, DiffState::FILE_COPY_TO_RIGHT, false}},
            {{L"L\\F\\x", nullptr}, {L"L\\F\\G\\y", nullptr}, {L"R\\F\\G\\new", "n"}, {L"R\\F\\x", nullptr}}},
        Case{"folder deleted on the right still holding a file the filters leave out",
             {L"F\\x"},
             {{L"R\\F", nullptr, 0}, {L"L\\F\\Thumbs.db", "thumbs", T}},
             {{L"F", true, DiffState::FOLDER_CREATE_RIGHT, true},
              {L"F\\x", false, DiffState::FILE_DELETE_LEFT, true}},
             {{L"L\\F\\Thumbs.db", "thumbs"}, {L"L\\F\\x", nullptr}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Test names may hold only letters, digits and underscores, so "deleted on the right"
        // becomes "deleted_on_the_right". Names must also be unique, so two rows may not differ in
        // punctuation alone.
        std::string name;
        // The cast matters because isalnum is undefined for a negative char.
        for (const char* p = info.param.name; *p; ++p)
            name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Follows one file, missing on the right for most of the test, through the settings that decide
// whether its absence means "new on the left" or "deleted on the right". Each step depends on the
// history left by the ones before it.
TEST(History, FirstComparisonOtherDirectionsAndHistoryOffFollowThePlainRules) {
    HistorySides sides;
    sides.File(L"L\\a", "base", T);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a")); // no history yet
    EXPECT_TRUE(sides.engine.history.note.empty());

    // Recorded by a comparison in another direction, which does not use it.
    sides.File(L"R\\a", "base", T);
    // Both copies are equal at this moment, and this is the only comparison in the test that can
    // record them so.
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    ASSERT_EQ(DiffState::FILE_EQUAL, sides.State(L"a"));
    DeleteFileW((sides.dir / L"R\\a").c_str());
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    // The history knows the file was on both sides, but in this direction the left side rules, so
    // the file is copied again.
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a"));
    EXPECT_FALSE(sides.ByHistory(L"a"));
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"a"));
    EXPECT_FALSE(sides.ByHistory(L"a"));

    // With the history switched off, the same direction that would plan a deletion falls back to
    // copying the file to the side that lacks it.
    sides.engine.history.use = false;
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a"));
    EXPECT_FALSE(sides.ByHistory(L"a"));

    // Comparisons that found a not equal did not forget what was equal before.
    sides.engine.history.use = true;
    // The record made while both copies existed has outlived three comparisons that saw only the
    // left one, and now turns the copy into a deletion.
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"a"));
    EXPECT_TRUE(sides.ByHistory(L"a"));
}

// With content compared, times no longer decide equality, but the history still has to tell which
// side was changed.
TEST(History, ByContentAnEditDecidesAndEqualContentIsEqual) {
    HistorySides sides;
    sides.Synced(L"a");
    sides.Synced(L"b");
    sides.Compare(SyncDirection::BOTH_EQUAL, true);
    // Four bytes like "base", so the size gives nothing away; the left is the edited side and wins
    // although its time is older.
    sides.File(L"L\\a", "olde", T - 500); // an older edit of the same size
    sides.File(L"R\\b", "base", T + 100); // touched, content as it was
    sides.Compare(SyncDirection::BOTH_EQUAL, true);
    EXPECT_EQ(DiffState::FILE_OVERWRITE_NEWER_RIGHT, sides.State(L"a"));
    EXPECT_TRUE(sides.ByHistory(L"a"));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"b"));
    // Only "a" has something to copy; "b" keeps its two different times, T on the left and T + 100
    // on the right.
    sides.Sync();
    EXPECT_EQ("olde", sides.dir.ReadFile(L"R\\a"));
    // Equal by content with two times: each side's time is what the history now holds.
    sides.Compare(SyncDirection::BOTH_EQUAL, true);
    EXPECT_TRUE(PlansNothing(sides.engine.root));
    // The right copy has time T + 100. It counts as unchanged only because the history took that
    // time for the right side; held against T, it would look edited and be copied back instead of
    // deleted.
    DeleteFileW((sides.dir / L"L\\b").c_str());
    sides.Compare(SyncDirection::BOTH_EQUAL, true);
    EXPECT_EQ(DiffState::FILE_DELETE_RIGHT, sides.State(L"b"));
}

// A conflict below a folder must show on the folder as well, so that it can be found from the top
// of the tree.
TEST(History, EditedOnBothSidesIsAWarningInEveryShowMode) {
    HistorySides sides;
    sides.Synced(L"Sub\\a");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    sides.File(L"L\\Sub\\a", "left", T + 1);
    sides.File(L"R\\Sub\\a", "right", T + 2);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ASSERT_EQ(DiffState::FILE_UNRESOLVED, sides.State(L"Sub\\a"));
    // The flag is looked for on the parent, not on the file, so it has to travel upwards from the
    // conflict.
    EXPECT_TRUE(sides.Node(L"Sub", true)->Has(DiffFlag::HAS_WARNING));
    // So the view lists it among the warnings too.
    EXPECT_TRUE(IsEditedOnBothSides(*sides.Node(L"Sub\\a")));
}

// Damage a stored history the way a crash, a bad disk or another program's file would.
struct Damage {
    const char* name;
    // Changes the stored bytes in place, and may change their number as well.
    void (*apply)(std::string& bytes);
};

// Makes the last 8 bytes the check sum of all bytes before them, so that a change made on purpose
// is not refused for its sum alone. The bytes must number at least 8, or the subtraction wraps
// around.
void Rechecksum(std::string& bytes) {
    const uint64_t sum = HistoryChecksum(bytes.data(), bytes.size() - 8);
    // Copied as bytes, since the end of the string need not be aligned for a 64-bit number.
    memcpy(&bytes[bytes.size() - 8], &sum, 8);
}

// All but the last leave the check sum unrepaired; the last repairs it, so that the version is the
// only thing wrong.
const Damage DAMAGES[] = {
    {"cut", [](std::string& b) { b.resize(b.size() / 2); }},
    {"empty", [](std::string& b) { b.clear(); }},
    {"random bytes",
     [](std::string& b) {
         // A fixed seed gives the same bytes on each run, so a failure can be repeated.
         uint32_t seed = 12345;
         for (char& c : b) {
             seed = seed * 1103515245 + 12345;
             // Takes the byte from bit 16 upwards, because the low bits of such a generator repeat
             // after few steps.
             c = char(seed >> 16);
         }
     }},
    {"one byte flipped", [](std::string& b) { b[b.size() / 2] ^= 0x20; }},
    {"other version",
     [](std::string& b) {
         // The byte at 4 holds the format number; 9 stands for one that this program does not
         // read.
         b[4] = 9;
         Rechecksum(b);
     }},
};

// A history that cannot be believed must cost no file: the comparison goes back to the plain
// rules, which copy what is missing. The sync after that has to leave a history that works again,
// which the second half proves by a real deletion.
TEST(History, ADamagedHistoryPlansNoDeletionAndIsReplacedByTheNextSync) {
    for (const Damage& damage : DAMAGES) {
        HistorySides sides;
        sides.Synced(L"a");
        sides.Synced(L"F\\b");
        sides.Compare(SyncDirection::BOTH_EQUAL);
        std::string bytes = sides.HistoryBytes();
        // Without this check a history that was never written would make the damage, and so the
        // whole test, meaningless.
        ASSERT_FALSE(bytes.empty());
        damage.apply(bytes);
        ASSERT_TRUE(WriteBytes(sides.engine.history.path, bytes));

        // One entry goes missing on each side. A good history would plan to delete the left "a"
        // and the right "F"; without one, both are brought back.
        DeleteFileW((sides.dir / L"R\\a").c_str());
        RemoveTree(sides.dir / L"L\\F");
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a")) << damage.name;
        EXPECT_EQ(DiffState::FOLDER_CREATE_LEFT, sides.State(L"F", true)) << damage.name;
        // The user must be told that the history was not used, as the plan differs from the usual
        // one.
        EXPECT_FALSE(sides.engine.history.note.empty()) << damage.name;
        sides.Sync();

        HistoryCursor top;
        // Checked from the bytes on disk against the engine's own key, so both the layout and the
        // pair of sides must be right.
        EXPECT_EQ(HistoryCheck::GOOD, CheckHistory(sides.HistoryBytes(), sides.engine.history.key, top))
            << damage.name;
        // The sync had copied "a" back to the right. Deleting it again now counts as a deletion,
        // which only the new history can tell.
        DeleteFileW((sides.dir / L"R\\a").c_str());
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_TRUE(sides.engine.history.note.empty()) << damage.name;
        EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"a")) << damage.name;
    }
}

// Histories whose check sum is right but whose entries break the layout: each is refused whole.
TEST(History, EntriesThatBreakTheLayoutAreRefused) {
    // Any text will do as a key here, since nothing compares real folders; it only has to be the
    // same for writing and checking.
    const std::wstring key = L"key";
    struct Bad {
        const char* name;
        void (*write)(HistoryWriter& w);
    };
    // Each entry breaks one rule of the layout: names in order and unique without regard to case,
    // files before folders, and names that are one plain path part. The writer takes them as they
    // come, so the refusal has to come from the check.
    const Bad bad[] = {
        {"files out of order",
         [](HistoryWriter& w) {
             w.File(L"b", 1, 1, T, T);
             w.File(L"a", 1, 1, T, T);
         }},
        {"the same name twice, in other case",
         [](HistoryWriter& w) {
             w.File(L"a", 1, 1, T, T);
             w.File(L"A", 1, 1, T, T);
         }},
        {"a file after a folder",
         [](HistoryWriter& w) {
             w.BeginFolder(L"F");
             w.EndFolder();
             w.File(L"a", 1, 1, T, T);
         }},
        {"a name with a separator", [](HistoryWriter& w) { w.File(L"..\\a", 1, 1, T, T); }},
        {"a name that climbs", [](HistoryWriter& w) { w.BeginFolder(L".."); }},
        {"an empty name", [](HistoryWriter& w) { w.File(L"", 1, 1, T, T); }},
    };
    for (const Bad& b : bad) {
        HistoryWriter writer(key);
        b.write(writer);
        HistoryCursor top;
        // Finish adds a matching check sum, so DAMAGED here can only stem from the entries.
        EXPECT_EQ(HistoryCheck::DAMAGED, CheckHistory(writer.Finish(), key, top)) << b.name;
    }

    // A folder whose length reaches past its parent, and a count that does not match.
    HistoryWriter writer(key);
    writer.BeginFolder(L"F");
    writer.File(L"a", 1, 1, T, T);
    writer.EndFolder();
    const std::string good = writer.Finish();
    HistoryCursor top;
    // The untouched bytes must pass first, otherwise the two refusals below would prove nothing
    // about the bytes they change.
    ASSERT_EQ(HistoryCheck::GOOD, CheckHistory(good, key, top));
    // A sound history of another pair has its own answer, apart from damage.
    EXPECT_EQ(HistoryCheck::OTHER_KEY, CheckHistory(good, L"another key", top));
    // Where the entries begin: three fields of 4 bytes, the key at 2 bytes a character, and the 4
    // bytes of the count. For "key" that is 12 + 6 + 4 = 22.
    const size_t entries = 4 + 4 + 4 + key.size() * 2 + 4;
    std::string longer = good;
    // At 22 + 4 + 2 = 28, where the 2 bytes are the one-letter name "F". A length of 200 runs past
    // the end of the small history.
    longer[entries + 4 + 2 + 0] = char(200); // the folder's content length
    Rechecksum(longer);
    EXPECT_EQ(HistoryCheck::DAMAGED, CheckHistory(longer, key, top));
    std::string counted = good;
    // The count lies in the 4 bytes before the entries, so its low byte is at 18. Only two entries
    // were written, "F" and "a", so 3 is wrong.
    counted[entries - 4] = 3;
    Rechecksum(counted);
    EXPECT_EQ(HistoryCheck::DAMAGED, CheckHistory(counted, key, top));
}

// Counts the stop checks and stops at one of them.
class StoppingJob : public IJobControl {
public:
    explicit StoppingJob(int stopAt) : stopAt(stopAt) {}
    // Counts first and compares afterwards: with stopAt 2 the first check lets the work go on and
    // the second stops it. Later checks stay false, so a stopped job cannot start up again.
    bool KeepRunning() override { return ++checks < stopAt; }
    // Progress has no part in these tests and is dropped.
    void PublishProgress(int32_t, int32_t) override {}

private:
    int stopAt;
    int checks = 0;
};

// Runs the engine directly with a job control that stops at a chosen check, once during the scan
// and once during the sync, and then looks at what the history took from each.
TEST(History, StoppedJobsUpdateNothingTheyDidNotFinish) {
    HistorySides sides;
    sides.Synced(L"kept");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // Kept to compare byte by byte, as a stopped scan must not even rewrite the file in another
    // form.
    const std::string before = sides.HistoryBytes();

    // A comparison stopped during its scan says nothing of what is equal.
    sides.File(L"L\\a", "a", T);
    sides.File(L"L\\b", "b", T);
    // ScanAndCompare is called here without the job, so the preparation that Compare would do has
    // to be done by hand.
    sides.engine.PrepareComparison();
    StoppingJob stoppedScan(2);
    sides.engine.ScanAndCompare(stoppedScan);
    EXPECT_EQ(before, sides.HistoryBytes());

    // A sync stopped after its first copy records that copy only.
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // Both copies must be planned, or the stop below could not fall between them.
    ASSERT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a"));
    ASSERT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"b"));
    // Six checks pass and the seventh stops. The number is fitted to how often the engine asks
    // before and during the first copy; if that changes, the two checks on the disk below fail and
    // the number has to be adjusted.
    StoppingJob afterFirstCopy(7);
    sides.engine.SyncTree(afterFirstCopy);
    ASSERT_EQ("a", sides.dir.ReadFile(L"R\\a"));
    ASSERT_FALSE(sides.dir.Exists(L"R\\b"));

    // Two deletions on the right, one of a file recorded by the stopped sync and one of a file
    // recorded long before it. Both must be known to the history.
    DeleteFileW((sides.dir / L"R\\a").c_str());
    DeleteFileW((sides.dir / L"R\\kept").c_str());
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"a"));
    EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"kept"));
    // "b" never reached the right side, so its absence there is no deletion; taking it for one
    // would lose the only copy.
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"b"));
    EXPECT_FALSE(sides.ByHistory(L"b"));
}

// A comparison that runs out of memory gives the history file back with the tree: no handle of it
// is left open for another program, or a later run, that keeps the same history.
TEST(History, AComparisonOutOfMemoryLeavesTheHistoryFileClosed) {
    HistorySides sides;
    sides.Synced(L"a");
    sides.Synced(L"b");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    const std::string before = sides.HistoryBytes();
    ASSERT_FALSE(before.empty());
    // Two files need more than one node, so the scan hits the limit and ends the way it would when
    // memory runs out.
    sides.engine.nodeLimit = 1;
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ASSERT_TRUE(sides.engine.outOfMemory);
    // HeldFile can take the file for itself only when no other handle to it is open. It is a
    // temporary, gone at the end of this statement, so the read on the next line can open the
    // file.
    EXPECT_TRUE(HeldFile(sides.engine.history.path).IsHeld());
    EXPECT_EQ(before, sides.HistoryBytes());
}

// The history must lie where the user's folders do not see it, be told apart by the pair of sides
// and their order, and never make a comparison fail.
TEST(History, KeptInItsOwnFolderNeverInTheSyncedOnes) {
    HistorySides sides;
    sides.Synced(L"a");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    const std::wstring path = sides.engine.history.path;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the path begins with the history folder.
    ASSERT_EQ(0u, path.rfind(sides.engine.history.folder + L"\\", 0));
    EXPECT_FALSE(ReadBytes(path).empty());
    EXPECT_EQ((std::vector<std::wstring>{L"a"}), EntryNames(sides.dir / L"L"));
    EXPECT_EQ((std::vector<std::wstring>{L"a"}), EntryNames(sides.dir / L"R"));
    // One file per pair: the sides swapped are another pair.
    std::swap(sides.engine.settings.leftPath, sides.engine.settings.rightPath);
    // Preparing is enough to settle the path from the new pair; nothing is scanned.
    sides.engine.PrepareComparison();
    EXPECT_NE(path, sides.engine.history.path);
    // A history that cannot be written is a note, not a failure of the comparison.
    std::swap(sides.engine.settings.leftPath, sides.engine.settings.rightPath);
    // "L\a" is a file, so no folder can be made below it and saving must fail, while the
    // comparison itself still has both files to read.
    sides.engine.history.folder = sides.dir / L"L\\a\\cannot";
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"a"));
    EXPECT_NE(std::wstring::npos, sides.engine.history.note.find(L"could not be saved"));
}

// A history that cannot be read or saved is told with the system's own reason, each note once and
// as its own sentence: the file held by another program, the history folder under a file.
TEST(History, NotesOfAHistoryNotReadOrNotSavedCarryTheSystemsReason) {
    // System messages may end with a full stop of their own. The note adds its own, so the
    // expected text is built without the system's to match a sentence with just one.
    const auto plain = [](std::wstring text) {
        while (!text.empty() && text.back() == L'.')
            text.pop_back();
        return text;
    };
    HistorySides sides;
    sides.Synced(L"a");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ASSERT_TRUE(sides.engine.history.note.empty());
    {
        // Held only for this block, so the file is free again once the comparison is over. That
        // one comparison meets the lock twice, when it opens the history and when it replaces it,
        // and so gathers two notes.
        HeldFile held(sides.engine.history.path);
        ASSERT_TRUE(held.IsHeld());
        sides.Compare(SyncDirection::BOTH_EQUAL);
    }
    // A reference to the engine's own text, which the next comparison changes, so the checks on it
    // have to come before that.
    const std::wstring& note = sides.engine.history.note;
    EXPECT_NE(std::wstring::npos,
              note.find(L"The sync history of these two sides is not used: it cannot be opened: " +
                        plain(SystemErrorText(ERROR_SHARING_VIOLATION)) + L"."))
        << std::string(note.begin(), note.end());
    EXPECT_NE(std::wstring::npos,
              note.find(L"The sync history of these two sides could not be saved: it cannot replace the "
                        L"previous one: "))
        << std::string(note.begin(), note.end());
    // Two full stops in a row would mean that a system message kept its own next to the one added.
    EXPECT_EQ(std::wstring::npos, note.find(L".."));

    sides.engine.history.folder = sides.dir / L"L\\a\\cannot";
    sides.Compare(SyncDirection::BOTH_EQUAL);
    const std::wstring prefix =
        L"The sync history of these two sides could not be saved: its folder cannot be made: ";
    // Found at 0, so the notes of the comparison before are gone and this one stands first.
    ASSERT_EQ(0u, sides.engine.history.note.find(prefix))
        << std::string(sides.engine.history.note.begin(), sides.engine.history.note.end());
    const std::wstring reason = sides.engine.history.note.substr(prefix.size());
    // More than the closing full stop alone, so a reason was really given.
    EXPECT_GT(reason.size(), 1u);
    EXPECT_EQ(L'.', reason.back());
    EXPECT_EQ(std::wstring::npos, reason.find(L".."));
}

// A drive side's key, and a folder side's on a drive letter, is the volume's label and serial with
// the path: the same drive under another letter (U: is P: itself) keeps its history, another
// drive of the same label (Q:) has none, whether the side is the drive entry with a path or a
// folder typed as "P:\\...".
TEST(History, ADriveKeepsItsHistoryUnderAnotherLetterButNotAnotherSerial) {
    // The test needs drives prepared outside it, so a machine without them skips it instead of
    // failing.
    if (GetDriveTypeW(L"U:\\") == DRIVE_NO_ROOT_DIR)
        GTEST_SKIP() << "U: is not mapped (tools/wine-env.sh maps it as P: under another letter)";
    // Both ways of naming a drive must lead to the same result, so the whole course runs once for
    // each.
    for (bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "folder side" : "drive side");
        HistorySides sides;
        // The drives are not part of the temporary folder, so the process number keeps runs at the
        // same time apart.
        const std::wstring folder = L"pvhistory_" + std::to_wstring(GetCurrentProcessId());
        // Removes the folders when the pass ends, also when a failed ASSERT leaves the test early.
        // The second pass needs this too, as CreateDirectoryW fails for a folder that already
        // exists.
        struct Cleanup {
            std::wstring folder;
            ~Cleanup() {
                RemoveTree(L"P:\\" + folder);
                RemoveTree(L"Q:\\" + folder);
            }
        } cleanup{folder};
        // Both drives get the same file with the same time, so nothing but the drive itself can
        // tell them apart.
        for (const wchar_t* drive : {L"P:\\", L"Q:\\"}) {
            ASSERT_TRUE(CreateDirectoryW((drive + folder).c_str(), nullptr));
            ASSERT_TRUE(WriteBytes(drive + folder + L"\\a", "base"));
            ASSERT_TRUE(SetWriteTimeOf(drive + folder + L"\\a", T));
        }
        sides.File(L"R\\a", "base", T);
        Settings& settings = sides.engine.settings;
        // For P this gives the drive letter P with the path "pvhistory_12", or the folder side
        // with "P:\pvhistory_12", if the process number is 12.
        auto UseDrive = [&](wchar_t letter) {
            settings.leftDrive.letter = asFolder ? FOLDER_LETTER : letter;
            const std::wstring path = asFolder ? std::wstring(1, letter) + L":\\" + folder : folder;
            wcscpy(settings.leftPath, path.c_str());
        };
        UseDrive(L'P');
        sides.Compare(SyncDirection::BOTH_EQUAL);
        ASSERT_EQ(DiffState::FILE_EQUAL, sides.State(L"a"));
        const std::wstring historyOfP = sides.engine.history.path;

        // Gone on the right after the comparison under P. Seen through U, it can count as deleted
        // only if the history of P is found.
        DeleteFileW((sides.dir / L"R\\a").c_str());
        UseDrive(L'U');
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_EQ(historyOfP, sides.engine.history.path);
        EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"a"));

        // The left "a" is still there, as the plan to delete it was never carried out. For Q
        // nothing was ever recorded, so the missing right copy means a new file on the left.
        UseDrive(L'Q');
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_NE(historyOfP, sides.engine.history.path);
        EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a"));
        EXPECT_FALSE(sides.ByHistory(L"a"));
    }
}

// A history that an earlier version kept for two folders on a fixed drive, by their paths alone,
// still decides, and is carried on under the volume's key.
TEST(History, AnEarlierHistoryOfFoldersOnAFixedDriveIsStillRead) {
    HistorySides sides;
    // The first three characters are the root, such as "C:\". The case is about fixed drives, so
    // the temporary folder has to be on one.
    ASSERT_EQ(DRIVE_FIXED, GetDriveTypeW((sides.dir.Path().substr(0, 3)).c_str()));
    sides.File(L"L\\a", "base", T);
    // Takes a copy and changes it in place, so the path passed in stays as it was. The old key
    // held the paths in capitals.
    auto Upper = [](std::wstring text) {
        CharUpperBuffW(&text[0], DWORD(text.size()));
        return text;
    };
    const std::wstring key =
        L"left\nfolder\n" + Upper(sides.dir / L"L") + L"\nright\nfolder\n" + Upper(sides.dir / L"R");
    HistoryWriter earlier(key);
    // Size 4 and time T on both sides match the left file on disk, so that file counts as
    // unchanged and may be deleted.
    earlier.File(L"a", 4, 4, T, T);
    std::string bytes = earlier.Finish();
    bytes[4] = 1; // the format of that version
    // The format byte was changed after Finish had added the sum, so the sum has to be made again
    // or the file would be refused as damaged.
    Rechecksum(bytes);
    wchar_t name[32];
    // The file is named after the check sum of the key's bytes, two for each character, as 16 hex
    // digits. A name built in any other way would not be found.
    swprintf(name, 32, L"%016llx.pvh",
             (unsigned long long)HistoryChecksum(reinterpret_cast<const char*>(key.data()), key.size() * 2));
    // No comparison has run yet that could have made the history folder.
    ASSERT_TRUE(CreateDirectoryW(sides.engine.history.folder.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(sides.engine.history.folder + L"\\" + name, bytes));

    // "a" was on both sides at the last sync: gone on the right since.
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // Reading the old format is normal, so no note may appear.
    EXPECT_EQ(L"", sides.engine.history.note);
    EXPECT_EQ(DiffState::FILE_DELETE_LEFT, sides.State(L"a"));
    EXPECT_TRUE(sides.ByHistory(L"a"));
    // The state is now kept under the new key in a file of its own, which must already have been
    // written by this comparison.
    EXPECT_NE(sides.engine.history.folder + L"\\" + name, sides.engine.history.path);
    EXPECT_FALSE(ReadBytes(sides.engine.history.path).empty());
}

} // namespace
