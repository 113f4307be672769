#include "fs/KeptBlocks.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

// More than the threads that copy, compare or list at one time ever hold: the worker with a
// listing inside a listing, the window with a single copy.
constexpr size_t MOST_KEPT = 6;

struct Kept {
    char* block;
    size_t size;
};

struct Pool {
    std::mutex lock;
    std::vector<Kept> kept;
};

// Never destroyed: a block given back while the process ends (a thread still finishing its
// copy) must find its pool still there.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// Room for the most kept, made at the first give-back, so that keeping a block never allocates
// afterwards; false when there is no memory for it (the block is then freed instead).
bool Reserved(std::vector<Kept>& kept) {
    if (kept.capacity() >= MOST_KEPT)
        return true;
    try {
        kept.reserve(MOST_KEPT);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

KeptBlock::KeptBlock(size_t wanted) {
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        for (auto it = pool.kept.begin(); it != pool.kept.end(); ++it) {
            if (it->size == wanted) {
                block = it->block;
                size = it->size;
                pool.kept.erase(it);
                return;
            }
        }
    }
    block = new (std::nothrow) char[wanted];
    size = block ? wanted : 0;
}

KeptBlock& KeptBlock::operator=(KeptBlock&& other) noexcept {
    if (this != &other) {
        Reset();
        block = other.block;
        size = other.size;
        other.block = nullptr;
        other.size = 0;
    }
    return *this;
}

void KeptBlock::Reset() {
    if (!block)
        return;
    char* giving = block;
    block = nullptr;
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.kept.size() < MOST_KEPT && Reserved(pool.kept)) {
            pool.kept.push_back({giving, size});
            size = 0;
            return;
        }
    }
    size = 0;
    delete[] giving;
}
