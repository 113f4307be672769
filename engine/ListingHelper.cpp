/*
 * Exchanges folder requests and listings with a child process over its pipes. After Start
 * succeeds, Ask sends a group of patterns and Receive is called once per pattern, in the same
 * order. Receive reads a head, lets ReceiveBatch add each batch to the listing and stops at the
 * END head. A failed write or a refused reply goes through Refuse, which clears running, so later
 * calls to Ask and Receive return false at once.
 */
#include "engine/ListingHelper.h"

#include <algorithm>
#include <new>

namespace {
// Read at once from the helper's output: as much as it writes at once.
constexpr size_t READ_ROOM = 64 * 1024;
} // namespace

bool ListingHelper::Start(const wchar_t* program) {
    running = bool(process.Start(program));
    // The process already runs when the reader is allocated, so a failed allocation must end it
    // too.
    try {
        if (running)
            reply = std::make_unique<PipeReader>(process.Output(), READ_ROOM);
    } catch (const std::bad_alloc&) {
        return Refuse();
    }
    return running;
}

// The result is false in every case, so callers can end the helper and report failure in one
// return.
bool ListingHelper::Refuse() {
    running = false;
    process.End();
    return false;
}

bool ListingHelper::Ask(const std::vector<const std::wstring*>& patterns) {
    if (!running)
        return false;
    // The whole request is built before anything is written, so a refused pattern leaves no
    // partial request in the pipe.
    request.clear();
    try {
        for (const std::wstring* pattern : patterns) {
            if (pattern->empty() || pattern->size() > ListingWire::MAX_PATTERN)
                return Refuse();
            const uint32_t length = uint32_t(pattern->size());
            const char* lengthBytes = reinterpret_cast<const char*>(&length);
            const char* chars = reinterpret_cast<const char*>(pattern->data());
            request.insert(request.end(), lengthBytes, lengthBytes + sizeof length);
            request.insert(request.end(), chars, chars + length * sizeof(wchar_t));
        }
    } catch (const std::bad_alloc&) {
        return Refuse();
    }
    return WriteAllTo(process.Input(), request.data(), request.size()) || Refuse();
}

bool ListingHelper::ReceiveBatch(const ListingWire::Head& head, FolderListing& listing) {
    // The limits are checked before the resizes below, so the head can't demand arbitrary amounts
    // of memory.
    if (head.count == 0 || head.count > ListingWire::MAX_BATCH || head.chars > ListingWire::MAX_BATCH_CHARS ||
        head.error != 0)
        return false;
    records.resize(head.count);
    names.resize(head.chars);
    if (!reply->Read(records.data(), records.size() * sizeof(ListingWire::Record)) ||
        !reply->Read(names.data(), names.size() * sizeof(wchar_t)))
        return false;
    size_t nameAt = 0;
    for (const ListingWire::Record& record : records) {
        const size_t length = record.nameLength;
        // The subtraction can't wrap: nameAt grows only by lengths that passed this check.
        if (length == 0 || length > ListingWire::MAX_NAME || length > names.size() - nameAt)
            return false;
        const wchar_t* name = names.data() + nameAt;
        // A name holds no terminator: the scan reads it up to the first.
        if (std::find(name, name + length, L'\0') != name + length)
            return false;
        listing.Add(name, length, record.attrib, record.timeWrite, record.size);
        nameAt += length;
    }
    // Leftover characters mean that the record lengths and the head disagree.
    return nameAt == names.size();
}

bool ListingHelper::Receive(FolderListing& listing, const KeepGoing& keepGoing) {
    if (!running)
        return false;
    listing.Begin();
    uint64_t entries = 0;
    for (;;) {
        ListingWire::Head head = {};
        if (!reply->Read(&head, sizeof head))
            return Refuse();
        if (head.kind == ListingWire::Kind::END) {
            const bool unlisted = head.chars == 1;
            // The END head repeats the total: after batches of 200 and 50 entries its count must
            // be 250. Its chars field is a flag here, allowed only when no entry came.
            if (head.count != entries || head.chars > 1 || (unlisted && entries != 0))
                return Refuse();
            listing.Finish(unlisted, head.error);
            return true;
        }
        if (head.kind != ListingWire::Kind::ENTRIES || !ReceiveBatch(head, listing)) {
            listing.Begin();
            return Refuse();
        }
        entries += head.count;
        if (keepGoing && !keepGoing()) {
            // The rest of the folder is still on its way: the helper is of no more use.
            Refuse();
            listing.Finish(false, ERROR_OPERATION_ABORTED);
            return true;
        }
    }
}
