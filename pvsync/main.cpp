// pvsync: compares, and on request synchronizes, the two sides of a saved PairVane setup without
// a window, for scheduled backups.
#include "pvsync/Program.h"

int wmain(int argc, wchar_t** argv) {
    return RunPvsync(argc, argv);
}
