#pragma once
// Runs the built pvsync.exe as its own process, as the Task Scheduler or a script would, and
// collects its exit code and both output streams (UTF-8 when redirected).
#include "base/Strings.h"

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

struct PvsyncResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::wstring out;
    std::wstring err;
};

// A text for a failure message: ASCII as it is, every other character as "?".
inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// One argument quoted for the command line, as the C run time splits it again.
inline std::wstring QuoteArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Owns one pipe end or process handle of the run.
class RunHandle {
public:
    RunHandle() = default;
    ~RunHandle() { Close(); }
    RunHandle(const RunHandle&) = delete;
    RunHandle& operator=(const RunHandle&) = delete;
    HANDLE& Get() { return handle; }
    void Close() {
        if (handle)
            CloseHandle(handle);
        handle = nullptr;
    }

private:
    HANDLE handle = nullptr;
};

// One run of pvsync.exe (in the working directory, the build folder) whose output streams are
// read while it runs, so that a full pipe never holds it up.
class PvsyncProcess {
public:
    PvsyncProcess() = default;
    ~PvsyncProcess() {
        if (process.Get() && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(process.Get(), 99);
        Join();
    }
    PvsyncProcess(const PvsyncProcess&) = delete;
    PvsyncProcess& operator=(const PvsyncProcess&) = delete;

    // Starts the program with the arguments; flags go to CreateProcessW, and so does the working
    // folder (null: this program's).
    bool Start(const std::vector<std::wstring>& args, DWORD flags = 0, const wchar_t* folder = nullptr) {
        std::wstring line = L"pvsync.exe";
        for (const std::wstring& arg : args)
            line += L" " + QuoteArgument(arg);
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        RunHandle outWrite, errWrite;
        if (!CreatePipe(&outRead.Get(), &outWrite.Get(), &inherit, 0) ||
            !CreatePipe(&errRead.Get(), &errWrite.Get(), &inherit, 0))
            return false;
        SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(errRead.Get(), HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = outWrite.Get();
        startup.hStdError = errWrite.Get();
        PROCESS_INFORMATION info = {};
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, flags, nullptr, folder, &startup,
                            &info))
            return false;
        process.Get() = info.hProcess;
        thread.Get() = info.hThread;
        pid = info.dwProcessId;
        outReader = std::thread(Drain, outRead.Get(), std::ref(outBytes));
        errReader = std::thread(Drain, errRead.Get(), std::ref(errBytes));
        return true;
    }
    DWORD Pid() const { return pid; }

    // Waits for the end of the run and gives its exit code and output.
    PvsyncResult Finish() {
        PvsyncResult result;
        if (!process.Get())
            return result;
        WaitForSingleObject(process.Get(), INFINITE);
        GetExitCodeProcess(process.Get(), &result.exitCode);
        Join();
        result.out = FromUtf8(outBytes);
        result.err = FromUtf8(errBytes);
        return result;
    }

private:
    static void Drain(HANDLE pipe, std::string& bytes) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
            bytes.append(buffer, read);
    }
    void Join() {
        if (outReader.joinable())
            outReader.join();
        if (errReader.joinable())
            errReader.join();
    }

    RunHandle outRead, errRead, process, thread;
    DWORD pid = 0;
    std::string outBytes, errBytes;
    std::thread outReader, errReader;
};

// Runs pvsync.exe with the arguments to its end, in the working folder given (null: this
// program's).
inline PvsyncResult RunPvsync(const std::vector<std::wstring>& args, const wchar_t* folder = nullptr) {
    PvsyncProcess run;
    if (!run.Start(args, 0, folder))
        return PvsyncResult();
    return run.Finish();
}
