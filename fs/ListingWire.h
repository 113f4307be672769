#pragma once
// How the listing helper (pvlist.exe) and the scan talk through the helper's standard input and
// output. A request is a folder pattern: its length in characters, then its UTF-16 characters.
// The reply, in the order asked, is a run of batches of entries followed by one end record; a
// large folder is thus streamed in batches instead of being held whole by the helper.
//
// The reader takes nothing on trust: every count and length is checked against the limits here,
// and a reply that breaks one is refused as a whole.
#include <cstdint>

namespace ListingWire {

// Long paths included, with room for the prefix and the closing "\*".
constexpr uint32_t MAX_PATTERN = 32768 + 16;
// The entries and name characters of one batch at most.
constexpr uint32_t MAX_BATCH = 2048;
constexpr uint32_t MAX_BATCH_CHARS = 65536;
// A name as a listing gives it is shorter than MAX_PATH (260) characters.
constexpr uint32_t MAX_NAME = 259;

enum class Kind : uint32_t {
    ENTRIES = 0x314C5650, // count records, then chars characters of the names without terminators
    END = 0x454C5650,     // count: the entries sent for the folder; chars: 1 when unlisted
};

struct Head {
    Kind kind;
    uint32_t count;
    uint32_t chars;
    uint32_t error; // END: the system's error code of a listing that did not give every entry
};

struct Record {
    uint32_t attrib;
    uint32_t nameLength;
    int64_t timeWrite;
    uint64_t size;
};

static_assert(sizeof(Head) == 16 && sizeof(Record) == 24, "the helper and the scan share one layout");

} // namespace ListingWire
