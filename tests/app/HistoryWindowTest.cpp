// The sync history in the main window: its toggle beside the comparison methods (on by default,
// kept for the user, with its tip), the rows it planned told apart by the tip over them, and a
// sync through the Sync Summary that leaves both sides equal.
#include "app/ToolbarButtons.h"
#include "engine/SyncCounts.h"
#include "settings/UserPreferences.h"
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/LocalAppDataScope.h"

#include <commctrl.h>

#include <map>

namespace {

// Runs the main window through cycles of compare, change on disk and compare again, and checks the
// planned states, the tips, the toggle and the line above the view. Both sides live in one
// temporary folder, as L and R. The first comparison of a cycle gives the later ones a state to
// measure changes against, so it has to come before the edits. The toggle is saved for the user
// and therefore outlives a window, which is why SetUp clears the saved choice before each test.
const int64_t T = 1500000000;

class HistoryWindow : public MainWindowFixture {
protected:
    TempDir dir;

    void SetUp() override {
        // Every test starts as a user who never touched the toggle.
        DeleteFileW(UserPreferencesPath().c_str());
        // The base set-up comes after the deletion, so the window it provides finds no choice left
        // by an earlier test, such as the one the toggle test saves.
        MainWindowFixture::SetUp();
    }

    // Gives the two sides the same content and the same time T, so the pair starts out equal. For
    // "Gone\\inside" it writes L\Gone\inside and R\Gone\inside.
    void Both(const std::wstring& path, const std::string& content = "base") {
        Side(L"L\\" + path, content);
        Side(L"R\\" + path, content);
    }
    // The time is set after the content because writing would stamp the file with the current
    // time. A failed assertion ends only this helper, not the test that called it.
    void Side(const std::wstring& path, const std::string& content, int64_t time = T) {
        ASSERT_TRUE(dir.WriteFile(path, content));
        ASSERT_TRUE(dir.SetWriteTime(path, time));
    }
    void Remove(const std::wstring& path) {
        const std::wstring full = dir / path;
        // DeleteFileW does not remove folders, so the attribute decides which call is made.
        if (GetFileAttributesW(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(full);
        else
            DeleteFileW(full.c_str());
    }
    // Row of the entry of that name, with every folder open.
    int RowOf(const wchar_t* name) {
        // Entries in a closed folder have no row, so without this "inside" could not be found
        // under "Gone". The first match wins, so a test's names have to differ.
        window.difference.OpenAllFolders();
        for (size_t i = 0; i < window.difference.model.rows.size(); ++i)
            if (wcscmp(window.difference.model.rows[i]->first.name, name) == 0)
                return int(i);
        // Callers must check for -1 before they use the result as an index.
        return -1;
    }
    // Asks at the middle of the cell, away from its borders. Columns 0 and 1 are the two halves of
    // a row, and an empty string means that no tip is shown there.
    std::wstring TipOfRow(int row, int column) {
        const RECT cell = window.difference.GetCellRect(row, column);
        return window.difference.HistoryTipAt(
            POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    }
    // The answerer is armed before the command so that it is in place when the summary opens. The
    // wait lets the caller look at the disk afterwards, and the count proves that the summary was
    // shown exactly once.
    void SyncThroughSummary() {
        DialogAnswerer answerer(L"Sync Summary", L"Continue");
        answerer.Arm();
        Command(ID_SYNCHRONIZE);
        Pump();
        ASSERT_TRUE(WaitForJobEnd());
        EXPECT_EQ(1, answerer.shown);
    }
};

TEST_F(HistoryWindow, ToggleBesideTheMethodsIsOnByDefaultKeptForTheUserAndSaysWhatItDoes) {
    EXPECT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_USE_HISTORY));
    EXPECT_TRUE(PairVane::IsButtonChecked(window.optionsBar, ID_USE_HISTORY));
    EXPECT_TRUE(window.difference.engine.history.use);
    // Next to the two methods on the options bar.
    const int index = int(SendMessageW(window.optionsBar.hwnd, TB_COMMANDTOINDEX, ID_USE_HISTORY, 0));
    // Indexes are compared rather than pixels: the toggle has to be the very next button after the
    // time method.
    EXPECT_EQ(int(SendMessageW(window.optionsBar.hwnd, TB_COMMANDTOINDEX, ID_COMPARE_TIME, 0)) + 1, index);

    // The toolbar's tooltip asks the window for the button's text.
    NMTTDISPINFOW info = {};
    // The request is built by hand, as if it came from the toolbar's own tooltip control, so no
    // mouse has to hover over the button.
    info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(window.optionsBar.hwnd, TB_GETTOOLTIPS, 0, 0));
    info.hdr.idFrom = ID_USE_HISTORY;
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(window.hwnd, WM_NOTIFY, ID_USE_HISTORY, reinterpret_cast<LPARAM>(&info));
    // Fatal, because the next lines build a string from this pointer.
    ASSERT_NE(nullptr, info.lpszText);
    EXPECT_EQ(std::wstring(USE_HISTORY_TEXT), info.lpszText);
    EXPECT_NE(std::wstring::npos, std::wstring(info.lpszText).find(L"since the last sync"));

