// The wrappers of the standard controls on real controls: numbers from text boxes, list data,
// notifications and colour replies, toolbars, tooltips, list views and the window-less helpers.
#include "tests/win/WindowTestSupport.h"
#include "win/Button.h"
#include "win/ColorDlg.h"
#include "win/DropDownList.h"
#include "win/FileDlg.h"
#include "win/HourGlassCursor.h"
#include "win/ImageList.h"
#include "win/Label.h"
#include "win/ListView.h"
#include "win/Textbox.h"
#include "win/Toolbar.h"
#include "win/Tooltip.h"
#include "win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A parent whose control events go to the test.
class Parent : public Win::Window {
public:
    // The class is registered once per process, since a second registration of the same name
    // fails; after a failure the next Parent tries again. The window has no WS_VISIBLE, so the
    // controls are real but the test asks for nothing on the screen.
    Parent() {
        static bool registered = false;
        if (!registered)
            registered = RegisterWindowClass(LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        Create(0, L"parent", WS_POPUP, 0, 0, 400, 300, nullptr, 0);
    }
    const wchar_t* GetClassName() override { return L"PVTESTPARENT"; }
    bool OnControlEvent(WindowMessage* message) override { return events && events(message); }
    // May stay empty: OnControlEvent tests it first, because calling an empty std::function
    // throws. Messages that arrive while the controls are being created, before a test sets its
    // handler, are therefore answered with false.
    std::function<bool(WindowMessage*)> events;
};

const DWORD childStyle = WS_CHILD | WS_VISIBLE;

} // namespace

// Reads each text twice, once from a real edit control and once from a wrapper without a window,
// so both sources must give the same integer.
TEST(Textbox, NumbersFromTheText) {
    struct Row {
        const wchar_t* text;
        int integer;
        double real;
    };
    // The literals are split after \x2212 because a hexadecimal escape takes in every hexadecimal
    // digit that follows it. That character counts as a minus, and a comma is passed over, so the
    // first row gives -125 and not -12.5. Letters before the number are skipped. The integer stops
    // at the point or the exponent where the real number goes on: -1 against -1500. A value too
    // large for int ends at 2147483647, while the double still holds 1e20.
    const Row rows[] = {
        {L"\x2212"
         L"12,5",
         -125, -125},
        {L"", 0, 0},
        {L"1,234", 1234, 1234},
        {L"12.9", 12, 12.9},
        {L"a\x2212"
         L"5",
         -5, -5},
        {L"\x2212"
         L"1.5e3",
         -1, -1500},
        {L"12xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx34", 12, 12}, // only the first 32 characters count
        {L"no digits", 0, 0},
        {L"99999999999999999999", 2147483647, 1e20},
    };
    Parent parent;
    Win::Textbox box;
    ASSERT_NE(box.Create(0, nullptr, childStyle | ES_AUTOHSCROLL, 0, 0, 200, 20, parent.hwnd, 1000), nullptr);
    Win::Textbox kept; // no window: reads its kept text
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
        // The text goes in past the wrapper, so GetInt and GetDouble pass only if they ask the
        // control and not a copy kept earlier.
        SetWindowTextW(box.hwnd, row.text); // as typed by the user
        EXPECT_EQ(box.GetInt(), row.integer);
        EXPECT_DOUBLE_EQ(box.GetDouble(), row.real);
        kept.SetText(std::wstring(row.text));
        EXPECT_EQ(kept.GetInt(), row.integer);
    }
}

