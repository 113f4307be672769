// "Synchronize" from the main window on real folders: when the Sync Summary is asked, and what
// its answer does.
#include "tests/app/MainWindowFixture.h"

#include <cwchar>

namespace {
// Answers the "Sync Summary" by pressing one of its buttons, from inside the dialog's own modal
// loop: a message posted before "Synchronize" reaches a helper window once the loop runs, and
// finds the dialog then. Without a dialog it arrives at the test's own pump and finds nothing.
class SummaryAnswerer {
public:
    explicit SummaryAnswerer(const wchar_t* button) : button(button) {
        helper =
            CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(helper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SummaryAnswerer::Procedure)));
    }
    ~SummaryAnswerer() { DestroyWindow(helper); }

    // Call before the command that may show the summary.
    void Arm() { PostMessageW(helper, WM_APP, 0, 0); }

    int shown = 0;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<SummaryAnswerer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_APP) {
            EnumThreadWindows(GetCurrentThreadId(), &SummaryAnswerer::FindSummary,
                              reinterpret_cast<LPARAM>(self));
            return 0;
        }
        return CallWindowProcW(self->original, hwnd, message, wParam, lParam);
    }

    static BOOL CALLBACK FindSummary(HWND window, LPARAM lParam) {
        auto* self = reinterpret_cast<SummaryAnswerer*>(lParam);
        wchar_t title[64] = {};
        GetWindowTextW(window, title, 64);
        if (!IsWindowVisible(window) || wcscmp(title, L"Sync Summary") != 0)
            return TRUE;
        ++self->shown;
        self->pressed = nullptr;
        EnumChildWindows(window, &SummaryAnswerer::FindButton, lParam);
        if (self->pressed)
            PostMessageW(self->pressed, BM_CLICK, 0, 0);
        return FALSE;
    }

    static BOOL CALLBACK FindButton(HWND child, LPARAM lParam) {
        auto* self = reinterpret_cast<SummaryAnswerer*>(lParam);
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        if (wcscmp(text, self->button) != 0)
            return TRUE;
        self->pressed = child;
        return FALSE;
    }

    const wchar_t* button;
    HWND helper = nullptr;
    HWND pressed = nullptr;
    WNDPROC original = nullptr;
};
} // namespace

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

        SummaryAnswerer answerer(c.answer);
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
