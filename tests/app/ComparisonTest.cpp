// Comparisons started from the main window on real folders and drives: their result, Stop, the
// drive check, and what an edit of the setup does to a result.
#include "base/Version.h"
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"
#include "tests/app/ShownText.h"
#include "fs/SystemError.h"
#include "tests/support/HeldFile.h"
#include "tests/support/MissingDrive.h"

#include <commctrl.h>

#include <map>
#include <memory>

namespace {
constexpr int64_t JAN_2020 = 1577836800;

// Left: same.txt (equal), new.txt (left only), old.txt (newer on the left).
// Right: same.txt, old.txt, sub\x.txt (a folder only on the right).
void MakeSides(const TwoFolders& f) {
    ASSERT_TRUE(f.left.WriteFile(L"same.txt", "same"));
    ASSERT_TRUE(f.right.WriteFile(L"same.txt", "same"));
    ASSERT_TRUE(f.left.WriteFile(L"new.txt", "new"));
    ASSERT_TRUE(f.left.WriteFile(L"old.txt", "newer"));
    ASSERT_TRUE(f.right.WriteFile(L"old.txt", "older"));
    ASSERT_TRUE(f.right.WriteFile(L"sub\\x.txt", "x"));
    for (const TempDir* side : {&f.left, &f.right})
        ASSERT_TRUE(side->SetWriteTime(L"same.txt", JAN_2020));
    ASSERT_TRUE(f.left.SetWriteTime(L"old.txt", JAN_2020 + 60));
    ASSERT_TRUE(f.right.SetWriteTime(L"old.txt", JAN_2020));
}

// Records the balloon tips a path box is asked to show.
struct BalloonSpy {
    static std::map<HWND, BalloonSpy*>& Spies() {
        static std::map<HWND, BalloonSpy*> spies;
        return spies;
    }
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        BalloonSpy* spy = Spies()[hwnd];
        if (message == EM_SHOWBALLOONTIP) {
            auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(lParam);
            spy->titles.push_back(tip->pszTitle ? tip->pszTitle : L"");
            spy->texts.push_back(tip->pszText ? tip->pszText : L"");
            spy->icons.push_back(tip->ttiIcon);
            LRESULT shown = CallWindowProcW(spy->original, hwnd, message, wParam, lParam);
            spy->shown.push_back(shown != FALSE);
            return shown;
        }
        return CallWindowProcW(spy->original, hwnd, message, wParam, lParam);
    }
    explicit BalloonSpy(HWND box) : box(box) {
        Spies()[box] = this;
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BalloonSpy::Procedure)));
    }
    ~BalloonSpy() {
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        Spies().erase(box);
    }
    HWND box;
    WNDPROC original = nullptr;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> texts;
    std::vector<INT> icons;
    std::vector<bool> shown; // what the system answered: false where it shows no balloon
};

// The error the user saw for one side: the text of its balloon, or of the message box that stands
// in where the system shows no balloon. Empty when there was none, or more than one.
std::wstring SideError(const BalloonSpy& spy, const ModalAnswers& answers, const std::wstring& sentence) {
    if (spy.texts.size() != 1)
        return L"";
    if (spy.shown[0])
        return answers.seen.empty() ? spy.texts[0] : L"";
    // No balloon: a message box stood in for it, with the balloon's title and a whole sentence.
    if (answers.seen.size() != 1 || answers.seen[0].caption != spy.titles[0] || !answers.seen[0].ok)
        return L"";
    return answers.seen[0].text == sentence ? spy.texts[0] : L"";
}

// Where the system shows no balloon, message boxes of either title are answered with OK.
void AnswerSideErrors(ModalAnswers& answers) {
    answers.Always(L"Storage Drive Error", ModalAnswers::Press(IDOK));
    answers.Always(L"Folder Error", ModalAnswers::Press(IDOK));
}

// The item commands that act on the selected row.
constexpr int SELECTION_COMMANDS[] = {ID_OPEN_LEFT,    ID_COPY_RIGHT_TO_LEFT, ID_DELETE_LEFT,
                                      ID_DELETE_RIGHT, ID_COPY_LEFT_TO_RIGHT, ID_OPEN_RIGHT};

} // namespace