// Follows one textbox from before its window to after it: values set early are kept as text, then
// move into the control, whose styles and limit are read back.
TEST(Textbox, ValuesStylesAndLimits) {
    Win::Textbox box;
    box.SetInt(-42);
    EXPECT_EQ(box.text, L"-42");
    // A value set without a window is marked as pending.
    EXPECT_TRUE(box.PendingState);
    box.SetDouble(2.5);
    EXPECT_EQ(box.GetText(), L"2.5");

    Parent parent;
    // Create is given no text here, so what the control shows afterwards can come only from the
    // wrapper.
    ASSERT_NE(box.Create(0, nullptr, childStyle | ES_MULTILINE, 0, 0, 200, 60, parent.hwnd, 1000), nullptr);
    wchar_t shown[16] = {};
    GetWindowTextW(box.hwnd, shown, 16);
    EXPECT_STREQ(shown, L"2.5"); // the kept text went into the new control
    EXPECT_TRUE(box.IsMultiline());
    EXPECT_FALSE(box.IsPassword());
    box.SetPassword(true);
    EXPECT_TRUE(box.IsPassword());
    box.SetReadOnly(true);
    EXPECT_TRUE(box.IsReadOnly());
    box.SetMaxLength(259);
    EXPECT_EQ(box.GetMaxLength(), 259);
}

// Colour requests are sent to the parent as a control would send them, and the reply is judged by
// the brush returned and by the state left in the device context.
TEST(ColourReplies, TextboxAndLabelAnswerOnlyForThemselves) {
    Parent parent;
    Win::Textbox box;
    Win::Label label;
    Win::Label clear;
    ASSERT_NE(box.Create(0, nullptr, childStyle, 0, 0, 100, 20, parent.hwnd, 1000), nullptr);
    ASSERT_NE(label.Create(0, L"a", childStyle, 0, 30, 100, 20, parent.hwnd, 1001), nullptr);
    ASSERT_NE(clear.Create(0, L"b", childStyle, 0, 60, 100, 20, parent.hwnd, 1002), nullptr);
    box.SetBackColor(RGB(1, 2, 3));
    box.SetTextColor(RGB(4, 5, 6));
    label.SetBackColor(RGB(7, 8, 9));
    label.SetTextColor(RGB(10, 11, 12));
    clear.SetTransparent(true);
    // The wrappers are asked in turn until one accepts. Both labels wait for the same message, so
    // they have to tell their own request by the window in lParam; otherwise the first label would
    // also answer for the transparent one.
    parent.events = [&](WindowMessage* message) {
        return box.IsEvent(message, WM_CTLCOLOREDIT) || label.IsEvent(message, WM_CTLCOLORSTATIC) ||
               clear.IsEvent(message, WM_CTLCOLORSTATIC);
    };

    // One device context serves all the requests below, so colours and modes set by one reply are
    // still there at the next.
    HDC dc = GetDC(parent.hwnd);
    LRESULT brush = SendMessageW(parent.hwnd, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)box.hwnd);
    ASSERT_NE(brush, 0);
    LOGBRUSH description = {};
    // A brush handle does not tell its colour; GetObjectW reads it from the brush's description.
    GetObjectW((HBRUSH)brush, sizeof description, &description);
    EXPECT_EQ(description.lbColor, RGB(1, 2, 3));
    EXPECT_EQ(GetTextColor(dc), RGB(4, 5, 6));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    // The textbox's reply left the mode transparent; the label's request starts from opaque.
    SetBkMode(dc, OPAQUE);
    brush = SendMessageW(parent.hwnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)label.hwnd);
    ASSERT_NE(brush, 0);
    GetObjectW((HBRUSH)brush, sizeof description, &description);
    EXPECT_EQ(description.lbColor, RGB(7, 8, 9));
    EXPECT_EQ(GetTextColor(dc), RGB(10, 11, 12));
    EXPECT_EQ(GetBkColor(dc), RGB(7, 8, 9));

    // A new colour after the first request reaches the next one.
    label.SetBackColor(RGB(13, 14, 15));
    // Both controls have already answered once. A brush kept from that first answer would still
    // carry the old colour and fail the checks that follow.
    box.SetBackColor(RGB(16, 17, 18));
    brush = SendMessageW(parent.hwnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)label.hwnd);
    GetObjectW((HBRUSH)brush, sizeof description, &description);
    EXPECT_EQ(description.lbColor, RGB(13, 14, 15));
    brush = SendMessageW(parent.hwnd, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)box.hwnd);
    GetObjectW((HBRUSH)brush, sizeof description, &description);
    EXPECT_EQ(description.lbColor, RGB(16, 17, 18));

    // A transparent label answers with the stock null brush, which paints nothing, so what lies
    // behind the text is left as it is.
    brush = SendMessageW(parent.hwnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)clear.hwnd);
    EXPECT_EQ((HGDIOBJ)brush, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    // A request about another control is not theirs: default processing.
    WindowMessage other = {parent.hwnd, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)label.hwnd, 0};
    // The wrapper is asked directly, so its refusal is seen itself and not through what the parent
    // makes of it.
    EXPECT_FALSE(box.IsEvent(&other, WM_CTLCOLOREDIT));
    ReleaseDC(parent.hwnd, dc);
}