    Command(ID_USE_HISTORY);
    EXPECT_FALSE(PairVane::IsButtonChecked(window.optionsBar, ID_USE_HISTORY));
    EXPECT_FALSE(window.difference.engine.history.use);
    EXPECT_FALSE(LoadUserPreferences().useHistory);

    // A new start of the program shows the user's choice.
    DestroyWindow(window.hwnd);
    Pump();
    // A window class cannot be unregistered while one of its windows exists, so the window is
    // destroyed first.
    UnregisterClassW(L"PAIRVANE", GetModuleHandleW(nullptr));
    PairVane second;
    ASSERT_NE(nullptr, second.CreateMainWindow(SW_SHOW, background.GetHandle(), GetModuleHandleW(nullptr)));
    Pump();
    EXPECT_FALSE(PairVane::IsButtonChecked(second.optionsBar, ID_USE_HISTORY));
    EXPECT_FALSE(second.difference.engine.history.use);
    // This goes straight to the second window and turns the setting from off to on again, so the
    // saved value has to follow in both directions.
    SendMessageW(second.hwnd, WM_COMMAND, MAKEWPARAM(ID_USE_HISTORY, BN_CLICKED), 0);
    EXPECT_TRUE(LoadUserPreferences().useHistory);
    DestroyWindow(second.hwnd);
    Pump();
}

TEST_F(HistoryWindow, RowsTheHistoryPlannedAreToldApartAndTheSyncLeavesBothSidesEqual) {
    Both(L"deletedRight");
    Both(L"deletedLeft");
    Both(L"editedLeft");
    Both(L"olderOnRight");
    Both(L"editedBoth");
    Both(L"same");
    Both(L"Gone\\inside");
    UseFolders(dir / L"L", dir / L"R");
    dir.MakeFolder(L"L");
    dir.MakeFolder(L"R");
    // Records the equal state. Without this comparison the deletions below would look like files
    // that are new on the other side.
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));

    Remove(L"R\\deletedRight");
    Remove(L"L\\deletedLeft");
    Side(L"L\\editedLeft", "left edit", T + 60);
    // The right file is now 600 seconds older than the left one, yet it is the only one that
    // changed, so the plan overwrites the newer left file.
    Side(L"R\\olderOnRight", "restored", T - 600);
    Side(L"L\\editedBoth", "left edit", T + 10);
    // The right edit is 10 seconds newer, but both sides have left T, so the time does not settle
    // it and the row stays unresolved.
    Side(L"R\\editedBoth", "right edit", T + 20);
    Side(L"L\\new", "new");
    Remove(L"R\\Gone");
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));

    struct Row {
        const wchar_t* name;
        int state;
        const wchar_t* tip; // over either half of the row; empty: none
    } expected[] = {
        {L"deletedRight", DiffState::FILE_DELETE_LEFT, L"Deleted on the right since the last sync"},
        {L"deletedLeft", DiffState::FILE_DELETE_RIGHT, L"Deleted on the left since the last sync"},
        {L"editedLeft", DiffState::FILE_COPY_TO_RIGHT, L"Changed on the left since the last sync"},
        {L"olderOnRight", DiffState::FILE_OVERWRITE_NEWER_LEFT, L"Changed on the right since the last sync"},
        {L"editedBoth", DiffState::FILE_UNRESOLVED, L"Changed on both sides since the last sync"},
        {L"new", DiffState::FILE_COPY_TO_RIGHT, L""},
        {L"Gone", DiffState::FOLDER_DELETE_LEFT, L"Deleted on the right since the last sync"},
        {L"inside", DiffState::FILE_DELETE_LEFT, L"Deleted on the right since the last sync"},
    };
    for (const Row& r : expected) {
        const int row = RowOf(r.name);
        ASSERT_NE(-1, row) << std::string(r.name, r.name + wcslen(r.name));
        EXPECT_EQ(r.state, window.difference.model.rows[size_t(row)]->second.state);
        EXPECT_EQ(r.tip, TipOfRow(row, 0));
        EXPECT_EQ(r.tip, TipOfRow(row, 1));
    }

    SyncThroughSummary();
    EXPECT_FALSE(dir.Exists(L"L\\deletedRight"));
    EXPECT_FALSE(dir.Exists(L"R\\deletedLeft"));
    EXPECT_EQ("left edit", dir.ReadFile(L"R\\editedLeft"));
    EXPECT_EQ("restored", dir.ReadFile(L"L\\olderOnRight"));
    // The unresolved file is not touched by the sync: each side keeps its own edit.
    EXPECT_EQ("left edit", dir.ReadFile(L"L\\editedBoth"));
    EXPECT_EQ("right edit", dir.ReadFile(L"R\\editedBoth"));
    EXPECT_EQ("new", dir.ReadFile(L"R\\new"));
    EXPECT_FALSE(dir.Exists(L"L\\Gone"));

    // Nothing is left to do but the file edited on both sides, shown among the warnings.
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    const SyncCounts counts = CountPlannedActions(window.difference.engine.root);
    // An unresolved file adds to none of the counts, so all of them are zero although editedBoth
    // still differs.
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        EXPECT_EQ(0, counts[i]) << i;
    EXPECT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));
    Command(ID_SHOW_WARNINGS);
    EXPECT_EQ(std::vector<std::wstring>{L"editedBoth"}, RowNames());
}

