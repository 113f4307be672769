#pragma once
// The sync history of a pair of sides: every file and folder that was equal on both sides after
// the last completed comparison or sync, with each side's size and last-write time of a file.
// "Make Both Sides Equal" reads it to tell a deletion from a new file and an edit from an old
// copy.
//
// It is kept and matched in its stored form, so that it costs little more memory than its file:
// a header, the entries in the tree's order, and a check sum. The entries of a folder are its
// files, then its sub-folders, each group in the name order of the tree (NameOrder.h); a folder
// entry is followed by the entries inside it. All numbers are little-endian.
//
//   header  "PVSH", version (u32), key length (u32, UTF-16 units), the key's units,
//           entry count (u32)
//   entry   kind (u8: 0 file, 1 folder, 2 differing file), 0 (u8), name length (u16), the
//           name's units, then
//           a file:   size on the left, on the right (u64), last-write time left, right (i64)
//           a folder: the byte length of the entries inside it (u32)
//           a differing file: nothing more. It was on both sides, not equal, and never equal
//           since it came: not new on both sides at the next comparison. Version 1 files have
//           none and are read as well.
//   end     check sum (u64) of every byte before it
//
// A file costs 36 bytes plus its name. The file is written under another name and renamed, so a
// crash or a full disk leaves the previous one; one that is damaged, cut or of another version
// is not used (and so never decides a deletion), and is replaced by the next update.
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t HISTORY_VERSION = 2;
// The largest history file read: far beyond the millions of entries a tree holds, and it keeps a
// damaged or hostile file from asking for more memory than a 32-bit program has.
constexpr uint32_t MAX_HISTORY_BYTES = 512u << 20;

// The values of one entry.
struct HistoryItem {
    bool folder = false;
    bool differing = false;        // a file that was on both sides, never equal: no values
    const wchar_t* name = nullptr; // not terminated
    uint16_t length = 0;           // of the name, in units
    uint64_t sizeLeft = 0, sizeRight = 0;
    int64_t timeLeft = 0, timeRight = 0;
    const char* childrenBegin = nullptr; // a folder's entries
    const char* childrenEnd = nullptr;
};

// Walks the entries of one folder of a checked history, in their order. A default cursor is an
// empty folder.
class HistoryCursor {
public:
    HistoryCursor() = default;
    HistoryCursor(const char* begin, const char* end) : at(begin), end(end) { Read(); }
    // The entries inside a folder item.
    static HistoryCursor Inside(const HistoryItem& folder) {
        return HistoryCursor(folder.childrenBegin, folder.childrenEnd);
    }

    bool AtEnd() const { return at >= end; }
    const HistoryItem& Item() const { return item; }
    void Next();
    // The entry of this kind and name (terminated), or null. The names are asked in the tree's
    // order, files before folders, so the cursor only moves forward; a found entry stays current.
    const HistoryItem* Find(bool folder, const wchar_t* name);

private:
    void Read();
    const char* at = nullptr;
    const char* end = nullptr;
    const char* next = nullptr;
    HistoryItem item;
};

// Builds a history in its stored form, entry by entry in the order above.
class HistoryWriter {
public:
    explicit HistoryWriter(const std::wstring& key);
    void File(const wchar_t* name, uint64_t sizeLeft, uint64_t sizeRight, int64_t timeLeft,
              int64_t timeRight);
    void Differing(const wchar_t* name);
    void BeginFolder(const wchar_t* name);
    void EndFolder();
    // The finished bytes, check sum included; the writer is empty afterwards.
    std::string Finish();

private:
    void Name(uint8_t kind, const wchar_t* name);
    std::string bytes;
    std::vector<size_t> open; // offsets of the length fields of the folders begun
    uint32_t count = 0;
};

// Why a stored history cannot be used, or GOOD.
enum class HistoryCheck : int32_t {
    GOOD = 0,
    DAMAGED,       // cut, wrong check sum, or entries that break the layout
    OTHER_VERSION, // a format this program does not know
    OTHER_KEY,     // the history of another pair of sides
};

// Checks every byte of a stored history against the layout and the key; on success the cursor
// over its top-level entries.
HistoryCheck CheckHistory(const std::string& bytes, const std::wstring& key, HistoryCursor& top);

// The top-level cursor of a history this program has just written (HistoryWriter::Finish),
// without checking it again.
HistoryCursor TopOfWritten(const std::string& bytes);

// The check sum of the stored form.
uint64_t HistoryChecksum(const char* data, size_t length);

// Reading and writing the file. Read: true with the bytes, false with a text of why not (an empty
// text when there simply is no file). Write: through a temporary file in the same folder, renamed
// over the old one when complete; false with the reason.
bool ReadHistoryFile(const std::wstring& path, std::string& bytes, std::wstring& why);
bool WriteHistoryFile(const std::wstring& path, const std::string& bytes, std::wstring& why);
