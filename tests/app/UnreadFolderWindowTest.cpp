// A folder the comparison could not read, through the main window: the line above the tree says
// how many, the Failed Actions dialog lists each with its side and the system's reason, the row's
// tip says why, and the sync that follows leaves what the other side holds in it alone. The folder
// is held open without sharing, so the listing fails for real.
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ListCells.h"
#include "tests/app/ModalAnswers.h"

#include "fs/SystemError.h"
#include "tests/support/HeldFile.h"

#include <string>
#include <vector>

namespace {

constexpr int ID_FAILED_LIST = 1001;
constexpr int ID_FAILED_CLOSE = 1003;

using Rows = std::vector<std::vector<std::wstring>>;

// Reads the heading and the rows of the Failed Actions dialog and closes it.
ModalAnswers::Action ReadList(std::wstring& heading, Rows& rows) {
    return [&heading, &rows](HWND dialog) {
        wchar_t text[512] = {};
        GetDlgItemTextW(dialog, 1000, text, 512);
        heading = text;
        rows = ListCells(GetDlgItem(dialog, ID_FAILED_LIST), 4);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(ID_FAILED_CLOSE, BN_CLICKED), 0);
    };
}

} // namespace

class UnreadFolderWindowTest : public MainWindowFixture {
protected:
    std::wstring Notice() { return window.leftStatus.IsVisible() ? window.leftStatus.GetText() : L""; }
};

TEST_F(UnreadFolderWindowTest, TheNoticeTheListAndTheTipNameTheFolderAndNothingInItIsTouched) {
    TempDir dir;
    for (const wchar_t* side : {L"L", L"R"})
        for (const wchar_t* name : {L"\\docs\\pub.txt", L"\\docs\\private\\a.txt"})
            ASSERT_TRUE(dir.WriteFile(std::wstring(side) + name, "same"));
    ASSERT_TRUE(dir.WriteFile(L"R\\docs\\private\\b.txt", "only right"));
    HeldFolder held(dir / L"L\\docs\\private");
    ASSERT_TRUE(held.IsHeld());
    UseFolders(dir / L"L", dir / L"R");

    std::wstring heading;
    Rows rows;
    ModalAnswers answers;
    answers.Then(L"Failed Actions", ReadList(heading, rows));
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    Pump();
    const std::wstring reason = SystemErrorText(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(heading, L"1 folder could not be read. Nothing in it is copied or deleted on either side.");
    EXPECT_EQ(rows, Rows({{L"Read folder", L"Left", L"docs\\private", reason}}));
    EXPECT_EQ(Notice(), L"1 folder could not be read: see the list.");

    window.difference.OpenAllFolders();
    EXPECT_EQ(TipOfRow(L"private"), L"Could not be read on the left: " + reason);

    // What the right holds in the folder stays.
    Command(ID_SYNCHRONIZE);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_EQ(dir.ReadFile(L"R\\docs\\private\\a.txt"), "same");
    EXPECT_EQ(dir.ReadFile(L"R\\docs\\private\\b.txt"), "only right");
}
