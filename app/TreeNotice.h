#pragma once
// The line above the view after a job: what the tree leaves alone, or what the job did beyond
// its plan, that the user should hear of (names that cannot be acted on, links not followed,
// leftovers of copies cut short removed, folders kept for what they hold).
#include "engine/DiffEngine.h"

#include <string>

// Empty when there is nothing to tell.
std::wstring TreeNotice(const DiffEngine& engine, bool afterSync);
