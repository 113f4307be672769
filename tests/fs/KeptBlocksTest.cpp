// The work blocks of copies, comparisons and listings are kept from one call to the next, across
// threads: every comparison and sync runs on a thread of its own that then ends, and what it
// kept must neither harm the heap when it ends nor be lost to the next one.
#include "fs/FilePrimitives.h"
#include "fs/FindFiles.h"
#include "fs/KeptBlocks.h"
#include "base/UniqueHandle.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <process.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Every heap of the process and the run time's own heap are whole.
bool HeapsValid() {
    std::vector<HANDLE> heaps(64);
    const DWORD count = GetProcessHeaps(DWORD(heaps.size()), heaps.data());
    if (count == 0 || count > heaps.size())
        return false;
    for (DWORD i = 0; i < count; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr))
            return false;
    return _heapchk() == _HEAPOK;
}

// Blocks in use of at least this size in every heap of the process: the work blocks of copies,
// comparisons and listings, and little else.
size_t LargeBlocksInUse(size_t atLeast) {
    std::vector<HANDLE> heaps(64);
    const DWORD count = GetProcessHeaps(DWORD(heaps.size()), heaps.data());
    size_t blocks = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && entry.cbData >= atLeast)
                ++blocks;
        HeapUnlock(heaps[i]);
    }
    return blocks;
}

struct Work {
    const TempDir* dir;
    int round;
    bool ok;
};

// What a comparison and a sync do with the file primitives, on a thread that then ends.
unsigned __stdcall CopyCompareList(void* argument) {
    Work& work = *static_cast<Work*>(argument);
    const TempDir& dir = *work.dir;
    const std::wstring copy = dir / (L"copy" + std::to_wstring(work.round) + L".bin");
    FindFiles find;
    int entries = 0;
    if (find.First((dir.Path() + L"\\*").c_str()))
        do
            ++entries;
        while (find.Next());
    find.Close();
    work.ok = entries >= 3 && CopyFileWithTimes((dir / L"big.bin").c_str(), copy.c_str()) &&
              CompareFileContents((dir / L"big.bin").c_str(), copy.c_str()) == 1 &&
              CompareFileContents((dir / L"big.bin").c_str(), (dir / L"other.bin").c_str()) == 0;
    return 0;
}

bool RunOnThread(Work& work) {
    Sys::UniqueKernelHandle thread(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CopyCompareList, &work, 0, nullptr)));
    return thread && WaitForSingleObject(thread.get(), 30000) == WAIT_OBJECT_0;
}

struct Taken {
    size_t size;
    char* block;
};

unsigned __stdcall TakeBlock(void* argument) {
    Taken& taken = *static_cast<Taken*>(argument);
    KeptBlock block(taken.size);
    taken.block = block.Get();
    return 0;
}

} // namespace

// A thread's end used to free what the thread had kept wrongly: the blocks were lost, one set
// per comparison or sync, and the heap was corrupted for whatever the process did next (a fault
// that showed only later, far away, and only for some paths).
TEST(KeptBlocks, ThreadsThatCopyCompareAndListEndWithoutLosingBlocksOrHarmingTheHeap) {
    TempDir dir;
    std::string big(200000, 'b');
    std::string other = big;
    other[150000] = 'o';
    ASSERT_TRUE(dir.WriteFile(L"big.bin", big) && dir.WriteFile(L"other.bin", other) &&
                dir.MakeFolder(L"sub"));
    ASSERT_TRUE(HeapsValid());
    const size_t BLOCK = 65536;
    size_t inUse = 0;
    for (int round = 0; round < 24; ++round) {
        Work work{&dir, round, false};
        ASSERT_TRUE(RunOnThread(work)) << "round " << round;
        EXPECT_TRUE(work.ok) << "round " << round;
        // Allocations of many sizes after the thread's end, as the next job makes them.
        std::vector<std::string> after;
        for (size_t size = 1; size < 5000; size += 37)
            after.emplace_back(size, 'x');
        ASSERT_TRUE(HeapsValid()) << "after round " << round;
        // The first rounds make the blocks that all later rounds use again.
        if (round == 1)
            inUse = LargeBlocksInUse(BLOCK);
    }
    EXPECT_LE(LargeBlocksInUse(BLOCK), inUse) << "blocks were lost at the ends of the threads";
}

TEST(KeptBlocks, ABlockGivenBackIsTheNextOneOfItsSizeOnAnyThread) {
    const size_t size = 123457;
    char* first = nullptr;
    {
        KeptBlock block(size);
        ASSERT_TRUE(block);
        first = block.Get();
        first[size - 1] = 'z';
    }
    Taken taken{size, nullptr};
    Sys::UniqueKernelHandle thread(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &TakeBlock, &taken, 0, nullptr)));
    ASSERT_TRUE(thread);
    ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(taken.block, first);
    // Two at once are two blocks; another size is another block.
    KeptBlock a(size), b(size), c(size + 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_NE(c.Get(), a.Get());
    EXPECT_NE(c.Get(), b.Get());
    // Moved, the block has one owner, who gives it back once.
    KeptBlock moved(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_TRUE(moved);
    moved = std::move(b);
    EXPECT_FALSE(b);
    moved.Reset();
    EXPECT_FALSE(moved);
}
