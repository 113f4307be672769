// The commands on one row of the view, through the real main window on real folders: copying one
// file either way (with the question before a newer file is overwritten), deleting on one side,
// excluding temporarily, opening with the shell, and a double click that shows the text viewer.
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"

#include <cwchar>

namespace {
constexpr int64_t JAN_2020 = 1577836800;
// The static control of a message box that holds its text.
constexpr int MESSAGE_TEXT_ID = 0xFFFF;

std::wstring MessageText(HWND box) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, MESSAGE_TEXT_ID, text, 1024);
    return text;
}
} // namespace

class ItemCommandsTest : public MainWindowFixture {
protected:
    int RowOf(const wchar_t* name) {
        const auto& rows = window.difference.model.rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (wcscmp(rows[i]->first.name, name) == 0)
                return int(i);
        return -1;
    }

    DiffRecord* Node(const wchar_t* name) {
        int row = RowOf(name);
        return row < 0 ? nullptr : &window.difference.model.rows[size_t(row)]->second;
    }

    // The mouse on one half of a row: a click, or a double click (down, up, double click).
    void ClickRow(int row, bool leftHalf, bool twice = false) {
        Difference& view = window.difference;
        const int top = (row - GetScrollPos(view.hwnd, SB_VERT)) * view.rowHeight;
        const LPARAM at =
            MAKELPARAM(leftHalf ? view.columnWidth / 2 : view.columnWidth * 3 / 2, top + view.rowHeight / 2);
        SendMessageW(view.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(view.hwnd, WM_LBUTTONUP, 0, at);
        if (twice) {
            SendMessageW(view.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            SendMessageW(view.hwnd, WM_LBUTTONUP, 0, at);
        }
    }

    void Select(const wchar_t* name, bool leftHalf = true) {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << "no row " << name;
        ClickRow(row, leftHalf);
        ASSERT_EQ(window.difference.selectedRow, row);
    }

    bool ItemEnabled(int command) { return PairVane::IsButtonEnabled(window.itemBar, command); }
};

TEST_F(ItemCommandsTest, CopyToTheLeftCreatesTheMissingFoldersAndSelectsTheNextRow) {
    TwoFolders f;
    ASSERT_TRUE(f.right.WriteFile(L"a\\b\\c\\deep.txt", "deep content"));
    ASSERT_TRUE(f.right.SetWriteTime(L"a\\b\\c\\deep.txt", JAN_2020));
    ASSERT_TRUE(f.right.WriteFile(L"z.txt", "z"));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_SHOW_ALL);
    Command(ID_OPEN_ALL_FOLDERS);

    Select(L"deep.txt");
    const int row = window.difference.selectedRow;
    EXPECT_TRUE(ItemEnabled(ID_COPY_RIGHT_TO_LEFT));
    EXPECT_FALSE(ItemEnabled(ID_COPY_LEFT_TO_RIGHT));
    Command(ID_COPY_RIGHT_TO_LEFT);

    EXPECT_EQ(f.left.ReadFile(L"a\\b\\c\\deep.txt"), "deep content");
    EXPECT_EQ(WriteTimeOf(f.left / L"a\\b\\c\\deep.txt"), JAN_2020);
    const DiffRecord* file = Node(L"deep.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->state, DiffState::FILE_EQUAL);
    EXPECT_TRUE(file->Has(DiffFlag::ON_LEFT) && file->Has(DiffFlag::ON_RIGHT));
    for (const wchar_t* folder : {L"a", L"b", L"c"}) {
        ASSERT_NE(Node(folder), nullptr) << folder;
        EXPECT_EQ(Node(folder)->state, DiffState::FOLDER_BOTH) << folder;
        EXPECT_TRUE(Node(folder)->Has(DiffFlag::ON_LEFT)) << folder;
    }
    // All rows are shown: the next one is selected, and the buttons follow it.
    ASSERT_LT(row + 1, int(window.difference.model.rows.size()));
    EXPECT_EQ(window.difference.selectedRow, row + 1);
    const DiffRecord& next = window.difference.model.rows[size_t(row + 1)]->second;
    EXPECT_EQ(ItemEnabled(ID_OPEN_LEFT), next.Has(DiffFlag::ON_LEFT));
    EXPECT_EQ(ItemEnabled(ID_COPY_RIGHT_TO_LEFT), !next.IsFolder() && next.Has(DiffFlag::ON_RIGHT));
}

TEST_F(ItemCommandsTest, OverwritingANewerFileAsksFirstAndNoChangesNothing) {
    const wchar_t* leftNewer =
        L"The file on the left is newer that the file on the right.  Do you want to overwrite the file?";
    const wchar_t* rightNewer =
        L"The file on the right is newer that the file on the left.  Do you want to overwrite the file?";
    struct Case {
        const char* what;
        bool leftIsNewer;
        int command;
        const wchar_t* answer;
        const wchar_t* question; // null: no question
        bool copied;
    } cases[] = {
        {"left newer, copy to the left, No", true, ID_COPY_RIGHT_TO_LEFT, L"&No", leftNewer, false},
        {"left newer, copy to the left, Yes", true, ID_COPY_RIGHT_TO_LEFT, L"&Yes", leftNewer, true},
        {"right newer, copy to the right, No", false, ID_COPY_LEFT_TO_RIGHT, L"&No", rightNewer, false},
        {"right newer, copy to the right, Yes", false, ID_COPY_LEFT_TO_RIGHT, L"&Yes", rightNewer, true},
        {"left newer, copy to the right", true, ID_COPY_LEFT_TO_RIGHT, L"&No", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFolders f;
        ASSERT_TRUE(f.left.WriteFile(L"file.txt", "left"));
        ASSERT_TRUE(f.right.WriteFile(L"file.txt", "right!"));
        ASSERT_TRUE(f.left.SetWriteTime(L"file.txt", c.leftIsNewer ? JAN_2020 + 60 : JAN_2020));
        ASSERT_TRUE(f.right.SetWriteTime(L"file.txt", c.leftIsNewer ? JAN_2020 : JAN_2020 + 60));
        UseFolders(f.left.Path(), f.right.Path());
        // Making the older side like the newer one is a warning: an overwrite of a newer file.
        const bool toLeft = c.command == ID_COPY_RIGHT_TO_LEFT;
        ASSERT_TRUE(Compare(toLeft ? ID_LEFT_LIKE_RIGHT : ID_RIGHT_LIKE_LEFT));
        const bool warning = c.question != nullptr;
        if (warning)
            Command(ID_SHOW_WARNINGS);
        ASSERT_EQ(window.difference.model.showMode,
                  warning ? ShowMode::SHOW_WARNINGS : ShowMode::SHOW_DIFFERENCES);
        Select(L"file.txt");
        const int stateBefore = Node(L"file.txt")->state;

        std::wstring asked;
        DialogAnswerer answerer(L"PairVane", c.answer, [&](HWND box) { asked = MessageText(box); });
        answerer.Arm();
        Command(c.command);
        Pump();

        EXPECT_EQ(answerer.shown, warning ? 1 : 0);
        if (warning) {
            EXPECT_EQ(asked, c.question);
        }
        const std::string leftNow = f.left.ReadFile(L"file.txt");
        const std::string rightNow = f.right.ReadFile(L"file.txt");
        if (!c.copied) {
            EXPECT_EQ(leftNow, "left");
            EXPECT_EQ(rightNow, "right!");
            ASSERT_NE(Node(L"file.txt"), nullptr);
            EXPECT_EQ(Node(L"file.txt")->state, stateBefore);
            EXPECT_TRUE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));
            continue;
        }
        EXPECT_EQ(leftNow, rightNow);
        EXPECT_EQ(leftNow, toLeft ? "right!" : "left");
        // The last warning is settled: the mode falls back to the differences.
        EXPECT_FALSE(PairVane::IsButtonEnabled(window.optionsBar, ID_SHOW_WARNINGS));
        EXPECT_EQ(window.difference.model.showMode, ShowMode::SHOW_DIFFERENCES);
    }
}

TEST_F(ItemCommandsTest, DeletingOnOneSideAsksWithThePathAndNoKeepsEverything) {
    struct Case {
        const char* what;
        bool left;
        const wchar_t* item;     // the row's name
        const wchar_t* relative; // what is made on that side
        const wchar_t* answer;
        const wchar_t* question;  // before the path
        const wchar_t* shownPath; // after the root
        bool keep;                // versions are kept, for 30 days
        const wchar_t* after;     // after the path
    } cases[] = {
        {"left file, No", true, L"alone.txt", L"alone.txt", L"&No",
         L"Are you sure you want to delete the file?", L"alone.txt", true, L""},
        {"left file, Yes", true, L"alone.txt", L"alone.txt", L"&Yes",
         L"Are you sure you want to delete the file?", L"alone.txt", true, L""},
        {"left folder with content, Yes", true, L"old", L"old\\inner\\x.txt", L"&Yes",
         L"Are you sure you want to delete the folder?", L"old", true,
         L"\r\n\r\nThe folder is kept in PairVane Versions for 30 days."},
        {"left folder, versions off, No", true, L"old", L"old\\inner\\x.txt", L"&No",
         L"Are you sure you want to delete the folder?", L"old", false,
         L"\r\n\r\nThe folder is deleted for good: versions are not kept."},
        {"right file in a folder, Yes", false, L"r.txt", L"both\\r.txt", L"&Yes",
         L"Are you sure you want to delete the file?", L"both\\r.txt", true, L""},
        {"right file, No", false, L"r.txt", L"both\\r.txt", L"&No",
         L"Are you sure you want to delete the file?", L"both\\r.txt", true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFolders f;
        const TempDir& side = c.left ? f.left : f.right;
        ASSERT_TRUE(side.WriteFile(c.relative, "data"));
        // A folder on both sides holds the right-side file, and a file on both sides stays.
        ASSERT_TRUE(f.left.MakeFolder(L"both"));
        ASSERT_TRUE(f.right.MakeFolder(L"both"));
        ASSERT_TRUE(f.left.WriteFile(L"shared.txt", "same"));
        ASSERT_TRUE(f.right.WriteFile(L"shared.txt", "same"));
        UseFolders(f.left.Path(), f.right.Path());
        ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
        Command(ID_SHOW_ALL);
        Command(ID_OPEN_ALL_FOLDERS);

        Select(L"shared.txt");
        EXPECT_FALSE(ItemEnabled(ID_DELETE_LEFT)) << "a file on both sides cannot be deleted";
        EXPECT_FALSE(ItemEnabled(ID_DELETE_RIGHT));

        window.difference.engine.keepVersions = c.keep;
        window.difference.engine.versionDays = 30;
        Select(c.item);
        const int row = window.difference.selectedRow;
        EXPECT_EQ(ItemEnabled(ID_DELETE_LEFT), c.left);
        EXPECT_EQ(ItemEnabled(ID_DELETE_RIGHT), !c.left);
        const size_t rowsBefore = window.difference.model.rows.size();
        std::wstring asked;
        DialogAnswerer answerer(L"PairVane", c.answer, [&](HWND box) { asked = MessageText(box); });
        answerer.Arm();
        Command(c.left ? ID_DELETE_LEFT : ID_DELETE_RIGHT);
        Pump();

        EXPECT_EQ(answerer.shown, 1);
        EXPECT_EQ(asked,
                  std::wstring(c.question) + L"\r\n\r\n" + side.Path() + L"\\" + c.shownPath + c.after);
        const bool yes = wcscmp(c.answer, L"&Yes") == 0;
        EXPECT_EQ(side.Exists(c.relative), !yes);
        EXPECT_EQ(RowOf(c.item) >= 0, !yes);
        EXPECT_TRUE(f.left.Exists(L"shared.txt") && f.right.Exists(L"shared.txt"));
        EXPECT_TRUE(f.left.Exists(L"both") && f.right.Exists(L"both"));
        // The same index stays selected, whatever row it now shows.
        EXPECT_EQ(window.difference.selectedRow, row);
        EXPECT_EQ(window.difference.model.rows.size(),
                  yes ? rowsBefore - (wcscmp(c.item, L"old") == 0 ? 3 : 1) : rowsBefore);
    }
}

// A file copied where the other side holds a folder of its name, and one copied into a folder
// where the other side holds a file of that folder's name: the window asks first, No changes
// nothing, Yes puts the old entry into kept versions and copies.
TEST_F(ItemCommandsTest, CopyingInPlaceOfAnEntryOfTheOtherKindAsksFirst) {
    struct Case {
        const char* what;
        const wchar_t* source;   // the left's file, copied to the right
        const wchar_t* replaced; // the right's entry of the other kind (a file in it, for a folder)
        const wchar_t* shown;    // its path in the question, after the root
        const wchar_t* question;
        const wchar_t* answer;
    } cases[] = {
        {"a file over a folder, No", L"a", L"a\\inside.txt", L"a",
         L"A folder of the file's name stands on the right. Do you want to replace the folder, with "
         L"everything in "
         L"it, by the file?",
         L"&No"},
        {"a file over a folder, Yes", L"a", L"a\\inside.txt", L"a",
         L"A folder of the file's name stands on the right. Do you want to replace the folder, with "
         L"everything in "
         L"it, by the file?",
         L"&Yes"},
        {"a folder over a file, Yes", L"a\\f.txt", L"a", L"a",
         L"A file of the name of a folder on the file's path stands on the right. Do you want to replace "
         L"that file "
         L"by the folder?",
         L"&Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFolders f;
        ASSERT_TRUE(f.left.WriteFile(c.source, "the new one"));
        ASSERT_TRUE(f.right.WriteFile(c.replaced, "the old one"));
        UseFolders(f.left.Path(), f.right.Path());
        ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
        Command(ID_SHOW_ALL);
        Command(ID_OPEN_ALL_FOLDERS);
        window.difference.engine.keepVersions = true;
        window.difference.engine.versionDays = 30;
        // The file's row, not the folder's of the same name.
        const std::wstring source = c.source;
        const std::wstring name = source.substr(source.rfind(L'\\') + 1);
        int row = -1;
        for (size_t i = 0; i < window.difference.model.rows.size(); ++i)
            if (name == window.difference.model.rows[i]->first.name &&
                !window.difference.model.rows[i]->second.IsFolder())
                row = int(i);
        ASSERT_GE(row, 0);
        ClickRow(row, true);
        ASSERT_TRUE(ItemEnabled(ID_COPY_LEFT_TO_RIGHT));

        std::wstring asked;
        DialogAnswerer answerer(L"PairVane", c.answer, [&](HWND box) { asked = MessageText(box); });
        answerer.Arm();
        Command(ID_COPY_LEFT_TO_RIGHT);
        Pump();

        EXPECT_EQ(answerer.shown, 1);
        EXPECT_EQ(asked,
                  std::wstring(c.question) + L"\r\n\r\n" + f.right.Path() + L"\\" + c.shown +
                      (std::wstring(c.replaced) == c.shown ? L"\r\n\r\nThe file" : L"\r\n\r\nThe folder") +
                      L" is kept in PairVane Versions for 30 days.");
        if (wcscmp(c.answer, L"&Yes") != 0) {
            EXPECT_EQ(f.right.ReadFile(c.replaced), "the old one");
            EXPECT_FALSE(f.right.Exists(L"PairVane Versions"));
            continue;
        }
        EXPECT_EQ(f.right.ReadFile(c.source), "the new one");
        EXPECT_EQ(ReadBytes(window.difference.engine.KeptVersionsFolder(false) + L"\\" + c.replaced),
                  "the old one");
        EXPECT_TRUE(window.difference.failedActions.Empty());
    }
}

TEST_F(ItemCommandsTest, ExcludingAFolderTwiceRestoresItsWholeSubtree) {
    TwoFolders f;
    ASSERT_TRUE(f.left.WriteFile(L"proj\\a.txt", "a"));
    ASSERT_TRUE(f.left.WriteFile(L"proj\\sub\\b.txt", "b"));
    ASSERT_TRUE(f.left.WriteFile(L"z.txt", "z"));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_OPEN_ALL_FOLDERS);
    ASSERT_GT(CountPlannedActions(window.difference.engine.root)[SyncCounts::COPY_TO_RIGHT], 0);

    const wchar_t* subtree[] = {L"proj", L"a.txt", L"sub", L"b.txt"};
    for (bool excluded : {true, false}) {
        SCOPED_TRACE(excluded ? "first time" : "second time");
        Select(L"proj");
        const int row = window.difference.selectedRow;
        Command(ID_EXCLUDE_TEMPORARILY);
        for (const wchar_t* name : subtree) {
            ASSERT_NE(Node(name), nullptr) << name;
            EXPECT_EQ(Node(name)->Has(DiffFlag::EXCLUDED), excluded) << name;
        }
        EXPECT_FALSE(Node(L"z.txt")->Has(DiffFlag::EXCLUDED));
        EXPECT_EQ(window.difference.selectedRow, row + 1);
        // Only z.txt is left to copy while proj is excluded.
        EXPECT_EQ(CountPlannedActions(window.difference.engine.root)[SyncCounts::COPY_TO_RIGHT],
                  excluded ? 1 : 3);
    }
}

TEST_F(ItemCommandsTest, DoubleClickOnATextFileOnBothSidesShowsTheViewerFromEitherHalf) {
    TwoFolders f;
    ASSERT_TRUE(f.left.WriteFile(L"notes.Txt", "one\r\ntwo\r\n"));
    ASSERT_TRUE(f.right.WriteFile(L"notes.Txt", "one\r\nthree\r\n"));
    ASSERT_TRUE(f.left.SetWriteTime(L"notes.Txt", JAN_2020 + 60));
    ASSERT_TRUE(f.right.SetWriteTime(L"notes.Txt", JAN_2020));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    for (bool leftHalf : {true, false}) {
        SCOPED_TRACE(leftHalf ? "left half" : "right half");
        int lines = -1;
        DialogAnswerer viewer(L"notes.Txt", L"no such button", [&](HWND dialog) {
            // The vertical range counts the aligned lines.
            SCROLLINFO info = {};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE;
            GetScrollInfo(dialog, SB_VERT, &info);
            lines = info.nMax;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        viewer.Arm();
        ClickRow(RowOf(L"notes.Txt"), leftHalf, true);
        Pump();
        EXPECT_EQ(viewer.shown, 1);
        EXPECT_EQ(lines, 2);
    }
    // Below the last row the click selects nothing, so the row selected before stays shut.
    DialogAnswerer none(L"notes.Txt", L"no such button",
                        [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    none.Arm();
    ClickRow(int(window.difference.model.rows.size()) + 2, true, true);
    Pump();
    EXPECT_EQ(none.shown, 0);
}

namespace {
// A file type of the test's own, opened by the shell with a command that leaves a copy of the
// opened file beside it: what a user's associated program would do, seen on disk.
class OpenMarkerType {
public:
    OpenMarkerType() {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        const std::wstring command =
            L"\"" + std::wstring(system) + L"\\cmd.exe\" /c copy \"%1\" \"%1.opened\"";
        ok = Set(L".pvopen", L"", L"PairVaneTest.Open") &&
             Set(L"PairVaneTest.Open\\shell\\open\\command", L"", command);
    }
    ~OpenMarkerType() {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".pvopen");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"PairVaneTest.Open");
    }
    OpenMarkerType(const OpenMarkerType&) = delete;
    OpenMarkerType& operator=(const OpenMarkerType&) = delete;

    bool ok = false;

private:
    static bool Set(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
        HKEY handle = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
            ERROR_SUCCESS)
            return false;
        const LONG result =
            RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
        return result == ERROR_SUCCESS;
    }
};

// Waits up to timeoutMs for a file to appear, handling the window's messages meanwhile.
bool AppearsWithin(const TempDir& side, const std::wstring& relative, DWORD timeoutMs) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs;) {
        if (side.Exists(relative))
            return true;
        MainWindowFixture::Pump();
        Sleep(100);
    }
    return side.Exists(relative);
}

// Waits up to timeoutMs for a file to hold the expected text: the shell's copy creates the file
// before it writes into it.
std::string ContentWithin(const TempDir& side, const std::wstring& relative, const std::string& expected,
                          DWORD timeoutMs) {
    std::string content;
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs;) {
        content = side.ReadFile(relative);
        if (content == expected)
            break;
        MainWindowFixture::Pump();
        Sleep(100);
    }
    return content;
}
} // namespace

