#pragma once
// A plain top-level window that parents the controls under test and keeps, in order, the
// notifications, forwarded keys and child registrations the controls send it. One window serves
// the whole test program: hiding a shown top-level window under a display without a window
// manager takes the X driver seconds, so the window is made once and left to the process's end.
#include <windows.h>

#include <vector>

struct ParentEvent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingParent {
public:
    RecordingParent(int clientWidth = 400, int clientHeight = 300) {
        static HWND shared = nullptr;
        if (!IsWindow(shared)) {
            WNDCLASSEXW windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = Procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            windowClass.lpszClassName = L"PvRecordingParent";
            RegisterClassExW(&windowClass);
            shared = CreateWindowExW(0, L"PvRecordingParent", L"test parent", WS_POPUP | WS_CLIPCHILDREN, 0,
                                     0, clientWidth, clientHeight, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
            ShowWindow(shared, SW_SHOW);
        }
        hwnd = shared;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowPos(hwnd, nullptr, 0, 0, clientWidth, clientHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(hwnd);
    }
    ~RecordingParent() {
        if (IsWindow(hwnd) && GetWindowLongPtrW(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    RecordingParent(const RecordingParent&) = delete;
    RecordingParent& operator=(const RecordingParent&) = delete;

    // Notification codes (HIWORD of wParam) of the WM_COMMAND messages from one control id.
    std::vector<int> Codes(int controlId) const {
        std::vector<int> codes;
        for (const ParentEvent& e : events) {
            if (e.message == WM_COMMAND && LOWORD(e.wParam) == controlId)
                codes.push_back(HIWORD(e.wParam));
        }
        return codes;
    }
    std::vector<ParentEvent> Of(UINT message) const {
        std::vector<ParentEvent> found;
        for (const ParentEvent& e : events) {
            if (e.message == message)
                found.push_back(e);
        }
        return found;
    }

    HWND hwnd = nullptr;
    std::vector<ParentEvent> events;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RecordingParent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && (message == WM_COMMAND || message == WM_KEYDOWN || message == WM_USER + 14)) {
            self->events.push_back({message, wParam, lParam});
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
