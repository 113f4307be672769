// Undoing the last sync and putting kept files back, through the engine on real folders: both
// sides come back byte for byte with their times, the history with them, and nothing that was
// changed since, damaged or not kept is touched.
#include "engine/UndoSync.h"
#include "fs/KeptVersions.h"
#include "tests/engine/EngineSides.h"
#include "tests/pvsync/SetupFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const int64_t OLDER = 1500000000;
const int64_t NEWER = 1500000600;
using Picture = std::map<std::wstring, std::string>;
using Plan = std::map<std::wstring, int>;

void CollectPlan(const DiffRecord& folder, const std::wstring& at, Plan& plan) {
    for (const DiffTree* map : {&folder.files, &folder.folders})
        for (const DiffNode& node : *map) {
            const std::wstring path = at + node.first.name;
            plan[path] = node.second.state;
            CollectPlan(node.second, path + L"\\", plan);
        }
}

// The state of every node of the last comparison.
Plan PlanOf(EngineSides& sides) {
    Plan plan;
    CollectPlan(sides.engine.root, L"", plan);
    return plan;
}

// Two folders with a history of their own.
class UndoSides : public EngineSides {
public:
    UndoSides() { engine.history.folder = dir / L"History"; }
    std::wstring Root(bool left) const { return dir / (left ? L"L" : L"R"); }
    // The one dated folder of the last sync on a side.
    std::wstring Dated(bool left) const {
        for (const KeptRun& run : ListKeptRuns(Root(true), Root(false)))
            if (run.left == left && run.recorded)
                return run.folder;
        return std::wstring();
    }
};

// A mirror that deletes three files, replaces two and adds one, in a folder it makes.
void WriteMirrorTrees(UndoSides& sides) {
    sides.File(L"L\\same.txt", "same");
    sides.File(L"R\\same.txt", "same");
    sides.File(L"L\\a.txt", "new a", NEWER);
    sides.File(L"R\\a.txt", "old a", OLDER);
    sides.File(L"L\\Sub\\b.txt", "new b", OLDER);
    sides.File(L"R\\Sub\\b.txt", "old b, newer", NEWER);
    sides.File(L"L\\New\\added.txt", "added", OLDER + 7);
    sides.File(L"R\\gone1.txt", "gone 1", OLDER + 1);
    sides.File(L"R\\Sub\\gone2.txt", "gone 2", OLDER + 2);
    sides.File(L"R\\Sub\\gone3.txt", "gone 3", OLDER + 3);
}

} // namespace

TEST(UndoSync, AMirrorIsUndoneByteForByteAndComparedAgainPlansTheSameSync) {
    UndoSides sides;
    WriteMirrorTrees(sides);
    const Picture before = TreePicture(sides.Root(false));
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    const Plan plan = PlanOf(sides);
    sides.Sync();
    ASSERT_TRUE(sides.report.failures.empty());
    ASSERT_EQ(WithoutVersions(sides.Root(true)), WithoutVersions(sides.Root(false)));

    const std::vector<KeptRun> runs = ListKeptRuns(sides.Root(true), sides.Root(false));
    ASSERT_EQ(1u, runs.size());
    EXPECT_FALSE(runs[0].left);
    EXPECT_EQ(1, CountChanges(runs[0].record, RunChange::Added));
    EXPECT_EQ(2, CountChanges(runs[0].record, RunChange::Replaced));
    EXPECT_EQ(3, CountChanges(runs[0].record, RunChange::Deleted));
    EXPECT_EQ(1, CountChanges(runs[0].record, RunChange::FolderMade));

    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << undo.message;
    EXPECT_TRUE(undo.leftAlone.empty());
    EXPECT_TRUE(undo.failures.empty());
    EXPECT_EQ(before, WithoutVersions(sides.Root(false)));
    // What the sync added went aside into a dated folder of its own.
    EXPECT_EQ("added", ReadBytes(undo.aside[1] + L"\\New\\added.txt"));

    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    EXPECT_EQ(plan, PlanOf(sides));

    const UndoResult again = UndoLastSync(sides.engine);
    EXPECT_TRUE(again.refused);
    EXPECT_NE(std::wstring::npos, again.message.find(L"was undone already")) << again.message;
}

