// Files that change after the comparison, by a second program (the test's file changer, a process
// of its own): between the comparison and the sync, and while a long sync runs. The sync leaves
// whatever that program wrote as it is and reports each action it skipped.
#include "fs/FilePrimitives.h"
#include "tests/app/ProcessDriver.h"
#include "tests/engine/EngineSides.h"
#include "tests/support/FileContent.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int64_t OLDER = 1500000000;
const int64_t NEWER = 1500000600;
const int64_t NEWEST = 1500009000;

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

// The file changer next to this test program, started with its steps.
bool StartChanger(ProcessDriver& changer, const std::wstring& steps) {
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring path(program, length);
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"pv_filechanger.exe";
    return changer.Start(Quoted(path) + L" " + steps);
}

// Runs the changer to its end; its exit code.
DWORD RunChanger(const std::wstring& steps) {
    ProcessDriver changer;
    if (!StartChanger(changer, steps))
        return 99;
    WaitForSingleObject(changer.process, 120000);
    return changer.ExitCode();
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

const std::wstring CHANGED = L": changed since the comparison";

// The right side made like the left; then the other program edits, adds and deletes files before
// the sync starts.
TEST(SyncChanges, FilesChangedBetweenTheComparisonAndTheSyncAreLeftAsTheyAreAndReported) {
    EngineSides sides;
    sides.File(L"L\\edited.txt", "left, newer", NEWER);
    sides.File(L"R\\edited.txt", "right, older", OLDER);
    sides.File(L"L\\added.txt", "left only", NEWER);
    sides.File(L"L\\gone.txt", "left, newer", NEWER);
    sides.File(L"R\\gone.txt", "right, older", OLDER);
    sides.File(L"R\\extra.txt", "right only", OLDER);
    sides.File(L"R\\Old\\listed.txt", "listed", OLDER);
    sides.File(L"L\\same.txt", "copied as planned", NEWER);
    sides.File(L"R\\same.txt", "old", OLDER);
    sides.File(L"R\\stale.txt", "deleted as planned", OLDER);
    // Replaced by folders of the same name: one planned to go, one to be copied over.
    sides.File(L"R\\became folder.txt", "right only", OLDER);
    sides.File(L"L\\over folder.txt", "left, newer", NEWER);
    sides.File(L"R\\over folder.txt", "right, older", OLDER);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    ASSERT_EQ(sides.State(L"edited.txt"), DiffState::FILE_COPY_TO_RIGHT);
    ASSERT_EQ(sides.State(L"added.txt"), DiffState::FILE_COPY_TO_RIGHT);
    ASSERT_EQ(sides.State(L"extra.txt"), DiffState::FILE_DELETE_RIGHT);
    ASSERT_EQ(sides.State(L"Old", true), DiffState::FOLDER_DELETE_RIGHT);

    const std::wstring R = sides.dir / L"R\\";
    const std::wstring L = sides.dir / L"L\\";
    ASSERT_EQ(RunChanger(L"write " + Quoted(R + L"edited.txt") + L" \"edited on the right\" " +
                         std::to_wstring(NEWEST) + L" write " + Quoted(R + L"added.txt") +
                         L" \"a new file of the user\" " + std::to_wstring(NEWEST) + L" delete " +
                         Quoted(L + L"gone.txt") + L" write " + Quoted(R + L"extra.txt") +
                         L" \"edited too\" " + std::to_wstring(NEWEST) + L" write " +
                         Quoted(R + L"Old\\late.txt") + L" \"came later\" " + std::to_wstring(NEWEST) +
                         L" delete " + Quoted(R + L"became folder.txt") + L" write " +
                         Quoted(R + L"became folder.txt\\in.txt") + L" in 1500009000 delete " +
                         Quoted(R + L"over folder.txt") + L" write " +
                         Quoted(R + L"over folder.txt\\in.txt") + L" in 1500009000"),
              0u);
    sides.Sync();

    // Nothing the other program wrote is lost ...
    EXPECT_EQ(sides.dir.ReadFile(L"R\\edited.txt"), "edited on the right");
    EXPECT_EQ(sides.dir.ReadFile(L"R\\added.txt"), "a new file of the user");
    EXPECT_EQ(sides.dir.ReadFile(L"R\\gone.txt"), "right, older");
    EXPECT_EQ(sides.dir.ReadFile(L"R\\extra.txt"), "edited too");
    EXPECT_EQ(sides.dir.ReadFile(L"R\\Old\\late.txt"), "came later");
    // ... what it did not touch went as planned ...
    EXPECT_EQ(sides.dir.ReadFile(L"R\\same.txt"), "copied as planned");
    EXPECT_FALSE(sides.dir.Exists(L"R\\stale.txt"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\Old\\listed.txt"));
    // ... and each skipped action is reported, its row still showing the plan.
    EXPECT_EQ(Sorted(sides.report.FailureTexts()),
              Sorted({L"R\\Old" + CHANGED, L"R\\added.txt" + CHANGED, L"R\\edited.txt" + CHANGED,
                      L"R\\extra.txt" + CHANGED, L"R\\gone.txt" + CHANGED, L"R\\became folder.txt" + CHANGED,
                      L"R\\over folder.txt" + CHANGED}));
    EXPECT_EQ(sides.dir.ReadFile(L"R\\became folder.txt\\in.txt"), "in");
    EXPECT_EQ(sides.dir.ReadFile(L"R\\over folder.txt\\in.txt"), "in");
    EXPECT_EQ(sides.State(L"edited.txt"), DiffState::FILE_COPY_TO_RIGHT);
    EXPECT_EQ(sides.State(L"extra.txt"), DiffState::FILE_DELETE_RIGHT);
    EXPECT_EQ(sides.State(L"Old", true), DiffState::FOLDER_DELETE_RIGHT);
    EXPECT_EQ(sides.State(L"same.txt"), DiffState::FILE_EQUAL);
}

// While a large file is being copied, the other program edits that file's destination and a file
// whose copy comes later: neither edit is written over. Should the copy end before the other
// program sees it running, the set-up is tried again.
TEST(SyncChanges, FilesEditedDuringALongSyncAreNotWrittenOver) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        EngineSides sides;
        sides.File(L"L\\big.bin", PatternBytes(64 * 1024 * 1024), NEWER);
        sides.File(L"R\\big.bin", "old big", OLDER);
        sides.File(L"L\\later.txt", "left, newer", NEWER);
        sides.File(L"R\\later.txt", "right, older", OLDER);
        sides.File(L"L\\new.txt", "left only", NEWER);
        sides.Compare(SyncDirection::BOTH_EQUAL);
        ASSERT_EQ(sides.State(L"big.bin"), DiffState::FILE_COPY_TO_RIGHT);

        const std::wstring R = sides.dir / L"R";
        const std::wstring ready = sides.dir / L"ready";
        ProcessDriver changer;
        ASSERT_TRUE(StartChanger(changer, L"done " + Quoted(ready) + L" wait-for " + Quoted(R) +
                                              L" big.bin. write " + Quoted(R + L"\\big.bin") +
                                              L" \"edited during the copy\" " + std::to_wstring(NEWEST) +
                                              L" write " + Quoted(R + L"\\later.txt") + L" \"edited too\" " +
                                              std::to_wstring(NEWEST)));
        ASSERT_TRUE(ProcessDriver::WaitFor([&] { return sides.dir.Exists(L"ready"); }));
        sides.Sync();
        if (WaitForSingleObject(changer.process, 10000) != WAIT_OBJECT_0)
            continue; // it never saw the copy running
        ASSERT_EQ(changer.ExitCode(), 0u);

        // Were the copy to go on over the edit, the 64 MB would be told by size, not printed.
        EXPECT_TRUE(HoldsContent(sides.dir / L"R\\big.bin", "edited during the copy"));
        EXPECT_EQ(sides.dir.ReadFile(L"R\\later.txt"), "edited too");
        EXPECT_EQ(sides.dir.ReadFile(L"R\\new.txt"), "left only");
        EXPECT_EQ(Sorted(sides.report.FailureTexts()),
                  Sorted({L"R\\big.bin" + CHANGED, L"R\\later.txt" + CHANGED}));
        // No temporary file of the copy is left behind.
        for (const std::wstring& name : EntryNames(R))
            EXPECT_TRUE(name == L"big.bin" || name == L"later.txt" || name == L"new.txt" ||
                        IsVersionsFolderName(name.c_str()))
                << name;
        return;
    }
    FAIL() << "every large copy ended before the other program saw it";
}

// With "psd" files excluded, mirroring a folder that only the right holds deletes what the plan
// listed and counted, and keeps the excluded files and their folder, with a note.
TEST(SyncChanges, AFolderDeletionTakesOnlyTheEntriesThePlanCounted) {
    EngineSides sides;
    sides.File(L"R\\Only\\keep.psd", "excluded");
    sides.File(L"R\\Only\\only.psd", "excluded too");
    sides.File(L"R\\Only\\a.txt", "listed");
    sides.File(L"R\\Plain\\b.txt", "listed");
    sides.engine.settings.excludeExtension = L"psd";
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    const SyncCounts counts = CountPlannedActions(sides.engine.root);
    EXPECT_EQ(counts[SyncCounts::DELETE_FILE_RIGHT], 2);
    EXPECT_EQ(counts[SyncCounts::DELETE_FOLDER_RIGHT], 1);
    EXPECT_EQ(sides.State(L"Only", true), DiffState::FOLDER_NONE);

    sides.Sync();
    EXPECT_FALSE(sides.dir.Exists(L"R\\Only\\a.txt"));
    EXPECT_EQ(sides.dir.ReadFile(L"R\\Only\\keep.psd"), "excluded");
    EXPECT_EQ(sides.dir.ReadFile(L"R\\Only\\only.psd"), "excluded too");
    EXPECT_FALSE(sides.dir.Exists(L"R\\Plain"));
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_EQ(sides.report.notes,
              std::vector<std::wstring>{L"Folder kept on the right: Only (it holds entries "
                                        L"the comparison did not list)"});
    // The counts were what disappeared: a.txt, b.txt and the folder Plain (the files into the
    // side's kept versions).
    std::vector<std::wstring> names = EntryNames(sides.dir / L"R");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Only", L"PairVane Versions"}));
}

} // namespace
