#pragma once
// One side's folders listed by the listing helper (pvlist.exe) in a process of its own: under Wine
// every listing of one process runs under one process-wide lock, so two sides listed by two threads
// of one process take as long as one after the other, while two processes list side by side.
// Folders are asked for a few at once and their listings come back in that order, so that a round
// trip on the pipes serves several folders.
//
// The helper's reply is untrusted input: a reply that breaks the format (fs/ListingWire.h) is
// refused whole, and the helper is ended; its user then lists in its own process.
#include "engine/FolderListing.h"
#include "engine/HelperProcess.h"
#include "fs/ListingWire.h"
#include "fs/PipeStream.h"

#include <memory>
#include <string>
#include <vector>

class ListingHelper {
public:
    // False when the helper could not be started: missing, refused or out of resources.
    bool Start(const wchar_t* program);
    // Asks for the folders of the patterns; false when the helper has failed or ended.
    bool Ask(const std::vector<const std::wstring*>& patterns);
    // The listing of the first folder asked for and not yet received, into listing, as
    // FolderListing::Read lists it; keepGoing is asked between batches (no: the listing ends
    // there with ERROR_OPERATION_ABORTED and the helper is ended). False when the helper failed,
    // ended or sent a reply that is refused: listing is then no listing of the folder and the
    // helper is ended. Throws std::bad_alloc.
    bool Receive(FolderListing& listing, const KeepGoing& keepGoing);
    // Ends the helper; safe while another thread waits in Receive.
    void End() { process.End(); }

private:
    bool ReceiveBatch(const ListingWire::Head& head, FolderListing& listing);
    bool Refuse();

    HelperProcess process;
    bool running = false;
    std::unique_ptr<PipeReader> reply;
    std::vector<char> request;
    std::vector<ListingWire::Record> records;
    std::vector<wchar_t> names;
};