// Puts hand-made messages to the wrappers' IsEvent without sending them, and checks which wrapper
// accepts which. The windows are still needed: they give the wrappers their ids and handles to
// compare.
TEST(Notifications, EachWrapperRecognisesItsOwn) {
    Parent parent;
    Win::Button button;
    Win::DropDownList list;
    Win::ListView view;
    Win::Toolbar bar;
    Win::Button unborn; // id -1 until its window exists
    ASSERT_NE(button.Create(0, L"b", childStyle | BS_PUSHBUTTON, 0, 0, 50, 20, parent.hwnd, 1000), nullptr);
    ASSERT_NE(list.Create(0, nullptr, childStyle | CBS_DROPDOWNLIST, 0, 30, 50, 80, parent.hwnd, 1001),
              nullptr);
    ASSERT_NE(view.Create(0, nullptr, childStyle | LVS_REPORT, 0, 60, 100, 80, parent.hwnd, 1002), nullptr);
    ASSERT_NE(bar.Create(0, nullptr, childStyle | CCS_NORESIZE, 0, 150, 100, 30, parent.hwnd, 1003), nullptr);

    // Both headers carry the same code and differ in sender and id, so a refusal of the second
    // cannot be due to the code.
    NMHDR fromView = {view.hwnd, 1002, (UINT)LVN_ITEMCHANGED};
    NMHDR fromOther = {list.hwnd, 1001, (UINT)LVN_ITEMCHANGED};
    // Left all zero: a drawing request has to be matched by the id in wParam, not by the
    // structure.
    DRAWITEMSTRUCT item = {};
    // The wrapper is held through the common base, so one table serves all four kinds. The code is
    // the notification for WM_COMMAND and WM_NOTIFY, but for drawing it is the message number
    // itself.
    struct Row {
        const char* name;
        Win::Module& wrapper;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int code;
        bool expected;
    };
    // An id of -1 cut to 16 bits is 0xFFFF, the same as IDC_STATIC, and STN_CLICKED and BN_CLICKED
    // are both 0. A button without a window would thus take the click of a static control if it
    // compared the words alone. The toolbar rows differ from the list view's: there the sender
    // does not matter and only the code decides.
    const Row rows[] = {
        {"button click", button, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0, BN_CLICKED, true},
        {"other button's click", button, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0, BN_CLICKED, false},
        {"window-less button, IDC_STATIC click", unborn, WM_COMMAND, MAKEWPARAM(0xFFFF, STN_CLICKED), 0,
         BN_CLICKED, false},
        {"button drawing", button, WM_DRAWITEM, 1000, (LPARAM)&item, WM_DRAWITEM, true},
        {"list selection", list, WM_COMMAND, MAKEWPARAM(1001, CBN_SELCHANGE), 0, CBN_SELCHANGE, true},
        {"list drawing", list, WM_DRAWITEM, 1001, (LPARAM)&item, WM_DRAWITEM, true},
        {"another list's drawing", list, WM_DRAWITEM, 1000, (LPARAM)&item, WM_DRAWITEM, false},
        {"list view's own notification", view, WM_NOTIFY, 1002, (LPARAM)&fromView, (int)LVN_ITEMCHANGED,
         true},
        {"list view, other sender", view, WM_NOTIFY, 1001, (LPARAM)&fromOther, (int)LVN_ITEMCHANGED, false},
        {"toolbar, any sender", bar, WM_NOTIFY, 1001, (LPARAM)&fromOther, (int)LVN_ITEMCHANGED, true},
        {"toolbar, other code", bar, WM_NOTIFY, 1001, (LPARAM)&fromOther, (int)TTN_GETDISPINFOW, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WindowMessage message = {parent.hwnd, row.message, row.wParam, row.lParam, 0};
        EXPECT_EQ(row.wrapper.IsEvent(&message, row.code), row.expected);
    }
}

// Without a window the list can remember one chosen data value but no items; with a window the
// control's own items and selection count.
TEST(DropDownList, ItemsDataAndSelection) {
    Win::DropDownList list;
    EXPECT_FALSE(list.AddItem(L"lost", 1)); // no window: nothing to add to
    int data = 0;
    EXPECT_FALSE(list.GetSelectedData(data));
    // Nothing is there to search, so the value is simply kept and given back by GetSelectedData.
    EXPECT_TRUE(list.SelectByData(5));
    EXPECT_TRUE(list.GetSelectedData(data));
    EXPECT_EQ(data, 5);

    Parent parent;
    ASSERT_NE(list.Create(0, nullptr, childStyle | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent.hwnd, 1000),
              nullptr);
    EXPECT_EQ(list.GetCount(), 0); // the kept data does not fill the list
    // The 5 kept earlier is not reported any more: the control exists and has nothing selected.
    EXPECT_FALSE(list.GetSelectedData(data));
    EXPECT_TRUE(list.AddItem(L"abcdefghij", 10));
    EXPECT_TRUE(list.AddItem(std::wstring(L"second"), 20));
    EXPECT_TRUE(list.Items.Add(L"third", 30));
    EXPECT_EQ(list.Items.Count(), 3);
    EXPECT_EQ(list.GetItemData(2), 30);

    EXPECT_TRUE(list.SetSelectedIndex(1));
    // A search that finds nothing must leave the selection where it was, at index 1, rather than
    // clear it.
    EXPECT_FALSE(list.SelectByData(99));
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_TRUE(list.SelectByData(30));
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_TRUE(list.GetSelectedData(data));
    EXPECT_EQ(data, 30);

    // The text has 10 characters and needs 11 with its terminator. The smaller buffer is refused
    // outright instead of receiving a shortened text.
    wchar_t exact[10];
    EXPECT_FALSE(list.GetItemText(0, exact, 10)); // no room for the terminator
    wchar_t roomy[11];
    EXPECT_TRUE(list.GetItemText(0, roomy, 11));
    EXPECT_STREQ(roomy, L"abcdefghij");
    std::wstring itemText;
    EXPECT_TRUE(list.GetItemText(1, itemText));
    EXPECT_EQ(itemText, L"second");
    EXPECT_FALSE(list.GetItemText(7, itemText));

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.DeleteItem(7));
    // Emptying the list takes the selected item with it, so no data is left to report.
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.GetSelectedData(data));

    // Ending with nothing selected keeps no selection.
    list.SaveValue();
    // The value has to be saved while the control still exists. Afterwards the wrapper answers
    // from what it kept, and neither the early 5 nor the 30 selected later may come back.
    DestroyWindow(list.hwnd);
    EXPECT_FALSE(list.GetSelectedData(data));
}

