// A folder that cannot be listed is unknown, not empty: nothing below it is deleted, overwritten
// or followed by the history on either side, and the comparison says which folder and why. The
// listing fails for real: the folder is held open without sharing, as another program may hold it.
#include "engine/RootFolder.h"
#include "engine/SyncCounts.h"
#include "fs/SystemError.h"
#include "tests/engine/EngineSides.h"
#include "tests/engine/SequentialScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int64_t T = 1500000000;

// Both sides hold docs\pub.txt and docs\private\a.txt, b.txt, equal.
void SyncedDocs(EngineSides& sides) {
    for (const wchar_t* side : {L"L", L"R"})
        for (const wchar_t* name : {L"\\docs\\pub.txt", L"\\docs\\private\\a.txt", L"\\docs\\private\\b.txt"})
            sides.File(std::wstring(side) + name, "same", T);
}

struct UnreadCase {
    const char* name;
    SyncDirection direction;
    bool heldLeft; // the side whose docs\private is held
};

} // namespace

// In each direction, with the folder unreadable on either side: what the other side holds in it
// stays unresolved and on disk, the folder stays, and its reason is the system's.
TEST(UnreadFolder, NothingBelowItIsDeletedOrCopied) {
    const UnreadCase cases[] = {
        {"mirror to the right, left unread", SyncDirection::RIGHT_LIKE_LEFT, true},
        {"mirror to the left, right unread", SyncDirection::LEFT_LIKE_RIGHT, false},
        {"mirror to the right, right unread", SyncDirection::RIGHT_LIKE_LEFT, false},
        {"both equal, left unread", SyncDirection::BOTH_EQUAL, true},
    };
    for (const UnreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSides sides;
        SyncedDocs(sides);
        const std::wstring held = c.heldLeft ? L"L" : L"R";
        HeldFolder folder(sides.dir / (held + L"\\docs\\private"));
        ASSERT_TRUE(folder.IsHeld());
        ExpectScansAgree(sides.engine.settings);
        sides.Compare(c.direction);

        ASSERT_EQ(sides.engine.unreadFolders.size(), 1u);
        const UnreadFolder& unread = sides.engine.unreadFolders[0];
        EXPECT_EQ(unread.left, c.heldLeft);
        EXPECT_EQ(unread.path, L"docs\\private");
        EXPECT_EQ(unread.error, uint32_t(ERROR_SHARING_VIOLATION));
        EXPECT_TRUE(sides.Node(L"docs\\private", true)
                        ->Has(c.heldLeft ? DiffFlag::UNREAD_LEFT : DiffFlag::UNREAD_RIGHT));
        EXPECT_TRUE(sides.Node(L"docs\\private", true)->Has(DiffFlag::HAS_UNRESOLVED));
        EXPECT_EQ(sides.State(L"docs\\private", true), DiffState::FOLDER_BOTH);
        for (const wchar_t* file : {L"docs\\private\\a.txt", L"docs\\private\\b.txt"})
            EXPECT_EQ(sides.State(file), DiffState::FILE_UNRESOLVED) << file;
        // The rest of the tree is compared as always.
        EXPECT_EQ(sides.State(L"docs\\pub.txt"), DiffState::FILE_EQUAL);
        const SyncCounts counts = CountPlannedActions(sides.engine.root);
        for (int i : {2, 3, 4, 5})
            EXPECT_EQ(counts[i], 0) << "counter " << i;

        sides.Sync();
        const std::wstring other = c.heldLeft ? L"R" : L"L";
        for (const wchar_t* file : {L"\\docs\\private\\a.txt", L"\\docs\\private\\b.txt"})
            EXPECT_EQ(sides.dir.ReadFile(other + file), "same") << file;
    }
}

