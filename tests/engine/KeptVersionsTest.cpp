// Kept versions: what a sync or a single-entry command deletes or replaces on a side is moved
// into that side's "PairVane Versions\<stamp>" folder, byte for byte with its times, and that
// folder is never part of a comparison.
#include "fs/FilePrimitives.h"
#include "engine/SyncRecord.h"
#include "fs/KeptVersions.h"
#include "tests/app/ProcessDriver.h"
#include "tests/engine/EngineSides.h"
#include "tests/engine/StampAgo.h"
#include "tests/pvsync/SetupFixture.h"
#include "tests/support/DatedFolders.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const int64_t OLDER = 1500000000;
const int64_t NEWER = 1500000600;
using Picture = std::map<std::wstring, std::string>;

std::wstring VersionsOf(const std::wstring& root) {
    return root + L"\\" + VERSIONS_FOLDER_NAME;
}

// The dated folders of a side's versions folder.
std::vector<std::wstring> DatedFolders(const std::wstring& root) {
    return EntryNames(VersionsOf(root));
}

// What TreePicture shows of a file.
std::string Shown(const std::string& content, int64_t time) {
    return "file " + content + " " + std::to_string(time + 11644473600LL);
}

// The time a stamp days before now names.
std::wstring StampDaysAgo(int days) {
    return StampSecondsAgo(int64_t(days) * 86400);
}

bool WriteLong(const std::wstring& path, const std::string& content) {
    const size_t end = path.find_last_of(L'\\');
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos && at <= end;
         at = path.find(L'\\', at + 1))
        CreateDirectoryW(LongPath(path.substr(0, at).c_str()).c_str(), nullptr);
    return WriteBytes(LongPath(path.c_str()), content);
}

} // namespace

