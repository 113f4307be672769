// A side inside the other (a backup folder inside its own source) and both sides one folder, on
// real folders: the inner folder is never compared with itself, so a sync neither nests a copy of
// it inside itself nor deletes it with a folder around it.
#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int64_t OLDER = 1500000000;
const int64_t NEWER = 1500000600;

// Entries below a folder as relative paths, folders ending in "\", in the file system's order.
std::wstring Listing(const std::wstring& folder, const std::wstring& prefix = L"") {
    std::wstring listing;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return listing;
    std::vector<std::wstring> names;
    do {
        const std::wstring name = found.cFileName;
        // The kept versions and the records of the runs are no part of the mirror.
        if (name == L"." || name == L".." || IsVersionsFolderName(name.c_str()))
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            names.push_back(name + L"\\");
        else
            names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    for (const std::wstring& name : names) {
        listing += prefix + name + L" ";
        if (name.back() == L'\\')
            listing += Listing(folder + L"\\" + name.substr(0, name.size() - 1), prefix + name);
    }
    return listing;
}

bool AllZero(const SyncCounts& counts) {
    for (int count : counts.counts)
        if (count != 0)
            return false;
    return true;
}

struct NestedCase {
    const char* what;
    SyncDirection direction;
    bool innerOnRight;
};

// The backup is the side the direction writes to (or either, for both sides equal); its path is
// typed in other capitals than the folder that holds it.
TEST(NestedSides, TwoSyncsLeaveTheInnerFolderOneCopyOfTheRestAndNothingOfItself) {
    const NestedCase cases[] = {
        {"right like left, right inside", SyncDirection::RIGHT_LIKE_LEFT, true},
        {"left like right, left inside", SyncDirection::LEFT_LIKE_RIGHT, false},
        {"both equal, right inside", SyncDirection::BOTH_EQUAL, true},
        {"both equal, left inside", SyncDirection::BOTH_EQUAL, false},
    };
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EngineSides sides;
        sides.File(L"Data\\a.txt", "a");
        sides.File(L"Data\\Sub\\b.txt", "b");
        ASSERT_TRUE(sides.dir.MakeFolder(L"Data\\Mirror"));
        const std::wstring outer = sides.dir / L"Data";
        const std::wstring inner = sides.dir / L"data\\MIRROR";
        wcscpy(c.innerOnRight ? sides.engine.settings.leftPath : sides.engine.settings.rightPath,
               outer.c_str());
        wcscpy(c.innerOnRight ? sides.engine.settings.rightPath : sides.engine.settings.leftPath,
               inner.c_str());
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("sync " + std::to_string(round + 1));
            sides.Compare(c.direction);
            EXPECT_EQ(nullptr, sides.Node(L"Mirror", true));
            sides.Sync();
            EXPECT_EQ(Listing(sides.dir / L"Data\\Mirror"), L"Sub\\ Sub\\b.txt a.txt ");
            EXPECT_EQ(Listing(sides.dir / L"Data"),
                      L"Mirror\\ Mirror\\Sub\\ Mirror\\Sub\\b.txt Mirror\\a.txt "
                      L"Sub\\ Sub\\b.txt a.txt ");
        }
        sides.Compare(c.direction);
        EXPECT_EQ(CountSyncItems(sides.engine.root), 0);
    }
}

