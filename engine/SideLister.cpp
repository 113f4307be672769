#include "engine/SideLister.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <new>
#include <system_error>

namespace {
// How often a scan waiting for a listing looks whether it was told to stop.
constexpr std::chrono::milliseconds STOP_LOOK(20);
} // namespace

SideLister::SideLister(const IJobControl& stopControl, const wchar_t* helper, size_t listedBeforeHelper)
    : stop(stopControl), helperProgram(helper), helperAfter(listedBeforeHelper) {
    const size_t count = helper ? HELPERS : 1;
    try {
        // Every listing that can wait to be taken: giving one back never allocates.
        done.reserve(AHEAD + count + 2);
        workers.reserve(count);
        while (workers.size() < count) {
            auto worker = std::make_unique<Worker>();
            // Room for a batch: taking one never allocates.
            worker->batch.reserve(HELPER_BATCH);
            worker->patterns.reserve(HELPER_BATCH);
            worker->thread = std::thread(&SideLister::Serve, this, std::ref(*worker));
            workers.push_back(std::move(worker));
        }
    } catch (const std::system_error&) {
        // Fewer workers, or none: then the scan lists itself.
    } catch (const std::bad_alloc&) {
    }
}

SideLister::~SideLister() {
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    // A listing a worker waits for from its helper ends with it.
    for (const auto& worker : workers)
        worker->helper.End();
    changed.notify_all();
    for (const auto& worker : workers)
        worker->thread.join();
}

void SideLister::Ask(std::vector<Request>& requests) {
    {
        std::lock_guard<std::mutex> guard(lock);
        asked.insert(asked.end(), std::make_move_iterator(requests.rbegin()),
                     std::make_move_iterator(requests.rend()));
    }
    requests.clear();
    changed.notify_all();
}

std::unique_ptr<FolderListing> SideLister::Take(const void* key) {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        // Asked first: a listing cut short by the stop is no listing of the folder.
        if (stop.StopAsked())
            return nullptr;
        const auto found =
            std::find_if(done.begin(), done.end(), [key](const Done& entry) { return entry.key == key; });
        if (found != done.end()) {
            std::unique_ptr<FolderListing> listing = std::move(found->listing);
            done.erase(found);
            wanted = nullptr;
            guard.unlock();
            // Room for one more listed ahead.
            changed.notify_all();
            if (!listing)
                throw std::bad_alloc();
            return listing;
        }
        if (wanted != key) {
            wanted = key;
            changed.notify_all();
        }
        changed.wait_for(guard, STOP_LOOK);
    }
}

bool SideLister::MayStart() const {
    return !asked.empty() && (done.size() + listing < AHEAD || asked.back().key == wanted);
}

void SideLister::ListInto(Worker& worker, FolderListing& listing, const std::wstring& pattern) {
    if (Ending()) {
        // Not to be taken: a stopped listing, as Read would leave it.
        listing.Begin();
        listing.Finish(false, ERROR_OPERATION_ABORTED);
        return;
    }
    const KeepGoing keepGoing = [this] { return !Ending(); };
    if (worker.throughHelper) {
        if (worker.helper.Receive(listing, keepGoing)) {
            helperListed.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        worker.throughHelper = false;
    }
    listing.Read(pattern, keepGoing);
}

std::unique_ptr<FolderListing> SideLister::Listed(Worker& worker, const std::wstring& pattern) {
    try {
        auto made = std::make_unique<FolderListing>();
        ListInto(worker, *made, pattern);
        return made;
    } catch (const std::bad_alloc&) {
        // Part of a reply may still be on its way: the helper is of no more use.
        worker.helper.End();
        worker.throughHelper = false;
        return nullptr;
    }
}

void SideLister::TakeBatch(Worker& worker) {
    const size_t most = worker.throughHelper ? HELPER_BATCH : 1;
    size_t bytes = 0;
    while (worker.batch.size() < most && bytes < BATCH_BYTES && MayStart()) {
        bytes += asked.back().pattern.size() * sizeof(wchar_t);
        worker.batch.push_back(std::move(asked.back()));
        asked.pop_back();
        ++listing;
    }
}

void SideLister::AskHelper(Worker& worker) {
    if (!worker.throughHelper)
        return;
    worker.patterns.clear();
    for (const Request& request : worker.batch)
        worker.patterns.push_back(&request.pattern);
    worker.throughHelper = worker.helper.Ask(worker.patterns);
}

void SideLister::Serve(Worker& worker) {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return ending || MayStart(); });
        if (ending)
            return;
        if (!worker.helperTried && HelperPays()) {
            // Started here, so that the scan does not wait for it: the next listing does.
            worker.helperTried = true;
            guard.unlock();
            worker.throughHelper = helperProgram && !Ending() && worker.helper.Start(helperProgram);
            guard.lock();
            continue;
        }
        TakeBatch(worker);
        guard.unlock();
        AskHelper(worker);
        for (Request& request : worker.batch) {
            std::unique_ptr<FolderListing> made = Listed(worker, request.pattern);
            guard.lock();
            --listing;
            ++listed;
            // A few large folders (the root of many small ones) decide no more than a few small ones.
            entries += made ? std::min(made->Count(), 4 * HELPER_ENTRIES_PER_FOLDER) : 0;
            done.push_back({request.key, std::move(made)});
            guard.unlock();
            changed.notify_all();
        }
        worker.batch.clear();
        guard.lock();
    }
}
