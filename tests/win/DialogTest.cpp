// Modal dialogs from the in-memory template: how they end, which values their wrappers keep, and
// the layout of their children.
#include "tests/win/WindowTestSupport.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/DialogTemplate.h"
#include "win/DropDownList.h"
#include "win/Textbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using WinTest::PlaceInParent;
using WinTest::SameRect;

namespace {

// A wrapper that notes every SaveValue in a shared list.
template <class Base> class Noted : public Base {
public:
    void SaveValue() override {
        // With no list set the wrapper just saves. The id is noted before the base saves, so the
        // list shows the order in which the children were gone through.
        if (log)
            log->push_back(this->id);
        Base::SaveValue();
    }
    std::vector<int>* log = nullptr;
};

enum class Ending { CloseBox, Escape, CancelCommand, Ok, OwnResult };

// CreateChildControls builds three children, then OnInitDialog records what the controls hold at
// opening, plays the user's changes and posts the message that ends the dialog. The tests set the
// ending and the wrappers' values first, call BeginDialog and read the records afterwards.
class TestDialog : public Win::Dialog {
public:
    void CreateChildControls() override {
        SetText(L"Test dialog");
        box.Create(WS_EX_CLIENTEDGE, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10,
                   100, 20, hwnd, 1000);
        check.Create(0, L"check", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 40, 100, 20, hwnd,
                     1001);
        list.Create(0, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 10, 70, 100, 100, hwnd,
                    1002);
        list.anchorRight = Win::AnchorMode::SIDE;
    }
    bool OnControlEvent(WindowMessage* message) override {
        // 1234 is the notification code that the OwnResult ending posts with the check box's id
        // 1001.
        if (check.IsEvent(message, 1234)) { // the dialog's own end, with its own result
            Destroy(5);
            return true;
        }
        return Dialog::OnControlEvent(message);
    }
    void OnInitDialog(WindowMessage* message) override {
        // What is recorded down to the unknown command comes before the user's changes, so it
        // shows the state in which the dialog opened.
        wchar_t shown[64] = {};
        GetWindowTextW(box.hwnd, shown, 64);
        textAtOpen = shown;
        checkedAtOpen = SendMessageW(check.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
        designAtOpen = DesignClientSize;
        listAtOpen = PlaceInParent(list.hwnd);
        unknownCommand = SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1500, 0), 0);

        // What the user does.
        list.AddItem(L"first", 10);
        list.AddItem(L"second", 20);
        list.SetSelectedIndex(1);
        SetWindowTextW(box.hwnd, L"typed");
        // Flips whatever state the box opened with, so a saved value differs from the one set
        // before.
        SendMessageW(check.hwnd, BM_SETCHECK, checkedAtOpen ? BST_UNCHECKED : BST_CHECKED, 0);
        // The endings are posted, so the dialog's message loop takes them after this method has
        // returned; the dialog is not ended in the middle of its own initialisation.
        switch (ending) {
        case Ending::CloseBox:
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Ending::Escape:
            SetFocus(box.hwnd);
            PostMessageW(box.hwnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            break;
        case Ending::CancelCommand:
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            break;
        case Ending::Ok:
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            break;
        case Ending::OwnResult:
            // The low word is the child's id, the high word the notification code and lParam the
            // child's window, as in a control's own notification.
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1001, 1234), reinterpret_cast<LPARAM>(check.hwnd));
            break;
        }
        Dialog::OnInitDialog(message);
    }

    void NoteSaves(std::vector<int>* log) {
        box.log = log;
        check.log = log;
        list.log = log;
    }

    Ending ending = Ending::Ok;
    Noted<Win::Textbox> box;
    Noted<Win::Button> check;
    Noted<Win::DropDownList> list;
    std::wstring textAtOpen;
    bool checkedAtOpen = false;
    SIZE designAtOpen = {0, 0};
    RECT listAtOpen = {0, 0, 0, 0};
    LRESULT unknownCommand = -1;
};

} // namespace