// Left "Data", right "Data\Sub\Mirror", left made like right: everything of the left but the
// right side itself goes; the folder that holds it stays, by the sync and by a single deletion.
// The plan does not count it as deleted, and the sync says that it stays.
TEST(NestedSides, AFolderHoldingTheOtherSideIsNotDeletedAsATree) {
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "single deletion" : "sync");
        EngineSides sides;
        sides.File(L"Data\\a.txt", "a");
        sides.File(L"Data\\Sub\\b.txt", "b");
        sides.File(L"Data\\Sub\\Mirror\\kept.txt", "kept");
        sides.File(L"Data\\Sub\\Mirror\\Deeper\\also.txt", "also kept");
        wcscpy(sides.engine.settings.leftPath, (sides.dir / L"Data").c_str());
        wcscpy(sides.engine.settings.rightPath, (sides.dir / L"Data\\Sub\\Mirror").c_str());
        sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
        ASSERT_EQ(sides.State(L"Sub", true), DiffState::FOLDER_NONE);
        EXPECT_EQ(CountPlannedActions(sides.engine.root)[SyncCounts::DELETE_FOLDER_LEFT], 0);
        EXPECT_EQ(nullptr, sides.Node(L"Sub\\Mirror", true));
        if (single) {
            EXPECT_FALSE(sides.engine.DeleteFolderOnSide(sides.Node(L"Sub", true)->folderIndex, true));
        } else {
            sides.Sync();
            EXPECT_EQ(sides.State(L"Sub", true), DiffState::FOLDER_NONE);
            EXPECT_TRUE(sides.report.failures.empty());
            EXPECT_EQ(sides.report.notes,
                      std::vector<std::wstring>{
                          L"Folder kept on the left: Sub (it holds entries the comparison did not list)"});
            EXPECT_FALSE(sides.dir.Exists(L"Data\\a.txt"));
            EXPECT_FALSE(sides.dir.Exists(L"Data\\Sub\\b.txt"));
        }
        EXPECT_EQ(Listing(sides.dir / L"Data\\Sub\\Mirror"), L"Deeper\\ Deeper\\also.txt kept.txt ");
    }
}

// One folder on both sides, typed differently: every entry is equal and a sync does nothing.
// The inner side typed with its non-ASCII letters in other capitals is still the folder inside the
// outer one: it is left out of the comparison and never copied into itself.
TEST(NestedSides, AnInnerSideTypedWithOtherNonAsciiCapitalsIsRecognised) {
    EngineSides sides;
    sides.File(L"L\\Daten\\a.txt", "a", OLDER);
    sides.File(L"L\\Daten\\Spiegelger\u00e4t\\old.txt", "old", OLDER);
    wcscpy(sides.engine.settings.leftPath, (sides.dir / L"L\\Daten").c_str());
    wcscpy(sides.engine.settings.rightPath, (sides.dir / L"L\\DATEN\\SPIEGELGER\u00c4T").c_str());
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    EXPECT_FALSE(sides.engine.sameFolder);
    EXPECT_TRUE(sides.engine.nestedInLeft);
    EXPECT_EQ(sides.engine.nestedPath, L"SPIEGELGER\u00c4T");
    // The left side lists a.txt but not the folder that is the right side.
    EXPECT_EQ(sides.State(L"a.txt"), DiffState::FILE_COPY_TO_RIGHT);
    EXPECT_EQ(sides.Node(L"Spiegelger\u00e4t", true), nullptr);
    EXPECT_EQ(sides.State(L"old.txt"), DiffState::FILE_DELETE_RIGHT);
    sides.engine.keepVersions = false;
    sides.Sync();
    EXPECT_EQ(Listing(sides.dir / L"L\\Daten"), L"Spiegelger\u00e4t\\ Spiegelger\u00e4t\\a.txt a.txt ");
}

TEST(NestedSides, BothSidesOneFolderCompareEqualAndSyncNothing) {
    for (bool byContent : {false, true}) {
        for (SyncDirection direction :
             {SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT, SyncDirection::RIGHT_LIKE_LEFT}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(direction)) +
                         (byContent ? " by content" : " by time"));
            EngineSides sides;
            sides.File(L"L\\a.txt", "a", OLDER);
            sides.File(L"L\\Sub\\b.txt", "b", NEWER);
            ASSERT_TRUE(sides.dir.MakeFolder(L"L\\Empty"));
            const std::wstring same = sides.dir / L"l\\";
            wcscpy(sides.engine.settings.rightPath, same.c_str());
            // Held open against reading, a file compared with itself would be unresolved.
            HeldFile held(sides.dir / L"L\\a.txt");
            sides.Compare(direction, byContent);
            EXPECT_EQ(sides.State(L"a.txt"), DiffState::FILE_EQUAL);
            EXPECT_EQ(sides.State(L"Sub\\b.txt"), DiffState::FILE_EQUAL);
            EXPECT_EQ(sides.State(L"Empty", true), DiffState::FOLDER_BOTH);
            SyncCounts counts;
            CountPlannedActions(sides.engine.root, counts);
            EXPECT_TRUE(AllZero(counts));
            EXPECT_EQ(CountSyncItems(sides.engine.root), 0);
        }
    }
}

} // namespace
