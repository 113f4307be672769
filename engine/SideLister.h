#pragma once
// A worker that lists one side's folders while the comparison job lists and merges the other's:
// the job asks for a folder, goes on with its own side, then takes the listing. The tree is still
// merged by the job alone, in the same order, so the result is the one a scan of one side after
// the other gives. The worker ends with its owner (at most the folder it is listing is finished).
#include "base/UniqueHandle.h"
#include "engine/FolderListing.h"

#include <atomic>
#include <string>

class SideLister {
public:
    SideLister();
    ~SideLister();
    SideLister(const SideLister&) = delete;
    SideLister& operator=(const SideLister&) = delete;

    // False when the worker could not be started: the caller lists the side itself.
    bool Running() const { return thread.is_valid(); }
    // Starts listing the pattern's folder; one at a time, each taken by Take.
    void Begin(const std::wstring& pattern);
    // Waits for the listing begun last.
    const FolderListing& Take();

private:
    static unsigned __stdcall Routine(void* self);
    void Serve();

    Sys::UniqueKernelHandle asked;
    Sys::UniqueKernelHandle listed;
    Sys::UniqueKernelHandle thread;
    std::atomic<bool> ending{false};
    std::wstring pattern;
    FolderListing listing;
};
