// "Stop" in the main window while one file of several gigabytes is compared by content or copied:
// the job ends between two blocks of that file instead of at its end. A stopped comparison leaves
// the file unresolved; a stopped copy leaves the old destination, no temporary file and the row
// still planned, and is no failed action. The files are sparse, made by the Linux side, so they
// take no room.
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"

#include "fs/FilePrimitives.h"
#include "tests/support/FileContent.h"
#include "tests/support/HeldFile.h"
#include "tests/support/SparseFile.h"
#include "tests/support/UnixTime.h"

#include <string>
#include <vector>

namespace {
// Large enough that reading it takes many seconds, far longer than the job is let run.
constexpr uint64_t HUGE_SIZE = 3ull << 30;

bool HoldsTemporaryCopy(const std::wstring& folder) {
    for (const std::wstring& name : EntryNames(folder))
        if (IsCopyTemporaryName(name.c_str()))
            return true;
    return false;
}
} // namespace

class StopLargeFileTest : public MainWindowFixture {
protected:
    const DiffRecord* Huge() {
        auto it = window.difference.engine.root.files.find(DiffNameKey(L"huge.bin"));
        return it == window.difference.engine.root.files.end() ? nullptr : &it->second;
    }
    // Lets the job run until ready() holds (or for a moment), presses Stop and waits for the end.
    void StopWhen(const std::function<bool()>& ready) {
        ASSERT_TRUE(window.IsBusy());
        // Looked at often: the moment may be short.
        const DWORD start = GetTickCount();
        while (!ready()) {
            Pump();
            ASSERT_LT(GetTickCount() - start, 60000u);
            Sleep(2);
        }
        Command(ID_STOP);
        ASSERT_TRUE(WaitForJobEnd());
    }
    TwoFolders f;
};

TEST_F(StopLargeFileTest, StopInsideTheContentComparisonOfOneHugeFileLeavesItUnresolved) {
    const FILETIME older = FileTimeFromSeconds(1500000000), newer = FileTimeFromSeconds(1500000600);
    ASSERT_TRUE(MakeSparseFileFromLinux(f.left / L"huge.bin", HUGE_SIZE, &newer));
    ASSERT_TRUE(MakeSparseFileFromLinux(f.right / L"huge.bin", HUGE_SIZE, &older));
    UseFolders(f.left.Path(), f.right.Path());
    Command(ID_COMPARE_CONTENT);
    Command(ID_BOTH_EQUAL);
    // The scan of one file is over at once; the reading of 2 x 3 GB is not.
    const DWORD start = GetTickCount();
    StopWhen([start] { return GetTickCount() - start > 1000; });
    const DiffRecord* huge = Huge();
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->state, DiffState::FILE_UNRESOLVED) << "compared to its end instead of stopping";
    EXPECT_FALSE(SyncEnabled());
}

TEST_F(StopLargeFileTest, StopInsideTheCopyOfOneHugeFileKeepsTheOldDestination) {
    const FILETIME newer = FileTimeFromSeconds(1500000600);
    ASSERT_TRUE(MakeSparseFileFromLinux(f.left / L"huge.bin", HUGE_SIZE, &newer));
    ASSERT_TRUE(f.right.WriteFile(L"huge.bin", "the old one"));
    ASSERT_TRUE(f.right.SetWriteTime(L"huge.bin", 1500000000));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    ASSERT_NE(Huge(), nullptr);
    ASSERT_EQ(Huge()->state, DiffState::FILE_COPY_TO_RIGHT);

    ModalAnswers answers;
    Command(ID_SYNCHRONIZE);
    // Stopped as soon as the copy writes its temporary file, so that it writes a few blocks only.
    StopWhen([this] { return HoldsTemporaryCopy(f.right.Path()); });
    Pump();
    // A copy that ran to its end is told by its size: 3 GB do not fit in a message.
    EXPECT_TRUE(HoldsContent(f.right / L"huge.bin", "the old one"));
    EXPECT_EQ(EntryNames(f.right.Path()), std::vector<std::wstring>{L"huge.bin"});
    ASSERT_NE(Huge(), nullptr);
    EXPECT_EQ(Huge()->state, DiffState::FILE_COPY_TO_RIGHT);
    EXPECT_TRUE(window.difference.failedActions.Empty());
    EXPECT_TRUE(answers.seen.empty()) << "a stopped copy is not a failed action";
    // The line above the tree says what the stop left and what to do next, which can be done.
    EXPECT_EQ(window.leftStatus.GetText(),
              L"The synchronization was stopped: 1 action was not done. Compare again to see what is left.");
    EXPECT_TRUE(IsWindowVisible(window.leftStatus.hwnd));
    for (int compare : {ID_RIGHT_LIKE_LEFT, ID_BOTH_EQUAL, ID_LEFT_LIKE_RIGHT})
        EXPECT_TRUE(PairVane::IsButtonEnabled(window.itemBar, compare)) << compare;
}

// A stop after an action failed: the line above the tree tells both, what the stop left undone
// (the failed copy among it) and the failure.
TEST_F(StopLargeFileTest, AStoppedSyncWithAFailedActionTellsBoth) {
    const FILETIME newer = FileTimeFromSeconds(1500000600);
    ASSERT_TRUE(MakeSparseFileFromLinux(f.left / L"huge.bin", HUGE_SIZE, &newer));
    ASSERT_TRUE(f.right.WriteFile(L"huge.bin", "the old one"));
    ASSERT_TRUE(f.right.SetWriteTime(L"huge.bin", 1500000000));
    ASSERT_TRUE(f.left.WriteFile(L"a.txt", "new a"));
    ASSERT_TRUE(f.left.SetWriteTime(L"a.txt", 1500000600));
    ASSERT_TRUE(f.right.WriteFile(L"a.txt", "old a"));
    ASSERT_TRUE(f.right.SetWriteTime(L"a.txt", 1500000000));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));

    ModalAnswers answers;
    answers.Then(L"Failed Actions", ModalAnswers::Press(IDOK));
    {
        HeldFile held(f.right / L"a.txt");
        ASSERT_TRUE(held.IsHeld());
        Command(ID_SYNCHRONIZE);
        StopWhen([this] { return HoldsTemporaryCopy(f.right.Path()); });
    }
    Pump();
    EXPECT_EQ(answers.Left(), 0u) << "no Failed Actions list";
    EXPECT_EQ(f.right.ReadFile(L"a.txt"), "old a");
    EXPECT_EQ(window.leftStatus.GetText(),
              L"The synchronization was stopped: 2 actions were not done. Compare "
              L"again to see what is left.  1 action failed: its row is still planned");
}
