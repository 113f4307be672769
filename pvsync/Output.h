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

// A name or a line of text as it may reach a terminal: control characters (C0, DEL, C1) and the
// marks that turn the direction of text are written as "<1B>" or "<U+202E>", which no Windows
// name holds, so that an escape sequence or a line break in a name neither acts on the terminal
// nor splits a line.
std::wstring Printable(const std::wstring& text);
