#include "engine/SideLister.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

namespace {
// How often a scan waiting for a listing looks whether it was told to stop.
constexpr std::chrono::milliseconds STOP_LOOK(20);
} // namespace

SideLister::SideLister(const IJobControl& stopControl, const wchar_t* helper)
    : stop(stopControl), helperProgram(helper) {
    try {
        // Every listing that can wait to be taken: giving one back never allocates.
        done.reserve(AHEAD + 2);
        worker = std::thread(&SideLister::Serve, this);
    } catch (const std::system_error&) {
        // Without a worker the scan lists itself.
    } catch (const std::bad_alloc&) {
    }
}

SideLister::~SideLister() {
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    // A listing the worker waits for from the helper ends with it.
    helper.End();
    changed.notify_all();
    if (worker.joinable())
        worker.join();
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

void SideLister::ListInto(FolderListing& listing, const std::wstring& pattern) {
    const KeepGoing keepGoing = [this] { return !Ending(); };
    if (throughHelper) {
        if (helper.List(pattern, listing, keepGoing)) {
            helperListed.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        throughHelper = false;
    }
    listing.Read(pattern, keepGoing);
}

void SideLister::Serve() {
    // Started here, so that the scan does not wait for it: the first listing does.
    throughHelper = helperProgram && !Ending() && helper.Start(helperProgram);
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return ending || MayStart(); });
        if (ending)
            return;
        Request request = std::move(asked.back());
        asked.pop_back();
        ++listing;
        guard.unlock();
        std::unique_ptr<FolderListing> made;
        try {
            made = std::make_unique<FolderListing>();
            ListInto(*made, request.pattern);
        } catch (const std::bad_alloc&) {
            // Part of a reply may still be on its way: the helper is of no more use.
            helper.End();
            throughHelper = false;
            made.reset();
        }
        guard.lock();
        --listing;
        done.push_back({request.key, std::move(made)});
        changed.notify_all();
    }
}