// A window whose two sides are the folders of MakeSides.
class ComparisonTest : public MainWindowFixture {
protected:
    // After a stopped comparison one line across the window says so, above the view and not
    // covered by it; otherwise the view has the room and no status shows.
    void ExpectStoppedNotice(bool shown) {
        RECT client = {}, line = {}, view = {};
        GetClientRect(window.hwnd, &client);
        GetWindowRect(window.leftStatus.hwnd, &line);
        GetWindowRect(window.difference.hwnd, &view);
        MapWindowPoints(nullptr, window.hwnd, reinterpret_cast<POINT*>(&line), 2);
        MapWindowPoints(nullptr, window.hwnd, reinterpret_cast<POINT*>(&view), 2);
        EXPECT_FALSE(window.rightStatus.IsVisible());
        EXPECT_TRUE(window.difference.IsVisible());
        EXPECT_EQ(window.leftStatus.IsVisible(), shown);
        if (!shown) {
            EXPECT_LT(view.top, line.bottom) << "the view starts at its own place";
            return;
        }
        const std::wstring notice =
            L"The comparison was stopped: the tree is incomplete. Compare again to see every difference.";
        EXPECT_EQ(window.leftStatus.GetText(), notice);
        // The whole sentence is on the screen, in the window's small text.
        EXPECT_TRUE(ShowsWholeText(window.leftStatus.hwnd, notice, NOTICE_COLOR, window.smallFont.get()));
        EXPECT_EQ(line.left, client.left);
        EXPECT_EQ(line.right, client.right);
        EXPECT_LE(line.bottom, view.top);
        EXPECT_EQ(view.bottom, client.bottom);
    }

    void UseMadeSides() {
        MakeSides(f);
        UseFolders(f.left.Path(), f.right.Path());
    }

    TwoFolders f;
};

TEST_F(ComparisonTest, DirectionCommandComparesAndOffersTheSync) {
    struct Case {
        int command;
        SyncDirection direction;
        std::vector<int> states; // of sub, new.txt, old.txt
    } cases[] = {
        {ID_BOTH_EQUAL,
         SyncDirection::BOTH_EQUAL,
         {DiffState::FOLDER_CREATE_LEFT, DiffState::FILE_COPY_TO_RIGHT, DiffState::FILE_COPY_TO_RIGHT}},
        {ID_LEFT_LIKE_RIGHT,
         SyncDirection::LEFT_LIKE_RIGHT,
         {DiffState::FOLDER_CREATE_LEFT, DiffState::FILE_DELETE_LEFT, DiffState::FILE_OVERWRITE_NEWER_LEFT}},
        {ID_RIGHT_LIKE_LEFT,
         SyncDirection::RIGHT_LIKE_LEFT,
         {DiffState::FOLDER_DELETE_RIGHT, DiffState::FILE_COPY_TO_RIGHT, DiffState::FILE_COPY_TO_RIGHT}},
    };
    UseMadeSides();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Compare(c.command));
        EXPECT_EQ(window.difference.engine.syncDirection, c.direction);
        EXPECT_TRUE(PairVane::IsButtonChecked(window.itemBar, c.command));
        // Folders first, then files; the equal file is not a difference; the folder is closed.
        EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt"}));
        EXPECT_EQ(RowStates(), c.states);
        EXPECT_EQ(window.difference.rowCount, 3);
        EXPECT_TRUE(SyncEnabled());
        EXPECT_FALSE(StopEnabled());
        EXPECT_TRUE(window.difference.IsVisible());
        EXPECT_FALSE(window.leftStatus.IsVisible());
        EXPECT_FALSE(window.progressBar.IsVisible());
        EXPECT_TRUE(window.leftPath.IsEnabled());
        EXPECT_EQ(window.difference.selectedRow, 0);
    }
}

