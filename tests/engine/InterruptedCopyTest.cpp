// A sync killed in the middle of a large copy, as when the program is ended from the task manager
// or the machine loses power: the sync runs in a process of its own (this program, started again
// for its disabled test), which is killed while the temporary file of the copy exists. And files
// of the user's that are only named like temporary files.
#include "fs/CopyJournal.h"
#include "fs/FilePrimitives.h"
#include "tests/app/ProcessDriver.h"
#include "tests/engine/EngineSides.h"
#include "tests/support/CopyJournalFile.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const wchar_t* const SIDES_VARIABLE = L"PV_INTERRUPTED_SYNC_SIDES";
// The killed program keeps its journal where the test reads it.
const wchar_t* const LOCAL_VARIABLE = L"PV_INTERRUPTED_SYNC_LOCAL";
const int64_t OLDER = 1500000000;
const int64_t NEWER = 1500000600;

// The sync the test kills: both sides equal, over the folders the test made.
TEST(InterruptedCopy, DISABLED_SyncInThisProcess) {
    wchar_t folder[MAX_PATH];
    wchar_t local[MAX_PATH];
    if (!GetEnvironmentVariableW(SIDES_VARIABLE, folder, MAX_PATH) ||
        !GetEnvironmentVariableW(LOCAL_VARIABLE, local, MAX_PATH))
        GTEST_SKIP() << "run by InterruptedCopy.AKilledSync...";
    SetEnvironmentVariableW(L"LOCALAPPDATA", local);
    EngineSides sides;
    wcscpy(sides.engine.settings.leftPath, (std::wstring(folder) + L"\\L").c_str());
    wcscpy(sides.engine.settings.rightPath, (std::wstring(folder) + L"\\R").c_str());
    sides.Compare(SyncDirection::BOTH_EQUAL);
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

// The user's own files with names like those of temporary files, which no journal lists.
const std::vector<std::wstring> USERS_LOOKALIKES = {L"meeting.~pvcopy", L"~pvcopy7", L"thesis.docx.~pvcopy3",
                                                    L"notes.txt.~pv0123456789abcdef"};

TEST(InterruptedCopy, AKilledSyncLeavesOldOrNewContentAndTheNextComparisonRemovesItsLeftover) {
    wchar_t program[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    wchar_t local[MAX_PATH];
    ASSERT_NE(GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH), 0u);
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
        for (const std::wstring& name : USERS_LOOKALIKES)
            sides.File(L"R\\" + name, "the user's " + std::string(name.begin(), name.end()), OLDER);
        const std::wstring right = sides.dir / L"R";

        SetEnvironmentVariableW(SIDES_VARIABLE, sides.dir.Path().c_str());
        SetEnvironmentVariableW(LOCAL_VARIABLE, local);
        ProcessDriver child;
        const bool started = child.Start(L"\"" + std::wstring(program) +
                                         L"\" --gtest_also_run_disabled_tests"
                                         L" --gtest_filter=InterruptedCopy.DISABLED_SyncInThisProcess");
        SetEnvironmentVariableW(SIDES_VARIABLE, nullptr);
        SetEnvironmentVariableW(LOCAL_VARIABLE, nullptr);
        ASSERT_TRUE(started);
        const DWORD start = GetTickCount();
        while (!CopyingBig(right) && !child.HasExited() && GetTickCount() - start < 120000)
            Sleep(0);
        child.Kill();
        std::vector<std::wstring> left = Temporaries(right);
        left.erase(std::remove_if(left.begin(), left.end(),
                                  [](const std::wstring& name) {
                                      return std::count(USERS_LOOKALIKES.begin(), USERS_LOOKALIKES.end(),
                                                        name) != 0;
                                  }),
                   left.end());

        // Every destination holds its old or its new content, never a part.
        for (const Content& file : files) {
            const std::string now = sides.dir.ReadFile(std::wstring(L"R\\") + file.name);
            EXPECT_TRUE(now == file.older || now == file.newer) << "R\\" << file.name;
        }
        if (left.empty())
            continue;
        ASSERT_EQ(left.size(), 1u);

        // The next comparison removes the leftover at once and says so; the user's files that
        // only look like leftovers are listed like any other ...
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_FALSE(sides.dir.Exists(L"R\\" + left[0]));
        EXPECT_EQ(sides.report.notes,
                  std::vector<std::wstring>{L"Removed the temporary file of a copy cut short on the right: " +
                                            left[0]});
        EXPECT_EQ(sides.engine.root.files.size(), files.size() + USERS_LOOKALIKES.size());
        for (const std::wstring& name : USERS_LOOKALIKES)
            EXPECT_EQ(sides.State(name), DiffState::FILE_COPY_TO_LEFT) << name.c_str();
        // ... and the journal no longer lists the killed sync.
        for (const CopyJournalEntry& entry : ReadCopyJournal())
            EXPECT_NE(entry.token, CopyTemporaryToken(left[0].c_str()));
        // The next sync copies the user's files too and leaves no temporary file.
        sides.Sync();
        for (const Content& file : files)
            EXPECT_EQ(sides.dir.ReadFile(std::wstring(L"R\\") + file.name), file.newer) << "R\\" << file.name;
        for (const std::wstring& name : USERS_LOOKALIKES) {
            EXPECT_EQ(sides.dir.ReadFile(L"R\\" + name),
                      "the user's " + std::string(name.begin(), name.end()));
            EXPECT_EQ(sides.dir.ReadFile(L"L\\" + name),
                      "the user's " + std::string(name.begin(), name.end()));
        }
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_EQ(CountSyncItems(sides.engine.root), 0);
        return;
    }
    FAIL() << "every copy finished before the kill";
}

