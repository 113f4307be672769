// Pictures of the main window for a person to look at: idle, while comparing, and with a result.
// They are not checks and ctest does not run them: tools/screenshots runs this program with
// --gtest_also_run_disabled_tests, and the BMP files land in the working folder.
#include "tests/app/MainWindowFixture.h"
#include "tests/app/WindowPicture.h"

#include "cg/DDBitmap.h"

namespace {
// Seconds in a day, for the file times below, which count back from the current time: now - 2 *
// DAY is 172,800 seconds ago. The 64-bit type matches that of the times it is taken from.
constexpr int64_t DAY = 86400;
} // namespace

class MainWindowPictures : public MainWindowFixture {
protected:
    // The fixture has to create the window first. The fixed frame of 1000 by 600 then gives every
    // picture the same layout, and the pump handles what the resize left in the queue.
    void SetUp() override {
        MainWindowFixture::SetUp();
        SetWindowPos(window.hwnd, nullptr, 0, 0, 1000, 600, SWP_NOZORDER);
        Pump();
    }
};

TEST_F(MainWindowPictures, DISABLED_Idle) {
    EXPECT_TRUE(SaveWindowPicture(window.hwnd, L"main-idle.bmp", 1500));
}

TEST_F(MainWindowPictures, DISABLED_Comparing) {
    // A big folder against an empty one keeps the scan busy for a while.
    TempDir empty;
    UseFolders(L"Z:\\usr", empty.Path());
    Command(ID_BOTH_EQUAL);
    // The wait ends at whichever comes first, the end of the job or two characters of text in the
    // right status. The assertion after it tells the two apart, since a scan that is already over
    // would give a picture of the wrong state.
    ASSERT_TRUE(PumpUntil([this] { return !window.IsBusy() || window.rightStatus.GetText().size() >= 2; }));
    ASSERT_TRUE(window.IsBusy());
    EXPECT_TRUE(SaveWindowPicture(window.hwnd, L"main-comparing.bmp", 1500));
    // The job is ended before the test body returns, because the temporary folder goes away there,
    // while the window lives on until TearDown.
    Command(ID_STOP);
    EXPECT_TRUE(WaitForJobEnd());
}

TEST_F(MainWindowPictures, DISABLED_Result) {
    TwoFolders f;
    // Read once, so that both files of a pair such as report.docx get exactly the same time even
    // when the second changes meanwhile.
    int64_t now = CurrentTimeSeconds();
    // One file on one side. The side is a reference to a folder in f, so f has to outlive the
    // table. Some pairs differ in one respect only: both readme.txt files have the same time, but
    // 7 and 16 characters.
    struct Entry {
        const TempDir& side;
        const wchar_t* path;
        const char* content;
        int64_t time;
    } entries[] = {
        {f.left, L"Documents\\report.docx", "same", now - 40 * DAY},
        {f.right, L"Documents\\report.docx", "same", now - 40 * DAY},
        {f.left, L"Documents\\notes.txt", "newer and longer on the left", now - 3600},
        {f.right, L"Documents\\notes.txt", "older", now - 30 * DAY},
        {f.left, L"Documents\\budget.xlsx", "a", now - 2 * DAY},
        {f.right, L"Documents\\budget.xlsx", "changed on the right", now - DAY},
        {f.left, L"Photos\\Trips\\beach.jpg", "only on the left", now - 400 * DAY},
        {f.right, L"Photos\\Trips\\mountain.png", "only on the right", now - 500 * DAY},
        {f.left, L"Photos\\portrait.jpg", "same", now - 90 * DAY},
        {f.right, L"Photos\\portrait.jpg", "same", now - 90 * DAY},
        {f.left, L"Music\\song.mp3", "la", now - 100 * DAY},
        {f.right, L"Old\\archive.zip", "zip", now - 1000 * DAY},
        {f.left, L"readme.txt", "read me", now - 10 * DAY},
        {f.right, L"readme.txt", "read me, changed", now - 10 * DAY},
    };
    for (const Entry& e : entries) {
        ASSERT_TRUE(e.side.WriteFile(e.path, e.content));
        // The time is set after the content, as writing would stamp the file with the current time
        // again.
        ASSERT_TRUE(e.side.SetWriteTime(e.path, e.time));
    }
    UseFolders(f.left.Path(), f.right.Path());
    // The commands below act on the rows of the result, so the job has to be over first.
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_SHOW_ALL);
    Command(ID_OPEN_ALL_FOLDERS);
    window.difference.SelectRow(2);
    EXPECT_TRUE(SaveWindowPicture(window.hwnd, L"main-result.bmp", 1500));
}

