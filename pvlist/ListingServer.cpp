/*
 * Answers folder requests read from one handle with listings written to another, in batches of
 * records and names. ServeListings takes a pattern from RequestReader and hands it to
 * ListingSender, whose parts walk the folder and gather the reply in memory until it reaches 64
 * KiB or no request is waiting. Each listing closes with an END head, even for a folder that could
 * not be listed, unless writing failed.
 */
#include "pvlist/ListingServer.h"

#include "fs/FindFiles.h"
#include "fs/ListingWire.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Written at once: a few batches of entries, or many small folders.
constexpr size_t WRITE_AT = 64 * 1024;
// Read at once: many requests.
constexpr size_t READ_ROOM = 64 * 1024;

// Gathers the folders' entries into batches and writes many batches with one call.
class ReplyWriter {
public:
    explicit ReplyWriter(HANDLE out) : out(out) {}

    bool Add(const FindFiles::Entry& entry) {
        const size_t length = wcslen(entry.name);
        // A batch that has no room is packed before the new entry goes in, so an entry's record
        // and name travel in the same batch.
        if (records.size() == ListingWire::MAX_BATCH ||
            names.size() + length > ListingWire::MAX_BATCH_CHARS) {
            Pack();
            if (wire.size() >= WRITE_AT && !Flush())
                return false;
        }
        // Names go in without terminators and are told apart by their lengths: a.txt and bc are
        // stored as a.txtbc with lengths 5 and 2.
        records.push_back({entry.attrib, uint32_t(length), entry.time_write, entry.size});
        names.insert(names.end(), entry.name, entry.name + length);
        ++total;
        return true;
    }

    bool End(bool unlisted, DWORD failure) {
        if (!records.empty())
            Pack();
        // total counts the entries over all the folder's batches and starts again at 0 for the
        // next folder.
        Append(ListingWire::Head{ListingWire::Kind::END, total, unlisted ? 1u : 0u, failure});
        total = 0;
        return wire.size() < WRITE_AT || Flush();
    }

    bool Flush() {
        const bool sent = WriteAllTo(out, wire.data(), wire.size());
        wire.clear();
        return sent;
    }

private:
    template <typename T> void Append(const T& item) { Append(&item, sizeof item); }
    void Append(const void* from, size_t size) {
        const char* bytes = static_cast<const char*>(from);
        wire.insert(wire.end(), bytes, bytes + size);
    }
    void Pack() {
        Append(ListingWire::Head{ListingWire::Kind::ENTRIES, uint32_t(records.size()), uint32_t(names.size()),
                                 0});
        Append(records.data(), records.size() * sizeof(ListingWire::Record));
        Append(names.data(), names.size() * sizeof(wchar_t));
        records.clear();
        names.clear();
    }

    HANDLE out;
    std::vector<ListingWire::Record> records;
    std::vector<wchar_t> names;
    std::vector<char> wire;
    uint32_t total = 0;
};

// The folder listed as the scan lists it in its own process: every entry the listing gives.
bool ListFolder(FindFiles& find, ReplyWriter& reply, const std::wstring& pattern) {
    const bool unlisted = !find.First(pattern.c_str());
    if (!unlisted) {
        do {
            // Once writing has failed no END could get through, so the walk stops at once.
            if (!reply.Add(find.entry))
                return false;
        } while (find.Next());
    }
    const DWORD failure = find.Failure();
    find.Close();
    return reply.End(unlisted, failure);
}

} // namespace

RequestReader::RequestReader(HANDLE in) : pipe(in, READ_ROOM) {}

Request RequestReader::Next(std::wstring& pattern) {
    uint32_t length = 0;
    if (!pipe.Read(&length, sizeof length))
        return Request::ENDED;
    // Checked before the resize, so a wrong length cannot ask for a huge string.
    if (length == 0 || length > ListingWire::MAX_PATTERN)
        return Request::MALFORMED;
    pattern.resize(length);
    // The length counts wide characters, two bytes each on Windows. Input that ends here ends
    // inside a request, hence MALFORMED and not ENDED.
    if (!pipe.Read(&pattern[0], length * sizeof(wchar_t)))
        return Request::MALFORMED;
    return Request::READ;
}

struct ListingSender::Parts {
    explicit Parts(HANDLE out) : reply(out) {}
    FindFiles find;
    ReplyWriter reply;
};

ListingSender::ListingSender(HANDLE out) : parts(std::make_unique<Parts>(out)) {}

// Defined here, where Parts is complete, as unique_ptr needs for its delete.
ListingSender::~ListingSender() = default;

bool ListingSender::Send(const std::wstring& pattern) {
    return ListFolder(parts->find, parts->reply, pattern);
}

bool ListingSender::Flush() {
    return parts->reply.Flush();
}

int ServeListings(HANDLE in, HANDLE out) {
    RequestReader requests(in);
    ListingSender sender(out);
    std::wstring pattern;
    for (;;) {
        // What is gathered goes before the wait for more requests.
        if (!requests.HasWaiting() && !sender.Flush())
            return 3;
        switch (requests.Next(pattern)) {
        case Request::ENDED:
            return 0;
        case Request::MALFORMED:
            return 2;
        case Request::READ:
            if (!sender.Send(pattern))
                return 3;
            break;
        }
    }
}
