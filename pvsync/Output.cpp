/*
 * Sends text to one of the process's standard handles, as UTF-16 to a console and converted to
 * UTF-8 otherwise. Write escapes nothing, so names from outside have to go through Printable
 * first.
 */
#include "pvsync/Output.h"

#include "base/Strings.h"

#include <algorithm>
#include <cwchar>

Output::Output(DWORD which) : handle(GetStdHandle(which)) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console, which tells it from a file or a pipe. The handle
    // is null when the process has no such standard handle.
    console = handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

void Output::Write(const std::wstring& text) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || text.empty())
        return;
    if (console) {
        // A console takes the UTF-16 text as it is; big texts in parts, as old consoles want.
        size_t done = 0;
        while (done < text.size()) {
            // A text of 20000 units goes out as 8192, 8192 and 3616.
            const DWORD part = DWORD(std::min<size_t>(text.size() - done, 8192));
            DWORD written = 0;
            // A call that writes nothing ends the output like a failure; otherwise the loop would
            // never advance. The rest of the text is dropped without a report.
            if (!WriteConsoleW(handle, text.data() + done, part, &written, nullptr) || written == 0)
                return;
            done += written;
        }
        return;
    }
    const std::string bytes = ToUtf8(text);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, DWORD(bytes.size() - done), &written, nullptr) ||
            written == 0)
            return;
        done += written;
    }
}

std::wstring Printable(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // Tab and line feed count as well and become <09> and <0A>, so a line's own break has to
        // be added after this call.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool direction =
            (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        if (!control && !direction) {
            out += c;
            continue;
        }
        wchar_t escape[16];
        swprintf(escape, 16, control ? L"<%02X>" : L"<U+%04X>", unsigned(c));
        out += escape;
    }
    return out;
}
