// Kept versions through the real main window: the choice is made in its own dialog from the
// toolbar, kept as the user's preference, used by the syncs, and named in the Sync Summary.
#include "fs/KeptVersions.h"
#include "settings/UserPreferences.h"
#include "tests/app/ControlPlacement.h"
#include "tests/app/ListCells.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"
#include "tests/app/ShownText.h"
#include "tests/pvsync/SetupFixture.h"
#include "tests/support/LocalAppDataScope.h"

#include <algorithm>
#include <memory>

namespace {

enum : int { KEEP = 1000, DAYS = 1001, PERMANENT = 1003, OK = 1005, CANCEL = 1006 };
const int SUMMARY_KEPT = 1006, SUMMARY_CANCEL = 1002, SUMMARY_CONTINUE = 1001;

void Click(HWND dialog, int id) {
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool Checked(HWND dialog, int id) {
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::wstring TextOf(HWND control) {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return text;
}

// What the dialog showed when it came.
struct Shown {
    bool keep = false;
    std::wstring days;
    bool daysEnabled = false;
};

// Equal files on both sides, so that the few deletions of a test stay well below the share of a
// side's files that the guard against mass deletions stops at, and its line does not come first.
template <typename Sides> void KeepUnderTheDeletionGuard(Sides& sides) {
    for (const wchar_t* name : {L"same1.txt", L"same2.txt", L"same3.txt", L"same4.txt"}) {
        ASSERT_TRUE(sides.left.WriteFile(name, "same"));
        ASSERT_TRUE(sides.right.WriteFile(name, "same"));
        ASSERT_TRUE(sides.left.SetWriteTime(name, 1600000000));
        ASSERT_TRUE(sides.right.SetWriteTime(name, 1600000000));
    }
}

} // namespace

// The user's own preferences: a folder of this test's, set before the window reads them.
class KeptVersionsWindowTest : public MainWindowFixture {
protected:
    TempDir appData;
    LocalAppDataScope scope{appData.Path()};

    // Opens the dialog, records what it shows, then acts on it.
    Shown Choose(std::function<void(HWND)> act, ModalAnswers* answers = nullptr) {
        Shown shown;
        // One set of answers at a time: the latest made is the one that answers.
        std::unique_ptr<ModalAnswers> own;
        if (!answers)
            own.reset(new ModalAnswers);
        ModalAnswers& modal = answers ? *answers : *own;
        modal.Then(L"Kept Versions", [&shown, act](HWND dialog) {
            shown.keep = Checked(dialog, KEEP);
            shown.days = TextOf(GetDlgItem(dialog, DAYS));
            shown.daysEnabled = IsWindowEnabled(GetDlgItem(dialog, DAYS)) != 0;
            act(dialog);
        });
        EXPECT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_KEPT_VERSIONS));
        Command(ID_KEPT_VERSIONS);
        Pump();
        EXPECT_EQ(modal.Left(), 0u);
        for (const ModalAnswers::Seen& seen : modal.seen)
            EXPECT_TRUE(seen.expected) << seen.caption;
        return shown;
    }
};