TEST_F(ComparisonTest, ShowModesAndFoldersChangeTheRowsOfAResult) {
    UseMadeSides();
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    EXPECT_FALSE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));

    Command(ID_SHOW_ALL);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt", L"same.txt"}));
    EXPECT_TRUE(PairVane::IsButtonChecked(window.optionsBar, ID_SHOW_ALL));
    EXPECT_FALSE(PairVane::IsButtonChecked(window.optionsBar, ID_SHOW_DIFFERENCES));

    // A double click on the folder row opens it in place, a second one closes it.
    window.difference.SelectRow(0);
    SendMessageW(window.hwnd, WM_COMMAND,
                 MAKEWPARAM(window.difference.id, Win::ScrollBase::NotifyDoubleClick), 0);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"x.txt", L"new.txt", L"old.txt", L"same.txt"}));
    SendMessageW(window.hwnd, WM_COMMAND,
                 MAKEWPARAM(window.difference.id, Win::ScrollBase::NotifyDoubleClick), 0);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt", L"same.txt"}));

    Command(ID_OPEN_ALL_FOLDERS);
    EXPECT_EQ(window.difference.model.rows.size(), 5u);
    Command(ID_CLOSE_ALL_FOLDERS);
    EXPECT_EQ(window.difference.model.rows.size(), 4u);

    Command(ID_SHOW_DIFFERENCES);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt"}));
}

TEST_F(ComparisonTest, SelectedRowDecidesTheItemCommands) {
    UseMadeSides();
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    struct Case {
        int row;
        bool openLeft, copyToLeft, deleteLeft, deleteRight, copyToRight, openRight;
    } cases[] = {
        {0, false, false, false, true, false, true}, // the folder on the right only
        {1, true, false, true, false, true, false},  // new.txt on the left only
        {2, true, true, false, false, true, true},   // old.txt on both sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(window.difference.SelectRow(c.row));
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_OPEN_LEFT), c.openLeft);
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_COPY_RIGHT_TO_LEFT), c.copyToLeft);
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_DELETE_LEFT), c.deleteLeft);
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_DELETE_RIGHT), c.deleteRight);
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_COPY_LEFT_TO_RIGHT), c.copyToRight);
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_OPEN_RIGHT), c.openRight);
    }
}

TEST_F(ComparisonTest, ShowModeChangeUpdatesTheCommandsForTheRowNowSelected) {
    UseMadeSides();
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_SHOW_ALL);
    // same.txt, the last row, is on both sides: everything but the deletions.
    ASSERT_TRUE(window.difference.SelectRow(3));
    ASSERT_TRUE(PairVane::IsButtonEnabled(window.itemBar, ID_COPY_LEFT_TO_RIGHT));
    // Without the equal file the list is one row shorter and nothing is selected.
    Command(ID_SHOW_DIFFERENCES);
    ASSERT_EQ(window.difference.model.rows.size(), 3u);
    for (int command : SELECTION_COMMANDS)
        EXPECT_FALSE(PairVane::IsButtonEnabled(window.itemBar, command)) << command;
}

TEST_F(ComparisonTest, OpeningAllFoldersUpdatesTheCommandsForTheRowNowSelected) {
    UseMadeSides();
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    ASSERT_TRUE(window.difference.SelectRow(1));
    struct Case {
        int command;
        const wchar_t* selected;
        bool deleteLeft, deleteRight;
    } cases[] = {
        {ID_OPEN_ALL_FOLDERS, L"x.txt", false, true},    // inside the folder only on the right
        {ID_CLOSE_ALL_FOLDERS, L"new.txt", true, false}, // only on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        ASSERT_EQ(window.difference.selectedRow, 1);
        EXPECT_EQ(RowNames()[1], c.selected);
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_DELETE_LEFT), c.deleteLeft);
        EXPECT_EQ(PairVane::IsButtonEnabled(window.itemBar, ID_DELETE_RIGHT), c.deleteRight);
    }
}

