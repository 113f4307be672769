#pragma once
// A critical section owned by an object, and a value that is only touched under its own one.
#include <windows.h>

#include <cstdint>

namespace Mt {

class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section); }
    ~CriticalSection() { DeleteCriticalSection(&section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&section); }
    void Leave() { LeaveCriticalSection(&section); }

private:
    CRITICAL_SECTION section;
};

// The lock is held for the single read or write and never together with another one, so two
// threads sharing several of these values cannot deadlock.
template <typename T> class Locked {
public:
    explicit Locked(T initial = T()) : value(initial) {}
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    T Get() const {
        lock.Enter();
        T copy = value;
        lock.Leave();
        return copy;
    }
    void Set(T newValue) {
        lock.Enter();
        value = newValue;
        lock.Leave();
    }

private:
    mutable CriticalSection lock;
    T value;
};

using LockedFlag = Locked<bool>;
// Progress in percent as fixed point: percent times 2^31.
using LockedProgress = Locked<int64_t>;

constexpr int64_t PROGRESS_ONE_PERCENT = int64_t(1) << 31;
constexpr int64_t PROGRESS_COMPLETE = 100 * PROGRESS_ONE_PERCENT; // 214748364800

// done * 100 / total percent in fixed point; 0 when the total is not above 0.
int64_t ProgressOf(int64_t done, int64_t total);
double ProgressToPercent(int64_t progress);

} // namespace Mt