TEST_F(KeptVersionsWindowTest, TheChoiceIsMadeInItsDialogAndKeptForTheUser) {
    // Nothing chosen yet: versions are kept for 30 days.
    EXPECT_TRUE(window.difference.engine.keepVersions);
    Shown shown = Choose([](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, DAYS), L"7");
        Click(dialog, OK);
    });
    EXPECT_TRUE(shown.keep);
    EXPECT_EQ(shown.days, L"30");
    EXPECT_TRUE(shown.daysEnabled);
    EXPECT_TRUE(window.difference.engine.keepVersions);
    EXPECT_EQ(window.difference.engine.versionDays, 7);
    EXPECT_EQ(LoadUserPreferences().versionDays, 7);

    // Days out of range are refused with a message and the dialog stays until Cancel, which
    // changes nothing.
    for (const wchar_t* days : {L"0", L"3651", L""}) {
        ModalAnswers answers;
        // The refusal's message box belongs to the dialog; once it is answered the dialog is
        // cancelled.
        answers.Always(L"PairVane", [](HWND box) {
            Click(GetWindow(box, GW_OWNER), CANCEL);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        Choose(
            [days](HWND dialog) {
                SetWindowTextW(GetDlgItem(dialog, DAYS), days);
                Click(dialog, OK);
            },
            &answers);
        ASSERT_EQ(answers.seen.size(), 2u) << days;
        EXPECT_EQ(answers.seen[1].text, L"Enter a number of days from 1 to 3650.") << days;
    }
    EXPECT_EQ(window.difference.engine.versionDays, 7);
    EXPECT_EQ(LoadUserPreferences().versionDays, 7);

    // Deleting permanently: the days box is off, the choice is saved, and a sync keeps nothing.
    shown = Choose([](HWND dialog) {
        Click(dialog, PERMANENT);
        Click(dialog, OK);
    });
    EXPECT_TRUE(shown.keep);
    EXPECT_EQ(shown.days, L"7");
    EXPECT_FALSE(window.difference.engine.keepVersions);
    const UserPreferences saved = LoadUserPreferences();
    EXPECT_FALSE(saved.keepVersions);
    EXPECT_EQ(saved.versionDays, 7);
    shown = Choose([](HWND dialog) { Click(dialog, CANCEL); });
    EXPECT_FALSE(shown.keep);
    EXPECT_FALSE(shown.daysEnabled);

    TwoFolders sides;
    ASSERT_TRUE(sides.right.WriteFile(L"gone.txt", "gone"));
    KeepUnderTheDeletionGuard(sides);
    UseFolders(sides.left.Path(), sides.right.Path());
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    ModalAnswers summary;
    summary.Then(L"Sync Summary", [](HWND dialog) {
        EXPECT_EQ(TextOf(GetDlgItem(dialog, SUMMARY_KEPT)),
                  L"Deletions are final: deleted and replaced files are not kept.");
        Click(dialog, SUMMARY_CONTINUE);
    });
    Command(ID_SYNCHRONIZE);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_EQ(summary.Left(), 0u);
    EXPECT_FALSE(sides.right.Exists(L"gone.txt"));
    EXPECT_FALSE(sides.right.Exists(VERSIONS_FOLDER_NAME));
}

TEST_F(KeptVersionsWindowTest, TheSyncSummarySaysWhatIsKeptUnderItsCounts) {
    TwoFolders sides;
    ASSERT_TRUE(sides.right.WriteFile(L"gone.txt", "gone"));
    ASSERT_TRUE(sides.right.WriteFile(L"Old\\inner.txt", "inner"));
    KeepUnderTheDeletionGuard(sides);
    UseFolders(sides.left.Path(), sides.right.Path());
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));

    // Cancel first: nothing moves; then Continue: the deleted files are in the dated folder.
    for (int press : {SUMMARY_CANCEL, SUMMARY_CONTINUE}) {
        ModalAnswers summary;
        std::wstring kept;
        bool below = false, inside = false, visible = false;
        summary.Then(L"Sync Summary", [&](HWND dialog) {
            HWND line = GetDlgItem(dialog, SUMMARY_KEPT);
            ASSERT_NE(line, nullptr);
            kept = TextOf(line);
            visible = IsWindowVisible(line) != 0;
            RECT lineRect, left, right, client;
            GetWindowRect(line, &lineRect);
            GetWindowRect(GetDlgItem(dialog, 1000), &left);
            GetWindowRect(GetDlgItem(dialog, 1003), &right);
            below = lineRect.top >= std::max(left.bottom, right.bottom);
            GetClientRect(dialog, &client);
            MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
            inside = lineRect.bottom <= client.bottom && lineRect.left >= client.left;
            Click(dialog, press);
        });
        Command(ID_SYNCHRONIZE);
        ASSERT_TRUE(WaitForJobEnd());
        Pump();
        EXPECT_EQ(summary.Left(), 0u);
        EXPECT_EQ(kept, L"Kept in PairVane Versions for 30 days: the sync can be undone");
        EXPECT_TRUE(visible);
        EXPECT_TRUE(below) << "under the counts";
        EXPECT_TRUE(inside);
    }
    EXPECT_FALSE(sides.right.Exists(L"gone.txt"));
    const std::vector<std::wstring> dated = EntryNames(sides.right / VERSIONS_FOLDER_NAME);
    ASSERT_EQ(dated.size(), 1u);
    const std::wstring folder = sides.right / (std::wstring(VERSIONS_FOLDER_NAME) + L"\\" + dated[0]);
    EXPECT_EQ(ReadBytes(folder + L"\\gone.txt"), "gone");
    EXPECT_EQ(ReadBytes(folder + L"\\Old\\inner.txt"), "inner");
}

// Each choice shows its whole text also while it has the focus and its frame is drawn; the days
// stand after the first one, and the dialog is as large as what it holds.
TEST_F(KeptVersionsWindowTest, EachChoiceShowsItsWholeTextWithTheFocus) {
    Choose([](HWND dialog) {
        SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        for (int id : {KEEP, PERMANENT}) {
            HWND choice = GetDlgItem(dialog, id);
            SetFocus(choice);
            EXPECT_TRUE(ShowsWholeText(choice, TextOf(choice))) << id;
        }
        EXPECT_GE(PlaceInDialog(dialog, GetDlgItem(dialog, DAYS)).left,
                  PlaceInDialog(dialog, GetDlgItem(dialog, KEEP)).right);
        EXPECT_TRUE(LayoutIsSound(dialog));
        RECT client = {};
        GetClientRect(dialog, &client);
        EXPECT_LE(client.bottom, PlaceInDialog(dialog, GetDlgItem(dialog, CANCEL)).bottom + CmToPixels(0.5));
        Click(dialog, CANCEL);
    });
}