// A sync whose second already has a dated folder gets "(2)" after its stamp: the undo names that
// run, not the other one of the same second.
TEST(UndoSync, TheUndoNamesTheRunByItsDatedFolder) {
    UndoSides sides;
    WriteMirrorTrees(sides);
    sides.dir.MakeFolder(L"R\\PairVane Versions");
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    for (int64_t second = 0; second < 30; ++second) {
        ULARGE_INTEGER at = {{now.dwLowDateTime, now.dwHighDateTime}};
        at.QuadPart += uint64_t(second) * 10000000;
        const FILETIME utc = {at.LowPart, at.HighPart};
        FILETIME local;
        SYSTEMTIME stamp;
        FileTimeToLocalFileTime(&utc, &local);
        FileTimeToSystemTime(&local, &stamp);
        sides.dir.MakeFolder(L"R\\PairVane Versions\\" + VersionStamp(stamp));
    }
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    const std::wstring dated = sides.Dated(false);
    const std::wstring name = dated.substr(dated.rfind(L'\\') + 1);
    ASSERT_NE(std::wstring::npos, name.find(L" (2)")) << dated;

    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << undo.message;
    EXPECT_EQ(L"The sync of " + name + L" was undone.", undo.message);
    EXPECT_EQ(L"The last sync (" + name + L") was undone already.", UndoLastSync(sides.engine).message);
}

TEST(UndoSync, ATwoWaySyncWithAFolderDeletionAndAMoveIsUndoneWithItsHistory) {
    UndoSides sides;
    sides.File(L"L\\keep.txt", "keep");
    sides.File(L"L\\Photos\\p1.jpg", "p1");
    sides.File(L"L\\Photos\\p2.jpg", "p2");
    sides.File(L"L\\Docs\\move me.txt", "moved");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    sides.Sync();
    ASSERT_TRUE(sides.report.failures.empty());
    // Since that sync: the photos folder deleted on the left, a new note on the right.
    RemoveTree(sides.dir / L"L\\Photos");
    sides.File(L"R\\note.txt", "note", NEWER);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    const Plan plan = PlanOf(sides);
    ASSERT_EQ(DiffState::FOLDER_DELETE_RIGHT, plan.at(L"Photos"));
    const Picture left = WithoutVersions(sides.Root(true));
    const Picture right = WithoutVersions(sides.Root(false));
    sides.Sync();
    ASSERT_TRUE(sides.report.failures.empty());
    EXPECT_FALSE(sides.dir.Exists(L"R\\Photos"));

    // A move on the right, as a sync that renames records it.
    const std::wstring dated = sides.Dated(false);
    RunRecord record;
    std::wstring why;
    ASSERT_TRUE(ReadRunRecord(dated, record, why)) << why;
    ASSERT_TRUE(
        MoveFileW((sides.dir / L"R\\Docs\\move me.txt").c_str(), (sides.dir / L"R\\moved.txt").c_str()));
    RunEntry move;
    move.change = RunChange::Moved;
    move.from = L"Docs\\move me.txt";
    move.path = L"moved.txt";
    move.left = {true, 5, 1500000000};
    record.entries.push_back(move);
    // And a folder renamed with what it holds.
    ASSERT_TRUE(MoveFileW((sides.dir / L"R\\Docs").c_str(), (sides.dir / L"R\\Papers").c_str()));
    RunEntry rename;
    rename.change = RunChange::FolderRenamed;
    rename.from = L"Docs";
    rename.path = L"Papers";
    record.entries.push_back(rename);
    ASSERT_TRUE(WriteRunRecord(dated, record, why)) << why;

    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << undo.message;
    EXPECT_TRUE(undo.failures.empty());
    EXPECT_EQ(left, WithoutVersions(sides.Root(true)));
    EXPECT_EQ(right, WithoutVersions(sides.Root(false)));
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(plan, PlanOf(sides));
}

TEST(UndoSync, AFileEditedSinceTheSyncIsLeftAloneAndListed) {
    UndoSides sides;
    WriteMirrorTrees(sides);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    sides.File(L"R\\a.txt", "edited after the sync", NEWER + 60);
    sides.File(L"R\\gone1.txt", "made again", NEWER + 60);

    const UndoResult undo = UndoLastSync(sides.engine);
    EXPECT_FALSE(undo.refused) << undo.message;
    EXPECT_EQ((std::vector<std::wstring>{L"Right: a.txt (changed since the sync)",
                                         L"Right: gone1.txt (changed since the sync)"}),
              undo.leftAlone);
    EXPECT_NE(undo.message.find(L" was undone, except for 2 entries left alone or failed."),
              std::wstring::npos)
        << undo.message;
    EXPECT_EQ("edited after the sync", sides.dir.ReadFile(L"R\\a.txt"));
    EXPECT_EQ("made again", sides.dir.ReadFile(L"R\\gone1.txt"));
    EXPECT_EQ("old b, newer", sides.dir.ReadFile(L"R\\Sub\\b.txt"));
    EXPECT_EQ("gone 2", sides.dir.ReadFile(L"R\\Sub\\gone2.txt"));
}

