/*
 * Serves byte ranges of a stored history, straight from memory or through a window of 1 MiB that
 * slides forward over the file. At answers from the window or has Fill move it, and ReadMore
 * appends to it and hashes the bytes as they come in. Going back before the window restarts both
 * the reading and the hash. The first read error is kept and makes every later Fill fail.
 */
#include "engine/HistorySource.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Large enough that a file is read in few calls, small beside any tree.
constexpr size_t BUFFER_BYTES = 1u << 20;
constexpr size_t CHECKSUM_BYTES = 8;

uint64_t LoadWord(const char* at) {
    // Copied, not cast, because the address may have any alignment.
    uint64_t value;
    memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

void HistoryHash::Word(uint64_t word) {
    const uint64_t prime = 1099511628211ull;
    hash ^= word;
    hash *= prime;
    // Multiplying carries differences only upward; the shift brings the high bits back down.
    hash ^= hash >> 29;
}

void HistoryHash::Add(const char* data, size_t length) {
    total += length;
    if (pendingLength > 0) {
        // Completes the word left over from the last call, so that the hash does not depend on how
        // the bytes were cut: with 5 pending and 10 arriving, 3 fill the word and 7 wait.
        const size_t take = std::min(length, sizeof pending - pendingLength);
        memcpy(pending + pendingLength, data, take);
        pendingLength += take;
        data += take;
        length -= take;
        if (pendingLength < sizeof pending)
            return;
        Word(LoadWord(pending));
        pendingLength = 0;
    }
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
        Word(LoadWord(data + i));
    pendingLength = length - i;
    memcpy(pending, data + i, pendingLength);
}

uint64_t HistoryHash::Finish() const {
    const uint64_t prime = 1099511628211ull;
    // Works on a copy, so the running hash is left unchanged.
    uint64_t tail = hash;
    for (size_t i = 0; i < pendingLength; ++i) {
        tail ^= uint8_t(pending[i]);
        tail *= prime;
    }
    return tail ^ total;
}

HistorySource::HistorySource(const char* data, uint64_t size) : memory(data), size(size) {}

HistorySource::HistorySource(Sys::UniqueFile file, uint64_t size) : file(std::move(file)), size(size) {}

const char* HistorySource::At(uint64_t offset, size_t length) {
    // Written as a subtraction because offset + length could wrap around.
    if (offset > size || length > size - offset || length > BUFFER_BYTES)
        return nullptr;
    if (memory)
        return memory + offset;
    if (offset >= start && offset + length <= start + filled)
        return buffer.data() + (offset - start);
    return Fill(offset, length) ? buffer.data() + (offset - start) : nullptr;
}

void HistorySource::Restart() {
    LARGE_INTEGER zero = {};
    if (!SetFilePointerEx(file.get(), zero, nullptr, FILE_BEGIN))
        error = GetLastError();
    start = readTo = 0;
    filled = 0;
    // Without a fresh hash the second reading would count the same bytes twice.
    hash = HistoryHash();
}

bool HistorySource::ReadMore(size_t room) {
    const uint64_t left = size - readTo;
    const DWORD ask = DWORD(left < room ? left : room);
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer.data() + filled, ask, &got, nullptr)) {
        error = GetLastError();
        return false;
    }
    if (got == 0) { // the file was cut short since it was opened
        error = ERROR_HANDLE_EOF;
        return false;
    }
    // The stored sum stays out of its own hash: in a file of 100 bytes, a read of 10 at 90 adds
    // only the first 2.
    const uint64_t hashEnd = size >= CHECKSUM_BYTES ? size - CHECKSUM_BYTES : 0;
    if (readTo < hashEnd)
        hash.Add(buffer.data() + filled, size_t(std::min<uint64_t>(got, hashEnd - readTo)));
    filled += got;
    readTo += got;
    return true;
}

bool HistorySource::Fill(uint64_t offset, size_t length) {
    if (error)
        return false;
    if (buffer.empty())
        buffer.resize(BUFFER_BYTES);
    if (offset < start)
        Restart();
    // Everything before offset goes; a gap before it is read through, so that the check sum
    // sees every byte.
    while (readTo < offset && !error) {
        // The window is emptied before each step, and no step reads beyond offset.
        start = readTo;
        filled = 0;
        ReadMore(size_t(std::min<uint64_t>(offset - readTo, BUFFER_BYTES)));
    }
    if (error)
        return false;
    // Bytes already read from offset on are kept: a window read up to 1500 and asked for 1400
    // keeps 100.
    const size_t keep = size_t(readTo - offset);
    memmove(buffer.data(), buffer.data() + (offset - start), keep);
    start = offset;
    filled = keep;
    while (filled < length)
        if (!ReadMore(BUFFER_BYTES - filled))
            return false;
    return true;
}

bool HistorySource::ChecksumMatches() {
    if (size < CHECKSUM_BYTES)
        return false;
    const uint64_t body = size - CHECKSUM_BYTES;
    if (memory) {
        HistoryHash whole;
        whole.Add(memory, size_t(body));
        return whole.Finish() == LoadWord(memory + body);
    }
    // Must come before Finish: fetching the last 8 bytes draws everything unread through the hash.
    const char* stored = At(body, CHECKSUM_BYTES);
    return stored && hash.Finish() == LoadWord(stored);
}