// The check mark is set before the window exists, must arrive in the real control, and is carried
// back by SaveValue before the window goes.
TEST(Button, CheckStateWithAndWithoutWindow) {
    Win::Button box;
    EXPECT_FALSE(box.IsChecked());
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked());
    Parent parent;
    ASSERT_NE(box.Create(0, L"c", childStyle | BS_AUTOCHECKBOX, 0, 0, 80, 20, parent.hwnd, 1000), nullptr);
    // Asks the control itself, since IsChecked could also answer from the state kept in the
    // wrapper.
    EXPECT_EQ(SendMessageW(box.hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    box.SetChecked(false);
    EXPECT_FALSE(box.IsChecked());
    // The state kept before the window was checked; after saving, the control's last state,
    // unchecked, must have taken its place.
    box.SaveValue();
    DestroyWindow(box.hwnd);
    EXPECT_FALSE(box.IsChecked());
}

TEST(Toolbar, IdealSizeOfItsButtons) {
    Parent parent;
    Win::Toolbar bar;
    ASSERT_NE(bar.Create(0, nullptr,
                         childStyle | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0,
                         300, 30, parent.hwnd, 1000),
              nullptr);
    // The control learns the size of TBBUTTON from this message, which has to come before buttons
    // are added.
    SendMessageW(bar.hwnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar.hwnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(20, 20));
    TBBUTTON buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The buttons have no picture, so no image list is needed.
        buttons[i].iBitmap = I_IMAGENONE;
        buttons[i].idCommand = 32771 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = BTNS_BUTTON;
    }
    ASSERT_TRUE(SendMessageW(bar.hwnd, TB_ADDBUTTONSW, 3, (LPARAM)buttons));
    SIZE size = {0, 0};
    ASSERT_TRUE(bar.GetIdealSize(size));
    // Three buttons of at least 20 pixels make 60; the control may make them wider, hence no exact
    // width.
    EXPECT_GE(size.cx, 3 * 20);
    int rows = (int)SendMessageW(bar.hwnd, TB_GETROWS, 0, 0);
    int buttonHeight = HIWORD(SendMessageW(bar.hwnd, TB_GETBUTTONSIZE, 0, 0));
    // The spacing and the button height are read from the control because they can differ between
    // systems; cbSize and dwMask must be set for the spacing to be filled in.
    TBMETRICS metrics = {};
    metrics.cbSize = sizeof metrics;
    metrics.dwMask = TBMF_BUTTONSPACING;
    SendMessageW(bar.hwnd, TB_GETMETRICS, 0, (LPARAM)&metrics);
    EXPECT_EQ(rows, 1);
    // The formula holds for the single row checked above. With a spacing of 0 and buttons 22 high,
    // for example, the height would be 24.
    EXPECT_EQ(size.cy, 2 * metrics.cyButtonSpacing + buttonHeight + 2);
}