TEST(Dialog, EndingDecidesWhatTheWrappersKeep) {
    struct Row {
        const char* name;
        Ending ending;
        int result;
        bool saved;
    };
    // Saving does not hang on the result being 1: the dialog's own result 5 saves as well, while
    // the three ways of cancelling give 0 and save nothing.
    const Row rows[] = {
        {"close box", Ending::CloseBox, 0, false},           {"escape key", Ending::Escape, 0, false},
        {"cancel command", Ending::CancelCommand, 0, false}, {"ok", Ending::Ok, 1, true},
        {"own result", Ending::OwnResult, 5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestDialog dialog;
        std::vector<int> saves;
        dialog.NoteSaves(&saves);
        dialog.ending = row.ending;
        // No window exists yet, so the wrappers have to hold these values until the controls are
        // created. 99 matches neither item added later, which tells a kept value from a saved one.
        dialog.box.SetText(std::wstring(L"before"));
        dialog.check.SetChecked(true);
        dialog.list.SelectByData(99);

        EXPECT_EQ(dialog.BeginDialog(nullptr), row.result);
        EXPECT_EQ(dialog.hwnd, nullptr);
        // Values set before the dialog ran were in the controls when it opened.
        EXPECT_EQ(dialog.textAtOpen, L"before");
        EXPECT_TRUE(dialog.checkedAtOpen);
        EXPECT_EQ(dialog.unknownCommand, 0);

        int data = 0;
        EXPECT_TRUE(dialog.list.GetSelectedData(data));
        // After a save the box holds the typed text, the check box is flipped to unchecked and the
        // list gives 20, the data of the item at index 1. After a cancel the old values stand,
        // though the controls had changed.
        if (row.saved) {
            EXPECT_EQ(saves, (std::vector<int>{1000, 1001, 1002}));
            EXPECT_EQ(dialog.box.GetText(), L"typed");
            EXPECT_FALSE(dialog.check.IsChecked());
            EXPECT_EQ(data, 20);
            EXPECT_TRUE(dialog.ChildList.empty());
        } else {
            EXPECT_TRUE(saves.empty());
            EXPECT_EQ(dialog.box.GetText(), L"before");
            EXPECT_TRUE(dialog.check.IsChecked());
            EXPECT_EQ(data, 99);
            EXPECT_EQ(dialog.ChildList.size(), 3u);
        }
    }
}

TEST(Dialog, RunAgainAfterCancelSavesEachChildOnce) {
    TestDialog dialog;
    std::vector<int> saves;
    dialog.NoteSaves(&saves);
    dialog.ending = Ending::CloseBox;
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
    // The same three wrappers get new windows while they are still listed from the first run; a
    // child listed twice would put its id into saves twice.
    dialog.ending = Ending::Ok;
    EXPECT_EQ(dialog.BeginDialog(nullptr), 1);
    EXPECT_EQ(saves, (std::vector<int>{1000, 1001, 1002}));
    EXPECT_EQ(dialog.box.GetText(), L"typed");
}

TEST(Dialog, TemplateSizeGivesTheDesignClientSize) {
    DLGTEMPLATE dialogTemplate = {};
    Win::SetDefaultTemplate(dialogTemplate);
    EXPECT_EQ(dialogTemplate.style, 0x90C80880u);
    EXPECT_EQ(dialogTemplate.cx, 100);
    EXPECT_EQ(dialogTemplate.cy, 80);
    LONG base = GetDialogBaseUnits();
    SIZE size = Win::TemplateClientSize(dialogTemplate);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height: 100 / 4 = 25 and 80 / 8 = 10. With base units of 8 by 16 the client size would
    // be 200 by 160.
    EXPECT_EQ(size.cx, 25 * LOWORD(base));
    EXPECT_EQ(size.cy, 10 * HIWORD(base));

    TestDialog dialog;
    dialog.ending = Ending::Ok;
    ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
    EXPECT_EQ(dialog.designAtOpen.cx, size.cx);
    EXPECT_EQ(dialog.designAtOpen.cy, size.cy);
    // Before the dialog showed, its children were fitted to its real client size.
    RECT expected = {10, 70, 110 + dialog.width - size.cx, 170};
    RECT list = dialog.listAtOpen;
    list.bottom = list.top + 100; // a drop-down list shows only its closed height
    // The right edge starts at 10 + 100 = 110 and moves by the difference between the real and the
    // design client width; the other edges stay.
    EXPECT_TRUE(SameRect(list, expected));
}

namespace {
// A resizable dialog that grows itself once it is shown.
class GrowingDialog : public TestDialog {
public:
    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override {
        Dialog::GetDialogTemplate(dialogTemplate);
        dialogTemplate.style |= WS_THICKFRAME;
    }
    // Grows the window before the base records listAtOpen, so that the place it notes is the one
    // after the resize.
    void OnInitDialog(WindowMessage* message) override {
        RECT frame;
        GetWindowRect(hwnd, &frame);
        SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        TestDialog::OnInitDialog(message);
    }
};
} // namespace

TEST(Dialog, ResizingLaysOutTheChildrenAgain) {
    GrowingDialog dialog;
    dialog.ending = Ending::Ok;
    ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
    RECT list = dialog.listAtOpen;
    EXPECT_EQ(list.left, 10);
    EXPECT_EQ(list.right, 110 + dialog.width - dialog.DesignClientSize.cx);
    // Without this the check above could also pass if the window had not grown.
    EXPECT_GE(dialog.width - dialog.DesignClientSize.cx, 40);
}

namespace {
// Notes the caption icons as the children are about to be created.
class IconDialog : public TestDialog {
public:
    void CreateChildControls() override {
        bigIcon = SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0;
        smallIcon = SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) != 0;
        TestDialog::CreateChildControls();
    }
    bool bigIcon = false;
    bool smallIcon = false;
};
} // namespace