TEST(UndoSync, ASyncThatKeptNoVersionsOrLostItsCopiesIsRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        bool keepVersions;
        bool removeCopy;
        bool versionsNameTaken; // a file of that name: only the added file is done, and no record
        const wchar_t* says;
    };
    for (const Case& c : {Case{"no versions", false, false, false, L"it kept no versions"},
                          Case{"copies gone", true, true, false, L"its kept copies are gone"},
                          Case{"no record written", true, false, true, L"no record"}}) {
        UndoSides sides;
        WriteMirrorTrees(sides);
        if (c.versionsNameTaken)
            sides.File(L"R\\PairVane Versions", "the user's");
        sides.engine.keepVersions = c.keepVersions;
        sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
        sides.Sync();
        if (c.versionsNameTaken) {
            ASSERT_EQ("added", sides.dir.ReadFile(L"R\\New\\added.txt")) << c.name;
            // The sync said why there is no record, with the reason.
            const std::wstring said = L"The record of this sync could not be written on the right (its "
                                      L"folder cannot be made: " +
                                      std::wstring(VERSIONS_NAME_TAKEN) + L")";
            bool told = false;
            for (const std::wstring& note : sides.report.notes)
                told = told || note.find(said) == 0;
            EXPECT_TRUE(told) << testing::PrintToString(sides.report.notes);
        }
        if (c.removeCopy) {
            ASSERT_TRUE(DeleteFileW((sides.Dated(false) + L"\\gone1.txt").c_str())) << c.name;
        }
        const Picture left = TreePicture(sides.Root(true));
        const Picture right = TreePicture(sides.Root(false));
        const UndoResult undo = UndoLastSync(sides.engine);
        EXPECT_TRUE(undo.refused) << c.name;
        EXPECT_NE(std::wstring::npos, undo.message.find(c.says)) << c.name << ": " << undo.message.c_str();
        EXPECT_EQ(left, TreePicture(sides.Root(true))) << c.name;
        EXPECT_EQ(right, TreePicture(sides.Root(false))) << c.name;
    }
}

TEST(UndoSync, ADamagedRecordIsRefusedWithANoteAndNothingChanges) {
    struct Case {
        const char* name;
        void (*damage)(std::string& bytes);
    };
    const Case cases[] = {
        {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"a byte changed", [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x20; }},
        {"a path out of the side",
         [](std::string& bytes) {
             RunRecord record;
             std::wstring why;
             ParseRunRecord(bytes, record, why);
             record.entries[0].path = L"..\\..\\outside.txt";
             bytes = FormatRunRecord(record);
         }},
        {"empty", [](std::string& bytes) { bytes.clear(); }},
    };
    for (const Case& c : cases) {
        UndoSides sides;
        WriteMirrorTrees(sides);
        sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
        sides.Sync();
        const std::wstring path = RunRecordPath(sides.Dated(false));
        std::string bytes = ReadBytes(path);
        c.damage(bytes);
        ASSERT_TRUE(WriteBytes(path, bytes)) << c.name;
        const Picture left = TreePicture(sides.Root(true));
        const Picture right = TreePicture(sides.Root(false));
        const UndoResult undo = UndoLastSync(sides.engine);
        EXPECT_TRUE(undo.refused) << c.name;
        EXPECT_NE(std::wstring::npos, undo.message.find(L"is damaged"))
            << c.name << ": " << undo.message.c_str();
        EXPECT_EQ(left, TreePicture(sides.Root(true))) << c.name;
        EXPECT_EQ(right, TreePicture(sides.Root(false))) << c.name;
    }
}