// Create is asked for a visible child with a text and an id, and the checks show what the tooltip
// makes of it: a topmost popup whose id is 0.
TEST(Tooltip, TopmostPopupWithTools) {
    Parent parent;
    Win::Textbox box;
    ASSERT_NE(box.Create(0, nullptr, childStyle, 0, 0, 100, 20, parent.hwnd, 1001), nullptr);
    Win::Tooltip tips;
    HWND hwnd = tips.Create(0, L"ignored", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent.hwnd, 1008);
    ASSERT_NE(hwnd, nullptr);
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & WS_CHILD, 0);
    EXPECT_NE(style & WS_POPUP, 0);
    EXPECT_NE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(tips.id, 0);
    // A second Create returns the window that is already there instead of making another.
    EXPECT_EQ(tips.Create(0, nullptr, 0, 0, 0, 0, 0, parent.hwnd, 1008), hwnd);

    EXPECT_TRUE(tips.AddTool(box.hwnd, 1001, L"Left Path"));
    EXPECT_EQ(SendMessageW(hwnd, TTM_GETTOOLCOUNT, 0, 0), 1);
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    wchar_t tipText[80] = {};
    // The control copies the tip's text to this address, so it must point to a buffer before the
    // tool is asked for.
    tool.lpszText = tipText;
    ASSERT_TRUE(SendMessageW(hwnd, TTM_ENUMTOOLSW, 0, (LPARAM)&tool));
    EXPECT_EQ(tool.hwnd, box.hwnd);
    EXPECT_EQ(tool.uId, 1001u);
    // The tool covers the textbox's whole width, the 100 given when it was created.
    EXPECT_EQ(tool.rect.right, 100);
    EXPECT_STREQ(tipText, L"Left Path");
}