TEST_F(ComparisonTest, StopEndsTheComparisonWithoutOfferingTheSync) {
    struct Case {
        int command;
        bool leftNotice, rightNotice;
    } cases[] = {
        {ID_BOTH_EQUAL, true, true},
        {ID_LEFT_LIKE_RIGHT, true, false},
        {ID_RIGHT_LIKE_LEFT, false, true},
    };
    UseMadeSides();
    const std::wstring notice = L"Trying to stop, please wait...";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        ASSERT_TRUE(window.IsBusy());
        EXPECT_TRUE(StopEnabled());
        EXPECT_FALSE(SyncEnabled());
        EXPECT_FALSE(window.difference.IsVisible());
        EXPECT_TRUE(window.leftStatus.IsVisible());
        EXPECT_FALSE(window.leftPath.IsEnabled());
        Command(ID_STOP);
        // A tick of the progress timer that comes before the job's end keeps the notice.
        for (int tick = 0; tick < 2; ++tick) {
            EXPECT_EQ(window.leftStatus.GetText() == notice, c.leftNotice);
            EXPECT_EQ(window.rightStatus.GetText() == notice, c.rightNotice);
            SendMessageW(window.hwnd, WM_TIMER, PROGRESS_TIMER, 0);
        }
        ASSERT_TRUE(WaitForJobEnd());
        EXPECT_FALSE(SyncEnabled());
        EXPECT_FALSE(StopEnabled());
        EXPECT_TRUE(window.difference.IsVisible());
        EXPECT_TRUE(window.leftPath.IsEnabled());
        ExpectStoppedNotice(true);
    }
}

// A tree the process cannot hold (the engine's node limit stands in for a full address space,
// which a test cannot fill): the comparison ends with "Not enough memory", nothing of the tree is
// kept or offered, and the next comparison of the same sides works.
TEST_F(ComparisonTest, ATreeTooBigForMemoryEndsWithNotEnoughMemoryAndTheWindowGoesOn) {
    UseMadeSides();
    window.difference.engine.nodeLimit = 3; // the sides hold five entries
    {
        ModalAnswers answers;
        answers.Then(L"PairVane", ModalAnswers::Press(IDOK));
        ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_EQ(answers.seen[0].text, L"Not enough memory");
        EXPECT_EQ(answers.seen[0].icon, LoadIconW(nullptr, IDI_ERROR));
        EXPECT_TRUE(answers.seen[0].expected);
    }
    EXPECT_TRUE(window.difference.model.rows.empty());
    EXPECT_TRUE(window.difference.engine.root.files.empty());
    EXPECT_TRUE(window.difference.engine.root.folders.empty());
    EXPECT_EQ(window.difference.rowCount, 1);
    EXPECT_FALSE(SyncEnabled());
    EXPECT_FALSE(StopEnabled());
    EXPECT_TRUE(window.difference.IsVisible());
    EXPECT_TRUE(window.leftPath.IsEnabled());
    ExpectStoppedNotice(false);

    window.difference.engine.nodeLimit = 0;
    ModalAnswers none;
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    EXPECT_TRUE(none.seen.empty());
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt"}));
    EXPECT_TRUE(SyncEnabled());
}

