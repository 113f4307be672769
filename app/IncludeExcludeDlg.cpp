// Placeholder until the dialog exists: nothing is edited.
#include "app/IncludeExcludeDlg.h"

bool EditFilters(HWND owner, Settings& settings) {
    (void)owner;
    (void)settings;
    return false;
}
