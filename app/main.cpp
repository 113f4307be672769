// Program entry: the main window, the settings file named on the command line, and the message
// loop with the accelerators.
#include "app/PairVane.h"
#include "cg/Brush.h"
#include "resources/ResourceIds.h"

#include <windows.h>

#include <string>

namespace {
// The command line is one settings file's path; the shell quotes it when it holds blanks.
std::wstring WithoutQuotes(const wchar_t* commandLine) {
    std::wstring path;
    for (const wchar_t* c = commandLine; c && *c; ++c)
        if (*c != L'"')
            path += *c;
    return path;
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    CG::Brush background;
    background.Create(WINDOW_COLOR);
    int exitCode = 1;
    {
        PairVane window;
        if (window.CreateMainWindow(show, background.GetHandle(), instance)) {
            const std::wstring path = WithoutQuotes(commandLine);
            if (path.size() >= 2)
                window.OpenSettings(path.c_str());
            exitCode = window.MessageLoop(IDR_ACCELERATORS);
        }
    }
    return exitCode;
}
