/*
 * Ties a C++ object to one window. Create makes the window, stores the object's address in its
 * user data and registers the object with the parent; the destructor undoes the binding before it
 * destroys the window. DesignRect holds the placement given at creation, and FitToParent computes
 * from it, not from the current position, so repeated resizing adds up no rounding errors. Several
 * methods check HasWindow first, because the window can be gone before the object.
 */
#include "win/Module.h"

#include "win/ChildList.h"

#include "cg/Font.h"
#include "base/Units.h"
#include "base/UniqueHandle.h"

#include <cwchar>

namespace Win {

namespace {
HINSTANCE moduleInstance = nullptr;

// Pixels per centimetre first, then the length, as every centimetre position of the program.
int CreatePixels(double cm) {
    double perCm = GetDisplayDpi() / 2.54;
    // Adding 0.5 before the cut rounds to the nearest pixel: 2 cm at 96 dpi is 75.59, so 76.
    return (int)(perCm * cm + 0.5);
}

// One direction of the anchor table; false when the anchors keep both edges where they are.
bool MoveEdges(AnchorMode low, AnchorMode high, LONG& first, LONG& second, int full, int half) {
    switch (low) {
    case AnchorMode::FREE:
        if (high == AnchorMode::SIDE) {
            first += full;
            second += full;
            return true;
        }
        if (high == AnchorMode::CENTRE) {
            first += half;
            second += half;
            return true;
        }
        return false;
    case AnchorMode::SIDE:
        if (high == AnchorMode::SIDE) {
            second += full;
            return true;
        }
        if (high == AnchorMode::CENTRE) {
            second += half;
            return true;
        }
        return false;
    case AnchorMode::CENTRE:
        if (high == AnchorMode::FREE || high == AnchorMode::CENTRE) {
            first += half;
            second += half;
            return true;
        }
        if (high == AnchorMode::SIDE) {
            first += half;
            second += full;
            return true;
        }
        return false;
    default:
        return false;
    }
}
} // namespace

RECT MakeDesignRect(int x, int y, int cx, int cy) {
    // CW_USEDEFAULT is the most negative int: add without signed overflow.
    return {x, y, (LONG)((unsigned)x + (unsigned)cx), (LONG)((unsigned)y + (unsigned)cy)};
}

HINSTANCE GetModuleInstance() {
    return moduleInstance ? moduleInstance : GetModuleHandleW(nullptr);
}

void SetModuleInstance(HINSTANCE instance) {
    moduleInstance = instance;
}

void ShowErrorFromLastError(const wchar_t* caption) {
    // Read first, since later calls may overwrite the thread's error value.
    DWORD error = GetLastError();
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system writes a pointer, so the address of buffer is
    // passed.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
        error, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // The system allocated the text; it goes with this owner.
    Sys::UniqueLocal text(buffer);
    wchar_t fallback[64];
    const wchar_t* messageText = buffer;
    if (length == 0 || !buffer) {
        // The system has no text for this code: show its number.
        swprintf(fallback, 64, L"Error %lu", (unsigned long)error);
        messageText = fallback;
    }
    MessageBoxW(nullptr, messageText, caption ? caption : L"Error", MB_ICONERROR);
}

// Derived parts are already gone here, and DestroyWindow sends messages such as WM_DESTROY before
// it returns, so unbinding comes first. A window already destroyed, for example along with its
// parent, is skipped.
Module::~Module() {
    if (HasWindow()) {
        // Nothing may reach this object through the window any more.
        UnbindWindow(hwnd, this);
        DestroyWindow(hwnd);
    }
    hwnd = nullptr;
}

HWND Module::GetHwnd() {
    return hwnd;
}

void Module::SaveValue() {}

void Module::FitToParent(int designWidth, int designHeight, int parentWidth, int parentHeight) {
    RECT r = DesignRect;
    // Each size is halved on its own: a design width of 400 and a parent of 501 give full 101 and
    // half 250 - 200 = 50.
    bool horizontal = MoveEdges(anchorLeft, anchorRight, r.left, r.right, parentWidth - designWidth,
                                parentWidth / 2 - designWidth / 2);
    bool vertical = MoveEdges(anchorTop, anchorBottom, r.top, r.bottom, parentHeight - designHeight,
                              parentHeight / 2 - designHeight / 2);
    // The default anchors, SIDE low and FREE high, end here, so such a window is not touched.
    if (!horizontal && !vertical)
        return;
    if (!HasWindow())
        return;
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void Module::GetDesignRect(RECT& rect) {
    rect = DesignRect;
}

HWND Module::Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, int controlId) {
    if (HasWindow())
        return nullptr;
    hwnd = nullptr;
    DesignRect = MakeDesignRect(x, y, cx, cy);
    width = cx;
    height = cy;
    // hwnd stays null while this call runs and the user data is set only afterwards, so messages
    // sent during creation cannot find the object there. For a child window the menu argument
    // carries the control identifier.
    HWND created = CreateWindowExW(exStyle, GetClassName(), windowText, style, x, y, cx, cy, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                                   GetModuleInstance(), nullptr);
    if (!created) {
        ShowErrorFromLastError(GetClassName());
        DesignRect = {0, 0, 0, 0};
        return nullptr;
    }
    hwnd = created;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    id = controlId;
    RegisterWithParent(parent);
    return hwnd;
}

HWND Module::CreateCm(DWORD exStyle, const wchar_t* windowText, DWORD style, double x, double y, double cx,
                      double cy, HWND parent, int controlId) {
    return Create(exStyle, windowText, style, CreatePixels(x), CreatePixels(y), CreatePixels(cx),
                  CreatePixels(cy), parent, controlId);
}

bool Module::IsEvent(WindowMessage* message, int code) {
    if (message->message != WM_COMMAND)
        return false;
    int notification = HIWORD(message->wParam);
    int command = LOWORD(message->wParam);
    // Menus send 0, accelerators 1, and a button click is also 0; here code is compared with the
    // command identifier, not with a notification. Otherwise control and notification must both
    // match: wParam 0x03000065 fits id 101 with code 0x300 (EN_CHANGE).
    if (notification == 0 || notification == 1)
        return command == (code & 0xFFFF);
    return command == (id & 0xFFFF) && notification == code;
}

void Module::SetText(const wchar_t* newText) {
    SetWindowTextW(hwnd, newText);
}

int Module::GetText(std::wstring& out) {
    out.clear();
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return 0;
    std::wstring buffer(length + 1, L'\0');
    int copied = GetWindowTextW(hwnd, &buffer[0], length + 1);
    if (copied < 0)
        copied = 0;
    // The reported length can exceed the real one; cutting to the copied count also drops the
    // terminator.
    buffer.resize(copied);
    out = buffer;
    return copied;
}

int Module::GetText(wchar_t* buffer, int maxCount) {
    return GetWindowTextW(hwnd, buffer, maxCount);
}

// Refreshes the kept text from a live window; without one, the last kept text is returned. The
// reference is to the member, so a later call can change what it shows.
std::wstring& Module::GetText() {
    if (HasWindow())
        GetText(text);
    return text;
}

void Module::SetText(const std::wstring& newText) {
    text = newText;
    PendingState = true;
    if (HasWindow())
        SetWindowTextW(hwnd, text.c_str());
}

void Module::Show(int showCommand) {
    ShowWindow(hwnd, showCommand);
}

bool Module::IsVisible() {
    return IsWindowVisible(hwnd) == 1;
}

void Module::Enable(bool enable) {
    EnableWindow(hwnd, enable ? TRUE : FALSE);
}

bool Module::IsEnabled() {
    return !HasWindow() || IsWindowEnabled(hwnd) == 1;
}

void Module::SetFont(CG::Font& font) {
    SetFont(font.GetHandle());
}

void Module::SetFont(HFONT font) {
    // The low word of 0x10001 asks for an immediate redraw. The window does not own the font,
    // which must outlive its use there.
    if (HasWindow())
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0x10001);
}

