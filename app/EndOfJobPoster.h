#pragma once
// The window's side of a job's report: failed actions are kept for the window, and the end of the
// job is posted to the window as the end-of-job message, so that the window handles it on its own
// thread.
#include "app/FailedActions.h"
#include "engine/JobControl.h"
#include "mt/ThreadObject.h"

#include <windows.h>

class EndOfJobPoster : public IJobReport {
public:
    HWND target = nullptr;
    FailedActions* failures = nullptr;
    void ActionFailed(const FailedAction& failure) override {
        if (failures)
            failures->ActionFailed(failure);
    }
    void JobEnded(int32_t result) override {
        if (target)
            PostMessageW(target, Mt::END_OF_JOB_MESSAGE, static_cast<WPARAM>(result), Mt::END_OF_JOB_NOTICE);
    }
};