TEST(KeptVersions, AMirrorKeepsExactlyWhatItDeletesAndOverwritesUnderOneDatedFolder) {
    EngineSides sides;
    sides.File(L"L\\same.txt", "same");
    sides.File(L"R\\same.txt", "same");
    sides.File(L"L\\a.txt", "new a", NEWER);
    sides.File(L"R\\a.txt", "old a", OLDER);
    sides.File(L"L\\Sub\\b.txt", "new b", OLDER);
    sides.File(L"R\\Sub\\b.txt", "old b, newer", NEWER);
    sides.File(L"R\\gone1.txt", "gone 1", OLDER + 1);
    sides.File(L"R\\Sub\\gone2.txt", "gone 2", OLDER + 2);
    sides.File(L"R\\Sub\\gone3.txt", "gone 3", OLDER + 3);
    SetFileAttributesW((sides.dir / L"R\\gone1.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    const SyncCounts counts = CountPlannedActions(sides.engine.root);
    ASSERT_EQ(3, counts[SyncCounts::DELETE_FILE_RIGHT]);
    ASSERT_EQ(2, counts[SyncCounts::COPY_TO_RIGHT] + counts[SyncCounts::OVERWRITE_NEWER_RIGHT]);
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());

    const std::wstring right = sides.dir / L"R";
    const std::vector<std::wstring> dated = DatedFolders(right);
    ASSERT_EQ(1u, dated.size());
    SYSTEMTIME stamp;
    EXPECT_TRUE(ParseVersionStamp(dated[0].c_str(), stamp)) << dated[0];
    const Picture kept = {
        {L"a.txt", Shown("old a", OLDER)},
        {L"gone1.txt", Shown("gone 1", OLDER + 1)},
        {L"Sub", "folder"},
        {L"Sub\\b.txt", Shown("old b, newer", NEWER)},
        {L"Sub\\gone2.txt", Shown("gone 2", OLDER + 2)},
        {L"Sub\\gone3.txt", Shown("gone 3", OLDER + 3)},
    };
    EXPECT_EQ(kept, WithoutMark(TreePicture(VersionsOf(right) + L"\\" + dated[0])));
    EXPECT_EQ(WithoutVersions(sides.dir / L"L"), WithoutVersions(right));
    // The side the sync only read keeps nothing.
    EXPECT_FALSE(sides.dir.Exists(L"L\\PairVane Versions"));

    // The next comparison shows nothing of it, in any direction and whatever the filters let in,
    // and finds nothing to do.
    wcscpy(sides.engine.settings.includeMainFolder, L"PairVane*");
    for (SyncDirection direction :
         {SyncDirection::RIGHT_LIKE_LEFT, SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT}) {
        sides.Compare(direction);
        EXPECT_TRUE(sides.engine.root.folders.empty()) << int(direction);
        EXPECT_EQ(0, CountSyncItems(sides.engine.root)) << int(direction);
    }
    wcscpy(sides.engine.settings.includeMainFolder, L"*");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    for (const DiffNode& folder : sides.engine.root.folders)
        EXPECT_FALSE(IsVersionsFolderName(folder.first.name));
    EXPECT_EQ(0, CountSyncItems(sides.engine.root));
}

TEST(KeptVersions, AFolderTreeMovesWholeAndEachCommandHasItsOwnDatedFolder) {
    EngineSides sides;
    // A left-only folder: the sync moves its files, then removes the folders they leave empty;
    // the one holding a file the filters hid stays with it.
    sides.File(L"L\\Old\\a.txt", "a");
    sides.File(L"L\\Old\\desktop.ini", "hidden by the filters");
    sides.File(L"L\\Old\\Inner\\b.txt", "b");
    sides.File(L"R\\keep.txt", "keep");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    const std::wstring left = sides.dir / L"L";
    EXPECT_EQ((Picture{{L"Old", "folder"},
                       {L"Old\\desktop.ini", Shown("hidden by the filters", OLDER)},
                       {L"keep.txt", Shown("keep", OLDER)}}),
              WithoutVersions(left));
    std::vector<std::wstring> dated = DatedFolders(left);
    ASSERT_EQ(1u, dated.size());
    const Picture tree = {
        {L"Old", "folder"},
        {L"Old\\a.txt", Shown("a", OLDER)},
        {L"Old\\Inner", "folder"},
        {L"Old\\Inner\\b.txt", Shown("b", OLDER)},
    };
    EXPECT_EQ(tree, WithoutMark(TreePicture(VersionsOf(left) + L"\\" + dated[0])));
    RemoveTree(left + L"\\Old");

    // Three commands, very likely within one second: a folder deleted as a tree, a file
    // deleted, a file copied over another; each keeps what it removed in a folder of its own.
    RemoveTree(VersionsOf(left));
    sides.File(L"L\\Tree\\x.txt", "x");
    sides.File(L"L\\Tree\\desktop.ini", "hidden");
    sides.File(L"L\\solo.txt", "solo");
    sides.File(L"L\\over.txt", "old over", OLDER);
    sides.File(L"R\\over.txt", "new over", NEWER);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    const DiffRecord* tree2 = sides.Node(L"Tree", true);
    ASSERT_NE(nullptr, tree2);
    EXPECT_TRUE(sides.engine.DeleteFolderOnSide(tree2->folderIndex, true));
    EXPECT_TRUE(sides.engine.DeleteFileOnSide(-1, true, L"solo.txt"));
    DiffNode* over = sides.Entry(L"over.txt");
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(sides.engine.CopyFileToLeft(*over));
    EXPECT_EQ("new over", sides.dir.ReadFile(L"L\\over.txt"));

    dated = DatedFolders(left);
    ASSERT_EQ(3u, dated.size());
    std::map<std::wstring, Picture> byCommand;
    for (const std::wstring& name : dated)
        byCommand[name] = WithoutMark(TreePicture(VersionsOf(left) + L"\\" + name));
    const std::vector<Picture> expected = {
        {{L"Tree", "folder"},
         {L"Tree\\x.txt", Shown("x", OLDER)},
         {L"Tree\\desktop.ini", Shown("hidden", OLDER)}},
        {{L"solo.txt", Shown("solo", OLDER)}},
        {{L"over.txt", Shown("old over", OLDER)}},
    };
    for (const Picture& picture : expected) {
        bool found = false;
        for (const auto& command : byCommand)
            found = found || command.second == picture;
        EXPECT_TRUE(found) << picture.begin()->first;
    }
    // The engine names the last command's folder.
    const std::wstring last = sides.engine.KeptVersionsFolder(true);
    EXPECT_EQ(VersionsOf(left), last.substr(0, VersionsOf(left).size()));
    EXPECT_EQ(expected[2], WithoutMark(TreePicture(last)));
}

// Where the side lies does not matter: a backup folder inside its own source, the root of a
// drive, names as long as a disk takes and paths past the plain limit.
TEST(KeptVersions, ASideInsideItsSourceKeepsItsOwnVersions) {
    EngineSides sides;
    wcscpy(sides.engine.settings.rightPath, (sides.dir / L"L\\Backup").c_str());
    sides.File(L"L\\a.txt", "new a", NEWER);
    sides.File(L"L\\Backup\\a.txt", "old a", OLDER);
    sides.File(L"L\\Backup\\gone.txt", "gone");
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    const std::wstring backup = sides.dir / L"L\\Backup";
    ASSERT_EQ(1u, DatedFolders(backup).size());
    const Picture kept = {{L"a.txt", Shown("old a", OLDER)}, {L"gone.txt", Shown("gone", OLDER)}};
    EXPECT_EQ(kept, WithoutMark(TreePicture(VersionsOf(backup) + L"\\" + DatedFolders(backup)[0])));
    EXPECT_FALSE(sides.dir.Exists(L"L\\PairVane Versions"));

    // The outer side deletes: its own versions folder takes the file, the inner side stays.
    sides.File(L"L\\extra.txt", "extra");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    EXPECT_EQ(1, CountSyncItems(sides.engine.root));
    sides.Sync();
    EXPECT_EQ(1u, DatedFolders(sides.dir / L"L").size());
    EXPECT_EQ("new a", sides.dir.ReadFile(L"L\\Backup\\a.txt"));
    EXPECT_EQ(1u, DatedFolders(backup).size());
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_EQ(0, CountSyncItems(sides.engine.root));
}

TEST(KeptVersions, TheRootOfADriveKeepsItsVersionsAtTheRoot) {
    // R: is a test drive of its own; only this test's file is touched there.
    const std::wstring name = L"pvkept_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::wstring onDrive = L"R:\\" + name;
    ASSERT_TRUE(WriteBytes(onDrive, "old on the drive"));
    ASSERT_TRUE(SetWriteTimeOf(onDrive, OLDER));
    EngineSides sides;
    sides.engine.settings.rightDrive.letter = L'R';
    sides.engine.settings.rightPath[0] = 0;
    sides.File(L"L\\" + name, "new", NEWER);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    DiffNode* node = sides.Entry(name);
    ASSERT_NE(node, nullptr);
    const std::vector<std::wstring> before = DatedFolders(L"R:");
    EXPECT_TRUE(sides.engine.CopyFileToRight(*node));
    const std::wstring kept = sides.engine.KeptVersionsFolder(false);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(L"R:\\PairVane Versions\\", kept.substr(0, 21));
    EXPECT_EQ("new", ReadBytes(onDrive));
    EXPECT_EQ("old on the drive", ReadBytes(kept + L"\\" + name));
    EXPECT_EQ(OLDER, WriteTimeOf(kept + L"\\" + name));
    EXPECT_EQ(before.size() + 1, DatedFolders(L"R:").size());
    DeleteOneFile(onDrive.c_str());
    RemoveTree(kept);
    RemoveDirectoryW(L"R:\\PairVane Versions");
}

TEST(KeptVersions, LongNamesAndPathsPastThePlainLimitMoveWhole) {
    EngineSides sides;
    const std::wstring longName = std::wstring(251, L'n') + L".txt";
    ASSERT_EQ(255u, longName.size());
    std::wstring deep = L"Deep";
    while (deep.size() < 300)
        deep += L"\\" + std::wstring(40, L'd');
    const std::wstring left = sides.dir / L"L";
    ASSERT_TRUE(WriteLong(left + L"\\" + longName, "long name"));
    ASSERT_TRUE(WriteLong(left + L"\\" + deep + L"\\" + longName, "deep and long"));
    ASSERT_TRUE(WriteLong(left + L"\\Deep\\top.txt", "top"));
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_EQ(std::vector<std::wstring>{VERSIONS_FOLDER_NAME}, EntryNames(left));
    const std::vector<std::wstring> dated = DatedFolders(left);
    ASSERT_EQ(1u, dated.size());
    const std::wstring kept = VersionsOf(left) + L"\\" + dated[0];
    EXPECT_EQ("long name", ReadBytes(LongPath((kept + L"\\" + longName).c_str())));
    EXPECT_EQ("deep and long", ReadBytes(LongPath((kept + L"\\" + deep + L"\\" + longName).c_str())));
    EXPECT_EQ("top", ReadBytes(kept + L"\\Deep\\top.txt"));
}

TEST(KeptVersions, OldVersionsGoAtTheNextSyncAndDeletingPermanentlyKeepsNothing) {
    EngineSides sides;
    const std::wstring right = sides.dir / L"R";
    const std::wstring versions = VersionsOf(right);
    const std::wstring expired = StampDaysAgo(31), recent = StampDaysAgo(29),
                       fresh = StampDaysAgo(2) + L" (2)";
    for (const std::wstring& name : {expired, recent, fresh})
        ASSERT_FALSE(MarkedDatedFolder(right, name).empty()) << name;
    sides.File(L"R\\PairVane Versions\\" + expired + L"\\Sub\\old.txt", "expired");
    sides.File(L"R\\PairVane Versions\\" + recent + L"\\new.txt", "recent");
    sides.File(L"R\\PairVane Versions\\" + fresh + L"\\fresh.txt", "fresh");
    sides.File(L"R\\PairVane Versions\\notes.txt", "the user's own note");
    sides.File(L"R\\PairVane Versions\\2001-01-01 old photos\\p.jpg", "not a stamp: the user's");
    sides.File(L"L\\a.txt", "a");
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    // The run's own dated folder holds its record (of the copy it made), and is not old.
    const auto withoutRuns = [&versions](std::vector<std::wstring> names) {
        for (auto it = names.begin(); it != names.end();)
            it = ReadBytes(RunRecordPath(versions + L"\\" + *it)).empty() ? std::next(it) : names.erase(it);
        return names;
    };
    std::vector<std::wstring> left = withoutRuns(EntryNames(versions));
    std::sort(left.begin(), left.end());
    std::vector<std::wstring> expected = {L"2001-01-01 old photos", fresh, recent, L"notes.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, left);

    // A shorter period takes the recent ones too; with the versions switched off the deleted
    // and the overwritten file are gone for good and no dated folder is made.
    sides.engine.versionDays = 1;
    sides.engine.keepVersions = false;
    sides.File(L"R\\gone.txt", "gone");
    sides.File(L"R\\a.txt", "old a", OLDER - 100);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_FALSE(sides.dir.Exists(L"R\\gone.txt"));
    EXPECT_EQ("a", sides.dir.ReadFile(L"R\\a.txt"));
    left = withoutRuns(EntryNames(versions));
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::wstring>{L"2001-01-01 old photos", L"notes.txt"}), left);

    // Nothing else left in it: the versions folder goes too.
    RemoveTree(versions + L"\\2001-01-01 old photos");
    for (const std::wstring& name : EntryNames(versions))
        if (!ReadBytes(RunRecordPath(versions + L"\\" + name)).empty())
            RemoveTree(versions + L"\\" + name);
    DeleteOneFile((versions + L"\\notes.txt").c_str());
    ASSERT_FALSE(MarkedDatedFolder(right, expired).empty());
    sides.File(L"R\\PairVane Versions\\" + expired + L"\\x", "x");
    sides.Sync();
    EXPECT_FALSE(sides.dir.Exists(L"R\\PairVane Versions"));
}

