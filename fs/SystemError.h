#pragma once
// The system's own text for an error code, as the user is shown it, and the result of a step that
// carries the code that said why it failed.
#include <cstdint>
#include <string>

// Without the closing line break; "The action could not be done" for 0, "Error N" for a code the
// system has no text for.
std::wstring SystemErrorText(uint32_t error);

// Done or not, with the system's error code of the call that refused (0 when done, or when the
// step failed without one: the user is then told that the action could not be done).
struct SystemResult {
    bool ok;
    uint32_t error;

    explicit operator bool() const { return ok; }
};

inline SystemResult Succeeded() {
    return {true, 0};
}
inline SystemResult FailedWith(uint32_t error) {
    return {false, error};
}

// The result of the system call made just before, as its return value tells it: when that says it
// failed, with the error code the call left for the thread.
SystemResult CallResult(bool done);
