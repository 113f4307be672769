// pvlist: lists the folders asked for on standard input to standard output, for the scan of a
// PairVane comparison (fs/ListingWire.h). It ends when its input ends.
#include "pvlist/ListingServer.h"

#include <windows.h>

int wmain() {
    // A drive without its medium answers the listing with an error, not with a message box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    return ServeListings(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
}