TEST(KeptVersions, PruningTakesOnlyFoldersPairVaneMadeAndMarked) {
    EngineSides sides;
    const std::wstring right = sides.dir / L"R";
    const std::wstring versions = VersionsOf(right);
    sides.File(L"L\\a.txt", "a");
    const struct {
        int daysAgo;
        const char* mark; // null: marked as made; "": no mark; else the mark's content
        bool pruned;
        const wchar_t* note; // the reason in the sync's note, null when there is none
    } cases[] = {
        {40, nullptr, true, nullptr},
        {41, "", false, PRUNE_NOT_MARKED},
        {42, "PairVane made this folder to keep versions: 2020-11-01 000000\r\n", false, PRUNE_MARK_DAMAGED},
        {43, "PairVane made", false, PRUNE_MARK_DAMAGED},
        {44, "x", false, PRUNE_MARK_DAMAGED},
        {3, "", false, nullptr},
    };
    std::vector<std::wstring> names;
    for (const auto& c : cases) {
        const std::wstring name = StampDaysAgo(c.daysAgo);
        names.push_back(name);
        if (c.mark && !*c.mark) {
            sides.File(L"R\\PairVane Versions\\" + name + L"\\user.txt", "the user's");
            continue;
        }
        ASSERT_FALSE(MarkedDatedFolder(right, name).empty());
        sides.File(L"R\\PairVane Versions\\" + name + L"\\kept.txt", "kept");
        if (c.mark) {
            ASSERT_TRUE(WriteBytes(DatedMarkPath(versions + L"\\" + name), c.mark));
        }
    }
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(c.pruned, !sides.dir.Exists(L"R\\PairVane Versions\\" + names[i])) << names[i];
        const std::wstring note = L"Kept versions left in place on the right: PairVane Versions\\" +
                                  names[i] + L" (" + (c.note ? c.note : L"") + L")";
        EXPECT_EQ(c.note != nullptr,
                  std::count(sides.report.notes.begin(), sides.report.notes.end(), note) == 1)
            << names[i];
    }
}