// Fills a report list both cell by cell and by whole rows, then reads it back through the direct
// methods and through the Items and SubItem helpers, which must agree.
TEST(ListView, ColumnsItemsAndCells) {
    Parent parent;
    Win::ListView view;
    ASSERT_NE(view.Create(0, nullptr, childStyle | LVS_REPORT, 0, 0, 300, 200, parent.hwnd, 1000), nullptr);
    EXPECT_EQ(view.Columns.Add(L"Action", 120), 0);
    EXPECT_EQ(view.Columns.Add(L"Count", 60, LVCFMT_RIGHT), 1);
    EXPECT_EQ(view.GetColumnCount(), 2);
    EXPECT_EQ(view.GetColumnWidth(1), 60);

    int first = view.Items.Add(L"Copy", 0);
    EXPECT_EQ(first, 0);
    // Column 0 is the item's own text, so subitem 1 is the cell under "Count".
    EXPECT_TRUE(view.Items[first].SubItem(1).SetText(L"12"));
    const wchar_t* row[] = {L"Delete", L"3"};
    view.AddRow(row, 2);
    EXPECT_EQ(view.Items.Count(), 2);
    EXPECT_EQ(view.GetItemText(0, 0), L"Copy");
    EXPECT_EQ(view.Items[0].SubItem(1).GetText(), L"12");
    EXPECT_EQ(view.GetItemText(1, 1), L"3");
    // There is no column 6; the answer is an empty text and not an error.
    EXPECT_EQ(view.GetItemText(1, 1 + 5), L"");

    EXPECT_TRUE(view.Items[1].Select());
    EXPECT_TRUE(view.Items[1].IsSelected());
    EXPECT_EQ(view.GetSelectedCount(), 1);
    // The search goes on after the given index, so -1 includes the first row.
    EXPECT_EQ(view.GetNextSelected(-1), 1);
    EXPECT_TRUE(view.DeleteItem(0));
    EXPECT_TRUE(view.DeleteAllItems());
    EXPECT_EQ(view.GetItemCount(), 0);
}

