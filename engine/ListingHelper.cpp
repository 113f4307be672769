#include "engine/ListingHelper.h"

#include <algorithm>
#include <cstring>

namespace {
// Read at once from the helper's output: a few batches.
constexpr size_t READ_ROOM = 256 * 1024;
} // namespace

bool ListingHelper::Start(const wchar_t* program) {
    buffer.resize(READ_ROOM);
    running = bool(process.Start(program));
    return running;
}

bool ListingHelper::Refuse() {
    running = false;
    process.End();
    return false;
}

bool ListingHelper::Send(const std::wstring& pattern) {
    if (pattern.empty() || pattern.size() > ListingWire::MAX_PATTERN)
        return false;
    std::vector<char> request(sizeof(uint32_t) + pattern.size() * sizeof(wchar_t));
    const uint32_t length = uint32_t(pattern.size());
    memcpy(request.data(), &length, sizeof length);
    memcpy(request.data() + sizeof length, pattern.data(), pattern.size() * sizeof(wchar_t));
    DWORD put = 0;
    return WriteFile(process.Input(), request.data(), DWORD(request.size()), &put, nullptr) &&
           put == request.size();
}

bool ListingHelper::Receive(void* to, size_t size) {
    char* into = static_cast<char*>(to);
    while (size > 0) {
        if (at == filled) {
            DWORD got = 0;
            if (!ReadFile(process.Output(), buffer.data(), DWORD(buffer.size()), &got, nullptr) || got == 0)
                return false;
            at = 0;
            filled = got;
        }
        const size_t taken = std::min(size, filled - at);
        memcpy(into, buffer.data() + at, taken);
        at += taken;
        into += taken;
        size -= taken;
    }
    return true;
}

bool ListingHelper::ReceiveBatch(const ListingWire::Head& head, FolderListing& listing) {
    if (head.count == 0 || head.count > ListingWire::MAX_BATCH || head.chars > ListingWire::MAX_BATCH_CHARS ||
        head.error != 0)
        return false;
    records.resize(head.count);
    names.resize(head.chars);
    if (!Receive(records.data(), records.size() * sizeof(ListingWire::Record)) ||
        !Receive(names.data(), names.size() * sizeof(wchar_t)))
        return false;
    size_t nameAt = 0;
    for (const ListingWire::Record& record : records) {
        const size_t length = record.nameLength;
        if (length == 0 || length > ListingWire::MAX_NAME || length > names.size() - nameAt)
            return false;
        const wchar_t* name = names.data() + nameAt;
        // A name holds no terminator: the scan reads it up to the first.
        if (std::find(name, name + length, L'\0') != name + length)
            return false;
        listing.Add(name, length, record.attrib, record.timeWrite, record.size);
        nameAt += length;
    }
    return nameAt == names.size();
}

bool ListingHelper::List(const std::wstring& pattern, FolderListing& listing, const KeepGoing& keepGoing) {
    if (!running || !Send(pattern))
        return Refuse();
    listing.Begin();
    uint64_t entries = 0;
    for (;;) {
        ListingWire::Head head = {};
        if (!Receive(&head, sizeof head))
            return Refuse();
        if (head.kind == ListingWire::Kind::END) {
            const bool unlisted = head.chars == 1;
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