TEST(KeptVersions, PruningNeverTakesASideThatLiesInAVersionsFolder) {
    // A user restoring from a kept version compares the side with one of its dated folders, or
    // with the versions folder as a whole: nothing that side holds goes by the retention.
    const std::wstring expired = StampDaysAgo(40);
    for (const std::wstring& inner : {L"\\" + expired, L"\\" + expired + L"\\Docs", std::wstring()}) {
        EngineSides sides;
        const std::wstring docs = sides.dir / L"L";
        ASSERT_FALSE(MarkedDatedFolder(docs, expired).empty());
        sides.File(L"L\\PairVane Versions\\" + expired + L"\\Docs\\only.txt", "only here");
        sides.File(L"L\\a.txt", "a", NEWER);
        wcscpy(sides.engine.settings.rightPath, (VersionsOf(docs) + inner).c_str());
        sides.Compare(SyncDirection::BOTH_EQUAL);
        sides.Sync();
        EXPECT_EQ("only here", ReadBytes(VersionsOf(docs) + L"\\" + expired + L"\\Docs\\only.txt")) << inner;
        const std::wstring note = L"Kept versions left in place on the left: PairVane Versions\\" + expired +
                                  L" (" + PRUNE_HOLDS_A_SIDE + L")";
        EXPECT_EQ(1, std::count(sides.report.notes.begin(), sides.report.notes.end(), note)) << inner;
    }
}

