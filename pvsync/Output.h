#pragma once
// Text for standard output and standard error: UTF-16 to a console, UTF-8 to a file or a pipe,
// so that redirected output can be read by any program.
#include <windows.h>

#include <string>

class Output {
public:
    // One of STD_OUTPUT_HANDLE, STD_ERROR_HANDLE.
    explicit Output(DWORD which);
    bool IsConsole() const { return console; }
    void Write(const std::wstring& text);

private:
    HANDLE handle; // the process's own standard handle: not ours to close
    bool console = false;
};

// Text as UTF-8.
std::string ToUtf8(const std::wstring& text);
