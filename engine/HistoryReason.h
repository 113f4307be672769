#pragma once
// Why the sync history planned what it planned for an entry, in the words the window's tooltip,
// pvsync's list and its JSON use.
#include "engine/DiffTree.h"
#include "engine/MovePlans.h"

// For example "deleted on the right since the last sync"; null when the history did not decide
// the entry's state, or when there is nothing left to do with it.
const wchar_t* HistoryReason(const DiffRecord& node);

// Why a move or rename of "Make Both Sides Equal" is planned: only the history tells that the
// entry left its old place on the other side ("moved on the left since the last sync").
const wchar_t* MoveHistoryReason(const MovePlan& plan);
