#pragma once
// A job that Mt::ThreadObject runs on its worker thread.
#include "mt/CriticalSection.h"

#include <cstdint>

namespace Mt {

class IThread {
public:
    // Runs on the worker thread. runningFlag is cleared by the window to ask the job to stop;
    // the job publishes its progress in progressValue and may raise restartClock to make the
    // time-left estimate count from that moment. The result becomes the end-of-job message's
    // wParam.
    virtual int32_t JobBody(LockedFlag& runningFlag, LockedProgress& progressValue,
                            LockedFlag& restartClock) = 0;

protected:
    ~IThread() = default;
};

} // namespace Mt
