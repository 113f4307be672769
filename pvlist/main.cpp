// pvlist: lists the folders asked for on standard input to standard output, for the scan of a
// PairVane comparison (fs/ListingWire.h). It ends when its input ends. A program of the window
// subsystem that shows no window: a console program would have the system start a console host
// beside it, which costs a process start and holds the helper's pipes open after it ended.
#include "pvlist/ListingServer.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // A drive without its medium answers the listing with an error, not with a message box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    return ServeListings(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
}