TEST_F(ItemCommandsTest, OpeningUsesTheShellOnTheChosenSideOnlyAndSelectsTheNextRow) {
    OpenMarkerType type;
    ASSERT_TRUE(type.ok);
    TwoFolders f;
    ASSERT_TRUE(f.left.WriteFile(L"a-left.pvopen", "l"));
    ASSERT_TRUE(f.right.WriteFile(L"b-right.pvopen", "r"));
    ASSERT_TRUE(f.left.WriteFile(L"c-both.pvopen", "left copy"));
    ASSERT_TRUE(f.right.WriteFile(L"c-both.pvopen", "right copy"));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_SHOW_ALL);

    // The command on the left side of a left-only file, then the next row is selected.
    Select(L"a-left.pvopen");
    const int row = window.difference.selectedRow;
    EXPECT_FALSE(ItemEnabled(ID_OPEN_RIGHT));
    Command(ID_OPEN_LEFT);
    EXPECT_EQ(window.difference.selectedRow, row + 1);
    EXPECT_TRUE(AppearsWithin(f.left, L"a-left.pvopen.opened", 30000));

    // A double click on the half where the file is missing does nothing; on its own half it opens.
    ClickRow(RowOf(L"b-right.pvopen"), true, true);
    EXPECT_FALSE(AppearsWithin(f.right, L"b-right.pvopen.opened", 2000));
    ClickRow(RowOf(L"b-right.pvopen"), false, true);
    EXPECT_TRUE(AppearsWithin(f.right, L"b-right.pvopen.opened", 30000));

    // A file on both sides that is not text opens on the clicked side only.
    ClickRow(RowOf(L"c-both.pvopen"), false, true);
    EXPECT_TRUE(AppearsWithin(f.right, L"c-both.pvopen.opened", 30000));
    EXPECT_EQ(ContentWithin(f.right, L"c-both.pvopen.opened", "right copy", 30000), "right copy");
    EXPECT_FALSE(AppearsWithin(f.left, L"c-both.pvopen.opened", 2000));
}

// Rows that find no memory after a command on one entry give the tree back, as a comparison out of
// memory does (a row count the process cannot reserve stands in for a full address space): the
// window says so, and nothing is left to synchronize.
TEST_F(ItemCommandsTest, RowsThatFindNoMemoryAfterACommandSayNotEnoughMemory) {
    TwoFolders f;
    ASSERT_TRUE(f.left.WriteFile(L"a.txt", "a"));
    ASSERT_TRUE(f.left.WriteFile(L"b.txt", "b"));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    ASSERT_TRUE(SyncEnabled());
    Select(L"a.txt");
    window.difference.engine.itemTotal = 500000000;
    ModalAnswers answers;
    answers.Then(L"PairVane", ModalAnswers::Press(IDOK));
    Command(ID_EXCLUDE_TEMPORARILY);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].text, L"Not enough memory");
    EXPECT_TRUE(window.difference.model.rows.empty());
    EXPECT_TRUE(window.difference.engine.root.files.empty());
    EXPECT_FALSE(SyncEnabled());
}