TEST_F(HistoryWindow, TurnedOffTheWindowPlansAsWithoutItAndTheChoiceClearsThePlan) {
    Both(L"a");
    dir.MakeFolder(L"L");
    UseFolders(dir / L"L", dir / L"R");
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Remove(L"R\\a");
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    // The file is now on the left only. With the history that reads as a deletion on the right, to
    // be repeated on the left.
    ASSERT_EQ(std::vector<int>{DiffState::FILE_DELETE_LEFT}, RowStates());
    EXPECT_TRUE(SyncEnabled());

    Command(ID_USE_HISTORY);
    EXPECT_TRUE(RowNames().empty());
    EXPECT_FALSE(SyncEnabled());
    // The emptied tree says why.
    EXPECT_EQ(window.leftStatus.GetText(), L"Compare again to use the new setting.");
    EXPECT_TRUE(IsWindowVisible(window.leftStatus.hwnd));
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    // The disk is the same as before the toggle, but without the history a file on the left only
    // is planned as a copy to the right.
    EXPECT_EQ(std::vector<int>{DiffState::FILE_COPY_TO_RIGHT}, RowStates());
    EXPECT_EQ(L"", TipOfRow(0, 0));
    // While a job runs the toggle waits like the methods.
    Command(ID_BOTH_EQUAL);
    // Checked before the wait, while the comparison that was just started is still running.
    EXPECT_FALSE(PairVane::IsButtonEnabled(window.optionsBar, ID_USE_HISTORY));
    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_USE_HISTORY));
}

TEST_F(HistoryWindow, WithoutAFolderForTheHistoryTheLineAboveTheViewSaysSo) {
    DestroyWindow(window.hwnd);
    Pump();
    UnregisterClassW(L"PAIRVANE", GetModuleHandleW(nullptr));
    // The folder is never made, and the path is set before the second window starts so that it
    // applies from the beginning.
    LocalAppDataScope missing(dir / L"no such folder");
    PairVane second;
    ASSERT_NE(nullptr, second.CreateMainWindow(SW_SHOW, background.GetHandle(), GetModuleHandleW(nullptr)));
    Pump();
    Both(L"a");
    second.leftDrive.SetSelectedIndex(FOLDER_INDEX);
    second.rightDrive.SetSelectedIndex(FOLDER_INDEX);
    SetWindowTextW(second.leftPath.hwnd, (dir / L"L").c_str());
    SetWindowTextW(second.rightPath.hwnd, (dir / L"R").c_str());
    SendMessageW(second.hwnd, WM_COMMAND, MAKEWPARAM(ID_BOTH_EQUAL, BN_CLICKED), 0);
    // The second window is not the fixture's, so the test waits on its own busy state.
    ASSERT_TRUE(PumpUntil([&] { return !second.IsBusy(); }));
    EXPECT_NE(std::wstring::npos, second.leftStatus.GetText().find(L"No sync history is kept"));
    DestroyWindow(second.hwnd);
    Pump();
}

TEST_F(HistoryWindow, ADamagedHistoryIsNotedAboveTheViewAndDeletesNothing) {
    Both(L"a");
    UseFolders(dir / L"L", dir / L"R");
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    // Overwrites the history that the first comparison kept, so the next one finds a file it
    // cannot read as a history.
    ASSERT_TRUE(WriteBytes(window.difference.engine.history.path, "not a history"));
    Remove(L"R\\a");
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    // With a readable history this deletion would plan FILE_DELETE_LEFT. Here the file is planned
    // to be copied back instead.
    EXPECT_EQ(std::vector<int>{DiffState::FILE_COPY_TO_RIGHT}, RowStates());
    EXPECT_NE(std::wstring::npos, window.leftStatus.GetText().find(L"damaged")) << "no notice";
    EXPECT_TRUE(IsWindowVisible(window.leftStatus.hwnd));
}

} // namespace