TEST_F(ComparisonTest, TheStoppedNoticeStaysWithTheStoppedTreeOnly) {
    UseMadeSides();
    struct Case {
        const char* name;
        std::function<void()> after; // what follows the stopped comparison
        bool notice;
    } cases[] = {
        {"a show mode keeps the stopped tree", [this] { Command(ID_SHOW_ALL); }, true},
        {"a comparison that runs to its end", [this] { ASSERT_TRUE(Compare(ID_BOTH_EQUAL)); }, false},
        {"a changed path clears the tree",
         [this] { SetWindowTextW(window.leftPath.hwnd, (f.left.Path() + L"\\").c_str()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFolders(f.left.Path(), f.right.Path());
        Command(ID_BOTH_EQUAL);
        Command(ID_STOP);
        ASSERT_TRUE(WaitForJobEnd());
        ExpectStoppedNotice(true);
        c.after();
        Pump();
        ExpectStoppedNotice(c.notice);
    }
}

TEST_F(ComparisonTest, WhileAJobRunsOnlyStopIsOffered) {
    struct Button {
        Win::Toolbar PairVane::*bar;
        int command;
        bool checkedWhenIdle; // for the window's state after a comparison by time, both equal
    } buttons[] = {
        {&PairVane::fileBar, ID_NEW, false},
        {&PairVane::fileBar, ID_OPEN, false},
        {&PairVane::fileBar, ID_SAVE, false},
        {&PairVane::fileBar, ID_SAVE_AS, false},
        {&PairVane::fileBar, ID_EXCLUDE_TEMPORARILY, false},
        {&PairVane::fileBar, ID_HELP, false},
        {&PairVane::itemBar, ID_OPEN_LEFT, false},
        {&PairVane::itemBar, ID_COPY_RIGHT_TO_LEFT, false},
        {&PairVane::itemBar, ID_DELETE_LEFT, false},
        {&PairVane::itemBar, ID_LEFT_LIKE_RIGHT, false},
        {&PairVane::itemBar, ID_BOTH_EQUAL, true},
        {&PairVane::itemBar, ID_RIGHT_LIKE_LEFT, false},
        {&PairVane::itemBar, ID_DELETE_RIGHT, false},
        {&PairVane::itemBar, ID_COPY_LEFT_TO_RIGHT, false},
        {&PairVane::itemBar, ID_OPEN_RIGHT, false},
        {&PairVane::syncBar, ID_SYNCHRONIZE, false},
        {&PairVane::optionsBar, ID_COMPARE_CONTENT, false},
        {&PairVane::optionsBar, ID_COMPARE_TIME, true},
        {&PairVane::optionsBar, ID_INCLUDE_EXCLUDE, false},
        {&PairVane::optionsBar, ID_SHOW_ALL, false},
        {&PairVane::optionsBar, ID_SHOW_DIFFERENCES, true},
        {&PairVane::optionsBar, ID_SHOW_WARNINGS, false},
        {&PairVane::optionsBar, ID_OPEN_ALL_FOLDERS, false},
        {&PairVane::optionsBar, ID_CLOSE_ALL_FOLDERS, false},
    };
    UseMadeSides();
    HMENU system = GetSystemMenu(window.hwnd, FALSE);
    Command(ID_BOTH_EQUAL);
    ASSERT_TRUE(window.IsBusy());
    EXPECT_TRUE(StopEnabled());
    EXPECT_TRUE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.command);
        Win::Toolbar& bar = window.*b.bar;
        EXPECT_FALSE(PairVane::IsButtonEnabled(bar, b.command));
        // The direction being compared stays checked; the method and show mode are unchecked.
        EXPECT_EQ(PairVane::IsButtonChecked(bar, b.command), b.command == ID_BOTH_EQUAL);
    }
    for (Win::Module* input : std::initializer_list<Win::Module*>{&window.leftDrive, &window.leftPath,
                                                                  &window.rightDrive, &window.rightPath})
        EXPECT_FALSE(input->IsEnabled());
    EXPECT_TRUE(window.rightStatus.IsVisible());

    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_FALSE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(window.rightStatus.IsVisible());
    EXPECT_TRUE(window.rightDrive.IsEnabled());
    // The first cell is selected: the folder that is only on the right.
    std::map<int, bool> enabledByRow = {{ID_OPEN_LEFT, false},          {ID_COPY_RIGHT_TO_LEFT, false},
                                        {ID_DELETE_LEFT, false},        {ID_DELETE_RIGHT, true},
                                        {ID_COPY_LEFT_TO_RIGHT, false}, {ID_OPEN_RIGHT, true}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.command);
        Win::Toolbar& bar = window.*b.bar;
        bool enabled = b.command != ID_SHOW_WARNINGS;
        if (enabledByRow.count(b.command))
            enabled = enabledByRow[b.command];
        EXPECT_EQ(PairVane::IsButtonEnabled(bar, b.command), enabled);
        EXPECT_EQ(PairVane::IsButtonChecked(bar, b.command), b.checkedWhenIdle);
    }
}

