#pragma once
// Reading and writing a pipe in large pieces: under Wine every call on a pipe is a round trip to
// the wine server, so a reader takes whatever has arrived at once and hands it out in the sizes
// asked, and a writer sends what it gathered with one call.
#include <windows.h>

#include <cstddef>
#include <vector>

class PipeReader {
public:
    // Reads from pipe, which stays the caller's, in pieces of up to room bytes.
    PipeReader(HANDLE pipe, size_t room);
    // Fills to with size bytes; false when the pipe ended or failed first.
    bool Read(void* to, size_t size);
    // Bytes arrived and not yet handed out: Read takes them without waiting.
    bool HasBuffered() const { return at < filled; }

private:
    HANDLE pipe;
    std::vector<char> buffer;
    size_t at = 0;
    size_t filled = 0;
};

// Writes all size bytes; false when the pipe failed first.
bool WriteAllTo(HANDLE pipe, const void* from, size_t size);
