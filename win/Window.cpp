/*
 * Creates windows of the framework's own classes and routes their messages to virtual handlers.
 * Create passes the object to CreateWindowExW in a creation block; WindowProcedure binds it at
 * WM_NCCREATE, finds it in the window's user data afterwards and calls Dispatch. A top-level
 * window also collects the controls that announce themselves, refits them when its size changes
 * and ends the message loop when destroyed. CreateMainWindow prepares the control classes,
 * graphics and window classes before it calls Create; MessageLoop is run after that.
 */
#include "win/Window.h"

#include "win/ChildList.h"
#include "win/GraphicsStartup.h"
#include "win/HandlerTable.h"

#include <commctrl.h>

namespace Win {

namespace {
// What lpCreateParams points to: the object first.
struct CreationBlock {
    Window* object;
};

// CS_DBLCLKS is what makes the system send double-click messages at all; the two redraw flags
// repaint the whole client area on any size change.
const DWORD mainClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

// A class whose windows run through the framework's window procedure.
WNDCLASSEXW FrameworkClass(HINSTANCE instance, HCURSOR cursor, HBRUSH background, const wchar_t* name) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = mainClassStyle;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return windowClass;
}
} // namespace

Window::~Window() {
    if (HasWindow()) {
        // Unbind first: the derived parts of this object are gone already.
        UnbindWindow(hwnd, this);
        DestroyWindow(hwnd);
    }
    hwnd = nullptr;
    if (IsTopLevel)
        StopGraphics();
}

void Window::Default(WindowMessage* message) {
    message->result = DefWindowProcW(message->hwnd, message->message, message->wParam, message->lParam);
}

HWND Window::Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, int controlId) {
    // A live window is returned as it is, and the new arguments are ignored.
    if (HasWindow())
        return hwnd;
    hwnd = nullptr;
    DesignRect = MakeDesignRect(x, y, cx, cy);
    width = cx;
    height = cy;
    DesignClientSize = {cx, cy};
    id = controlId;
    // Set before CreateWindowExW, because messages such as WM_CREATE and WM_SIZE are handled
    // inside that call and OnSize and OnRegisterChild test this flag.
    IsTopLevel = !IsWindow(parent);
    // A local is enough: the block is read at WM_NCCREATE, before CreateWindowExW returns.
    CreationBlock block = {this};
    HWND created = CreateWindowExW(exStyle, GetClassName(), windowText, style, x, y, cx, cy, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                                   GetModuleInstance(), &block);
    if (!created) {
        ShowErrorFromLastError(GetClassName());
        // WindowProcedure may have stored a handle already, for example when WM_CREATE was
        // answered with -1, so it is cleared together with the sizes.
        hwnd = nullptr;
        DesignRect = {0, 0, 0, 0};
        DesignClientSize = {0, 0};
        width = 0;
        height = 0;
        id = 0;
        return nullptr;
    }
    hwnd = created;
    if (IsTopLevel) {
        StoreClientSize();
        LONG right = 0;
        LONG bottom = 0;
        // Children created during WM_CREATE can be in the list by now; their furthest right and
        // bottom edges are wanted.
        for (Module* child : ChildList) {
            if (child->DesignRect.right > right)
                right = child->DesignRect.right;
            if (child->DesignRect.bottom > bottom)
                bottom = child->DesignRect.bottom;
        }
        // CW_USEDEFAULT is no usable design size, so the extent of the children takes its place: a
        // furthest right edge of 399 gives 400, and no children give 1, so it is not 0. With an
        // explicit size the current width counts.
        DesignClientSize.cx = cx == (int)CW_USEDEFAULT ? right + 1 : width;
        DesignClientSize.cy = cy == (int)CW_USEDEFAULT ? bottom + 1 : height;
        DesignRect = {0, 0, DesignClientSize.cx, DesignClientSize.cy};
    }
    if (windowText)
        text = windowText;
    RegisterWithParent(parent);
    return hwnd;
}