// A folder on one side only whose parent the direction would delete: the parent stays for it,
// and so does everything in the unread folder.
TEST(UnreadFolder, TheFoldersAboveItStay) {
    EngineSides sides;
    sides.File(L"L\\old\\loose.txt", "x", T);
    sides.File(L"L\\old\\keep\\inside.txt", "x", T);
    HeldFolder folder(sides.dir / L"L\\old\\keep");
    ASSERT_TRUE(folder.IsHeld());
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    EXPECT_EQ(sides.State(L"old", true), DiffState::FOLDER_NONE);
    EXPECT_EQ(sides.State(L"old\\keep", true), DiffState::FOLDER_NONE);
    EXPECT_EQ(sides.State(L"old\\loose.txt"), DiffState::FILE_DELETE_LEFT);
    sides.Sync();
    folder.Release();
    EXPECT_EQ(sides.dir.ReadFile(L"L\\old\\keep\\inside.txt"), "x");
}

// "Make Both Sides Equal" with the history: the unread folder is not taken for deleted, and the
// history keeps what it knew of it, so that a later readable comparison still follows a real
// deletion inside it.
TEST(UnreadFolder, TheHistoryKeepsItsEntriesUntilItCanBeRead) {
    EngineSides sides;
    sides.engine.history.folder = sides.dir / L"History";
    SyncedDocs(sides);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ASSERT_TRUE(sides.engine.history.Loaded());
    {
        HeldFolder folder(sides.dir / L"L\\docs\\private");
        ASSERT_TRUE(folder.IsHeld());
        sides.Compare(SyncDirection::BOTH_EQUAL);
        ASSERT_TRUE(sides.engine.history.Decides(sides.engine.syncDirection));
        for (const wchar_t* file : {L"docs\\private\\a.txt", L"docs\\private\\b.txt"}) {
            EXPECT_EQ(sides.State(file), DiffState::FILE_UNRESOLVED) << file;
            EXPECT_FALSE(sides.Node(file)->Has(DiffFlag::BY_HISTORY)) << file;
        }
        sides.Sync();
    }
    EXPECT_EQ(sides.dir.ReadFile(L"R\\docs\\private\\a.txt"), "same");
    ASSERT_TRUE(DeleteFileW((sides.dir / L"L\\docs\\private\\a.txt").c_str()));
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_TRUE(sides.engine.unreadFolders.empty());
    EXPECT_EQ(sides.State(L"docs\\private\\a.txt"), DiffState::FILE_DELETE_RIGHT);
    EXPECT_EQ(sides.State(L"docs\\private\\b.txt"), DiffState::FILE_EQUAL);
}

// A root that exists but cannot be listed is refused before a comparison, with the system's
// reason; scanned anyway, it plans nothing on the other side.
TEST(UnreadFolder, AnUnreadableRootIsRefusedAndNeverEmptiesTheOtherSide) {
    EngineSides sides;
    sides.File(L"R\\a.txt", "x", T);
    sides.File(L"R\\sub\\b.txt", "x", T);
    HeldFolder folder(sides.dir / L"L");
    ASSERT_TRUE(folder.IsHeld());
    const std::wstring left = sides.dir / L"L";
    EXPECT_EQ(CheckRootFolder(left.c_str()), RootFolder::UNREADABLE);
    EXPECT_EQ(RootListingError(left.c_str()), uint32_t(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(UnreadableRootText(left.c_str(), ERROR_SHARING_VIOLATION),
              left + L" cannot be read: " + SystemErrorText(ERROR_SHARING_VIOLATION));
    const std::wstring right = sides.dir / L"R";
    EXPECT_EQ(CheckRootFolder(right.c_str()), RootFolder::FOLDER);

    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    EXPECT_TRUE(sides.engine.root.Has(DiffFlag::UNREAD_LEFT));
    EXPECT_EQ(sides.State(L"a.txt"), DiffState::FILE_UNRESOLVED);
    EXPECT_EQ(sides.State(L"sub", true), DiffState::FOLDER_NONE);
    EXPECT_EQ(sides.State(L"sub\\b.txt"), DiffState::FILE_UNRESOLVED);
    const SyncCounts counts = CountPlannedActions(sides.engine.root);
    EXPECT_FALSE(counts.HasWarnings());
}
