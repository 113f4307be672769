// Window objects bound to real windows: the procedure's binding, the dispatch rules, anchors,
// creation of child and main windows, scrolling and the message loop.
#include "tests/win/WindowTestSupport.h"
#include "base/Units.h"
#include "win/GraphicsStartup.h"
#include "win/Label.h"
#include "win/Window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using WinTest::PlaceInParent;
using WinTest::Pump;
using WinTest::SameRect;

namespace {

using Log = std::vector<std::string>;

// A window that writes down which handler each message reached.
class RecordingWindow : public Win::Window {
public:
    // The name is stored as a pointer and not copied, so the string must outlive the object; the
    // string literals passed here do. Passing false leaves the class registration to other code,
    // as MainWindow does.
    explicit RecordingWindow(const wchar_t* name = L"PVTESTRECORD", bool registerClass = true)
        : className(name) {
        // Shared by all objects of this class, because a window class name can be registered once
        // per module while many tests create windows of the same class.
        static std::set<std::wstring> registered;
        // registerClass is tested first, so a name passed with false does not enter the set.
        // insert().second is true for a new name alone, which makes later objects skip the
        // registration. COLOR_WINDOW + 1 is the Win32 way to name a system colour as a class
        // brush.
        if (registerClass && registered.insert(className).second)
            RegisterWindowClass(LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    const wchar_t* GetClassName() override { return className; }

    // Logs the call before deciding. Returning false lets the dispatch go on, so a handler that
    // runs afterwards shows up as a second log entry; returning true claims the message and should
    // leave this entry alone in the log.
    bool OnControlEvent(WindowMessage* message) override {
        log.push_back("OnControlEvent");
        if (!takeEvents)
            return false;
        // An arbitrary marker. DispatchRules expects it back from SendMessageW, which proves that
        // the result set here reaches the sender.
        message->result = 77;
        return true;
    }
    bool OnOtherMessage(WindowMessage* message) override {
        // 0xC000 is the start of the range that RegisterWindowMessageW hands out. Lower numbers
        // are passed on without a log entry, because ordinary system messages would otherwise
        // disturb the exact log comparisons.
        if (message->message >= 0xC000)
            log.push_back("OnOtherMessage");
        return Window::OnOtherMessage(message);
    }
    // This handler and the five after it go through Note, which logs the name and still gives the
    // message its default processing.
    void OnCancelCommand(WindowMessage* message) override { Note("OnCancelCommand", message); }
    void OnVScroll(WindowMessage* message) override { Note("OnVScroll", message); }
    void OnHScroll(WindowMessage* message) override { Note("OnHScroll", message); }
    void OnDrawItem(WindowMessage* message) override { Note("OnDrawItem", message); }
    void OnUser3(WindowMessage* message) override { Note("OnUser3", message); }
    void OnUser10(WindowMessage* message) override { Note("OnUser10", message); }
    // Stores the message number instead of a name, so that its place relative to WM_GETMINMAXINFO
    // can be checked. The base handler has to run as well, since the answer to WM_NCCREATE decides
    // whether creation continues.
    void OnNcCreate(WindowMessage* message) override {
        seen.push_back(message->message);
        Window::OnNcCreate(message);
    }
    // Writes to the same list as OnNcCreate. If the object were given the early size query,
    // WM_GETMINMAXINFO would come first in seen.
    void OnGetMinMaxInfo(WindowMessage* message) override {
        seen.push_back(message->message);
        Window::OnGetMinMaxInfo(message);
    }

    // Handler names in order of arrival. Tests compare the whole list, so an unexpected extra call
    // fails them just as a missing one does.
    Log log;
    std::vector<UINT> seen;
    // The answer OnControlEvent gives: true claims the message, false declines it.
    bool takeEvents = false;

private:
    // The name is logged before Default runs, so whatever the default processing sends in turn is
    // logged after it.
    void Note(const char* name, WindowMessage* message) {
        log.push_back(name);
        Default(message);
    }
    const wchar_t* className;
};

// WS_POPUP alone has neither caption nor border, so the client area is exactly cx by cy and the
// tests can use round numbers. The window has no parent and is not shown.
HWND CreatePopup(Win::Window& window, int cx, int cy) {
    return window.Create(0, L"test", WS_POPUP, 0, 0, cx, cy, nullptr, 0);
}

// Records the order of the messages that the test class's windows receive.
std::vector<UINT> delivered;
// A WH_CALLWNDPROC hook runs before the window procedure receives a sent message. It therefore
// also sees messages that the procedure does not pass on to the window object, which is what makes
// delivered differ from seen.
LRESULT CALLBACK RecordDelivery(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(sent->hwnd, name, 64);
    // The hook covers every window of the thread, so the messages are filtered by the default
    // class name of RecordingWindow.
    if (std::wstring(name) == L"PVTESTRECORD")
        delivered.push_back(sent->message);
    // The first argument is ignored by the system, so the hook handle need not be kept for it.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

TEST(WindowProcedure, MessagesBeforeNcCreateGetDefaultProcessing) {
    RecordingWindow window;
    delivered.clear();
    // A hook limited to a thread of this process needs no module handle. It has to be in place
    // before Create, because the message of interest is sent during creation.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordDelivery, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // The style matters: a window with a sizing frame is asked for its size limits before
    // WM_NCCREATE arrives.
    HWND hwnd = window.Create(0, L"test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0);
    // Removed before the next assertion, because a failing ASSERT returns from the test and would
    // leave the hook installed for the tests that follow.
    UnhookWindowsHookEx(hook);
    ASSERT_NE(hwnd, nullptr);

    // The system asked for the size limits before WM_NCCREATE...
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.front(), (UINT)WM_GETMINMAXINFO);
    // ...and the object saw nothing before WM_NCCREATE.
    ASSERT_FALSE(window.seen.empty());
    EXPECT_EQ(window.seen.front(), (UINT)WM_NCCREATE);
    EXPECT_EQ(window.hwnd, hwnd);
    // The user data of the window holds the address of its object once creation is done; the
    // unbound window in the next test has 0 there.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&window));
}

TEST(WindowProcedure, CreationWithoutObjectIsReportedAndLeftUnbound) {
    RecordingWindow window; // registers the class
    // Must exist before the window is created: the message box appears inside CreateWindowExW and
    // would otherwise wait for a user.
    WinTest::MessageBoxWatcher watcher;
    // The last argument, the creation parameter, is null, so WM_NCCREATE carries no object to
    // bind. Creation still succeeds, and the test expects a valid handle.
    HWND hwnd = CreateWindowExW(0, L"PVTESTRECORD", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].caption, L"Win::Window::InternalWndProc");
    EXPECT_EQ(watcher.boxes[0].text, L"Invalid pointer during WM_NCCREATE");
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
    // Later messages of the unbound window get default processing.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 3, 0, 0), 0);
    // The object shares nothing but the class with this window, so WM_USER + 3 must not reach its
    // OnUser3.
    EXPECT_TRUE(window.log.empty());
    // No object is bound to this window, so the test destroys it itself.
    DestroyWindow(hwnd);
}

TEST(WindowProcedure, DispatchRules) {
    RecordingWindow window;
    ASSERT_NE(CreatePopup(window, 200, 100), nullptr);
    // A real control is needed because its handle in lParam is what tells a scroll-bar control
    // from the window's own bar. For a child window the menu argument carries the control id, here
    // 1500.
    HWND scrollBar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_HORZ, 0, 0, 100, 16, window.hwnd,
                                     reinterpret_cast<HMENU>(1500), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(scrollBar, nullptr);
    // The number is assigned at run time, at or above 0xC000, which is the limit OnOtherMessage
    // uses for logging.
    UINT registered = RegisterWindowMessageW(L"PairVaneTestRegistered");

    // Selects what lParam points to. The table cannot hold the pointers itself, because the
    // structures are built anew for each row.
    enum Source { None, ScrollBarControl, DrawButton, DrawMenu, Notify };
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        Source source;
        bool take;
        Log expected;
    };
    // Two rows guard against mix-ups. IDCANCEL and SB_PAGEUP are both 2, so a scroll message with
    // that code must not end in OnCancelCommand. The menu drawing row sets take, yet expects
    // OnDrawItem alone, since a menu item is not a control and OnControlEvent must not be asked.
    const Row rows[] = {
        {"cancel nobody takes",
         WM_COMMAND,
         MAKEWPARAM(IDCANCEL, 0),
         None,
         false,
         {"OnControlEvent", "OnCancelCommand"}},
        {"cancel taken", WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), None, true, {"OnControlEvent"}},
        {"other command", WM_COMMAND, MAKEWPARAM(1000, 0), None, false, {"OnControlEvent"}},
        {"scroll-bar control, horizontal",
         WM_HSCROLL,
         SB_LINEDOWN,
         ScrollBarControl,
         false,
         {"OnControlEvent"}},
        {"scroll-bar control, vertical",
         WM_VSCROLL,
         SB_LINEDOWN,
         ScrollBarControl,
         false,
         {"OnControlEvent"}},
        {"scroll-bar control, cancel code",
         WM_VSCROLL,
         IDCANCEL,
         ScrollBarControl,
         false,
         {"OnControlEvent"}},
        {"own vertical bar", WM_VSCROLL, SB_LINEDOWN, None, false, {"OnVScroll"}},
        {"own horizontal bar", WM_HSCROLL, SB_LINEDOWN, None, false, {"OnHScroll"}},
        {"button drawing", WM_DRAWITEM, 1000, DrawButton, false, {"OnControlEvent", "OnDrawItem"}},
        {"button drawing taken", WM_DRAWITEM, 1000, DrawButton, true, {"OnControlEvent"}},
        {"menu drawing", WM_DRAWITEM, 0, DrawMenu, true, {"OnDrawItem"}},
        {"notification", WM_NOTIFY, 1000, Notify, false, {"OnControlEvent"}},
        {"user 3", WM_USER + 3, 0, None, false, {"OnUser3"}},
        {"user 10", WM_USER + 10, 0, None, false, {"OnUser10"}},
        {"registered message", registered, 0, None, false, {"OnOtherMessage"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the entries of the previous row and, for the first row, whatever creation logged.
        window.log.clear();
        window.takeEvents = row.take;
        DRAWITEMSTRUCT item = {};
        item.CtlType = row.source == DrawMenu ? ODT_MENU : ODT_BUTTON;
        item.CtlID = 1000;
        NMHDR header = {scrollBar, 1000, (UINT)-2}; // NM_CLICK
        // Stays 0 for None, which marks a command without a control or a message from the window's
        // own scroll bar.
        LPARAM lParam = 0;
        if (row.source == ScrollBarControl)
            lParam = reinterpret_cast<LPARAM>(scrollBar);
        else if (row.source == DrawButton || row.source == DrawMenu)
            lParam = reinterpret_cast<LPARAM>(&item);
        else if (row.source == Notify)
            lParam = reinterpret_cast<LPARAM>(&header);
        // Sending within one thread calls the procedure directly. The log is complete on return,
        // and the addresses of item and header remain valid for the whole call.
        LRESULT result = SendMessageW(window.hwnd, row.message, row.wParam, lParam);
        EXPECT_EQ(window.log, row.expected);
        // The log must be checked as well as take: the menu drawing row has take set but does not
        // pass through OnControlEvent, so its result is not 77.
        if (row.take && row.expected.size() == 1 && row.expected[0] == "OnControlEvent") {
            EXPECT_EQ(result, 77);
        }
    }
}

TEST(WindowProcedure, DestroyedWindowReleasesTheObject) {
    RecordingWindow window;
    ASSERT_NE(CreatePopup(window, 50, 50), nullptr);
    HWND first = window.hwnd;
    // Destroying must both end the real window and clear hwnd, since a cleared handle is what lets
    // the same object create another window below.
    EXPECT_TRUE(window.Destroy(0));
    EXPECT_EQ(window.hwnd, nullptr);
    EXPECT_FALSE(IsWindow(first));
    // The object can carry a new window.
    HWND second = CreatePopup(window, 50, 50);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(window.hwnd, second);

    // Declared outside the block so that the handle can still be examined after its object is
    // gone.
    HWND third = nullptr;
    {
        RecordingWindow scoped;
        third = CreatePopup(scoped, 50, 50);
        ASSERT_NE(third, nullptr);
    }
    // An object that goes away takes its window with it.
    EXPECT_FALSE(IsWindow(third));
}

namespace {
struct AnchorCase {
    const char* name;
    // The order is left, right, top, bottom, one axis after the other, whereas RECT goes left,
    // top, right, bottom. Mind this when adding rows.
    Win::AnchorMode left, right, top, bottom;
    RECT design;
    // The parent's client size at design time, then the size to fit to.
    int designWidth, designHeight, width, height;
    RECT expected;
};
} // namespace

TEST(Anchors, FitToParentFollowsTheAnchorTable) {
    using namespace Win;
    // With a width going from 300 to 350, a SIDE right edge moves by 50 (110 to 160) and a CENTRE
    // one by 25 (110 to 135). Halves are taken separately: 301 to 400 gives 200 - 150 = 50, so
    // left goes from 10 to 60, where halving the difference of 99 would give 59. A FREE edge moves
    // along with its anchored partner and keeps the extent.
    const AnchorCase cases[] = {
        {"side/side, side/free",
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         AnchorMode::FREE,
         {10, 10, 110, 40},
         300,
         200,
         350,
         260,
         {10, 10, 160, 40}},
        {"centre with odd design width",
         AnchorMode::CENTRE,
         AnchorMode::CENTRE,
         AnchorMode::SIDE,
         AnchorMode::FREE,
         {10, 10, 110, 40},
         301,
         200,
         400,
         200,
         {60, 10, 160, 40}},
        {"free/side moves both edges",
         AnchorMode::FREE,
         AnchorMode::SIDE,
         AnchorMode::FREE,
         AnchorMode::SIDE,
         {10, 10, 110, 40},
         300,
         200,
         350,
         260,
         {60, 70, 160, 100}},
        {"side/centre",
         AnchorMode::SIDE,
         AnchorMode::CENTRE,
         AnchorMode::SIDE,
         AnchorMode::CENTRE,
         {10, 10, 110, 40},
         300,
         200,
         350,
         260,
         {10, 10, 135, 70}},
        {"centre/side and centre/free",
         AnchorMode::CENTRE,
         AnchorMode::SIDE,
         AnchorMode::CENTRE,
         AnchorMode::FREE,
         {10, 10, 110, 40},
         300,
         200,
         350,
         260,
         {35, 40, 160, 70}},
        {"free/centre",
         AnchorMode::FREE,
         AnchorMode::CENTRE,
         AnchorMode::SIDE,
         AnchorMode::FREE,
         {10, 10, 110, 40},
         300,
         200,
         350,
         200,
         {35, 10, 135, 40}},
        {"shrinking",
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         {10, 10, 110, 140},
         300,
         200,
         250,
         150,
         {10, 10, 60, 90}},
        {"shrinking odd, centre",
         AnchorMode::CENTRE,
         AnchorMode::CENTRE,
         AnchorMode::SIDE,
         AnchorMode::FREE,
         {100, 10, 200, 40},
         301,
         200,
         250,
         200,
         {75, 10, 175, 40}},
        {"back at the design size",
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         AnchorMode::SIDE,
         {10, 10, 110, 40},
         300,
         200,
         300,
         200,
         {10, 10, 110, 40}},
    };
    // The parent's real size plays no part in the expected values, because both sizes are handed
    // to FitToParent as arguments.
    RecordingWindow parent;
    ASSERT_NE(CreatePopup(parent, 400, 300), nullptr);
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Label child;
        ASSERT_NE(child.Create(0, L"", WS_CHILD | WS_VISIBLE, c.design.left, c.design.top,
                               c.design.right - c.design.left, c.design.bottom - c.design.top, parent.hwnd,
                               1000),
                  nullptr);
        // Set after Create and before FitToParent, which is the call that has to see them.
        child.anchorLeft = c.left;
        child.anchorRight = c.right;
        child.anchorTop = c.top;
        child.anchorBottom = c.bottom;
        // Start from elsewhere, so that the design rectangle must be the starting point.
        MoveWindow(child.hwnd, 1, 1, 5, 5, FALSE);
        child.FitToParent(c.designWidth, c.designHeight, c.width, c.height);
        RECT place = PlaceInParent(child.hwnd);
        EXPECT_TRUE(SameRect(place, c.expected))
            << place.left << "," << place.top << "," << place.right << "," << place.bottom;
    }
}

TEST(Anchors, EdgesThatStayLeaveTheWindowAlone) {
    using namespace Win;
    struct Row {
        const char* name;
        // Plain integers, so that a row can hold values such as 7 and -1 for the unknown modes.
        // The order is again left, right, top, bottom.
        int left, right, top, bottom;
    };
    const Row rows[] = {
        {"free/free", int(AnchorMode::FREE), int(AnchorMode::FREE), int(AnchorMode::FREE),
         int(AnchorMode::FREE)},
        {"side/free", int(AnchorMode::SIDE), int(AnchorMode::FREE), int(AnchorMode::SIDE),
         int(AnchorMode::FREE)},
        {"unknown modes", 7, int(AnchorMode::SIDE), -1, int(AnchorMode::SIDE)},
    };
    RecordingWindow parent;
    ASSERT_NE(CreatePopup(parent, 400, 300), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Label child;
        ASSERT_NE(child.Create(0, L"", WS_CHILD, 10, 10, 100, 30, parent.hwnd, 1000), nullptr);
        child.anchorLeft = (AnchorMode)row.left;
        child.anchorRight = (AnchorMode)row.right;
        child.anchorTop = (AnchorMode)row.top;
        child.anchorBottom = (AnchorMode)row.bottom;
        // A place different from the design rectangle, so that a FitToParent that wrongly restored
        // the design place would be noticed.
        MoveWindow(child.hwnd, 1, 2, 5, 6, FALSE);
        child.FitToParent(300, 200, 350, 260);
        // The place from MoveWindow as edges: 1 + 5 = 6 and 2 + 6 = 8. In the unknown row the SIDE
        // partner does not move either, so one unknown edge leaves its whole axis alone.
        RECT expected = {1, 2, 6, 8};
        EXPECT_TRUE(SameRect(PlaceInParent(child.hwnd), expected));
    }
}

namespace {
// A top-level window with one anchored label and one nested window holding a label of its own.
class LayoutWindow : public RecordingWindow {
public:
    LayoutWindow() : RecordingWindow(L"PVTESTLAYOUT") {}
    // Needs hwnd to be set already, since it is the parent of the controls. The order of creation
    // is also the order the test expects in ChildList.
    void CreateChildControls() override {
        label.Create(0, L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, hwnd, 1000);
        label.anchorRight = Win::AnchorMode::SIDE;
        nested.Create(0, L"", WS_CHILD | WS_VISIBLE, 0, 100, 200, 50, hwnd, 1001);
        // The parent is nested.hwnd, so nested must be created first. The test expects this label
        // in neither list: the outer window has two children and the nested one has none.
        inner.Create(0, L"", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, nested.hwnd, 1002);
    }
    Win::Label label;
    // Members are destroyed in reverse order and before the base class, so inner goes before
    // nested, and both go before the outer window's own base object.
    RecordingWindow nested;
    Win::Label inner;
};
} // namespace

TEST(Anchors, TopLevelWindowLaysOutItsRegisteredChildren) {
    LayoutWindow window;
    ASSERT_NE(CreatePopup(window, 300, 200), nullptr);
    EXPECT_EQ(window.DesignClientSize.cx, 300);
    EXPECT_EQ(window.DesignClientSize.cy, 200);
    ASSERT_EQ(window.ChildList.size(), 2u);
    EXPECT_EQ(window.ChildList[0], &window.label);
    EXPECT_EQ(window.ChildList[1], &window.nested);
    // A nested window collects no children.
    EXPECT_FALSE(window.nested.IsTopLevel);
    EXPECT_TRUE(window.nested.ChildList.empty());

    // SetWindowPos delivers the size change before it returns, so the new layout can be checked at
    // once without pumping messages.
    SetWindowPos(window.hwnd, nullptr, 0, 0, 350, 260, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(window.width, 350);
    EXPECT_EQ(window.height, 260);
    // The width grew by 50, so the right edge goes from 110 to 160. The height grew by 60, but top
    // and bottom stay, as anchorRight is the anchor the window changed.
    RECT grown = {10, 10, 160, 40};
    EXPECT_TRUE(SameRect(PlaceInParent(window.label.hwnd), grown));
    // Going back must restore the first rectangle exactly, which shows that the layout starts from
    // the design rectangle and does not pile up changes.
    SetWindowPos(window.hwnd, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    RECT back = {10, 10, 110, 40};
    EXPECT_TRUE(SameRect(PlaceInParent(window.label.hwnd), back));
}

TEST(Anchors, DefaultSizeTakesTheDesignSizeFromTheChildren) {
    LayoutWindow window;
    ASSERT_NE(window.Create(0, L"test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, 0),
              nullptr);
    // Largest right: the nested window's 200; largest bottom: its 150.
    EXPECT_EQ(window.DesignClientSize.cx, 201);
    // One more than the largest edge in each direction: 200 + 1 = 201 above and 150 + 1 = 151
    // here.
    EXPECT_EQ(window.DesignClientSize.cy, 151);
    RECT design = {0, 0, 201, 151};
    EXPECT_TRUE(SameRect(window.DesignRect, design));

    // The first resize measures the change from that design size.
    SetWindowPos(window.hwnd, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    // The client size depends on the frame of the system in use, so it is read back. With a client
    // width of 484, for example, the label's right edge would be 110 + 484 - 201 = 393.
    RECT client;
    GetClientRect(window.hwnd, &client);
    RECT expected = {10, 10, 110 + client.right - 201, 40};
    EXPECT_TRUE(SameRect(PlaceInParent(window.label.hwnd), expected));
}

namespace {
// Names a class that nobody registers, which makes the system refuse the creation.
class NoSuchClassWrapper : public Win::Module {
public:
    const wchar_t* GetClassName() override { return L"PVTESTNOSUCHCLASS"; }
};
} // namespace

TEST(Create, SecondCreateAndFailures) {
    RecordingWindow parent;
    HWND first = CreatePopup(parent, 200, 100);
    ASSERT_NE(first, nullptr);
    // A window object answers with the window it has.
    EXPECT_EQ(CreatePopup(parent, 300, 300), first);
    // The width stays at 200, so the second call's size of 300 was not taken over either.
    EXPECT_EQ(parent.width, 200);

    Win::Label label;
    EXPECT_TRUE(label.IsEnabled()); // no window yet
    EXPECT_EQ(label.id, -1);
    HWND labelWindow = label.Create(0, L"a", WS_CHILD, 1, 2, 30, 40, parent.hwnd, 1000);
    ASSERT_NE(labelWindow, nullptr);
    EXPECT_EQ(label.id, 1000);
    // A plain wrapper answers 0 and keeps its window and design rectangle.
    EXPECT_EQ(label.Create(0, L"b", WS_CHILD, 5, 5, 5, 5, parent.hwnd, 1001), nullptr);
    EXPECT_EQ(label.hwnd, labelWindow);
    // Position and size turned into edges: 1 + 30 = 31 and 2 + 40 = 42. The refused second call
    // must not have replaced them.
    RECT design = {1, 2, 31, 42};
    EXPECT_TRUE(SameRect(label.DesignRect, design));
    label.Enable(false);
    EXPECT_FALSE(label.IsEnabled());

    // A wrapper whose window is gone makes a new one.
    DestroyWindow(labelWindow);
    EXPECT_NE(label.Create(0, L"c", WS_CHILD, 1, 2, 30, 40, parent.hwnd, 1000), nullptr);

    // Created this late so that boxes counts from the failure below; the two provoked boxes are
    // then entries 0 and 1.
    WinTest::MessageBoxWatcher watcher;
    NoSuchClassWrapper missing;
    EXPECT_EQ(missing.Create(0, L"", WS_CHILD, 1, 2, 3, 4, parent.hwnd, 1000), nullptr);
    EXPECT_EQ(missing.hwnd, nullptr);
    EXPECT_TRUE(SameRect(missing.DesignRect, RECT{0, 0, 0, 0}));
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].caption, L"PVTESTNOSUCHCLASS");
    // The wording comes from elsewhere and may depend on the system's language, so the test asks
    // just for some text.
    EXPECT_FALSE(watcher.boxes[0].text.empty());

    // Set directly before the call, because other system calls in between could overwrite the
    // thread's last error.
    SetLastError(ERROR_FILE_NOT_FOUND);
    Win::ShowErrorFromLastError(nullptr);
    ASSERT_EQ(watcher.boxes.size(), 2u);
    EXPECT_EQ(watcher.boxes[1].caption, L"Error");
}

TEST(Create, CentimetresBecomePixelsOfTheDisplay) {
    RecordingWindow parent;
    ASSERT_NE(CreatePopup(parent, 400, 300), nullptr);
    Win::Label label;
    ASSERT_NE(label.CreateCm(0, L"", WS_CHILD, 2.54, 1.27, 0.5, 0.1, parent.hwnd, 1000), nullptr);
    // Each length on its own becomes pixels (the conversion's rounding is tested with the units).
    const RECT expected = {CmToPixels(2.54), CmToPixels(1.27), CmToPixels(2.54) + CmToPixels(0.5),
                           CmToPixels(1.27) + CmToPixels(0.1)};
    EXPECT_TRUE(SameRect(label.DesignRect, expected));
    EXPECT_TRUE(SameRect(PlaceInParent(label.hwnd), expected));
}

TEST(Module, IsEventTellsCommandsFromNotifications) {
    Win::Label label;
    // Set by hand, because IsEvent is tried here on a label without a window.
    label.id = 1000;
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        int code;
        bool expected;
    };
    // The high word of wParam decides. With 0 (menu) or 1 (accelerator) the low word is compared
    // with the code and the label's id of 1000 plays no part; with a notification code the low
    // word must be the label's id and the high word the code.
    const Row rows[] = {
        {"menu command", WM_COMMAND, MAKEWPARAM(32771, 0), 32771, true},
        {"accelerator", WM_COMMAND, MAKEWPARAM(32771, 1), 32771, true},
        {"other command", WM_COMMAND, MAKEWPARAM(32772, 0), 32771, false},
        {"own notification", WM_COMMAND, MAKEWPARAM(1000, EN_CHANGE), EN_CHANGE, true},
        {"other control's notification", WM_COMMAND, MAKEWPARAM(1001, EN_CHANGE), EN_CHANGE, false},
        {"other notification code", WM_COMMAND, MAKEWPARAM(1000, EN_KILLFOCUS), EN_CHANGE, false},
        {"not a command", WM_NOTIFY, MAKEWPARAM(32771, 0), 32771, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fourth value is 0 in every row, notifications included, so the distinction has to
        // come from the message number and wParam.
        WindowMessage message = {nullptr, row.message, row.wParam, 0, 0};
        EXPECT_EQ(label.IsEvent(&message, row.code), row.expected);
    }
}

TEST(Module, ScrollingMovesTheOwnScrollBars) {
    RecordingWindow window;
    ASSERT_NE(window.Create(0, L"", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 200, nullptr, 0), nullptr);
    window.SetVerticalRange(99, 10);
    // The same range for the horizontal bar: 0 to 99 with a page of 10. The highest position is
    // then 99 - 10 + 1 = 90.
    SCROLLINFO range = {sizeof range, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    SetScrollInfo(window.hwnd, SB_HORZ, &range, TRUE);
    struct Row {
        const char* name;
        bool horizontal;
        int code;
        int expected;
    };
    // The expected value is the old position minus the new one, so moving down or right is
    // negative. Bottom goes from 50 to the limit of 90, hence -40. SB_LEFT and SB_RIGHT have the
    // same numbers as SB_TOP and SB_BOTTOM, yet the horizontal bar must ignore them.
    const Row rows[] = {
        {"line up", false, SB_LINEUP, 1},
        {"line down", false, SB_LINEDOWN, -1},
        {"page up", false, SB_PAGEUP, 10},
        {"page down", false, SB_PAGEDOWN, -10},
        {"top", false, SB_TOP, 50},
        {"bottom, clamped", false, SB_BOTTOM, -40},
        {"end scroll", false, SB_ENDSCROLL, 0},
        {"line left", true, SB_LINELEFT, 1},
        {"page right", true, SB_PAGERIGHT, -10},
        {"left is not acted on", true, SB_LEFT, 0},
        {"right is not acted on", true, SB_RIGHT, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int bar = row.horizontal ? SB_HORZ : SB_VERT;
        // Every row starts from 50, since the row before may have moved the bar.
        SetScrollPos(window.hwnd, bar, 50, FALSE);
        WindowMessage message = {window.hwnd, (UINT)(row.horizontal ? WM_HSCROLL : WM_VSCROLL),
                                 MAKEWPARAM(row.code, 0), 0, 0};
        SCROLLINFO info = {};
        int moved =
            row.horizontal ? window.ScrollHorizontal(&message, info) : window.ScrollVertical(&message, info);
        EXPECT_EQ(moved, row.expected);
        // The real bar must agree with the returned distance: line down returns -1 and leaves the
        // bar at 51.
        EXPECT_EQ(GetScrollPos(window.hwnd, bar), 50 - row.expected);
    }

    // A window without scroll bars must report no movement.
    RecordingWindow plain;
    ASSERT_NE(CreatePopup(plain, 50, 50), nullptr);
    WindowMessage message = {plain.hwnd, WM_VSCROLL, SB_LINEDOWN, 0, 0};
    SCROLLINFO info = {};
    EXPECT_EQ(plain.ScrollVertical(&message, info), 0);
}

namespace {
class MainWindow : public RecordingWindow {
public:
    // Does not register the class in the constructor: the test expects the class to carry the
    // brush that is handed to CreateMainWindow.
    MainWindow() : RecordingWindow(L"PVTESTMAIN", false) {}
    // The base fills the structure first; the fields set afterwards replace its values.
    void GetCreateInfo(CREATESTRUCTW& info) override {
        Window::GetCreateInfo(info);
        info.style = WS_OVERLAPPEDWINDOW;
        info.x = 0;
        info.y = 0;
        info.cx = 200000; // out of reason: the system's default instead
        info.cy = 300;
    }
    void CreateChildControls() override {
        // The right edge is 10 + 240 = 250, from which the test expects a design width of 251.
        label.Create(0, L"", WS_CHILD | WS_VISIBLE, 10, 10, 240, 30, hwnd, 1000);
    }
    Win::Label label;
};
} // namespace

TEST(MainWindow, CreatedWithGraphicsAndEndsTheLoopWhenDestroyed) {
    HBRUSH background = CreateSolidBrush(RGB(220, 225, 235));
    {
        MainWindow window;
        HWND hwnd = window.CreateMainWindow(SW_SHOWNORMAL, background, GetModuleHandleW(nullptr));
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(window.IsTopLevel);
        EXPECT_TRUE(Win::GraphicsStarted());
        wchar_t caption[32] = {};
        GetWindowTextW(hwnd, caption, 32);
        EXPECT_STREQ(caption, L"PairVane");
        EXPECT_EQ(window.text, L"PairVane");
        RECT frame;
        GetWindowRect(hwnd, &frame);
        // Far below the requested 200000, which is enough to show that the width was replaced
        // without depending on the screen size.
        EXPECT_LT(frame.right - frame.left, 100000);
        // The width was replaced by the default: the design width comes from the child.
        EXPECT_EQ(window.DesignClientSize.cx, 251);
        RECT client;
        GetClientRect(hwnd, &client);
        // The height of 300 was accepted, so the design height is the real client height and does
        // not come from the label.
        EXPECT_EQ(window.DesignClientSize.cy, client.bottom);
        WNDCLASSEXW user = {};
        // GetClassInfoExW requires the structure's size to be filled in before the call.
        user.cbSize = sizeof user;
        EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"LATTIX_USERCONTROL", &user));
        EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND), reinterpret_cast<LONG_PTR>(background));
        EXPECT_NE(GetClassLongPtrW(hwnd, GCLP_HICON), 0); // icon 236 of the program's resources

        DestroyWindow(hwnd);
        // The window is already gone, so the loop can return only if its destruction has queued a
        // quit message with exit code 0.
        EXPECT_EQ(window.MessageLoop(104), 0);
    }
    // Checked after the block, because graphics are expected to end together with the main window
    // object.
    EXPECT_FALSE(Win::GraphicsStarted());
    DeleteObject(background);
}

TEST(MainWindow, LoopReturnsTheExitCode) {
    RecordingWindow window;
    ASSERT_NE(CreatePopup(window, 50, 50), nullptr);
    PostMessageW(window.hwnd, WM_USER + 3, 0, 0);
    // Although posted through a separate call, the quit message is handed out after the messages
    // waiting in the queue, so WM_USER + 3 is still dispatched first.
    PostQuitMessage(7);
    EXPECT_EQ(window.MessageLoop(104), 7);
    // The loop dispatched what came before the quit message.
    EXPECT_EQ(window.log, Log{"OnUser3"});
}