// The journal is read as untrusted input: damaged lines are passed over, a temporary file of a
// copy still running (this program's own listing) is neither shown nor removed, and only a listed
// token of an ended program makes a file a leftover.
TEST(InterruptedCopy, OnlyTheJournalMakesAFileALeftover) {
    struct Case {
        const char* what;
        std::string journal; // after the header
        bool removed;        // the file named with token 0x00c0ffee00c0ffee
    } cases[] = {
        {"listed, its program ended", EndedCopyLine(0x00c0ffee00c0ffee), true},
        {"not listed", EndedCopyLine(0x0badf00d0badf00d), false},
        {"damaged lines around it",
         "garbage\n\t\t\t\t\n" + EndedCopyLine(0x00c0ffee00c0ffee) + "00c0ffee00c0ffee\tzz\n", true},
        {"a token that does not parse", "00c0ffee00c0fFEe\t0\t0\tX:\\l\tX:\\r\n", false},
        {"no journal at all", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.journal.empty() ? (DeleteFileW(CopyJournalPath().c_str()) || true)
                                      : WriteCopyJournal(c.journal));
        EngineSides sides;
        const std::wstring leftover = L"f.txt.~pv00c0ffee00c0ffee";
        sides.File(L"R\\" + leftover, "half");
        sides.File(L"L\\f.txt", "f");
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_EQ(sides.dir.Exists(L"R\\" + leftover), !c.removed);
        EXPECT_EQ(sides.Node(leftover) != nullptr, !c.removed);
    }
    DeleteFileW(CopyJournalPath().c_str());

    // A copy that runs now (here: listed by this program): its temporary file is not the user's,
    // nor a leftover.
    EngineSides sides;
    const uint64_t token = BeginCopies(L"X:\\a", L"X:\\b");
    ASSERT_NE(token, 0u);
    const std::wstring running = L"g.txt." + CopyTemporaryPath(L"g", token, 0, true);
    sides.File(L"R\\" + running, "being written");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_TRUE(sides.dir.Exists(L"R\\" + running));
    EXPECT_EQ(sides.Node(running), nullptr);
    EXPECT_TRUE(sides.report.notes.empty());
    EndCopies(token);
    EXPECT_TRUE(ReadCopyJournal().empty());
}

// The user's files named like temporary files are copied like any other, by the sync and by the
// single copy, and a copy into their folder leaves them alone.
TEST(InterruptedCopy, FilesOfTheUserNamedLikeTemporariesAreOrdinaryFiles) {
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "single copy" : "sync");
        EngineSides sides;
        sides.File(L"L\\Sub\\f.txt", "new", NEWER);
        sides.File(L"R\\Sub\\f.txt", "old", OLDER);
        for (const std::wstring& name : USERS_LOOKALIKES)
            sides.File(L"L\\Sub\\" + name, "mine", NEWER);
        sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
        ASSERT_EQ(sides.engine.root.folders.begin()->second.files.size(), 1 + USERS_LOOKALIKES.size());
        if (single) {
            for (const std::wstring& name : std::vector<std::wstring>{L"f.txt", USERS_LOOKALIKES[0]}) {
                DiffNode* node = sides.Entry(L"Sub\\" + name);
                ASSERT_NE(node, nullptr);
                EXPECT_TRUE(sides.engine.CopyFileToRight(*node));
            }
            EXPECT_EQ(sides.dir.ReadFile(L"R\\Sub\\" + USERS_LOOKALIKES[0]), "mine");
        } else {
            sides.Sync();
            for (const std::wstring& name : USERS_LOOKALIKES)
                EXPECT_EQ(sides.dir.ReadFile(L"R\\Sub\\" + name), "mine");
        }
        EXPECT_EQ(sides.dir.ReadFile(L"R\\Sub\\f.txt"), "new");
        for (const std::wstring& name : USERS_LOOKALIKES)
            EXPECT_EQ(sides.dir.ReadFile(L"L\\Sub\\" + name), "mine");
    }
}

} // namespace