TEST_F(ComparisonTest, ShowWarningsOnlyLastsWhileThereAreWarnings) {
    UseMadeSides();
    // Making the left like the right deletes new.txt and overwrites the newer old.txt.
    ASSERT_TRUE(Compare(ID_LEFT_LIKE_RIGHT));
    ASSERT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));
    Command(ID_SHOW_WARNINGS);
    EXPECT_EQ(window.difference.model.showMode, ShowMode::SHOW_WARNINGS);
    EXPECT_TRUE(PairVane::IsButtonChecked(window.optionsBar, ID_SHOW_WARNINGS));
    EXPECT_FALSE(PairVane::IsButtonChecked(window.optionsBar, ID_SHOW_DIFFERENCES));
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"new.txt", L"old.txt"}));

    // Settling both files one at a time: the mode holds until the last warning is gone.
    ASSERT_TRUE(window.difference.engine.CopyFileToRight(*window.difference.model.At(0)));
    window.UpdateItemCommands();
    EXPECT_EQ(window.difference.model.showMode, ShowMode::SHOW_WARNINGS);
    EXPECT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));
    window.difference.RebuildRows(false);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"old.txt"}));

    ASSERT_TRUE(window.difference.engine.CopyFileToLeft(*window.difference.model.At(0)));
    window.UpdateItemCommands();
    EXPECT_EQ(window.difference.model.showMode, ShowMode::SHOW_DIFFERENCES);
    EXPECT_FALSE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));
    EXPECT_FALSE(PairVane::IsButtonChecked(window.optionsBar, ID_SHOW_WARNINGS));
    EXPECT_TRUE(PairVane::IsButtonChecked(window.optionsBar, ID_SHOW_DIFFERENCES));
}

TEST_F(ComparisonTest, CommandsOtherThanStopWaitWhileAJobRuns) {
    UseMadeSides();
    Command(ID_BOTH_EQUAL);
    ASSERT_TRUE(window.IsBusy());
    // Alt+S and friends reach the window although their buttons are disabled.
    Command(ID_SHOW_ALL);
    Command(ID_LEFT_LIKE_RIGHT);
    EXPECT_EQ(window.difference.model.showMode, ShowMode::SHOW_DIFFERENCES);
    EXPECT_EQ(window.difference.engine.syncDirection, SyncDirection::BOTH_EQUAL);
    EXPECT_TRUE(window.difference.model.rows.empty());
    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt"}));
}

TEST_F(ComparisonTest, UnavailableDriveShowsTheTipOnItsSideOnly) {
    wchar_t missing = MissingDriveLetter();
    ASSERT_NE(missing, 0);
    TempDir folder;
    struct Case {
        bool leftMissing, rightMissing;
        bool leftTip, rightTip;
    } cases[] = {
        {true, true, true, false},
        {false, true, false, true},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        BalloonSpy leftSpy(window.leftPath.hwnd);
        BalloonSpy rightSpy(window.rightPath.hwnd);
        ModalAnswers answers;
        AnswerSideErrors(answers);
        window.leftDrive.SetSelectedIndex(c.leftMissing ? missing - L'C' : FOLDER_INDEX);
        window.rightDrive.SetSelectedIndex(c.rightMissing ? missing - L'C' : FOLDER_INDEX);
        SetWindowTextW(window.leftPath.hwnd, c.leftMissing ? L"" : folder.Path().c_str());
        SetWindowTextW(window.rightPath.hwnd, c.rightMissing ? L"" : folder.Path().c_str());
        Command(ID_BOTH_EQUAL);
        EXPECT_FALSE(window.IsBusy());
        EXPECT_TRUE(window.difference.IsVisible());
        ASSERT_EQ(leftSpy.titles.size(), c.leftTip ? 1u : 0u);
        ASSERT_EQ(rightSpy.titles.size(), c.rightTip ? 1u : 0u);
        BalloonSpy& shown = c.leftTip ? leftSpy : rightSpy;
        EXPECT_EQ(shown.titles[0], L"Storage Drive Error");
        EXPECT_EQ(SideError(shown, answers,
                            std::wstring(1, missing) +
                                L":\\ is not available. Plug the drive in or choose another one."),
                  std::wstring(1, missing) + L":\\ is not available:");
        EXPECT_EQ(shown.icons[0], TTI_ERROR);
    }
}

