// "Synchronize" from the main window on real folders: when the Sync Summary is asked, and what
// its answer does.
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"

#include <cwchar>
#include <set>
#include <string>
#include <vector>

using SyncCommandTest = MainWindowFixture;

TEST_F(SyncCommandTest, SummaryIsAskedOnlyBeforeDeletionsAndItsAnswerDecides) {
    struct Case {
        const char* what;
        const wchar_t* leftItem; // made on the left only; "\" at the end for a folder
        int direction;
        const wchar_t* answer;
        bool asked;
        bool leftKept, rightMade;
    } cases[] = {
        {"only copies: no question", L"a.txt", ID_BOTH_EQUAL, L"Cancel", false, true, true},
        {"a file deletion, cancelled", L"a.txt", ID_LEFT_LIKE_RIGHT, L"Cancel", true, true, false},
        {"a file deletion, confirmed", L"a.txt", ID_LEFT_LIKE_RIGHT, L"Continue", true, false, false},
        {"a folder deletion, cancelled", L"empty\\", ID_LEFT_LIKE_RIGHT, L"Cancel", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFolders f;
        std::wstring item = c.leftItem;
        bool folder = item.back() == L'\\';
        if (folder)
            item.pop_back();
        ASSERT_TRUE(folder ? f.left.MakeFolder(item) : f.left.WriteFile(item, "data"));
        UseFolders(f.left.Path(), f.right.Path());
        ASSERT_TRUE(Compare(c.direction));
        ASSERT_TRUE(SyncEnabled());

        DialogAnswerer answerer(L"Sync Summary", c.answer);
        answerer.Arm();
        Command(ID_SYNCHRONIZE);
        Pump();
        EXPECT_EQ(answerer.shown, c.asked ? 1 : 0);
        bool started = !c.asked || wcscmp(c.answer, L"Continue") == 0;
        ASSERT_TRUE(WaitForJobEnd());
        EXPECT_EQ(f.left.Exists(item), c.leftKept);
        EXPECT_EQ(f.right.Exists(item), c.rightMade);
        // After a sync a new comparison is needed; a cancelled one leaves the result as it was.
        EXPECT_EQ(SyncEnabled(), !started);
        EXPECT_EQ(window.difference.model.rows.size(), started ? 0u : 1u);
    }
}

namespace {
// How many of the names exist as files in the folder.
int CountPresent(const TempDir& folder, const std::vector<std::wstring>& names) {
    int present = 0;
    for (const std::wstring& name : names)
        present += folder.Exists(name) ? 1 : 0;
    return present;
}
} // namespace

// "Stop" pressed while the files are being copied: what was copied is equal on both sides and no
// longer listed, what was not is still listed as a copy with nothing of it on the right, and a
// new comparison finds exactly the rows the stopped sync left.
TEST_F(SyncCommandTest, StopWhileCopyingLeavesEveryRowAgreeingWithTheDisk) {
    bool stoppedMidway = false;
    for (int files = 300; files <= 2400 && !stoppedMidway; files *= 2) {
        SCOPED_TRACE(std::to_string(files) + " files");
        TwoFolders f;
        std::vector<std::wstring> names;
        std::string content(65536 + 100, 0);
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = char(i * 5 + i / 97);
        for (int i = 0; i < files; ++i) {
            names.push_back(L"f" + std::to_wstring(1000 + i) + L".bin");
            content[0] = char(i);
            ASSERT_TRUE(f.left.WriteFile(names.back(), content));
        }
        UseFolders(f.left.Path(), f.right.Path());
        ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
        ASSERT_EQ(window.difference.model.rows.size(), size_t(files));

        Command(ID_SYNCHRONIZE);
        std::wstring status;
        while (window.IsBusy()) {
            Pump();
            if (CountPresent(f.right, names) > 0) {
                Command(ID_STOP);
                status = window.rightStatus.GetText();
                break;
            }
        }
        ASSERT_TRUE(WaitForJobEnd());
        const int copied = CountPresent(f.right, names);
        if (copied == files)
            continue; // the copies were done before Stop came: try again with more of them
        stoppedMidway = true;
        EXPECT_EQ(status, L"Trying to stop, please wait...");
        EXPECT_GT(copied, 0);
        EXPECT_FALSE(SyncEnabled());

        // The rows are exactly the files not copied, each still planned as a copy to the right.
        std::set<std::wstring> listed;
        for (const DiffNode* row : window.difference.model.rows) {
            const std::wstring name = row->first.name;
            listed.insert(name);
            EXPECT_EQ(row->second.state, DiffState::FILE_COPY_TO_RIGHT)
                << "row " << std::string(name.begin(), name.end());
            EXPECT_FALSE(f.right.Exists(name)) << "listed as a copy but on the right";
        }
        EXPECT_EQ(listed.size() + size_t(copied), size_t(files));
        for (const std::wstring& name : names) {
            if (!f.right.Exists(name))
                continue;
            EXPECT_EQ(listed.count(name), 0u) << "copied but still listed";
            EXPECT_TRUE(f.right.ReadFile(name) == f.left.ReadFile(name)) << "a copy differs";
        }

        // A new comparison of the disk agrees with what the stopped sync left.
        ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
        const std::vector<std::wstring> again = RowNames();
        EXPECT_EQ(std::set<std::wstring>(again.begin(), again.end()), listed);
        for (int state : RowStates())
            EXPECT_EQ(state, DiffState::FILE_COPY_TO_RIGHT);
    }
    EXPECT_TRUE(stoppedMidway) << "every sync ended before Stop reached it";
}
