/*
 * Fills two stores, the entries and one run of zero-terminated names, either by walking the folder
 * or from entries handed over one by one. Both ways go through Begin, Add and Finish, so they
 * leave the same form.
 */
#include "engine/FolderListing.h"

#include <cwchar>

namespace {
// Entries listed between two questions whether to go on: about one batch of the folder's handle.
constexpr size_t ASK_EVERY = 1024;
} // namespace

void FolderListing::Read(const std::wstring& pattern, const KeepGoing& keepGoing) {
    Begin();
    const bool none = !find.First(pattern.c_str());
    bool stopped = false;
    if (!none) {
        do {
            const FindFiles::Entry& entry = find.entry;
            Add(entry.name, wcslen(entry.name), entry.attrib, entry.time_write, entry.size);
            // Asked after entry 1024, 2048 and so on; the entry just added stays listed.
            stopped = keepGoing && entries.size() % ASK_EVERY == 0 && !keepGoing();
        } while (!stopped && find.Next());
    }
    Finish(none, stopped ? DWORD(ERROR_OPERATION_ABORTED) : find.Failure());
    find.Close();
}

void FolderListing::Release() {
    // Swapping with an empty vector gives the storage back, which clear would keep.
    std::vector<Entry>().swap(entries);
    std::vector<wchar_t>().swap(names);
}

void FolderListing::Begin() {
    entries.clear();
    names.clear();
    unlisted = true;
    failure = 0;
}

void FolderListing::Add(const wchar_t* name, size_t length, DWORD attrib, int64_t timeWrite, uint64_t size) {
    // An index survives the growth of names, where a pointer would not.
    entries.push_back({names.size(), attrib, timeWrite, size});
    names.insert(names.end(), name, name + length);
    names.push_back(0);
}

void FolderListing::Finish(bool isUnlisted, DWORD error) {
    unlisted = isUnlisted;
    failure = error;
}