// A side that is not a folder would be compared as an empty one: made left like a mistyped right,
// the plan would delete everything on the left. Each stops before anything is compared, with a
// message naming the path, and leaves no result to sync, also when the last comparison had one.
TEST_F(ComparisonTest, ASideThatIsNoFolderStopsTheComparisonWithItsPath) {
    UseMadeSides();
    ASSERT_TRUE(f.left.WriteFile(L"plain.txt", "a file"));
    const std::wstring typo = f.right.Path() + L"typo";
    const wchar_t missing = MissingDriveLetter();
    ASSERT_NE(missing, 0);
    // Another program holds the right folder open without sharing: it exists but cannot be listed.
    std::unique_ptr<HeldFolder> heldRight;
    struct Case {
        const char* what;
        std::function<void()> setUp; // after a completed comparison of the two folders
        bool left;
        std::wstring message;
        std::wstring sentence =
            std::wstring(); // where no balloon shows; the message with a full stop when empty
        const wchar_t* title = L"Folder Error";
    } cases[] = {
        {"mistyped right folder", [&] { SetWindowTextW(window.rightPath.hwnd, typo.c_str()); }, false,
         typo + L" does not exist"},
        {"file as the right side",
         [&] { SetWindowTextW(window.rightPath.hwnd, (f.left / L"plain.txt").c_str()); }, false,
         f.left / L"plain.txt is a file, not a folder"},
        {"left folder side without a path", [&] { SetWindowTextW(window.leftPath.hwnd, L""); }, true,
         L"The left side has no folder"},
        {"missing folder on an available drive",
         [&] {
             window.rightDrive.SetSelectedIndex(0);
             SetWindowTextW(window.rightPath.hwnd, L"no such folder of PairVane");
         },
         false, L"C:\\no such folder of PairVane does not exist"},
        // Nothing typed: the folder went away after the comparison, and the old result with it.
        {"right folder gone since the comparison",
         [&] { ASSERT_TRUE(MoveFileW(f.right.Path().c_str(), typo.c_str())); }, false,
         f.right.Path() + L" does not exist"},
        {"unavailable left drive", [&] { window.leftDrive.SetSelectedIndex(missing - L'C'); }, true,
         std::wstring(1, missing) + L":\\ is not available:",
         std::wstring(1, missing) + L":\\ is not available. Plug the drive in or choose another one.",
         L"Storage Drive Error"},
        {"right folder held by another program",
         [&] {
             heldRight = std::make_unique<HeldFolder>(f.right.Path());
             ASSERT_TRUE(heldRight->IsHeld());
         },
         false, f.right.Path() + L" cannot be read: " + SystemErrorText(ERROR_SHARING_VIOLATION)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFolders(f.left.Path(), f.right.Path());
        ASSERT_TRUE(Compare(ID_LEFT_LIKE_RIGHT));
        ASSERT_FALSE(window.difference.model.rows.empty());
        ASSERT_TRUE(SyncEnabled());
        c.setUp();

        BalloonSpy leftSpy(window.leftPath.hwnd);
        BalloonSpy rightSpy(window.rightPath.hwnd);
        ModalAnswers answers;
        AnswerSideErrors(answers);
        Command(ID_LEFT_LIKE_RIGHT);
        Pump();
        EXPECT_FALSE(window.IsBusy());
        BalloonSpy& spy = c.left ? leftSpy : rightSpy;
        EXPECT_EQ((c.left ? rightSpy : leftSpy).texts.size(), 0u);
        // The message box says a whole sentence: the message ends in a full stop.
        const std::wstring sentence = !c.sentence.empty()        ? c.sentence
                                      : c.message.back() == L'.' ? c.message
                                                                 : c.message + L".";
        EXPECT_EQ(SideError(spy, answers, sentence), c.message);
        ASSERT_EQ(spy.titles.size(), 1u);
        EXPECT_EQ(spy.titles[0], c.title);
        EXPECT_EQ(spy.icons[0], TTI_ERROR);
        EXPECT_TRUE(window.difference.IsVisible());
        EXPECT_TRUE(window.difference.model.rows.empty());
        EXPECT_TRUE(window.difference.engine.root.files.empty());
        EXPECT_TRUE(window.difference.engine.root.folders.empty());
        EXPECT_FALSE(SyncEnabled());
        heldRight.reset();
        MoveFileW(typo.c_str(), f.right.Path().c_str());
    }
    EXPECT_TRUE(f.left.Exists(L"new.txt"));
    EXPECT_TRUE(f.right.Exists(L"sub\\x.txt"));
}

TEST_F(ComparisonTest, EditingAPathAfterAComparisonDiscardsTheResult) {
    UseMadeSides();
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    ASSERT_FALSE(window.difference.model.rows.empty());
    // The first row, selected at the end of the comparison, is the folder only on the right.
    ASSERT_TRUE(PairVane::IsButtonEnabled(window.itemBar, ID_DELETE_RIGHT));
    window.difference.engine.saved = true;
    window.UpdateTitle();
    ASSERT_EQ(Title(), PV_PROGRAM_TITLE);

    // One typed character at the end of the left path.
    SetFocus(window.leftPath.hwnd);
    SendMessageW(window.leftPath.hwnd, EM_SETSEL, 0x7fff, 0x7fff);
    SendMessageW(window.leftPath.hwnd, WM_CHAR, L'x', 1);
    Pump();
    EXPECT_EQ(window.leftPath.GetText(), f.left.Path() + L"x");
    EXPECT_TRUE(window.difference.model.rows.empty());
    EXPECT_TRUE(window.difference.engine.root.files.empty());
    EXPECT_EQ(window.difference.rowCount, 1);
    EXPECT_FALSE(SyncEnabled());
    EXPECT_FALSE(window.difference.engine.saved);
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE L"*");
    // No row is left to act on.
    for (int command : SELECTION_COMMANDS)
        EXPECT_FALSE(PairVane::IsButtonEnabled(window.itemBar, command)) << command;
}

