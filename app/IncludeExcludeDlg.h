#pragma once
// The "Include or Exclude" dialog that edits the seven filters of a setup.
#include "settings/Settings.h"

#include <windows.h>

// Shows the filters of settings modally over owner. True when the user closed it with OK; the
// settings then hold the edited values. On Cancel they are left as they were.
bool EditFilters(HWND owner, Settings& settings);
