// The real program, started as its own process and driven through its windows the way a user
// does: two folders are typed in, compared, synchronized through the Sync Summary, and the result
// is checked on disk.
#include "resources/ResourceIds.h"
#include "tests/app/ProcessDriver.h"
#include "tests/support/LocalAppDataScope.h"
#include "tests/support/TempDir.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

namespace {
constexpr int64_t JAN_2020 = 1577836800;

// Child ids of the main window.
constexpr int LEFT_DRIVE = 1000, LEFT_PATH = 1001, RIGHT_DRIVE = 1002, RIGHT_PATH = 1003;
constexpr int SYNC_BAR = 1005, ITEM_BAR = 1011;

// Every entry below a folder: files with their bytes, folders as "name\" with no bytes.
using Tree = std::map<std::wstring, std::string>;

void ReadTree(const std::wstring& root, const std::wstring& relative, Tree& tree) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((root + L"\\" + relative + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[relative + name + L"\\"] = "";
            ReadTree(root, relative + name + L"\\", tree);
        } else {
            tree[relative + name] = ReadBytes(root + L"\\" + relative + name);
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

Tree ReadTree(const TempDir& dir) {
    Tree tree;
    ReadTree(dir.Path(), L"", tree);
    return tree;
}

// Takes the kept versions out of a side's tree: the files below the one dated folder of the
// versions folder, by their paths inside it; empty when there is not exactly one dated folder.
Tree TakeKept(Tree& tree) {
    const std::wstring versions = L"PairVane Versions\\";
    Tree kept;
    std::wstring dated;
    for (auto it = tree.begin(); it != tree.end();) {
        if (it->first.compare(0, versions.size(), versions) != 0) {
            ++it;
            continue;
        }
        const std::wstring inside = it->first.substr(versions.size());
        const size_t end = inside.find(L'\\');
        if (end == inside.size() - 1) {
            if (!dated.empty())
                return Tree();
            dated = inside;
        } else if (end != std::wstring::npos && inside.compare(end + 1, 17, L"PairVane Versions") != 0) {
            // What the run kept; its own record of the run beside it is no kept file.
            kept[inside.substr(end + 1)] = it->second;
        }
        it = tree.erase(it);
    }
    return kept;
}

// Last-write time as the file system holds it.
ULONGLONG WriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

std::wstring TextOf(HWND box) {
    wchar_t text[1024] = {};
    ProcessDriver::Ask(box, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}
} // namespace

class EndToEndTest : public ::testing::Test {
protected:
    // Whatever step failed, no program is left running.
    void TearDown() override { program.Kill(); }

    HWND Child(int id) const { return GetDlgItem(main, id); }

    // A toolbar button pressed with the mouse: the toolbar sends its command to the window.
    void Press(int bar, int command) const {
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(Child(bar)));
    }

    bool SyncEnabled() const {
        return ProcessDriver::Ask(Child(SYNC_BAR), TB_ISBUTTONENABLED, ID_SYNCHRONIZE) != 0;
    }
    bool StopEnabled() const { return ProcessDriver::Ask(Child(SYNC_BAR), TB_ISBUTTONENABLED, ID_STOP) != 0; }

    // The side becomes the folder typed into its path box, as the chooser and the box report it.
    void UseFolder(int chooserId, int pathId, const std::wstring& folder) const {
        HWND chooser = Child(chooserId);
        int folderEntry = int(ProcessDriver::Ask(chooser, CB_GETCOUNT)) - 1;
        ASSERT_EQ(ProcessDriver::Ask(chooser, CB_GETITEMDATA, WPARAM(folderEntry)), LRESULT(L'0'))
            << "the last chooser entry is the folder entry";
        ProcessDriver::Ask(chooser, CB_SETCURSEL, WPARAM(folderEntry));
        ProcessDriver::Ask(main, WM_COMMAND, MAKEWPARAM(chooserId, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(chooser));
        // The edit control raises its own change notification for the window.
        HWND box = Child(pathId);
        ProcessDriver::Ask(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        ASSERT_EQ(ProcessDriver::Ask(chooser, CB_GETCURSEL), LRESULT(folderEntry));
        ASSERT_EQ(TextOf(box), folder);
    }

    // Presses Synchronize and waits for the Sync Summary.
    HWND OpenSummary() const {
        Press(SYNC_BAR, ID_SYNCHRONIZE);
        HWND summary = nullptr;
        ProcessDriver::WaitFor(
            [&] { return (summary = program.FindWindowOf(nullptr, L"Sync Summary")) != nullptr; });
        return summary;
    }

    // Clicks one of the summary's buttons and waits until the dialog is gone and the window has
    // handled what followed.
    bool Answer(HWND summary, const wchar_t* button) const {
        HWND pressed = ProcessDriver::FindChildByText(summary, button);
        if (!pressed)
            return false;
        PostMessageW(pressed, BM_CLICK, 0, 0);
        if (!ProcessDriver::WaitFor([&] { return !IsWindow(summary); }))
            return false;
        ProcessDriver::Ask(main, WM_NULL);
        return true;
    }

    ProcessDriver program;
    HWND main = nullptr;
};

TEST_F(EndToEndTest, RightSideMadeLikeLeftThroughTheSyncSummary) {
    TempDir left, right;
    // Left: a file only here, a folder only here, and a copy older than the right one.
    ASSERT_TRUE(left.WriteFile(L"new.txt", "only on the left"));
    ASSERT_TRUE(left.WriteFile(L"sub\\inner.txt", "inside a left folder"));
    ASSERT_TRUE(left.WriteFile(L"old.txt", "older copy"));
    ASSERT_TRUE(left.SetWriteTime(L"old.txt", JAN_2020));
    // Right: a file only here (to be deleted) and the newer copy (to be overwritten).
    ASSERT_TRUE(right.WriteFile(L"only.txt", "only on the right"));
    ASSERT_TRUE(right.WriteFile(L"old.txt", "newer copy, longer"));
    ASSERT_TRUE(right.SetWriteTime(L"old.txt", JAN_2020 + 3600));
    const Tree leftBefore = ReadTree(left), rightBefore = ReadTree(right);
    // The program reads the preferences of a user of this test's own, who chose nothing yet.
    TempDir appData;
    LocalAppDataScope scope(appData.Path());

    ASSERT_TRUE(program.Start(L"PairVane.exe"));
    ASSERT_TRUE(ProcessDriver::WaitFor([&] { return (main = program.FindWindowOf(L"PAIRVANE")) != nullptr; }))
        << "no PAIRVANE window appeared";

    UseFolder(LEFT_DRIVE, LEFT_PATH, left.Path());
    UseFolder(RIGHT_DRIVE, RIGHT_PATH, right.Path());
    ASSERT_FALSE(SyncEnabled());

    Press(ITEM_BAR, ID_RIGHT_LIKE_LEFT);
    ASSERT_TRUE(ProcessDriver::WaitFor([&] { return SyncEnabled(); })) << "the comparison never ended";
    EXPECT_NE(ProcessDriver::Ask(Child(ITEM_BAR), TB_ISBUTTONCHECKED, ID_RIGHT_LIKE_LEFT), 0);

    // A deletion and an overwrite of a newer file are asked first; Cancel starts nothing.
    HWND summary = OpenSummary();
    ASSERT_NE(summary, nullptr) << "no Sync Summary before deleting and overwriting";
    ASSERT_TRUE(Answer(summary, L"Cancel"));
    EXPECT_EQ(ReadTree(left), leftBefore);
    EXPECT_EQ(ReadTree(right), rightBefore);
    EXPECT_TRUE(SyncEnabled()) << "a cancelled summary keeps the result";
    EXPECT_FALSE(StopEnabled());

    summary = OpenSummary();
    ASSERT_NE(summary, nullptr) << "no Sync Summary the second time";
    // Nothing is lost, and the summary says so under its counts.
    EXPECT_EQ(TextOf(GetDlgItem(summary, 1006)),
              L"Kept in PairVane Versions for 30 days: the sync can be undone");
    ASSERT_TRUE(Answer(summary, L"Continue"));
    // The job has ended when the inputs are back and Synchronize waits for a new comparison.
    ASSERT_TRUE(ProcessDriver::WaitFor([&] {
        return IsWindowEnabled(Child(LEFT_PATH)) && !StopEnabled() && !SyncEnabled();
    })) << "the sync never ended";

    // The right side now equals the left one, which is untouched; the newer right copy gave way
    // to the left one with its time. What the right side lost is kept in its versions folder.
    EXPECT_EQ(ReadTree(left), leftBefore);
    Tree rightAfter = ReadTree(right);
    const Tree kept = TakeKept(rightAfter);
    EXPECT_EQ(rightAfter, leftBefore);
    EXPECT_EQ(kept, rightBefore);
    EXPECT_EQ(WriteTime(right / L"old.txt"), WriteTime(left / L"old.txt"));

    PostMessageW(main, WM_CLOSE, 0, 0);
    // Should the window ask about saving the typed setup, the answer is No.
    ASSERT_TRUE(ProcessDriver::WaitFor([&] {
        if (HWND question = program.FindWindowOf(nullptr, L"Program"))
            if (HWND no = ProcessDriver::FindChildByText(question, L"&No"))
                PostMessageW(no, BM_CLICK, 0, 0);
        return program.HasExited();
    })) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(program.ExitCode(), 0u);
}