TEST_F(ComparisonTest, ChangingTheMethodDiscardsTheResult) {
    UseMadeSides();
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_COMPARE_CONTENT);
    EXPECT_TRUE(window.difference.engine.settings.compareContent);
    EXPECT_TRUE(PairVane::IsButtonChecked(window.optionsBar, ID_COMPARE_CONTENT));
    EXPECT_FALSE(PairVane::IsButtonChecked(window.optionsBar, ID_COMPARE_TIME));
    EXPECT_TRUE(window.difference.model.rows.empty());
    EXPECT_FALSE(SyncEnabled());
    // By content the file with other text but newer time is still a copy; equal files stay hidden.
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt"}));
}

TEST_F(ComparisonTest, FiltersEditedInTheDialogApplyToTheNextComparison) {
    UseMadeSides();
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    // The box of excluded file names.
    auto excludeNew = [](HWND dialog) { SetDlgItemTextW(dialog, 1004, L"new.txt"); };

    DialogAnswerer cancel(L"Include or Exclude", L"Cancel", excludeNew);
    window.difference.engine.saved = true;
    cancel.Arm();
    Command(ID_INCLUDE_EXCLUDE);
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(window.difference.engine.settings.excludeFile, L"desktop.ini#Thumbs.db");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"new.txt", L"old.txt"}));
    EXPECT_TRUE(window.difference.engine.saved);

    DialogAnswerer ok(L"Include or Exclude", L"OK", excludeNew);
    ok.Arm();
    Command(ID_INCLUDE_EXCLUDE);
    EXPECT_EQ(ok.shown, 1);
    EXPECT_EQ(window.difference.engine.settings.excludeFile, L"new.txt");
    EXPECT_TRUE(window.difference.model.rows.empty());
    EXPECT_FALSE(SyncEnabled());
    EXPECT_FALSE(window.difference.engine.saved);
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"sub", L"old.txt"}));
}