HFONT Module::GetFont() {
    return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
}

int Module::GetTextLength() {
    return GetWindowTextLengthW(hwnd);
}

void Module::RegisterWithParent(HWND parent) {
    // SendMessageW waits, so the parent has handled the registration before Create returns.
    SendMessageW(parent, RegisterChildMessage, reinterpret_cast<WPARAM>(this), 0);
}

void Module::SetIcon(int iconId) {
    HINSTANCE instance = GetModuleInstance();
    // Shared images: the system keeps one copy per size and releases it with the module.
    HANDLE big = LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                            GetSystemMetrics(SM_CYICON), LR_COLOR | LR_SHARED);
    if (!big)
        big = LoadIconW(instance, MAKEINTRESOURCEW(iconId));
    HANDLE smallIcon =
        LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_COLOR | LR_SHARED);
    if (!smallIcon)
        smallIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconId));
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

namespace {
int Scroll(HWND hwnd, int bar, WindowMessage* message, SCROLLINFO& info, bool horizontal) {
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(hwnd, bar, &info))
        return 0;
    int old = info.nPos;
    int position = old;
    int code = LOWORD(message->wParam);
    if (horizontal && code > SB_THUMBTRACK)
        code = -1; // SB_LEFT and SB_RIGHT keep the position
    switch (code) {
    case SB_LINEUP:
        position = old - 1;
        break;
    case SB_LINEDOWN:
        position = old + 1;
        break;
    case SB_PAGEUP:
        position = old - (int)info.nPage;
        break;
    case SB_PAGEDOWN:
        position = old + (int)info.nPage;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // nTrackPos has 32 bits; the position in wParam has only 16.
        position = info.nTrackPos;
        break;
    default:
        break;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd, bar, &info, TRUE);
    info.fMask = SIF_POS;
    // The system clamps the position, so it is read back. With nMax 20, nPage 8 and old 10, a page
    // down asks for 18, gets 13 and returns -3.
    GetScrollInfo(hwnd, bar, &info);
    return old - info.nPos;
}

void SetRange(HWND hwnd, int bar, int maximum, int page) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // maximum is inclusive and the page limits the travel: maximum 99 with page 20 stops at
    // position 80.
    info.nMax = maximum;
    info.nPage = UINT(page);
    info.nPos = 0;
    SetScrollInfo(hwnd, bar, &info, TRUE);
}
} // namespace

int Module::ScrollVertical(WindowMessage* message, SCROLLINFO& info) {
    return Scroll(hwnd, SB_VERT, message, info, false);
}

int Module::ScrollHorizontal(WindowMessage* message, SCROLLINFO& info) {
    return Scroll(hwnd, SB_HORZ, message, info, true);
}

void Module::SetVerticalRange(int maximum, int page) {
    SetRange(hwnd, SB_VERT, maximum, page);
}

void Module::SetHorizontalRange(int maximum, int page) {
    SetRange(hwnd, SB_HORZ, maximum, page);
}

// Replaces the outer size that Create stored with the area inside the frame and scroll bars.
void Module::StoreClientSize() {
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
}

} // namespace Win
