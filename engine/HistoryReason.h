#pragma once
// Why the sync history planned what it planned for an entry, in the words the window's tooltip,
// pvsync's list and its JSON use.
#include "engine/DiffTree.h"

// For example "deleted on the right since the last sync"; null when the history did not decide
// the entry's state, or when there is nothing left to do with it.
const wchar_t* HistoryReason(const DiffRecord& node);