int Window::MessageLoop(int acceleratorId) {
    HACCEL accelerators = LoadAcceleratorsW(GetModuleInstance(), MAKEINTRESOURCEW(acceleratorId));
    MSG msg = {};
    // GetMessage answers -1 on failure; that must end the loop instead of spinning.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // A translated key has already been sent as a command; dispatching it too would handle it
        // twice.
        if (accelerators && TranslateAcceleratorW(hwnd, accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // WM_QUIT carries the code given to PostQuitMessage, which is 0 from OnDestroy.
    return (int)msg.wParam;
}

void Window::GetCreateInfo(CREATESTRUCTW& info) {
    info.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    info.dwExStyle = 0;
    info.x = CW_USEDEFAULT;
    info.y = CW_USEDEFAULT;
    info.cx = CW_USEDEFAULT;
    info.cy = CW_USEDEFAULT;
}

void Window::CustomizeClass(WNDCLASSEXW&) {}

bool Window::OnOtherMessage(WindowMessage* message) {
    message->result = 0;
    return false;
}

void Window::CreateChildControls() {}

bool Window::OnControlEvent(WindowMessage*) {
    return false;
}

// The message carries the child's Module pointer in wParam. Only a top-level window keeps a list;
// any other passes the message to default processing.
void Window::OnRegisterChild(WindowMessage* message) {
    if (!IsTopLevel) {
        Default(message);
        return;
    }
    AddChild(ChildList, reinterpret_cast<Module*>(message->wParam));
    message->result = 1;
}

void Window::OnCancelCommand(WindowMessage* message) {
    Default(message);
}

// Only a top-level window ends the message loop; destroying a nested window must not quit the
// program.
void Window::OnDestroy(WindowMessage* message) {
    if (!IsTopLevel) {
        Default(message);
        return;
    }
    PostQuitMessage(0);
    message->result = 0;
}

void Window::OnSize(WindowMessage* message) {
    if (!IsTopLevel) {
        Default(message);
        return;
    }
    LayoutChildren();
    message->result = 1;
}

// Dispatch calls StoreClientSize before this for a top-level window, so the children are fitted to
// a fresh size.
void Window::OnDisplayChange(WindowMessage* message) {
    if (IsTopLevel)
        LayoutChildren();
    Default(message);
}

// The design size is what the children's rectangles were made for; width and height are the size
// to fit them to now.
void Window::LayoutChildren() {
    FitChildren(ChildList, DesignClientSize, width, height);
}

int Window::MessageBox(const std::wstring& messageText, const std::wstring& caption, UINT type) {
    return ::MessageBoxW(hwnd, messageText.c_str(), caption.c_str(), type);
}

int Window::MessageBox(const wchar_t* messageText, const wchar_t* caption, UINT type) {
    return ::MessageBoxW(hwnd, messageText, caption, type);
}

BOOL Window::Destroy(int) {
    // WM_DESTROY is handled inside this call, so the handle is cleared only afterwards.
    BOOL destroyed = DestroyWindow(hwnd);
    hwnd = nullptr;
    return destroyed;
}

// False also when the class name is registered already.
bool Window::RegisterWindowClass(HCURSOR cursor, HBRUSH background) {
    WNDCLASSEXW windowClass = FrameworkClass(GetModuleInstance(), cursor, background, GetClassName());
    return RegisterClassExW(&windowClass) != 0;
}

HWND Window::CreateMainWindow(int showCommand, HBRUSH background, HINSTANCE instance, int, int) {
    CREATESTRUCTW info = {};
    // The defaults first: an override may set only some of the fields.
    Window::GetCreateInfo(info);
    GetCreateInfo(info);
    // Large values set by an override mean the default position or size. CW_USEDEFAULT itself is
    // negative as an int, so it passes the test unchanged.
    for (int* value : {&info.x, &info.y, &info.cx, &info.cy}) {
        if (*value > 100000)
            *value = CW_USEDEFAULT;
    }

    // The control classes must be there before Create, since child controls are made while it
    // runs.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    StartGraphics();
    // The classes below are registered under this instance, and Create looks them up with
    // GetModuleInstance, so the two have to agree.
    SetModuleInstance(instance);

    HCURSOR arrow = static_cast<HCURSOR>(
        LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
    WNDCLASSEXW windowClass = FrameworkClass(instance, arrow, background, GetClassName());
    // A missing icon leaves the class without one; registration goes on.
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(236), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(236), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    CustomizeClass(windowClass);
    if (!RegisterClassExW(&windowClass))
        return nullptr;

    // The null brush paints nothing, so windows of this class show only the background their
    // handlers draw.
    WNDCLASSEXW userControl = FrameworkClass(instance, arrow, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)),
                                             L"LATTIX_USERCONTROL");
    RegisterClassExW(&userControl);

    IsTopLevel = true;
    HWND created =
        Create(info.dwExStyle, L"PairVane", info.style, info.x, info.y, info.cx, info.cy, nullptr, 0);
    if (!created)
        return nullptr;
    // Shown only after Create has finished its layout values; UpdateWindow then paints at once
    // instead of waiting for the message loop.
    ShowWindow(created, showCommand);
    UpdateWindow(created);
    return created;
}

void Window::Dispatch(WindowMessage* message) {
    switch (message->message) {
    case WM_CREATE:
        CreateChildControls();
        OnCreate(message);
        return;
    case WM_GETDLGCODE:
        OnGetDlgCode(message);
        return;
    case WM_DISPLAYCHANGE:
        if (IsTopLevel)
            StoreClientSize();
        OnDisplayChange(message);
        return;
    case WM_COMMAND:
        // Control events have the first say, even for IDCANCEL. A handled command keeps the result
        // its handler left, which is 0 unless changed.
        if (OnControlEvent(message))
            return;
        if (LOWORD(message->wParam) == IDCANCEL)
            OnCancelCommand(message);
        else
            Default(message);
        return;
    default:
        DispatchSharedRules(*this, message, Default);
        return;
    }
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* object = nullptr;
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* info = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (IsBadReadPtr(info, 48)) {
            MessageBoxW(hwnd, L"Invalid CREATESTRUCT pointer during WM_NCCREATE",
                        L"Win::Window::InternalWndProc", MB_ICONERROR);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        const CreationBlock* block = static_cast<const CreationBlock*>(info->lpCreateParams);
        if (!IsBadReadPtr(block, sizeof(CreationBlock)))
            object = block->object;
        if (IsBadReadPtr(object, sizeof(Window))) {
            MessageBoxW(hwnd, L"Invalid pointer during WM_NCCREATE", L"Win::Window::InternalWndProc",
                        MB_ICONERROR);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        // Stored here and not only in Create, because handlers that run during creation already
        // use hwnd.
        object->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    } else {
        // Messages that come before WM_NCCREATE, such as the first WM_GETMINMAXINFO of a top-level
        // window, find no object and get default processing.
        object = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!object)
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Handlers write their reply into this record; it starts at 0, which is the answer if none of
    // them sets it.
    WindowMessage record = {hwnd, message, wParam, lParam, 0};
    object->Dispatch(&record);
    // WM_NCDESTROY is the last message of a window, so the object is released only after its
    // handler has run.
    if (message == WM_NCDESTROY)
        ReleaseDestroyedWindow(hwnd, object);
    return record.result;
}

} // namespace Win
