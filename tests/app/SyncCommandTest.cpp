// "Synchronize" from the main window on real folders: when the Sync Summary is asked, and what
// its answer does.
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"

#include <cwchar>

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
        EXPECT_EQ(window.difference.rows.size(), started ? 0u : 1u);
    }
}
