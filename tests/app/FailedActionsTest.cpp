// Actions that fail during "Synchronize" or a command on one entry, through the main window on
// real disks: onto the 512 KB disk T: and onto files another program holds open. The Failed
// Actions dialog lists exactly what failed, with the system's reason, and copies it as text; the
// rows left planned in the view are exactly those; a sync that does everything shows nothing.
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ListCells.h"
#include "tests/app/ModalAnswers.h"

#include "app/FailedActionsDlg.h"
#include "fs/SystemError.h"
#include "tests/support/HeldFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/UnixTime.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int ID_FAILED_LIST = 1001;
constexpr int ID_FAILED_COPY = 1002;
constexpr int ID_FAILED_CLOSE = 1003;

// What the Failed Actions dialog showed: its rows, cell by cell, and the clipboard's text after
// "Copy".
struct ShownFailures {
    int shown = 0;
    std::vector<std::vector<std::wstring>> rows;
    std::wstring copied;
};

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Reads the dialog's list, presses "Copy", reads the clipboard, and closes the dialog.
ModalAnswers::Action ReadFailures(ShownFailures& out) {
    return [&out](HWND dialog) {
        ++out.shown;
        out.rows = ListCells(GetDlgItem(dialog, ID_FAILED_LIST), 4);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ID_FAILED_COPY, BN_CLICKED), 0);
        out.copied = ClipboardText();
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(ID_FAILED_CLOSE, BN_CLICKED), 0);
    };
}

using Rows = std::vector<std::vector<std::wstring>>;

Rows Sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

class FailedActionsTest : public MainWindowFixture {
protected:
    // The planned rows of the view as (name, state), in any order.
    std::set<std::pair<std::wstring, int>> PlannedRows() {
        std::set<std::pair<std::wstring, int>> planned;
        for (const DiffNode* node : window.difference.model.rows)
            if (node->second.state != DiffState::FILE_EQUAL && node->second.state != DiffState::FOLDER_BOTH)
                planned.insert({node->first.name, node->second.state});
        return planned;
    }

    std::wstring Notice() { return window.leftStatus.IsVisible() ? window.leftStatus.GetText() : L""; }
};

TEST_F(FailedActionsTest, ASyncOntoAFullDiskAndHeldFilesListsExactlyWhatFailed) {
    SmallDiskFolder disk(L"T:\\app_failed");
    if (!disk.Enter())
        GTEST_SKIP() << "T: is not a small disk here";
    TempDir left;
    const std::wstring right = disk / L"R";
    ASSERT_TRUE(CreateDirectoryW(right.c_str(), nullptr));
    // More than the whole disk holds.
    ASSERT_TRUE(left.WriteFile(L"big.bin", PatternBytes(size_t(FreeBytes()) + 64 * 1024)));
    ASSERT_TRUE(left.WriteFile(L"small.txt", "fits"));
    ASSERT_TRUE(left.WriteFile(L"held.txt", "newer"));
    ASSERT_TRUE(left.WriteFile(L"sub\\deep.txt", "deep"));
    ASSERT_TRUE(WriteBytes(right + L"\\held.txt", "older"));
    ASSERT_TRUE(WriteBytes(right + L"\\gone.txt", "only on the right"));
    ASSERT_TRUE(left.SetWriteTime(L"held.txt", 1500000600));
    ASSERT_TRUE(SetWriteTimeOf(right + L"\\held.txt", 1500000000));
    auto heldCopy = std::make_unique<HeldFile>(right + L"\\held.txt");
    auto heldDelete = std::make_unique<HeldFile>(right + L"\\gone.txt");
    ASSERT_TRUE(heldCopy->IsHeld() && heldDelete->IsHeld());

    UseFolders(left.Path(), right);
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    ShownFailures failures;
    ModalAnswers answers;
    answers.Then(L"Sync Summary", ModalAnswers::Press(1001 /* Continue */))
        .Then(L"Failed Actions", ReadFailures(failures));
    Command(ID_SYNCHRONIZE);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();

    ASSERT_EQ(failures.shown, 1);
    EXPECT_EQ(failures.copied.substr(0, failures.copied.find(L"\r\n")), L"Action\tSide\tPath\tReason");
    for (const auto& row : failures.rows)
        EXPECT_NE(failures.copied.find(row[0] + L"\t" + row[1] + L"\t" + row[2] + L"\t" + row[3] + L"\r\n"),
                  std::wstring::npos)
            << row[2];
    const std::wstring full = SystemErrorText(ERROR_DISK_FULL);
    const std::wstring held = SystemErrorText(ERROR_SHARING_VIOLATION);
    // The system names a full disk in one of two ways, and refuses a held target as shared or as
    // denied by its file system.
    for (auto& row : failures.rows) {
        if (row[3] == SystemErrorText(ERROR_HANDLE_DISK_FULL))
            row[3] = full;
        if (row[3] == SystemErrorText(ERROR_ACCESS_DENIED))
            row[3] = held;
    }
    const Rows expected = {
        {L"Copy file", L"Right", L"big.bin", full},
        {L"Copy file", L"Right", L"held.txt", held},
        {L"Delete file", L"Right", L"gone.txt", held},
    };
    EXPECT_EQ(Sorted(failures.rows), Sorted(expected));
    for (const ModalAnswers::Seen& seen : answers.seen)
        EXPECT_TRUE(seen.expected) << seen.caption;

    // What failed is still planned, and only that; the rest was done.
    EXPECT_EQ(PlannedRows(),
              (std::set<std::pair<std::wstring, int>>{{L"big.bin", DiffState::FILE_COPY_TO_RIGHT},
                                                      {L"held.txt", DiffState::FILE_COPY_TO_RIGHT},
                                                      {L"gone.txt", DiffState::FILE_DELETE_RIGHT}}));
    EXPECT_EQ(ReadBytes(right + L"\\small.txt"), "fits");
    EXPECT_EQ(ReadBytes(right + L"\\sub\\deep.txt"), "deep");
    std::vector<std::wstring> names = EntryNames(right);
    std::sort(names.begin(), names.end());
    // Beside the files, the run's record of what it copied.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"PairVane Versions", L"gone.txt", L"held.txt", L"small.txt",
                                                L"sub"}))
        << "no temporary copy is left";
    EXPECT_EQ(Notice(), L"3 actions failed: their rows are still planned");

    // Once the files are free and the big one is gone, the sync does everything and shows nothing
    // new; the notice went with the old tree.
    heldCopy.reset();
    heldDelete.reset();
    ASSERT_TRUE(DeleteFileW((left / L"big.bin").c_str()));
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    EXPECT_EQ(Notice(), L"");
    ModalAnswers again;
    again.Then(L"Sync Summary", ModalAnswers::Press(1001 /* Continue */));
    Command(ID_SYNCHRONIZE);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    ASSERT_EQ(again.seen.size(), 1u);
    EXPECT_TRUE(again.seen[0].expected);
    EXPECT_EQ(Notice(), L"");
    EXPECT_EQ(ReadBytes(right + L"\\held.txt"), "newer");
    EXPECT_FALSE(DeleteFileW((right + L"\\gone.txt").c_str()));
}

