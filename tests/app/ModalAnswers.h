#pragma once
// Answers the modal windows of this thread (message boxes, file dialogs) in turn, the way a user
// would, and remembers what each one showed. Each answer names the caption it expects; a window
// that comes when no answer is left, or with another caption, is cancelled and recorded, so that
// a test never waits on a question it did not expect.
#include <windows.h>

#include <cwchar>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ModalAnswers {
public:
    struct Seen {
        std::wstring caption;
        std::wstring text; // a message box's message
        bool yes = false, no = false, cancel = false, ok = false;
        HICON icon = nullptr; // a message box's icon
        bool expected = true;
    };
    using Action = std::function<void(HWND)>;

    ModalAnswers() {
        current = this;
        helper =
            CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            helper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ModalAnswers::HelperProcedure)));
        hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~ModalAnswers() {
        if (hook)
            UnhookWindowsHookEx(hook);
        DestroyWindow(helper);
        current = nullptr;
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // The next window must have this caption; act answers it.
    ModalAnswers& Then(const wchar_t* caption, Action act) {
        answers.push_back({caption, std::move(act)});
        return *this;
    }

    // Every window with this caption that no answer in turn takes gets this one.
    ModalAnswers& Always(const wchar_t* caption, Action act) {
        standing.push_back({caption, std::move(act)});
        return *this;
    }

    // Presses the button with this id (IDYES, IDNO, IDCANCEL, IDOK).
    static Action Press(int id) {
        return [id](HWND window) { PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    }
    // Types the name into a file dialog's name box and presses its Open or Save button.
    static Action ChooseFile(const std::wstring& name) {
        return [name](HWND dialog) {
            // The name box is an edit field, or a combo box with one, by the dialog's style.
            for (int id : {0x480 /* edt1 */, 0x47c /* cmb13 */})
                if (HWND box = GetDlgItem(dialog, id))
                    SetWindowTextW(box, name.c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
    }

    // Answers not used yet.
    size_t Left() const { return answers.size(); }

    std::vector<Seen> seen;

private:
    struct Answer {
        std::wstring caption;
        Action act;
    };

    // The window is answered from its own modal loop, once it has finished its set-up (a file
    // dialog fills its lists after it is first activated).
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && current)
            PostMessageW(current->helper, WM_APP, wParam, 0);
        // A later window may get the same handle.
        if (code == HCBT_DESTROYWND && current)
            current->Forget(reinterpret_cast<HWND>(wParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void Activated(HWND window) {
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (wcscmp(name, L"#32770") != 0)
            return;
        for (HWND h : handled)
            if (h == window)
                return;
        handled.push_back(window);
        Seen s;
        s.caption = Text(window);
        EnumChildWindows(window, ReadChild, reinterpret_cast<LPARAM>(&s));
        s.yes = GetDlgItem(window, IDYES) != nullptr;
        s.no = GetDlgItem(window, IDNO) != nullptr;
        s.cancel = GetDlgItem(window, IDCANCEL) != nullptr;
        s.ok = GetDlgItem(window, IDOK) != nullptr;
        if (!answers.empty() && answers.front().caption == s.caption) {
            Action act = std::move(answers.front().act);
            answers.pop_front();
            seen.push_back(s);
            act(window);
            return;
        }
        for (const Answer& answer : standing)
            if (answer.caption == s.caption) {
                seen.push_back(s);
                answer.act(window);
                return;
            }
        s.expected = false;
        seen.push_back(s);
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }

    static LRESULT CALLBACK HelperProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP && current) {
            HWND window = reinterpret_cast<HWND>(wParam);
            if (IsWindow(window) && IsWindowVisible(window))
                current->Activated(window);
            return 0;
        }
        return CallWindowProcW(current ? current->original : DefWindowProcW, hwnd, message, wParam, lParam);
    }

    void Forget(HWND window) {
        for (size_t i = 0; i < handled.size(); ++i)
            if (handled[i] == window) {
                handled.erase(handled.begin() + long(i));
                return;
            }
    }

    static std::wstring Text(HWND window) {
        std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(size_t(GetWindowTextW(window, &text[0], int(text.size()))));
        return text;
    }

    static BOOL CALLBACK ReadChild(HWND child, LPARAM lParam) {
        auto* s = reinterpret_cast<Seen*>(lParam);
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (_wcsicmp(name, L"Static") != 0)
            return TRUE;
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            s->icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            return TRUE;
        }
        std::wstring text = Text(child);
        if (!text.empty() && s->text.empty())
            s->text = text;
        return TRUE;
    }

    static inline ModalAnswers* current = nullptr;
    HHOOK hook = nullptr;
    HWND helper = nullptr;
    WNDPROC original = nullptr;
    std::deque<Answer> answers;
    std::vector<Answer> standing;
    std::vector<HWND> handled;
};
