/*
 * Turns system error codes into text for the user and call results into SystemResult.
 */
#include "fs/SystemError.h"

#include <windows.h>

std::wstring SystemErrorText(uint32_t error) {
    if (error == 0)
        return L"The action could not be done";
    wchar_t buffer[512] = {};
    // Inserts are ignored because no arguments are passed for placeholders such as %1. A failure
    // returns length 0, which ends as "Error N".
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        error, 0, buffer, 512, nullptr);
    std::wstring text(buffer, length);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        text = L"Error " + std::to_wstring(error);
    return text;
}

// Must directly follow the call it judges, as another system call may change the thread's last
// error.
SystemResult CallResult(bool done) {
    return done ? Succeeded() : FailedWith(GetLastError());
}