TEST_F(FailedActionsTest, ACommandOnOneEntryThatFailsSaysWhy) {
    TwoFolders f;
    ASSERT_TRUE(f.left.WriteFile(L"Docs\\held.txt", "newer"));
    ASSERT_TRUE(f.right.WriteFile(L"Docs\\held.txt", "older"));
    ASSERT_TRUE(f.left.SetWriteTime(L"Docs\\held.txt", 1500000600));
    ASSERT_TRUE(f.right.SetWriteTime(L"Docs\\held.txt", 1500000000));
    ASSERT_TRUE(f.right.WriteFile(L"free.txt", "free"));
    auto held = std::make_unique<HeldFile>(f.right / L"Docs\\held.txt");
    ASSERT_TRUE(held->IsHeld());
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    Command(ID_SHOW_ALL);
    Command(ID_OPEN_ALL_FOLDERS);
    auto select = [&](const wchar_t* name) {
        for (size_t row = 0; row < window.difference.model.rows.size(); ++row)
            if (std::wstring(window.difference.model.rows[row]->first.name) == name) {
                window.difference.SelectRow(int(row));
                window.UpdateItemCommands();
                return true;
            }
        return false;
    };
    const std::wstring sharing = SystemErrorText(ERROR_SHARING_VIOLATION);
    const std::wstring denied = SystemErrorText(ERROR_ACCESS_DENIED);
    struct Case {
        const wchar_t* name;
        int command;
        const wchar_t* confirm; // the question's caption, when one is asked first
        Rows expected;          // empty: the command succeeds and shows nothing
    } cases[] = {
        {L"held.txt", ID_COPY_LEFT_TO_RIGHT, nullptr, {{L"Copy file", L"Right", L"Docs\\held.txt", sharing}}},
        {L"held.txt", ID_DELETE_RIGHT, L"PairVane", {{L"Delete file", L"Right", L"Docs\\held.txt", sharing}}},
        {L"free.txt", ID_DELETE_RIGHT, L"PairVane", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + " " + std::to_string(c.command));
        ASSERT_TRUE(select(c.name));
        ShownFailures failures;
        ModalAnswers answers;
        if (c.confirm)
            answers.Then(c.confirm, ModalAnswers::Press(IDYES));
        answers.Then(L"Failed Actions", ReadFailures(failures));
        Command(c.command);
        Pump();
        EXPECT_EQ(failures.shown, c.expected.empty() ? 0 : 1);
        // A held target is refused as shared or as denied, by the file system.
        for (auto& row : failures.rows)
            if (row[3] == denied)
                row[3] = sharing;
        EXPECT_EQ(failures.rows, c.expected);
        for (const ModalAnswers::Seen& seen : answers.seen)
            EXPECT_TRUE(seen.expected) << seen.caption;
    }
    held.reset();
    EXPECT_EQ(ReadBytes(f.right / L"Docs\\held.txt"), "older");
    EXPECT_FALSE(f.right.Exists(L"free.txt"));
}