TEST(Dialog, CaptionIconIsSetBeforeTheChildren) {
    // Without icon 236 among the program's resources the first row could not show one, so the test
    // stops here.
    ASSERT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(236), MAKEINTRESOURCEW(14)), nullptr); // RT_GROUP_ICON
    struct Row {
        int icon;
        bool shown;
    };
    for (const Row& row : {Row{236, true}, Row{-1, false}}) {
        SCOPED_TRACE(row.icon);
        IconDialog dialog;
        dialog.ending = Ending::Ok;
        ASSERT_EQ(dialog.BeginDialog(nullptr, row.icon), 1);
        EXPECT_EQ(dialog.iconId, row.icon);
        EXPECT_EQ(dialog.bigIcon, row.shown);
        EXPECT_EQ(dialog.smallIcon, row.shown);
    }
}

namespace {
// A dialog that makes its extra box only while asked to.
class OptionalBoxDialog : public TestDialog {
public:
    void CreateChildControls() override {
        TestDialog::CreateChildControls();
        // Without the flag the wrapper has no window in that run, but may still be listed from an
        // earlier one.
        if (withExtra)
            extra.Create(0, nullptr, WS_CHILD | WS_VISIBLE, 10, 100, 100, 20, hwnd, 1003);
    }
    bool withExtra = true;
    Win::Textbox extra;
};
} // namespace

TEST(Dialog, ChildWithoutWindowKeepsItsValueWhenTheDialogSaves) {
    OptionalBoxDialog dialog;
    dialog.extra.SetText(std::wstring(L"kept"));
    dialog.ending = Ending::CloseBox;
    ASSERT_EQ(dialog.BeginDialog(nullptr), 0); // the box registered, and the list is kept
    dialog.withExtra = false;
    dialog.ending = Ending::Ok;
    // This run saves with the extra box still listed but without a window; taking its text from
    // there would lose the kept value.
    ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
    EXPECT_EQ(dialog.extra.GetText(), L"kept");
}
