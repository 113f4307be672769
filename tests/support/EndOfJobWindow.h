#pragma once
// A message-only window that receives a worker's end-of-job message.
#include "mt/ThreadObject.h"

#include <windows.h>

class EndOfJobWindow {
public:
    EndOfJobWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PvEndOfJobTarget";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               nullptr);
    }
    ~EndOfJobWindow() { DestroyWindow(hwnd); }
    EndOfJobWindow(const EndOfJobWindow&) = delete;
    EndOfJobWindow& operator=(const EndOfJobWindow&) = delete;
    HWND Handle() const { return hwnd; }

    // Pumps the queue until the end-of-job message arrives.
    MSG WaitForEndOfJob() {
        MSG msg = {};
        while (GetMessageW(&msg, hwnd, 0, 0) > 0) {
            if (msg.message == Mt::END_OF_JOB_MESSAGE)
                return msg;
            DispatchMessageW(&msg);
        }
        return msg;
    }
    // True when an end-of-job message is waiting (and takes it).
    bool HasQueuedEndOfJob() {
        MSG msg;
        return PeekMessageW(&msg, hwnd, Mt::END_OF_JOB_MESSAGE, Mt::END_OF_JOB_MESSAGE, PM_REMOVE) != 0;
    }

private:
    HWND hwnd = nullptr;
};
