#pragma once
// A worker that lists one side's folders ahead of the scan's merge: the scan asks for the folders
// it will enter, in the order it enters them, and takes each listing when it gets there while the
// worker lists the next ones. The tree is still merged by the scan alone, folder after folder in the same
// order, so the result is the one a scan of one side after the other gives.
//
// Folders are listed last asked, first listed: the scan asks for a folder's sub-folders once it has
// merged the folder and enters the first of them next, depth first. At most AHEAD listings wait to
// be taken, so what is listed ahead stays small whatever the tree; the listing the scan waits for
// is always listed. The worker ends with its owner, within one batch of entries of a listing.
//
// One worker a side: under Wine every listing of a process runs under one lock, so more workers
// for a side listed no faster (measured with 2 and 4), and one worker for both sides was slower.
// Given a listing helper, the side has HELPERS workers instead, each with a helper process of its
// own (engine/ListingHelper.h): processes list side by side where threads of one do not, and while
// one waits for its reply another lists. The helpers start once the side has listed a number of
// folders itself: a small tree is listed before a helper process would have started. When a worker's helper
// is missing, cannot start, fails or sends what is refused, that worker lists its folder and every later one
// itself, to the same listing.
#include "engine/FolderListing.h"
#include "engine/JobControl.h"
#include "engine/ListingHelper.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class SideLister {
public:
    // A folder to list, and the key the scan takes its listing by.
    struct Request {
        const void* key;
        std::wstring pattern;
    };

    // stop is asked, from the worker too, whether the job was told to stop. helper: the file name
    // of the listing helper in the running program's folder; null: listed in this process.
    // helperAfter: the folders listed in this process before the helpers start.
    explicit SideLister(const IJobControl& stop, const wchar_t* helper = nullptr, size_t helperAfter = 0);
    ~SideLister();
    SideLister(const SideLister&) = delete;
    SideLister& operator=(const SideLister&) = delete;

    // False when the worker could not be started: the caller lists the folders itself.
    bool Running() const { return !workers.empty(); }
    // The folders listed so far by the listing helper.
    size_t HelperListed() const { return helperListed.load(std::memory_order_relaxed); }
    // Asks for the listings, the first of them listed first; requests is left empty.
    void Ask(std::vector<Request>& requests);
    // Waits for the listing asked for under key; null when the job was told to stop first. Throws
    // std::bad_alloc when the worker found no memory for it, as a listing made here would.
    std::unique_ptr<FolderListing> Take(const void* key);

private:
    static constexpr size_t AHEAD = 32;
    static constexpr size_t HELPERS = 2;
    // Folders a helper is asked for at once, and the most bytes of their patterns: a batch fits in
    // the pipe, so that asking never waits for the helper.
    static constexpr size_t HELPER_BATCH = 8;
    static constexpr size_t BATCH_BYTES = 32 * 1024;
    struct Worker {
        ListingHelper helper; // the worker's alone, but for End
        bool helperTried = false;
        bool throughHelper = false;
        std::vector<Request> batch; // taken from asked, listed in this order
        std::vector<const std::wstring*> patterns;
        std::thread thread;
    };
    struct Done {
        const void* key;
        std::unique_ptr<FolderListing> listing; // null: no memory
    };

    void Serve(Worker& worker);
    // Under the lock: the next folders for the worker, as many as it lists at once.
    void TakeBatch(Worker& worker);
    void AskHelper(Worker& worker);
    // The folder's listing; null when there was no memory for it.
    std::unique_ptr<FolderListing> Listed(Worker& worker, const std::wstring& pattern);
    void ListInto(Worker& worker, FolderListing& listing, const std::wstring& pattern);
    bool MayStart() const;
    bool Ending() const { return ending.load(std::memory_order_relaxed) || stop.StopAsked(); }

    const IJobControl& stop;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Request> asked; // a stack: the last is listed next
    std::vector<Done> done;
    size_t listing = 0;           // by the workers now
    const void* wanted = nullptr; // the scan waits for it
    std::atomic<bool> ending{false};
    const wchar_t* helperProgram;
    size_t helperAfter;
    size_t listed = 0; // by the workers so far
    size_t entries = 0; // in the folders listed so far
    // A helper pays where a side's folders are large: each listing asked of it costs a round trip
    // between the processes, which over many small folders costs more than listing them here
    // (measured 1.5 times the time over folders of 17 entries). With helperAfter 0 the helpers list
    // from the first folder, whatever its size.
    static constexpr size_t HELPER_ENTRIES_PER_FOLDER = 40;
    bool HelperPays() const {
        return listed >= helperAfter && (helperAfter == 0 || entries >= listed * HELPER_ENTRIES_PER_FOLDER);
    }
    std::atomic<size_t> helperListed{0};
    std::vector<std::unique_ptr<Worker>> workers; // each with its thread running
};