TEST_F(MainWindowPictures, DISABLED_DriveList) {
    SendMessageW(window.leftDrive.hwnd, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SaveWindowPicture(window.hwnd, L"main-drives.bmp", 1500));
    SendMessageW(window.leftDrive.hwnd, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(MainWindowPictures, DISABLED_History) {
    TwoFolders f;
    const int64_t now = CurrentTimeSeconds();
    const wchar_t* synced[] = {L"Documents\\report.docx", L"Documents\\notes.txt", L"Documents\\budget.xlsx",
                               L"Photos\\beach.jpg",      L"Photos\\portrait.jpg", L"readme.txt"};
    for (const wchar_t* path : synced)
        for (const TempDir* side : {&f.left, &f.right}) {
            ASSERT_TRUE(side->WriteFile(path, "as synced"));
            ASSERT_TRUE(side->SetWriteTime(path, now - 20 * DAY));
        }
    UseFolders(f.left.Path(), f.right.Path());
    // The first comparison sees both sides alike, with equal content and times. It has to finish
    // before the changes below, which the second comparison then meets as changes since this
    // state.
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    // Since that comparison: deleted on either side, edited on one side (once to an older copy),
    // edited on both sides.
    DeleteFileW((f.right / L"Photos\\beach.jpg").c_str());
    DeleteFileW((f.left / L"Documents\\report.docx").c_str());
    ASSERT_TRUE(f.left.WriteFile(L"Documents\\notes.txt", "edited on the left"));
    ASSERT_TRUE(f.left.SetWriteTime(L"Documents\\notes.txt", now - 3600));
    ASSERT_TRUE(f.right.WriteFile(L"readme.txt", "an older copy put back"));
    // The time moves back from 20 to 400 days ago, so the edited file is the older one of its
    // pair.
    ASSERT_TRUE(f.right.SetWriteTime(L"readme.txt", now - 400 * DAY));
    ASSERT_TRUE(f.left.WriteFile(L"Documents\\budget.xlsx", "left edit"));
    // Both copies are now later than the common time of 20 days ago: the left by 18 days, the
    // right by 19.
    ASSERT_TRUE(f.left.SetWriteTime(L"Documents\\budget.xlsx", now - 2 * DAY));
    ASSERT_TRUE(f.right.WriteFile(L"Documents\\budget.xlsx", "right edit"));
    ASSERT_TRUE(f.right.SetWriteTime(L"Documents\\budget.xlsx", now - DAY));
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_OPEN_ALL_FOLDERS);
    // The mouse over the row of the file deleted on the right shows why it goes on the left.
    int row = -1;
    for (size_t i = 0; i < window.difference.model.rows.size(); ++i)
        if (wcscmp(window.difference.model.rows[i]->first.name, L"beach.jpg") == 0)
            row = int(i);
    // Without the row there is no cell to point at, so the test stops before -1 is used as a row
    // number.
    ASSERT_NE(-1, row);
    const RECT cell = window.difference.GetCellRect(row, 0);
    POINT at = {cell.right - 40, (cell.top + cell.bottom) / 2};
    // SetCursorPos takes screen coordinates, while WM_MOUSEMOVE carries client ones. This call
    // converts the point in place, which is why the message below works out its position from the
    // cell again.
    ClientToScreen(window.difference.hwnd, &at);
    SetCursorPos(at.x, at.y);
    SendMessageW(window.difference.hwnd, WM_MOUSEMOVE, 0,
                 MAKELPARAM(cell.right - 40, (cell.top + cell.bottom) / 2));
    EXPECT_TRUE(SaveWindowPicture(window.hwnd, L"main-history.bmp", 2500));
}
