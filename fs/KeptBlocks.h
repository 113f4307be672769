#pragma once
// Large work blocks (the copy's and comparison's 64 KB, a large file's comparison's 256 KB, the
// listing's batch) kept for the next call of any thread: a fresh block of this size costs the
// system a new memory mapping, more than copying, comparing or listing a small file or folder does.
//
// The kept blocks are shared by all threads under a lock rather than kept per thread: this
// tool chain frees a thread's thread_local storage before it runs the destructors of what lives
// there, so a thread_local owner of a block read freed memory at every thread's end and freed
// whatever it found there.
#include <cstddef>

class KeptBlock {
public:
    KeptBlock() = default;
    // A kept block of that size, or a new one; empty (Get() null) when there is no memory.
    explicit KeptBlock(size_t size);
    // Gives the block back to be kept.
    ~KeptBlock() { Reset(); }
    KeptBlock(const KeptBlock&) = delete;
    KeptBlock& operator=(const KeptBlock&) = delete;
    KeptBlock(KeptBlock&& other) noexcept : block(other.block), size(other.size) {
        other.block = nullptr;
        other.size = 0;
    }
    KeptBlock& operator=(KeptBlock&& other) noexcept;

    char* Get() const { return block; }
    explicit operator bool() const { return block != nullptr; }
    // Gives the block back now; the owner is empty afterwards.
    void Reset();

private:
    char* block = nullptr;
    size_t size = 0;
};
