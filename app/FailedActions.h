#pragma once
// The actions of a sync, or of a command on one entry, that were not done, as the engine tells
// them, and how the user reads them: action, side, path under the side's root and reason.
#include "engine/JobControl.h"

#include <cstdint>
#include <string>
#include <vector>

// One failed action as the Failed Actions dialog lists it.
struct FailedActionRow {
    std::wstring action; // "Copy file", "Overwrite NEWER file", "Delete file", ...
    std::wstring side;   // "Left" or "Right"
    std::wstring path;   // relative to the side's root
    std::wstring reason; // the system's text for the failure, or why the action was skipped
};

// Collects what the engine reports: during a sync on the worker thread (through the job's
// report), during a command on one entry on the window's thread. Read only once the job has been
// waited for.
class FailedActions : public IJobControl {
public:
    bool KeepRunning() override { return true; }
    void PublishProgress(int32_t, int32_t) override {}
    void ActionFailed(const FailedAction& failure) override;

    // A command on one entry names its actions itself: the entry's planned state may be another
    // one (a file planned to be copied that the user deletes). Null during a sync, whose actions
    // are the planned states.
    const wchar_t* fileAction = nullptr;
    const wchar_t* folderAction = nullptr;

    // The failures in the order they came.
    const std::vector<FailedActionRow>& Rows() const { return rows; }
    bool Empty() const { return rows.empty(); }
    size_t Count() const { return rows.size(); }
    // Forgets the failures and the command's action names.
    void Clear();

private:
    std::vector<FailedActionRow> rows;
};

// The action a planned state stands for; null for a state that plans nothing.
const wchar_t* PlannedActionText(int8_t state);
