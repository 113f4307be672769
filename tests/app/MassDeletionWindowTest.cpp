// "Synchronize" of a plan that would delete most of a side, through the main window on real
// folders: the Sync Summary warns with the numbers, its focus starts on Cancel, and a plan of a
// smaller share shows no warning.
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"

#include <string>

namespace {

constexpr int ID_SUMMARY_CANCEL = 1002;
constexpr int ID_SUMMARY_FIRST_LINE = 1006; // under the counts

struct SeenSummary {
    std::wstring firstLine;
    bool focusOnCancel = false;
};

ModalAnswers::Action ReadAndCancel(SeenSummary& seen) {
    return [&seen](HWND dialog) {
        wchar_t text[512] = {};
        GetDlgItemTextW(dialog, ID_SUMMARY_FIRST_LINE, text, 512);
        seen.firstLine = text;
        seen.focusOnCancel = GetFocus() == GetDlgItem(dialog, ID_SUMMARY_CANCEL);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(ID_SUMMARY_CANCEL, BN_CLICKED), 0);
    };
}

} // namespace

class MassDeletionWindowTest : public MainWindowFixture {};

TEST_F(MassDeletionWindowTest, TheSyncSummaryWarnsOfAPlanThatEmptiesMostOfASide) {
    const struct {
        const char* what;
        int rightOnly; // files only on the right, beside one on both sides
        bool warned;
        const wchar_t* warning;
    } cases[] = {
        {"three of four", 3, true,
         L"The sync would delete 3 of 4 files on the right (75 %). Most of them in: docs (3)."},
        {"one of two", 1, false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(dir.WriteFile(L"L\\docs\\keep.txt", "k") && dir.WriteFile(L"R\\docs\\keep.txt", "k"));
        ASSERT_TRUE(dir.SetWriteTime(L"L\\docs\\keep.txt", 1500000000) &&
                    dir.SetWriteTime(L"R\\docs\\keep.txt", 1500000000));
        for (int i = 0; i < c.rightOnly; ++i)
            ASSERT_TRUE(dir.WriteFile(L"R\\docs\\old" + std::to_wstring(i) + L".txt", "o"));
        UseFolders(dir / L"L", dir / L"R");
        ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));

        SeenSummary seen;
        ModalAnswers answers;
        answers.Then(L"Sync Summary", ReadAndCancel(seen));
        Command(ID_SYNCHRONIZE);
        Pump();
        EXPECT_FALSE(window.IsBusy());
        if (c.warned) {
            EXPECT_EQ(seen.firstLine, c.warning);
        } else {
            EXPECT_EQ(seen.firstLine.find(L"would delete"), std::wstring::npos);
        }
        EXPECT_EQ(seen.focusOnCancel, c.warned);
        EXPECT_TRUE(dir.Exists(L"R\\docs\\old0.txt"));
    }
}