// S:\\versionslink\\side's versions folder is a link to a folder outside the side (made with the
// test drives): nothing is kept or pruned through it, and what would be kept fails by name.
TEST(KeptVersions, AVersionsFolderThatIsALinkIsNeverFollowed) {
    const std::wstring side = L"S:\\versionslink\\side";
    const DWORD link = GetFileAttributesW((side + L"\\PairVane Versions").c_str());
    ASSERT_TRUE(link != INVALID_FILE_ATTRIBUTES && (link & FILE_ATTRIBUTE_REPARSE_POINT))
        << "S:\\versionslink is missing: run the tests with tools/run-tests";
    EngineSides sides;
    sides.engine.settings.rightDrive.letter = L'S';
    wcscpy(sides.engine.settings.rightPath, L"versionslink\\side");
    sides.File(L"L\\a.txt", "new", NEWER);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    const std::wstring reason = std::wstring(L": ") + VERSIONS_FOLDER_IS_LINK;
    std::vector<std::wstring> failed = sides.report.FailureTexts();
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ((std::vector<std::wstring>{L"R\\a.txt" + reason, L"R\\gone.txt" + reason}), failed);
    EXPECT_EQ("old", ReadBytes(side + L"\\a.txt"));
    EXPECT_EQ("gone", ReadBytes(side + L"\\gone.txt"));
    EXPECT_EQ("the user", ReadBytes(L"S:\\versionslink\\outside\\mine.txt"));
    const DWORD dated = GetFileAttributesW(L"S:\\versionslink\\outside\\2001-01-01 000000");
    EXPECT_TRUE(dated != INVALID_FILE_ATTRIBUTES && (dated & FILE_ATTRIBUTE_DIRECTORY))
        << "pruned through the link";
    EXPECT_EQ(1, std::count(sides.report.notes.begin(), sides.report.notes.end(),
                            std::wstring(L"Kept versions left in place on the right: PairVane Versions (") +
                                VERSIONS_FOLDER_IS_LINK + L")"));
    // Deleting for good does not need the versions folder.
    sides.engine.keepVersions = false;
    sides.report.failures.clear();
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_EQ("new", ReadBytes(side + L"\\a.txt"));
}

