#pragma once
// Runs the built pvsync.exe as its own process, as the Task Scheduler or a script would, and
// collects its exit code and both output streams (UTF-8 when redirected).
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

struct PvsyncResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::wstring out;
    std::wstring err;
};

inline std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), &text[0], size);
    return text;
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

// Runs pvsync.exe (in the working directory, the build folder) with the arguments; flags go to
// CreateProcessW. Waits for its end.
inline PvsyncResult RunPvsync(const std::vector<std::wstring>& args, DWORD flags = 0) {
    PvsyncResult result;
    std::wstring line = L"pvsync.exe";
    for (const std::wstring& arg : args)
        line += L" " + QuoteArgument(arg);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    RunHandle outRead, outWrite, errRead, errWrite, process, thread;
    if (!CreatePipe(&outRead.Get(), &outWrite.Get(), &inherit, 0) ||
        !CreatePipe(&errRead.Get(), &errWrite.Get(), &inherit, 0))
        return result;
    SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.Get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup, &info))
        return result;
    process.Get() = info.hProcess;
    thread.Get() = info.hThread;
    outWrite.Close();
    errWrite.Close();
    // Both streams are read at once: a full pipe would otherwise hold the program up.
    auto drain = [](HANDLE pipe, std::string& bytes) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
            bytes.append(buffer, read);
    };
    std::string outBytes, errBytes;
    std::thread errReader(drain, errRead.Get(), std::ref(errBytes));
    drain(outRead.Get(), outBytes);
    errReader.join();
    WaitForSingleObject(process.Get(), INFINITE);
    GetExitCodeProcess(process.Get(), &result.exitCode);
    result.out = FromUtf8(outBytes);
    result.err = FromUtf8(errBytes);
    return result;
}
