#pragma once
// The bytes of a stored sync history as its cursors read them: a file read from its start through
// a buffer of bounded size, never the whole file in memory, or bytes already in memory. The check
// sum of a file is taken of every byte as it goes by, so one reading both walks and checks it.
#include "base/UniqueHandle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The check sum of the stored form, taken piece by piece: FNV-1a over 64-bit words from the
// first byte, then the tail bytes, then the length.
class HistoryHash {
public:
    void Add(const char* data, size_t length);
    uint64_t Finish() const;

private:
    void Word(uint64_t word);
    uint64_t hash = 14695981039346656037ull;
    uint64_t total = 0;
    char pending[8] = {};
    size_t pendingLength = 0;
};

class HistorySource {
public:
    // Bytes in memory, which must outlive the source.
    HistorySource(const char* data, uint64_t size);
    // An open file of this size, read from its start.
    HistorySource(Sys::UniqueFile file, uint64_t size);
    HistorySource(const HistorySource&) = delete;
    HistorySource& operator=(const HistorySource&) = delete;

    uint64_t Size() const { return size; }
    // The length bytes at offset, valid until the next call; null past the end, for more than an
    // entry can take, or when the file could not be read (Failed tells). Asked in increasing
    // offsets the file is read once; an offset before the buffer reads it again from its start.
    const char* At(uint64_t offset, size_t length);
    // The check sum of every byte before the last 8 against the one those 8 hold; reads whatever
    // the walk left unread.
    bool ChecksumMatches();
    // A read of the file failed, with the system's code; the bytes after it were not seen.
    bool Failed() const { return error != 0; }
    DWORD Error() const { return error; }

private:
    bool Fill(uint64_t offset, size_t length);
    bool ReadMore(size_t room);
    void Restart();
    const char* memory = nullptr;
    Sys::UniqueFile file;
    uint64_t size = 0;
    std::vector<char> buffer;
    uint64_t start = 0;  // the file offset of buffer[0]
    size_t filled = 0;   // bytes of the buffer that hold the file
    uint64_t readTo = 0; // the file offset the next read starts at
    HistoryHash hash;    // of the bytes before min(readTo, size - 8)
    DWORD error = 0;
};
