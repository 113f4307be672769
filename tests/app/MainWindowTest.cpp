// The main window's layout, drive choosers and the settings shown in them.
#include "base/Version.h"
#include "tests/app/MainWindowFixture.h"

#include "base/Units.h"
#include "fs/Volume.h"

#include <commctrl.h>

#include <cstdlib>
#include <cwchar>
#include <iterator>

namespace {
// A drive record as the settings would hold it, built on a cleared one so that the fields not
// named here have their cleared values. The copy takes at most 259 characters of the label.
DriveInfo Saved(wchar_t letter, const wchar_t* label, uint32_t serial) {
    DriveInfo drive = ClearedDrive(letter);
    wcsncpy(drive.volumeLabel, label, 259);
    drive.serialNumber = serial;
    return drive;
}
} // namespace

using MainWindowTest = MainWindowFixture;

// Looks at the window as SetUp leaves it, before any command or comparison.
TEST_F(MainWindowTest, StartsUntitledWithSynchronizeAndStopDisabled) {
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE);
    EXPECT_FALSE(SyncEnabled());
    EXPECT_FALSE(StopEnabled());
    EXPECT_FALSE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));
    EXPECT_TRUE(PairVane::IsButtonChecked(window.itemBar, ID_BOTH_EQUAL));
    EXPECT_TRUE(PairVane::IsButtonChecked(window.optionsBar, ID_SHOW_DIFFERENCES));
    EXPECT_TRUE(PairVane::IsButtonChecked(window.optionsBar, ID_COMPARE_TIME));
    EXPECT_FALSE(window.leftStatus.IsVisible());
    EXPECT_FALSE(window.rightStatus.IsVisible());
    EXPECT_TRUE(window.difference.IsVisible());
    EXPECT_EQ(window.toolIconSize, 16);
    EXPECT_EQ(window.buttonSize, 20);
}

TEST_F(MainWindowTest, ChoosersListTheDrivesThenTheFolderEntry) {
    for (Win::DropDownList* chooser : {&window.leftDrive, &window.rightDrive}) {
        // The reads below rely on this count: indexes 0 to 23 are the letters C to Z and index 24
        // is the folder entry. All letters are listed, whether or not a drive has them.
        ASSERT_EQ(chooser->GetCount(), 25);
        for (int i = 0; i < 24; ++i) {
            std::wstring text;
            chooser->GetItemText(i, text);
            EXPECT_EQ(text, std::wstring(1, wchar_t(L'C' + i)) + L":\\");
            EXPECT_EQ(chooser->GetItemData(i), L'C' + i);
        }
        std::wstring folder;
        chooser->GetItemText(FOLDER_INDEX, folder);
        EXPECT_EQ(folder, L" ");
        // The folder entry carries the character 0 in place of a drive letter, the same mark that
        // a drive record uses for a folder side.
        EXPECT_EQ(chooser->GetItemData(FOLDER_INDEX), L'0');
    }
    // The defaults: drive E against C:\Users.
    EXPECT_EQ(window.leftDrive.GetSelectedIndex(), 2);
    EXPECT_EQ(window.rightDrive.GetSelectedIndex(), 0);
    EXPECT_EQ(window.rightPath.GetText(), L"Users");
}

// The test needs volumes labelled BACKUP at P and Q, with serial numbers 0x1234 and 0x5678. The
// first two cases save the letter F, so a choice by letter would give index 3 instead of the
// expected 13 and 14. The third has no label or serial to go by, and its letter S gives 16.
TEST_F(MainWindowTest, SavedDriveIsSelectedByLabelAndSerialElseByLetter) {
    struct Case {
        const char* what;
        DriveInfo saved;
        int expected;
    } cases[] = {
        {"a drive saved as F is found again as P", Saved(L'F', L"BACKUP", 0x1234), L'P' - L'C'},
        {"same label, other serial: Q", Saved(L'F', L"BACKUP", 0x5678), L'Q' - L'C'},
        {"no label: by letter", Saved(L'S', L"", 0), L'S' - L'C'},
        {"a folder side", ClearedDrive(L'0'), FOLDER_INDEX},
    };
    for (const Case& c : cases) {
        // Only the left side changes from case to case. The controls follow the settings when
        // ShowSettingsInControls runs, so it comes after the assignment.
        window.difference.engine.settings.leftDrive = c.saved;
        window.ShowSettingsInControls();
        EXPECT_EQ(window.leftDrive.GetSelectedIndex(), c.expected) << c.what;
    }
}

TEST_F(MainWindowTest, ReadingTheControlsTakesTheChosenDriveRecord) {
    // S is at index 16. The test needs a volume there with the label and serial number checked
    // below.
    window.leftDrive.SetSelectedIndex(L'S' - L'C');
    window.rightDrive.SetSelectedIndex(FOLDER_INDEX);
    SetWindowTextW(window.rightPath.hwnd, L"C:\\Some\\Folder");
    window.ReadSettingsFromControls();
    const Settings& s = window.difference.engine.settings;
    EXPECT_EQ(s.leftDrive.letter, L'S');
    // The chooser's text holds only the letter, so the label and serial number show that the whole
    // drive record was taken over.
    EXPECT_STREQ(s.leftDrive.volumeLabel, L"DATA");
    EXPECT_EQ(s.leftDrive.serialNumber, 0x0badf00du);
    EXPECT_EQ(s.rightDrive.letter, L'0');
    EXPECT_STREQ(s.rightDrive.volumeLabel, L"");
    EXPECT_STREQ(s.rightPath, L"C:\\Some\\Folder");
}