TEST_F(KeptVersionsWindowTest, TheDialogListsTheRunsUndoesTheLastSyncAndRestoresAFile) {
    const int RUNS = 1008, UNDO = 1009, RESTORE = 1010, ENTRIES = 1001, PUT_BACK = 1002, CLOSE = 1003;
    TwoFolders sides;
    ASSERT_TRUE(sides.left.WriteFile(L"a.txt", "new a"));
    ASSERT_TRUE(sides.right.WriteFile(L"a.txt", "old a"));
    ASSERT_TRUE(sides.left.SetWriteTime(L"a.txt", 1600000600));
    ASSERT_TRUE(sides.right.SetWriteTime(L"a.txt", 1600000000));
    ASSERT_TRUE(sides.left.WriteFile(L"added.txt", "added"));
    ASSERT_TRUE(sides.right.WriteFile(L"gone.txt", "gone"));
    const auto before = TreePicture(sides.right.Path());
    UseFolders(sides.left.Path(), sides.right.Path());
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    ModalAnswers summary;
    summary.Then(L"Sync Summary", [](HWND dialog) { Click(dialog, SUMMARY_CONTINUE); });
    Command(ID_SYNCHRONIZE);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    ASSERT_EQ("new a", sides.right.ReadFile(L"a.txt"));

    // The run is listed with its counts; the undo says how it went and the window compares again.
    std::vector<std::wstring> row;
    std::wstring said;
    ModalAnswers undo;
    undo.Always(L"Undo Last Sync", [&said](HWND box) {
        said = TextOf(GetDlgItem(box, 0xFFFF));
        Click(GetWindow(box, GW_OWNER), CANCEL);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Choose(
        [&row](HWND dialog) {
            const auto rows = ListCells(GetDlgItem(dialog, RUNS), 7);
            if (!rows.empty())
                row = rows[0];
            Click(dialog, UNDO);
        },
        &undo);
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], L"Right");
    EXPECT_EQ(row[2], sides.left.Path() + L" <-> " + sides.right.Path());
    EXPECT_EQ((std::vector<std::wstring>{row[3], row[4], row[5], row[6]}),
              (std::vector<std::wstring>{L"1", L"1", L"1", L"0"}));
    EXPECT_NE(said.find(L"was undone."), std::wstring::npos) << said.c_str();
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_EQ(before, WithoutVersions(sides.right.Path()));

    // What the undo moved aside is a run of its own, the newest: its a.txt goes back over the one
    // that stands there now, which goes aside in turn.
    std::wstring restored;
    ModalAnswers restore;
    restore.Then(L"Kept Versions", [](HWND dialog) {
        LVITEMW item = {};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(GetDlgItem(dialog, RUNS), LVM_SETITEMSTATE, 0, LPARAM(&item));
        Click(dialog, RESTORE);
    });
    restore.Then(L"Restore Kept Files", [](HWND dialog) {
        HWND list = GetDlgItem(dialog, ENTRIES);
        LVFINDINFOW find = {};
        find.flags = LVFI_STRING;
        find.psz = L"a.txt";
        const int at = int(SendMessageW(list, LVM_FINDITEMW, WPARAM(-1), LPARAM(&find)));
        LVITEMW item = {};
        item.stateMask = item.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(at), LPARAM(&item));
        Click(dialog, PUT_BACK);
    });
    restore.Then(L"Restore Kept Files", [&restored](HWND box) {
        restored = TextOf(GetDlgItem(box, 0xFFFF));
        // Each posted click reaches its dialog once the one in front of it has gone.
        HWND restoreDialog = GetWindow(box, GW_OWNER);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        Click(restoreDialog, CLOSE);
        Click(GetWindow(restoreDialog, GW_OWNER), CANCEL);
    });
    EXPECT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_KEPT_VERSIONS));
    Command(ID_KEPT_VERSIONS);
    Pump();
    EXPECT_NE(restored.find(L"1 put back."), std::wstring::npos) << restored.c_str();
    EXPECT_EQ("new a", sides.right.ReadFile(L"a.txt"));
    EXPECT_NE(restored.find(L"moved aside into"), std::wstring::npos) << restored.c_str();
}
