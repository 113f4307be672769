#pragma once
// The line above the view after a job: what the tree leaves alone, or what the job did beyond
// its plan, that the user should hear of (names that cannot be acted on, links not followed,
// leftovers of copies cut short removed, folders kept for what they hold).
#include "engine/DiffEngine.h"

#include <string>

#include "app/FailedActions.h"

#include <vector>

// Empty when there is nothing to tell.
std::wstring TreeNotice(const DiffEngine& engine, bool afterSync);
// A sync's notes that TreeNotice does not count already: a record of the run or the history's note
// that could not be written, kept versions left in place, moves made as copies. Empty when none.
std::wstring SyncNotes(const DiffEngine& engine, const std::vector<std::wstring>& notes);

// The folders the scan could not list, as rows of the Failed Actions dialog ("Read folder"), and
// the dialog's heading for them.
std::vector<FailedActionRow> UnreadFolderRows(const DiffEngine& engine);
std::wstring UnreadFolderHeading(size_t count);
// Why a folder row could not be read on each side it could not ("Could not be read on the left:
// Access denied."); empty for any other row.
std::wstring UnreadFolderTip(const DiffEngine& engine, const DiffNode& node);