TEST_F(MainWindowTest, LayoutKeepsEveryInputUsableFromTheSmallestSizeUp) {
    MINMAXINFO limits = {};
    // Asks the window for its limits the way the system does before a resize. The structure starts
    // zeroed, so the sizes checked below come from the window's answer.
    SendMessageW(window.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 800);
    EXPECT_EQ(limits.ptMinTrackSize.y, 400);

    // The first size is exactly the minimum, where the inputs have the least room.
    for (SIZE size : {SIZE{800, 400}, SIZE{1024, 700}, SIZE{1600, 1000}}) {
        SetWindowPos(window.hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        Pump();
        RECT client;
        GetClientRect(window.hwnd, &client);
        // These places are read anew after each resize, all relative to the main window's client
        // area, so they can be compared with each other and with its edges.
        RECT leftPath = WinTest::PlaceInParent(window.leftPath.hwnd);
        RECT rightPath = WinTest::PlaceInParent(window.rightPath.hwnd);
        RECT syncBar = WinTest::PlaceInParent(window.syncBar.hwnd);
        RECT rightDrive = WinTest::PlaceInParent(window.rightDrive.hwnd);
        RECT view = WinTest::PlaceInParent(window.difference.hwnd);
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        EXPECT_GT(leftPath.right - leftPath.left, 0);
        EXPECT_GT(rightPath.right - rightPath.left, 0);
        // From left to right: left path, Synchronize bar, right chooser, right path, window edge.
        // Neighbours may touch but not overlap.
        EXPECT_LE(leftPath.right, syncBar.left);
        EXPECT_LE(syncBar.right, rightDrive.left);
        EXPECT_LE(rightDrive.right, rightPath.left);
        EXPECT_LE(rightPath.right, client.right);
        EXPECT_GE(view.top, leftPath.bottom);
        EXPECT_EQ(view.bottom, client.bottom);
        EXPECT_EQ(view.right - view.left, client.right);
        // The two sides mirror each other around the Synchronize bar in the middle.
        RECT leftDrive = WinTest::PlaceInParent(window.leftDrive.hwnd);
        EXPECT_EQ(leftPath.right - leftPath.left, rightPath.right - rightPath.left);
        EXPECT_EQ(leftDrive.right - leftDrive.left, rightDrive.right - rightDrive.left);
        EXPECT_GE(leftDrive.left, 0);
        EXPECT_LE(leftDrive.right, leftPath.left);
        // The toolbars stand in one row inside the window, apart, above the side inputs.
        const RECT bars[] = {WinTest::PlaceInParent(window.fileBar.hwnd),
                             WinTest::PlaceInParent(window.itemBar.hwnd),
                             WinTest::PlaceInParent(window.optionsBar.hwnd)};
        for (size_t i = 0; i < std::size(bars); ++i) {
            EXPECT_GE(bars[i].left, 0) << "toolbar " << i;
            EXPECT_LE(bars[i].right, client.right) << "toolbar " << i;
            EXPECT_LE(bars[i].bottom, leftPath.top) << "toolbar " << i;
            // The first toolbar has no left neighbour to compare with.
            if (i > 0) {
                EXPECT_LE(bars[i - 1].right, bars[i].left) << "toolbar " << i;
            }
        }
        // The view's two columns fill it, with room for its vertical scroll bar, so that it
        // needs none across.
        RECT viewClient;
        GetClientRect(window.difference.hwnd, &viewClient);
        // For a view 1000 pixels wide and a scroll bar of 17, the two columns may take at most 983
        // pixels. The second check bounds the unused rest at half a centimetre.
        const int columns = 2 * window.difference.columnWidth;
        EXPECT_LE(columns + GetSystemMetrics(SM_CXVSCROLL), viewClient.right);
        EXPECT_GE(columns + GetSystemMetrics(SM_CXVSCROLL), viewClient.right - CmToPixels(0.5));
        // The Synchronize bar stands over the middle of the columns, where the view's arrows are.
        const int columnsMiddle = (viewClient.right - GetSystemMetrics(SM_CXVSCROLL)) / 2;
        // The bar's place is in the main window's coordinates and the columns' middle in the
        // view's. They compare directly because the view spans the window's full width. Three
        // pixels are allowed for rounding.
        EXPECT_LE(std::abs(int(syncBar.left + syncBar.right) / 2 - columnsMiddle), 3);
    }
}

TEST_F(MainWindowTest, TaskbarAnnouncementGivesTheTaskbarInterfaceEachTime) {
    // The message number has to be a real one before it is sent. The null check after it makes
    // sure that an interface found later came from the announcement.
    ASSERT_NE(window.taskbarMessage, UINT(-1));
    ASSERT_EQ(window.taskbar, nullptr);
    // The second round announces the taskbar while the window may already hold an interface, as
    // happens when the shell restarts.
    for (int announcement = 0; announcement < 2; ++announcement) {
        SendMessageW(window.hwnd, window.taskbarMessage, 0, 0);
        // Without a shell that offers the interface the window goes on without it.
        ITaskbarList3* probe = nullptr;
        // The test asks for the same interface itself, so the expected outcome follows the machine
        // it runs on, with or without a shell.
        bool offered = SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_ALL, IID_ITaskbarList3,
                                                  reinterpret_cast<void**>(&probe)));
        // This releases only the test's own reference.
        if (probe)
            probe->Release();
        EXPECT_EQ(window.taskbar != nullptr, offered);
    }
}

TEST_F(MainWindowTest, ToolsOfTheTooltipCoverTheChoosersAndPathBoxes) {
    // Two choosers and two path boxes make four tools. Only their number is checked.
    EXPECT_EQ(SendMessageW(window.tips.hwnd, TTM_GETTOOLCOUNT, 0, 0), 4);
}
