#pragma once
// Helpers of the window tests: pumping the thread's queue, a child's place in its parent, and a
// watcher that answers the message boxes a test provokes and remembers what they said.
#include <windows.h>

#include <string>
#include <vector>

namespace WinTest {

// Dispatches everything that is waiting in this thread's queue, WM_QUIT aside.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The window's rectangle in its parent's client coordinates.
inline RECT PlaceInParent(HWND child) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// While it lives, every message box of this thread is read and closed with OK as soon as it
// is shown.
class MessageBoxWatcher {
public:
    struct Box {
        std::wstring caption;
        std::wstring text;
    };

    MessageBoxWatcher() {
        current = this;
        hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxWatcher() {
        if (hook)
            UnhookWindowsHookEx(hook);
        current = nullptr;
    }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<Box> boxes;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && current) {
            HWND box = reinterpret_cast<HWND>(wParam);
            wchar_t name[32] = {};
            GetClassNameW(box, name, 32);
            if (std::wstring(name) == L"#32770" && !IsKnown(box)) {
                Box seen;
                wchar_t buffer[512] = {};
                GetWindowTextW(box, buffer, 512);
                seen.caption = buffer;
                EnumChildWindows(box, ReadStatic, reinterpret_cast<LPARAM>(&seen));
                current->boxes.push_back(seen);
                current->handled.push_back(box);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static BOOL CALLBACK ReadStatic(HWND child, LPARAM lParam) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        wchar_t buffer[512] = {};
        GetWindowTextW(child, buffer, 512);
        Box* seen = reinterpret_cast<Box*>(lParam);
        if (_wcsicmp(name, L"Static") == 0 && buffer[0] && seen->text.empty())
            seen->text = buffer;
        return TRUE;
    }
    static bool IsKnown(HWND box) {
        for (HWND h : current->handled)
            if (h == box)
                return true;
        return false;
    }

    static inline MessageBoxWatcher* current = nullptr;
    HHOOK hook = nullptr;
    std::vector<HWND> handled;
};

} // namespace WinTest
