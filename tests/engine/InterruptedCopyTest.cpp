// A sync killed in the middle of a large copy, as when the program is ended from the task manager
// or the machine loses power: the sync runs in a process of its own (this program, started again
// for its disabled test), which is killed while the temporary file of the copy exists.
#include "fs/FilePrimitives.h"
#include "tests/app/ProcessDriver.h"
#include "tests/engine/EngineSides.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const wchar_t* const SIDES_VARIABLE = L"PV_INTERRUPTED_SYNC_SIDES";
const int64_t OLDER = 1500000000;
const int64_t NEWER = 1500000600;

// The sync the test kills: both sides equal, over the folders the test made.
TEST(InterruptedCopy, DISABLED_SyncInThisProcess) {
    wchar_t folder[MAX_PATH];
    if (!GetEnvironmentVariableW(SIDES_VARIABLE, folder, MAX_PATH))
        GTEST_SKIP() << "run by InterruptedCopy.AKilledSync...";
    EngineSides sides;
    wcscpy(sides.engine.settings.leftPath, (std::wstring(folder) + L"\\L").c_str());
    wcscpy(sides.engine.settings.rightPath, (std::wstring(folder) + L"\\R").c_str());
    sides.Compare(BOTH_EQUAL);
    sides.Sync();
}

// Names of the folder's entries that are temporary copies.
std::vector<std::wstring> Temporaries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const std::wstring& name : EntryNames(folder))
        if (IsCopyTemporaryName(name.c_str()))
            names.push_back(name);
    return names;
}

// The temporary file of the large copy is there.
bool CopyingBig(const std::wstring& folder) {
    for (const std::wstring& name : Temporaries(folder))
        if (name.compare(0, 8, L"big.bin.") == 0)
            return true;
    return false;
}

struct Content {
    const wchar_t* name;
    std::string older;
    std::string newer;
};

TEST(InterruptedCopy, AKilledSyncLeavesOldOrNewContentAndTheNextSyncCleansUp) {
    wchar_t program[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    const std::vector<Content> files = {
        {L"a.txt", "old a", "new a"},
        {L"big.bin", "old big", PatternBytes(64 * 1024 * 1024)},
        {L"z.txt", "old z", "new z"},
    };
    // The kill lands once the large copy's temporary file is there; should that copy have
    // finished first, the set-up is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        EngineSides sides;
        for (const Content& file : files) {
            sides.File(std::wstring(L"L\\") + file.name, file.newer, NEWER);
            sides.File(std::wstring(L"R\\") + file.name, file.older, OLDER);
        }
        const std::wstring right = sides.dir / L"R";

        SetEnvironmentVariableW(SIDES_VARIABLE, sides.dir.Path().c_str());
        ProcessDriver child;
        const bool started = child.Start(L"\"" + std::wstring(program) +
                                         L"\" --gtest_also_run_disabled_tests"
                                         L" --gtest_filter=InterruptedCopy.DISABLED_SyncInThisProcess");
        SetEnvironmentVariableW(SIDES_VARIABLE, nullptr);
        ASSERT_TRUE(started);
        const DWORD start = GetTickCount();
        while (!CopyingBig(right) && !child.HasExited() && GetTickCount() - start < 120000)
            Sleep(0);
        child.Kill();
        const std::vector<std::wstring> left = Temporaries(right);

        // Every destination holds its old or its new content, never a part.
        for (const Content& file : files) {
            const std::string now = sides.dir.ReadFile(std::wstring(L"R\\") + file.name);
            EXPECT_TRUE(now == file.older || now == file.newer) << "R\\" << file.name;
        }
        if (left.empty())
            continue;

        // The next comparison does not see the temporary file ...
        sides.engine.showMode = SHOW_ALL;
        sides.Compare(BOTH_EQUAL);
        EXPECT_EQ(sides.engine.root.files.size(), files.size());
        for (const DiffNode* row : sides.engine.rows)
            EXPECT_FALSE(IsCopyTemporaryName(row->first.name)) << row->first.name;
        EXPECT_EQ(sides.engine.staleCopies.size(), 1u);
        // ... and the next sync copies only the user's files and removes it.
        sides.Sync();
        EXPECT_TRUE(Temporaries(right).empty());
        EXPECT_TRUE(Temporaries(sides.dir / L"L").empty());
        for (const Content& file : files)
            EXPECT_EQ(sides.dir.ReadFile(std::wstring(L"R\\") + file.name), file.newer) << "R\\" << file.name;
        sides.Compare(BOTH_EQUAL);
        EXPECT_EQ(CountSyncItems(sides.engine.root), 0);
        EXPECT_TRUE(sides.engine.staleCopies.empty());
        return;
    }
    FAIL() << "every copy finished before the kill";
}

// Leftovers found by the scan go when a copy writes into their folder, the single copy's as
// well as the sync's; the side a copy only reads keeps its own.
TEST(InterruptedCopy, CopiesRemoveTheLeftoversOfTheFolderTheyWriteInto) {
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "single copy" : "sync");
        EngineSides sides;
        sides.File(L"L\\Sub\\f.txt", "new", NEWER);
        sides.File(L"R\\Sub\\f.txt", "old", OLDER);
        sides.File(L"R\\Sub\\f.txt.~pvcopy", "cut short");
        sides.File(L"R\\Sub\\~pvcopy3", "cut short by an earlier version");
        sides.File(L"L\\Sub\\g.txt.~pvcopy", "on the side only read");
        sides.engine.showMode = SHOW_ALL;
        sides.Compare(RIGHT_LIKE_LEFT);
        ASSERT_EQ(sides.engine.root.folders.begin()->second.files.size(), 1u);
        if (single) {
            sides.engine.OpenAllFolders();
            const int32_t row = sides.RowOf(sides.Node(L"Sub\\f.txt"));
            ASSERT_GE(row, 0);
            EXPECT_TRUE(sides.engine.CopyFileToRight(row));
        } else {
            sides.Sync();
        }
        EXPECT_EQ(sides.dir.ReadFile(L"R\\Sub\\f.txt"), "new");
        EXPECT_TRUE(Temporaries(sides.dir / L"R\\Sub").empty());
        EXPECT_TRUE(sides.dir.Exists(L"L\\Sub\\g.txt.~pvcopy"));
    }
}

} // namespace
