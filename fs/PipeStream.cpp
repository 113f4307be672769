/*
 * Buffers pipe reads and loops over partial transfers, so that callers deal in exact sizes.
 */
#include "fs/PipeStream.h"

#include <algorithm>
#include <cstring>

PipeReader::PipeReader(HANDLE pipe, size_t room) : pipe(pipe), buffer(room) {}

bool PipeReader::Read(void* to, size_t size) {
    char* into = static_cast<char*>(to);
    while (size > 0) {
        // Refills only once everything buffered is handed out: with 10 bytes left, a Read of 24
        // copies 10, refills, then copies 14.
        if (at == filled) {
            DWORD got = 0;
            if (!ReadFile(pipe, buffer.data(), DWORD(buffer.size()), &got, nullptr) || got == 0)
                return false;
            at = 0;
            filled = got;
        }
        const size_t taken = std::min(size, filled - at);
        memcpy(into, buffer.data() + at, taken);
        at += taken;
        into += taken;
        size -= taken;
    }
    return true;
}

bool WriteAllTo(HANDLE pipe, const void* from, size_t size) {
    const char* bytes = static_cast<const char*>(from);
    while (size > 0) {
        DWORD put = 0;
        // The cap keeps the size within a DWORD; a write of 0 bytes counts as failure, or the loop
        // might never end.
        if (!WriteFile(pipe, bytes, DWORD(std::min<size_t>(size, 1u << 30)), &put, nullptr) || put == 0)
            return false;
        bytes += put;
        size -= put;
    }
    return true;
}
