#pragma once
// The "Sync Summary" shown before a sync that deletes or overwrites newer files.
#include "engine/SyncCounts.h"

#include <windows.h>

// Shows the summary of counts modally over owner: 1 when the user chose "Continue", 0 otherwise.
int ShowSyncSummary(HWND owner, const SyncCounts& counts);
