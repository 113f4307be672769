#pragma once
// Drives a program started as its own process the way an automation tool does: finds its
// windows, sends and posts messages to them, and makes sure it does not outlive the test.
#include <windows.h>

#include <cwchar>
#include <string>

class ProcessDriver {
public:
    ProcessDriver() = default;
    ~ProcessDriver() { Kill(); }
    ProcessDriver(const ProcessDriver&) = delete;
    ProcessDriver& operator=(const ProcessDriver&) = delete;

    // Starts the command line in the current directory.
    bool Start(const std::wstring& commandLine) {
        std::wstring line = commandLine;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return false;
        CloseHandle(info.hThread);
        process = info.hProcess;
        pid = info.dwProcessId;
        return true;
    }

    // Ends the process if it still runs (a test that failed half-way leaves no program behind).
    void Kill() {
        if (!process)
            return;
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process, 99);
            WaitForSingleObject(process, 10000);
        }
        CloseHandle(process);
        process = nullptr;
    }

    bool HasExited() const { return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        return code;
    }

    // A visible top-level window of the process with this class (or, when className is null,
    // this caption); null when there is none.
    HWND FindWindowOf(const wchar_t* className, const wchar_t* caption = nullptr) const {
        Search search{pid, className, caption, nullptr};
        EnumWindows(&ProcessDriver::Match, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The child of a window whose text is exactly this (a button, by its caption).
    static HWND FindChildByText(HWND parent, const wchar_t* text) {
        Search search{0, nullptr, text, nullptr};
        EnumChildWindows(parent, &ProcessDriver::MatchChild, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // A message answered by the other process; 0 when it does not answer within 10 s.
    static LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 10000, &result))
            return 0;
        return LRESULT(result);
    }

    // Polls until done() holds; false when it still does not after the limit.
    template <class Condition> static bool WaitFor(Condition done, DWORD limit = 30000) {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > limit)
                return false;
            Sleep(50);
        }
        return true;
    }

    HANDLE process = nullptr;
    DWORD pid = 0;

private:
    struct Search {
        DWORD pid;
        const wchar_t* className;
        const wchar_t* text;
        HWND found;
    };

    static BOOL CALLBACK Match(HWND window, LPARAM lParam) {
        auto* search = reinterpret_cast<Search*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->pid || !IsWindowVisible(window))
            return TRUE;
        wchar_t name[128] = {};
        if (search->className) {
            GetClassNameW(window, name, 128);
            if (wcscmp(name, search->className) != 0)
                return TRUE;
        } else {
            GetWindowTextW(window, name, 128);
            if (wcscmp(name, search->text) != 0)
                return TRUE;
        }
        search->found = window;
        return FALSE;
    }

    static BOOL CALLBACK MatchChild(HWND window, LPARAM lParam) {
        auto* search = reinterpret_cast<Search*>(lParam);
        wchar_t text[128] = {};
        GetWindowTextW(window, text, 128);
        if (wcscmp(text, search->text) != 0)
            return TRUE;
        search->found = window;
        return FALSE;
    }
};