TEST(FileDlg, DefaultsAndFilters) {
    Win::FileDlg dialog;
    // The size of OPENFILENAMEW in a 32-bit build; a 64-bit one has larger pointers and would fail
    // here.
    EXPECT_EQ(dialog.ofn.lStructSize, 88u);
    EXPECT_EQ(dialog.ofn.nMaxFile, 1024u);
    EXPECT_EQ(dialog.ofn.Flags, (DWORD)(OFN_EXPLORER | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(dialog.ofn.nFilterIndex, 0u);
    EXPECT_STREQ(dialog.ofn.lpstrDefExt, L"txt");
    const wchar_t expected[] = L"Text Documents (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
    // The filter is a list with NULs inside it, so the length is given explicitly. It includes the
    // literal's own terminator, and so the double NUL that ends the list is compared too.
    EXPECT_EQ(std::wstring(dialog.ofn.lpstrFilter, sizeof expected / sizeof(wchar_t)),
              std::wstring(expected, sizeof expected / sizeof(wchar_t)));

    dialog.SetFilter(L"Settings (*.pvn)\0*.pvn\0\0", 1, L"pvn");
    // 25 characters are 16 for the name, a NUL, 5 for the pattern, the two NULs written out and
    // the literal's own.
    EXPECT_EQ(std::wstring(dialog.filter, 25), std::wstring(L"Settings (*.pvn)\0*.pvn\0\0", 25));
    EXPECT_EQ(dialog.ofn.nFilterIndex, 1u);
    EXPECT_STREQ(dialog.ofn.lpstrDefExt, L"pvn");

    // A list longer than the buffer is cut and still ends with two NULs.
    std::wstring longFilter(600, L'x');
    // The NULs are appended one by one, since appending a literal stops at its first NUL.
    longFilter += L'\0';
    longFilter += L"*.x";
    longFilter += L'\0';
    longFilter += L'\0';
    std::wstring longExtension(40, L'e');
    dialog.SetFilter(longFilter.c_str(), 2, longExtension.c_str());
    // The 600 letters are cut after index 509, which leaves the last two places for the NULs.
    // Without both of them the dialog would read on past the buffer.
    EXPECT_EQ(dialog.filter[509], L'x');
    EXPECT_EQ(dialog.filter[510], 0);
    EXPECT_EQ(dialog.filter[511], 0);
    // The extension is cut as well, from 40 characters to 31.
    EXPECT_EQ(std::wstring(dialog.ofn.lpstrDefExt), std::wstring(31, L'e'));

    // The custom filter typed in one dialog is offered by the next.
    Win::FileDlg next;
    // Equal addresses, not merely equal texts: the dialogs share one buffer.
    EXPECT_EQ(next.ofn.lpstrCustomFilter, dialog.ofn.lpstrCustomFilter);
    EXPECT_EQ(next.ofn.nMaxCustFilter, 511u);
}

// The colours lie in one array shared by the dialogs, and constructing a dialog fills it anew. The
// change made through the first is therefore gone once the second exists, for both of them.
TEST(ColorDlg, EveryDialogStartsWithTheProgramsCustomColours) {
    Win::ColorDlg first;
    // The size of CHOOSECOLORW in a 32-bit build.
    EXPECT_EQ(first.cc.lStructSize, 36u);
    first.cc.lpCustColors[0] = RGB(1, 1, 1);
    Win::ColorDlg second;
    EXPECT_EQ(second.cc.lpCustColors, first.cc.lpCustColors);
    EXPECT_EQ(second.cc.lpCustColors[0], RGB(255, 200, 200));
    EXPECT_EQ(second.cc.lpCustColors[15], RGB(240, 240, 240));
}

TEST(ImageList, CreateAddAndReplace) {
    Win::ImageList images;
    // Before Create there is no list to add to, which is told by -1; later calls return the new
    // image's index, from 0.
    EXPECT_EQ(images.AddIcon(LoadIconW(nullptr, IDI_APPLICATION)), -1);
    ASSERT_NE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4), nullptr);
    EXPECT_EQ(images.AddIcon(LoadIconW(nullptr, IDI_APPLICATION)), 0);
    EXPECT_EQ(images.AddIcon(LoadIconW(nullptr, IDI_WARNING)), 1);
    // A second Create replaces the list: the two icons are gone and the count starts at 0.
    ASSERT_NE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images.GetHandle()), 0);
    images.Destroy();
    EXPECT_EQ(images.GetHandle(), nullptr);
}

TEST(HourGlassCursor, ShowsTheWaitCursorForItsLifetime) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // With a cursor before, and with none: the display count comes back either way.
    for (HCURSOR previous : {arrow, (HCURSOR) nullptr}) {
        SetCursor(previous);
        // ShowCursor can only report the display count by changing it: it returns the count after
        // the step. Raising it and taking off 1 gives the count before, and the call below undoes
        // the step.
        int before = ShowCursor(TRUE) - 1;
        ShowCursor(FALSE);
        {
            // The inner block ends the object's life before the checks that follow, so they see
            // what its destructor restored.
            Win::HourGlassCursor wait;
            EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
        }
        if (previous) {
            EXPECT_EQ(GetCursor(), previous);
        }
        // Measured in the same way as before; a show without its matching hide inside the wrapper
        // would make the two differ.
        EXPECT_EQ(ShowCursor(TRUE) - 1, before);
        ShowCursor(FALSE);
    }
}
