#pragma once
// One folder of one side, listed whole before the scan merges it into the tree: so that a side's
// listing can be read on another thread while the other side's is merged. The entries' storage is
// kept from one folder to the next (the scan lists folder after folder) and given back by Release.
#include "fs/FilePrimitives.h"
#include "fs/FindFiles.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class FolderListing {
public:
    struct Entry {
        size_t nameAt = 0; // into the names' characters
        DWORD attrib = 0;
        int64_t time_write = 0;
        uint64_t size = 0;
    };

    // Lists the pattern's folder (for example "C:\Data\*") into entries. keepGoing is asked
    // between batches of entries; when it says no, the listing ends there, incomplete, with the
    // failure ERROR_OPERATION_ABORTED.
    void Read(const std::wstring& pattern, const KeepGoing& keepGoing = {});
    void Release();

    // A listing read elsewhere (by the listing helper), entry after entry: Begin, Add for each,
    // then Finish with what Unlisted and Failure are to tell. Add throws std::bad_alloc.
    void Begin();
    void Add(const wchar_t* name, size_t length, DWORD attrib, int64_t timeWrite, uint64_t size);
    void Finish(bool isUnlisted, DWORD error);

    // Nothing could be enumerated: the folder is empty of entries, missing or unreadable.
    bool Unlisted() const { return unlisted; }
    // The system's error code of a listing that did not give every entry (FindFiles::Failure).
    DWORD Failure() const { return failure; }
    size_t Count() const { return entries.size(); }
    const Entry& At(size_t index) const { return entries[index]; }
    const wchar_t* NameOf(const Entry& entry) const { return names.data() + entry.nameAt; }

private:
    FindFiles find;
    std::vector<Entry> entries;
    std::vector<wchar_t> names;
    bool unlisted = true;
    DWORD failure = 0;
};
