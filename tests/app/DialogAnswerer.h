#pragma once
// Answers a modal dialog of the main window as a user would, from inside the dialog's own modal
// loop: a message posted before the command reaches a helper window once that loop runs, and
// finds the dialog then (it exists before its loop starts). Without a dialog the message arrives
// at the test's own pump and finds nothing.
#include <windows.h>

#include <cwchar>
#include <functional>

class DialogAnswerer {
public:
    // title: the dialog's caption; button: the text of the button to press; fill: run on the
    // dialog's window before the button is pressed.
    DialogAnswerer(const wchar_t* title, const wchar_t* button, std::function<void(HWND)> fill = {})
        : title(title), button(button), fill(std::move(fill)) {
        helper =
            CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(helper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogAnswerer::Procedure)));
    }
    ~DialogAnswerer() { DestroyWindow(helper); }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // Call right before the command that may show the dialog.
    void Arm() { PostMessageW(helper, WM_APP, 0, 0); }

    // How many times the dialog was there to answer.
    int shown = 0;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<DialogAnswerer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_APP) {
            EnumThreadWindows(GetCurrentThreadId(), &DialogAnswerer::FindDialog,
                              reinterpret_cast<LPARAM>(self));
            return 0;
        }
        return CallWindowProcW(self->original, hwnd, message, wParam, lParam);
    }

    static BOOL CALLBACK FindDialog(HWND window, LPARAM lParam) {
        auto* self = reinterpret_cast<DialogAnswerer*>(lParam);
        wchar_t caption[128] = {};
        GetWindowTextW(window, caption, 128);
        if (!IsWindowVisible(window) || wcscmp(caption, self->title) != 0)
            return TRUE;
        ++self->shown;
        if (self->fill)
            self->fill(window);
        self->pressed = nullptr;
        EnumChildWindows(window, &DialogAnswerer::FindButton, lParam);
        if (self->pressed)
            PostMessageW(self->pressed, BM_CLICK, 0, 0);
        return FALSE;
    }

    static BOOL CALLBACK FindButton(HWND child, LPARAM lParam) {
        auto* self = reinterpret_cast<DialogAnswerer*>(lParam);
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        if (wcscmp(text, self->button) != 0)
            return TRUE;
        self->pressed = child;
        return FALSE;
    }

    const wchar_t* title;
    const wchar_t* button;
    std::function<void(HWND)> fill;
    HWND helper = nullptr;
    HWND pressed = nullptr;
    WNDPROC original = nullptr;
};
