#pragma once
// One side's folders listed by the listing helper (pvlist.exe) in a process of its own: under Wine
// every listing of one process runs under one process-wide lock, so two sides listed by two threads
// of one process take as long as one after the other, while two processes list side by side.
//
// The helper's reply is untrusted input: a reply that breaks the format (fs/ListingWire.h) is
// refused whole, and the helper is ended; its user then lists in its own process.
#include "engine/FolderListing.h"
#include "engine/HelperProcess.h"
#include "fs/ListingWire.h"

#include <string>
#include <vector>

class ListingHelper {
public:
    // False when the helper could not be started: missing, refused or out of resources.
    bool Start(const wchar_t* program);
    // Lists the pattern's folder through the helper into listing, as FolderListing::Read lists
    // it, keepGoing asked between batches (no: the listing ends there with ERROR_OPERATION_ABORTED
    // and the helper is ended). False when the helper failed, ended or sent a reply that is
    // refused: listing is then no listing of the folder and the helper is ended. Throws std::bad_alloc.
    bool List(const std::wstring& pattern, FolderListing& listing, const KeepGoing& keepGoing);
    // Ends the helper; safe while another thread waits in List.
    void End() { process.End(); }

private:
    bool Send(const std::wstring& pattern);
    bool Receive(void* to, size_t size);
    bool ReceiveBatch(const ListingWire::Head& head, FolderListing& listing);
    bool Refuse();

    HelperProcess process;
    bool running = false;
    std::vector<char> buffer; // read from the helper, not yet taken: [at, filled)
    size_t at = 0;
    size_t filled = 0;
    std::vector<ListingWire::Record> records;
    std::vector<wchar_t> names;
};
