#pragma once
// The sync history of a pair of sides: every file and folder that was equal on both sides after
// the last completed comparison or sync, with each side's size and last-write time of a file.
// "Make Both Sides Equal" reads it to tell a deletion from a new file and an edit from an old
// copy.
//
// It is read and written as a stream in its stored form, beside the walk of the tree: the file
// is never held whole in memory. A header, the entries in the tree's order, and a check sum. The
// entries of a folder are its files, then its sub-folders, each group in the name order of the
// tree (NameOrder.h); a folder entry is followed by the entries inside it. All numbers are
// little-endian.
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
#include "engine/HistorySource.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t HISTORY_VERSION = 2;
// The largest history file read. It is never held whole, so the limit only keeps a damaged or
// hostile file from being walked for ever: far beyond the entries a tree holds.
constexpr uint64_t MAX_HISTORY_BYTES = 64ull << 30;
constexpr size_t MAX_HISTORY_NAME = 259; // units of a name, as in the tree

// The values of one entry.
struct HistoryItem {
    bool folder = false;
    bool differing = false;                  // a file that was on both sides, never equal: no values
    wchar_t name[MAX_HISTORY_NAME + 1] = {}; // terminated
    uint16_t length = 0;                     // of the name, in units
    uint64_t sizeLeft = 0, sizeRight = 0;
    int64_t timeLeft = 0, timeRight = 0;
    uint64_t childrenBegin = 0; // a folder's entries, as offsets in the stored form
    uint64_t childrenEnd = 0;
};

// Walks the entries of one folder of a checked history, in their order, reading them from its
// source as it goes. A default cursor is an empty folder. The cursors of one source are used one
// inside the other in the order of the entries, so that the source is read front to back once.
class HistoryCursor {
public:
    HistoryCursor() = default;
    HistoryCursor(std::shared_ptr<HistorySource> source, uint64_t begin, uint64_t end);
    // The entries inside the current entry, a folder.
    HistoryCursor Inside() const;

    bool AtEnd() const { return at >= end; }
    const HistoryItem& Item() const { return item; }
    void Next();
    // The entry of this kind and name (terminated), or null. The names are asked in the tree's
    // order, files before folders, so the cursor only moves forward; a found entry stays current.
    const HistoryItem* Find(bool folder, const wchar_t* name);

private:
    void Read();
    std::shared_ptr<HistorySource> source;
    uint64_t at = 0;
    uint64_t end = 0;
    uint64_t next = 0;
    HistoryItem item;
};

// Builds a history in its stored form, entry by entry in the order above: in memory, or into an
// open file (read and write access) through a buffer of bounded size.
class HistoryWriter {
public:
    explicit HistoryWriter(const std::wstring& key);
    HistoryWriter(const std::wstring& key, HANDLE file);
    void File(const wchar_t* name, uint64_t sizeLeft, uint64_t sizeRight, int64_t timeLeft,
              int64_t timeRight);
    void Differing(const wchar_t* name);
    void BeginFolder(const wchar_t* name);
    void EndFolder();
    // In memory: the finished bytes, check sum included; the writer is empty afterwards.
    std::string Finish();
    // Into the file: the rest written, the count and check sum set; false with the system's code
    // of the first write that failed.
    bool FinishFile(DWORD& error);

private:
    void Name(uint8_t kind, const wchar_t* name);
    void Put(uint64_t offset, uint32_t value);
    void Spill();
    void WriteAt(uint64_t offset, const char* data, DWORD length);
    std::string bytes;          // what is not in the file yet
    uint64_t spilled = 0;       // the bytes before bytes[0], in the file
    HANDLE file = nullptr;      // not owned; null: in memory
    DWORD failure = 0;          // of the first write that failed
    std::vector<uint64_t> open; // offsets of the length fields of the folders begun
    uint64_t countAt = 0;
    uint32_t count = 0;
};

// Why a stored history cannot be used, or GOOD.
enum class HistoryCheck : int32_t {
    GOOD = 0,
    DAMAGED,       // cut, wrong check sum, or entries that break the layout
    OTHER_VERSION, // a format this program does not know
    OTHER_KEY,     // the history of another pair of sides
};

// Checks every byte of a stored history against the layout, the key and the check sum, reading
// it once; on success the cursor over its top-level entries.
HistoryCheck CheckHistory(const std::shared_ptr<HistorySource>& source, const std::wstring& key,
                          HistoryCursor& top);
// The same for bytes in memory, which the cursor reads and which must outlive it.
HistoryCheck CheckHistory(const std::string& bytes, const std::wstring& key, HistoryCursor& top);

// The check sum of the stored form.
uint64_t HistoryChecksum(const char* data, size_t length);

// Opens a stored history to read it as a stream, shared for reading only, so that nothing
// changes it while it is open: true with its source, false with a text of why not (an empty
// text when there simply is no file).
bool OpenHistoryFile(const std::wstring& path, std::shared_ptr<HistorySource>& source, std::wstring& why);
// A history file checked whole against the key without keeping it: true when it is good.
bool HistoryFileIsGood(const std::wstring& path, const std::wstring& key);
// A history file copied to another place as a stream, through a temporary file in the target's
// folder renamed over the target when complete; false with the reason.
bool CopyHistoryFile(const std::wstring& from, const std::wstring& to, std::wstring& why);
// The reason a history file could not be put in place, for the notes, with the system's text.
std::wstring HistoryWriteFailure(const WholeFile::WriteResult& written);
// A reason of the notes followed by the system's text of the error, when there is one: "it cannot
// be opened: Access denied" (without the closing full stop, which the note puts).
std::wstring HistoryFailure(const wchar_t* reason, uint32_t error);