TEST(UndoSync, ARestoredFileMovesWhatStandsThereNowAside) {
    UndoSides sides;
    WriteMirrorTrees(sides);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    const std::wstring dated = sides.Dated(false);
    const std::wstring name = dated.substr(dated.rfind(L'\\') + 1);
    EXPECT_EQ((std::vector<std::wstring>{L"Sub", L"Sub\\b.txt", L"Sub\\gone2.txt", L"Sub\\gone3.txt",
                                         L"a.txt", L"gone1.txt"}),
              KeptEntries(dated));

    const RestoreResult restored = RestoreKept(sides.Root(false), name, {L"a.txt", L"Sub", L"Sub\\b.txt"});
    EXPECT_TRUE(restored.failures.empty());
    EXPECT_EQ((std::vector<std::wstring>{L"Sub", L"a.txt"}), restored.restored);
    EXPECT_EQ("old a", sides.dir.ReadFile(L"R\\a.txt"));
    EXPECT_EQ(OLDER, WriteTimeOf(sides.dir / L"R\\a.txt"));
    EXPECT_EQ("gone 3", sides.dir.ReadFile(L"R\\Sub\\gone3.txt"));
    // What stood there went aside whole: nothing is lost.
    EXPECT_EQ("new a", ReadBytes(restored.aside + L"\\a.txt"));
    EXPECT_EQ("new b", ReadBytes(restored.aside + L"\\Sub\\b.txt"));

    const RestoreResult refused = RestoreKept(sides.Root(false), name, {L"..\\L\\same.txt", L"missing.txt"});
    EXPECT_TRUE(refused.restored.empty());
    EXPECT_EQ((std::vector<std::wstring>{L"..\\L\\same.txt: not a path inside the kept folder",
                                         L"missing.txt: not kept in " + name}),
              refused.failures);
    EXPECT_EQ("same", sides.dir.ReadFile(L"L\\same.txt"));
}

// A file replaced by a folder of its name, or a folder by a file, in one sync: the undo takes the
// new entry away and puts the old one back in its place, in one way and both ways.
TEST(UndoSync, AFileReplacedByAFolderOfItsNameComesBackAndTheOtherWayRound) {
    struct Case {
        const char* name;
        SyncDirection direction;
        std::vector<std::pair<const wchar_t*, const char*>> synced; // synced both ways first
        std::vector<const wchar_t*> removed;                        // then removed ("L\..." or "R\...")
        std::vector<std::pair<const wchar_t*, const char*>> files;  // and written
    };
    const Case cases[] = {
        {"file to folder",
         SyncDirection::RIGHT_LIKE_LEFT,
         {},
         {},
         {{L"R\\doc", "original"}, {L"L\\doc\\in.txt", "in"}}},
        {"folder to file",
         SyncDirection::RIGHT_LIKE_LEFT,
         {},
         {},
         {{L"R\\doc\\in.txt", "in"}, {L"R\\doc\\Deep\\x.txt", "x"}, {L"L\\doc", "a file now"}}},
        {"both ways, one name each way",
         SyncDirection::BOTH_EQUAL,
         {{L"thing", "a file"}, {L"dir\\in.txt", "in"}},
         {L"R\\thing", L"L\\dir"},
         {{L"R\\thing\\in.txt", "now a folder"}, {L"L\\dir", "now a file"}}},
    };
    for (const Case& c : cases) {
        UndoSides sides;
        sides.File(L"L\\same.txt", "same");
        sides.File(L"R\\same.txt", "same");
        for (const auto& file : c.synced) {
            sides.File(std::wstring(L"L\\") + file.first, file.second);
            sides.File(std::wstring(L"R\\") + file.first, file.second);
        }
        sides.Compare(SyncDirection::BOTH_EQUAL);
        for (const wchar_t* path : c.removed) {
            DeleteFileW((sides.dir / path).c_str());
            RemoveTree(sides.dir / path);
        }
        for (const auto& file : c.files)
            sides.File(file.first, file.second);
        const Picture left = TreePicture(sides.Root(true));
        const Picture right = TreePicture(sides.Root(false));
        sides.Compare(c.direction);
        sides.Sync();
        ASSERT_TRUE(sides.report.failures.empty()) << c.name;
        ASSERT_EQ(WithoutVersions(sides.Root(true)), WithoutVersions(sides.Root(false))) << c.name;

        const UndoResult undo = UndoLastSync(sides.engine);
        EXPECT_FALSE(undo.refused) << c.name << ": " << undo.message.c_str();
        EXPECT_TRUE(undo.leftAlone.empty()) << c.name << ": " << undo.message.c_str();
        EXPECT_TRUE(undo.failures.empty()) << c.name << ": " << undo.message.c_str();
        EXPECT_EQ(left, WithoutVersions(sides.Root(true))) << c.name;
        EXPECT_EQ(right, WithoutVersions(sides.Root(false))) << c.name;
    }
}
