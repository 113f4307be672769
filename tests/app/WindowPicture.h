#pragma once
// What the screen shows of a window, into a BMP file, for looking at the program by eye.
#include "cg/DDBitmap.h"

#include <windows.h>

// The display server draws after the program: with settleMs the window's messages are handled
// for that long before the screen is read.
inline bool SaveWindowPicture(HWND window, const wchar_t* path, DWORD settleMs = 0) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    for (DWORD start = GetTickCount(); GetTickCount() - start < settleMs;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(50);
    }
    RECT place = {0, 0, 0, 0};
    GetWindowRect(window, &place);
    const int cx = place.right - place.left;
    const int cy = place.bottom - place.top;
    CG::DDBitmap picture;
    HDC memory = picture.Create(window, cx, cy);
    HDC screen = GetDC(nullptr);
    BitBlt(memory, 0, 0, cx, cy, screen, place.left, place.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return picture.SaveBmp(path);
}