TEST(KeptVersions, ARefusedMoveFailsTheActionAndTheOldFileStays) {
    EngineSides sides;
    // A file where the versions folder would go: nothing can be moved into it.
    sides.File(L"R\\PairVane Versions", "a file of the user's, in the way");
    sides.File(L"L\\a.txt", "new a", NEWER);
    sides.File(L"R\\a.txt", "old a", OLDER);
    sides.File(L"R\\gone.txt", "gone");
    sides.File(L"R\\Folder\\f.txt", "in a folder to delete");
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    // Not compared either, as a file by that name at the root.
    EXPECT_EQ(nullptr, sides.Node(VERSIONS_FOLDER_NAME));
    sides.Sync();

    EXPECT_EQ("old a", sides.dir.ReadFile(L"R\\a.txt"));
    EXPECT_EQ("gone", sides.dir.ReadFile(L"R\\gone.txt"));
    EXPECT_EQ("in a folder to delete", sides.dir.ReadFile(L"R\\Folder\\f.txt"));
    EXPECT_EQ("a file of the user's, in the way", sides.dir.ReadFile(L"R\\PairVane Versions"));
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"a.txt"));
    EXPECT_EQ(DiffState::FILE_DELETE_RIGHT, sides.State(L"gone.txt"));
    EXPECT_EQ(DiffState::FOLDER_DELETE_RIGHT, sides.State(L"Folder", true));
    std::vector<std::wstring> failed = sides.report.FailureTexts();
    // Each says what is in the way, not the system's "File already exists."
    for (const FailedAction& failure : sides.report.failures) {
        EXPECT_NE(0u, failure.error) << failure.path;
        EXPECT_EQ(
            std::wstring(L"A file named \"PairVane Versions\" stands where the kept versions go: rename it."),
            failure.reason);
    }
    for (std::wstring& text : failed)
        text = text.substr(0, text.find(L':'));
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ((std::vector<std::wstring>{L"R\\Folder", L"R\\Folder\\f.txt", L"R\\a.txt", L"R\\gone.txt"}),
              failed);
    // The commands refuse alike.
    EXPECT_FALSE(sides.engine.DeleteFileOnSide(-1, false, L"gone.txt"));
    EXPECT_EQ("gone", sides.dir.ReadFile(L"R\\gone.txt"));

    // A file held open by another program cannot move: it stays, and no empty folder is left
    // behind for it.
    ASSERT_TRUE(DeleteOneFile((sides.dir / L"R\\PairVane Versions").c_str()));
    RemoveTree(sides.dir / L"R\\Folder");
    sides.File(L"R\\Sub\\held.txt", "held");
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    {
        HeldFile held(sides.dir / L"R\\Sub\\held.txt");
        ASSERT_TRUE(held.IsHeld());
        EXPECT_FALSE(
            sides.engine.DeleteFileOnSide(sides.Node(L"Sub", true)->folderIndex, false, L"held.txt"));
    }
    EXPECT_EQ("held", sides.dir.ReadFile(L"R\\Sub\\held.txt"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\PairVane Versions"));
}

namespace {
const wchar_t* const SIDES_VARIABLE = L"PV_KEPT_VERSIONS_SIDES";

// The sync the test kills: the right side made like the left, over the folders the test made.
TEST(KeptVersions, DISABLED_SyncInThisProcess) {
    wchar_t folder[MAX_PATH];
    if (!GetEnvironmentVariableW(SIDES_VARIABLE, folder, MAX_PATH))
        GTEST_SKIP() << "run by KeptVersions.AKilledSync...";
    EngineSides sides;
    wcscpy(sides.engine.settings.leftPath, (std::wstring(folder) + L"\\L").c_str());
    wcscpy(sides.engine.settings.rightPath, (std::wstring(folder) + L"\\R").c_str());
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
}

// The old content of a right-side file anywhere in the versions folder, empty when none.
std::string KeptContent(const std::wstring& right, const std::wstring& name) {
    for (const std::wstring& dated : DatedFolders(right)) {
        const std::wstring path = VersionsOf(right) + L"\\" + dated + L"\\" + name;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return ReadBytes(path);
    }
    return std::string();
}

bool Copying(const std::wstring& folder, const wchar_t* prefix) {
    for (const std::wstring& name : EntryNames(folder))
        if (IsCopyTemporaryName(name.c_str()) && name.compare(0, wcslen(prefix), prefix) == 0)
            return true;
    return false;
}
} // namespace

// A sync ended from outside half-way, by a real second process: every old file is in its place,
// or in the versions folder; every new one copied or still to come; nothing is lost.
TEST(KeptVersions, AKilledSyncLosesNothing) {
    wchar_t program[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    struct Content {
        std::wstring name;
        std::string older; // on the right before the sync
        std::string newer; // on the left; empty: the right's file is to be deleted
    };
    std::vector<Content> files;
    for (int i = 0; i < 40; ++i) {
        const std::wstring n = std::to_wstring(100 + i);
        files.push_back({L"a" + n + L".txt", "old a" + std::to_string(i), "new a" + std::to_string(i)});
        files.push_back({L"d" + n + L".txt", "deleted " + std::to_string(i), ""});
        files.push_back({L"z" + n + L".txt", "old z" + std::to_string(i), "new z" + std::to_string(i)});
    }
    files.push_back({L"m-big.bin", "old big", PatternBytes(64 * 1024 * 1024)});
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        EngineSides sides;
        for (const Content& file : files) {
            if (!file.newer.empty())
                sides.File(L"L\\" + file.name, file.newer, NEWER);
            sides.File(L"R\\" + file.name, file.older, OLDER);
        }
        const std::wstring right = sides.dir / L"R";
        SetEnvironmentVariableW(SIDES_VARIABLE, sides.dir.Path().c_str());
        ProcessDriver child;
        const bool started = child.Start(L"\"" + std::wstring(program) +
                                         L"\" --gtest_also_run_disabled_tests"
                                         L" --gtest_filter=KeptVersions.DISABLED_SyncInThisProcess");
        SetEnvironmentVariableW(SIDES_VARIABLE, nullptr);
        ASSERT_TRUE(started);
        // The kill lands while the large file is being copied: the deletions and the copies
        // before it in name order are done by then, those after it still to come.
        const DWORD start = GetTickCount();
        while (!Copying(right, L"m-big.bin.") && !child.HasExited() && GetTickCount() - start < 120000)
            Sleep(0);
        const bool killed = !child.HasExited();
        child.Kill();

        int replaced = 0, toCome = 0;
        for (const Content& file : files) {
            const std::string now = sides.dir.ReadFile(L"R\\" + file.name);
            const std::string kept = KeptContent(right, file.name);
            const bool inPlace = sides.dir.Exists(L"R\\" + file.name);
            if (file.newer.empty()) {
                // Deleted: in its place or in the versions folder, not both.
                EXPECT_NE(inPlace, kept == file.older) << file.name;
                if (inPlace) {
                    EXPECT_EQ(file.older, now) << file.name;
                }
            } else if (inPlace && now == file.older) {
                EXPECT_EQ("", kept) << file.name;
                ++toCome;
            } else {
                // Replaced, or moved aside just before its new content came: the old one kept.
                EXPECT_EQ(file.older, kept) << file.name;
                EXPECT_TRUE(!inPlace || now == file.newer) << file.name;
                ++replaced;
            }
        }
        if (!killed || toCome == 0 || replaced == 0)
            continue;
        // The next sync finishes the work, and the versions folder still holds every old file.
        sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
        sides.Sync();
        EXPECT_TRUE(sides.report.failures.empty());
        for (const Content& file : files) {
            if (file.newer.empty()) {
                EXPECT_FALSE(sides.dir.Exists(L"R\\" + file.name)) << file.name;
            } else {
                EXPECT_TRUE(sides.dir.ReadFile(L"R\\" + file.name) == file.newer) << file.name;
            }
            EXPECT_TRUE(KeptContent(right, file.name) == file.older) << file.name;
        }
        return;
    }
    FAIL() << "the sync was never caught in the middle";
}
