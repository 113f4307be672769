// Keeps the display's desktop open for a whole test run. Wine closes the desktop, and ends its
// explorer.exe, whenever the last program on it ends, and starts it again for the next program
// that needs it: that explorer then holds the standard output of whichever test program started
// it, and the test runner, reading that output to its end, counts the program as running until
// the desktop closes again, minutes later on a busy machine. Started before the tests with its
// own output away from any pipe, this program starts the desktop once, writes the file named on
// its command line when the desktop is up, and ends when its standard input ends.
#include "base/UniqueHandle.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (!GetDesktopWindow())
        return 1;
    if (argc > 1) {
        const Sys::UniqueFile ready(
            CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        if (!ready)
            return 1;
    }
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    return 0;
}
