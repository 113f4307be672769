#pragma once
// Runs a real modal dialog in the test's own process and acts on it from inside its message loop:
// once the dialog has initialised, the script gets the dialog's window and may read its controls,
// type into them and press its buttons, as a user would.
#include "win/Dialog.h"

#include <windows.h>

#include <functional>

template <class DialogClass> class ScriptedDialog : public DialogClass {
public:
    // Result given when the script left the dialog open.
    static constexpr int LEFT_OPEN = -2;

    std::function<void(HWND)> script;

    void OnInitDialog(WindowMessage* message) override {
        DialogClass::OnInitDialog(message);
        PostMessageW(this->hwnd, RUN_SCRIPT, 0, 0);
    }

    bool OnOtherMessage(WindowMessage* message) override {
        if (message->message == RUN_SCRIPT) {
            if (script)
                script(this->hwnd);
            // Ends a dialog that the script left open. It goes round the queue a few times first,
            // so that what the script posted (a key, a close request and what follows from them)
            // is handled before it.
            PostMessageW(this->hwnd, END_LEFT_OPEN, ROUNDS, 0);
            message->result = TRUE;
            return true;
        }
        if (message->message == END_LEFT_OPEN) {
            if (message->wParam > 0)
                PostMessageW(this->hwnd, END_LEFT_OPEN, message->wParam - 1, 0);
            else
                EndDialog(this->hwnd, LEFT_OPEN);
            message->result = TRUE;
            return true;
        }
        return DialogClass::OnOtherMessage(message);
    }

private:
    static constexpr UINT RUN_SCRIPT = WM_APP + 1;
    static constexpr UINT END_LEFT_OPEN = WM_APP + 2;
    static constexpr WPARAM ROUNDS = 10;
};

// Ways a user ends a dialog without a button of its own.
inline void PressEscape(HWND dialog) {
    HWND focus = GetFocus();
    PostMessageW(focus ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
}
inline void PressCloseBox(HWND dialog) {
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}
// The notification a button sends its dialog when it is clicked. (BM_CLICK does the same through
// the mouse messages, but Wine spends seconds in it.)
inline void Click(HWND dialog, int controlId) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, controlId)));
}
inline std::wstring WindowText(HWND window) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(window, buffer, 4096);
    return buffer;
}
