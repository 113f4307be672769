/*
 * Turns a sync history into its stored bytes and reads it back as a forward stream. HistoryWriter
 * takes entries in tree order, keeps them in memory or spills them to a file, and fills in folder
 * lengths and the entry count once they are known. Reading starts with CheckHistory, which walks
 * the header and entries, compares the check sum and only then hands out a HistoryCursor. Cursors
 * share one source and trust that check for the order of names, so Find can stop early. The
 * functions at the end open, check and copy history files and word the reasons for failure.
 */
#include "engine/SyncHistory.h"

#include "engine/NameOrder.h"
#include "fs/LongPath.h"
#include "fs/SystemError.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr char MAGIC[4] = {'P', 'V', 'S', 'H'};
constexpr uint8_t KIND_FILE = 0;
constexpr uint8_t KIND_FOLDER = 1;
constexpr uint8_t KIND_DIFFERING = 2;
constexpr uint32_t FIRST_VERSION = 1; // without differing files
// 12 bytes: magic, version and key length. The key's units and the entry count follow.
constexpr size_t FIXED_HEAD = sizeof MAGIC + 4 + 4;
constexpr size_t ENTRY_HEAD = 4;    // kind, 0, name length
constexpr size_t FILE_VALUES = 32;  // two sizes, two times
constexpr size_t FOLDER_VALUES = 4; // byte length of the content
constexpr size_t CHECKSUM_BYTES = 8;
// A written history goes to its file in pieces of about this size.
constexpr size_t SPILL_BYTES = 1u << 20;
// Deeper than any path can reach (each level takes a name and a separator of 32,767 units):
// a file that claims more is damaged, and its check keeps to bounded memory.
constexpr size_t MAX_DEPTH = 16384;

// Copies the bytes out because a value can stand at an offset that is not aligned for its type:
// names of varying length come before it.
template <typename T> T Load(const char* at) {
    T value;
    memcpy(&value, at, sizeof value);
    return value;
}

template <typename T> void Append(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// An unknown kind gives 0 here, the same as a differing file, so callers have to test the kind
// themselves.
size_t ValueBytes(uint8_t kind) {
    return kind == KIND_FILE ? FILE_VALUES : kind == KIND_FOLDER ? FOLDER_VALUES : 0;
}

// A stored name must be a single name within its folder, so separators, a zero unit, "." and ".."
// are refused. Refusing length 0 also lets OpenFolder::lastLength use 0 for "no entry yet".
bool NameAllowed(const wchar_t* name, size_t length) {
    if (length == 0 || length > MAX_HISTORY_NAME)
        return false;
    if ((length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.'))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (name[i] == 0 || name[i] == L'\\' || name[i] == L'/')
            return false;
    return true;
}

// What one folder's check needs to remember while its entries are read.
struct OpenFolder {
    // Offset just past the folder's last entry, counted from the start of the stored form.
    uint64_t end;
    bool seenFolder = false;
    uint16_t lastLength = 0; // of the last entry of the same kind; 0 before the first
    wchar_t lastName[MAX_HISTORY_NAME];
};

// The header up to the entries: the version, and where the entries begin; false when it is not
// a history's header at all.
bool ReadHeader(HistorySource& source, uint32_t& version, uint32_t& keyUnits, uint64_t& entries) {
    const char* head = source.At(0, FIXED_HEAD);
    if (!head || memcmp(head, MAGIC, sizeof MAGIC) != 0)
        return false;
    version = Load<uint32_t>(head + sizeof MAGIC);
    keyUnits = Load<uint32_t>(head + sizeof MAGIC + 4);
    // Computed in 64 bits, so a huge key length from a damaged file cannot wrap around. A key of
    // 10 units gives 12 + 20 + 4 = 36, with the entry count in the 4 bytes before that, at 32.
    entries = FIXED_HEAD + uint64_t(keyUnits) * 2 + 4;
    return entries + CHECKSUM_BYTES <= source.Size();
}

// One entry of the check against the layout and the order of its folder: the offset after its
// head and values (0 when it breaks them), and for a folder the byte length of its entries.
uint64_t CheckEntry(HistorySource& source, uint64_t at, bool firstVersion, OpenFolder& current,
                    bool& isFolder, uint64_t& inside) {
    // Compared by subtraction: at never passes current.end, so the difference cannot wrap.
    if (current.end - at < ENTRY_HEAD)
        return 0;
    const char* head = source.At(at, ENTRY_HEAD);
    if (!head)
        return 0;
    const uint8_t kind = uint8_t(head[0]);
    const size_t length = Load<uint16_t>(head + 2);
    // A differing file in a version 1 history breaks the layout, as that version has no such kind.
    if ((kind != KIND_FILE && kind != KIND_FOLDER && (kind != KIND_DIFFERING || firstVersion)) ||
        head[1] != 0 || length > MAX_HISTORY_NAME)
        return 0;
    // A file with a name of 5 units takes 4 + 10 + 32 = 46 bytes; a folder named "src" takes 4 + 6
    // + 4 = 14, without its content.
    const size_t total = ENTRY_HEAD + length * 2 + ValueBytes(kind);
    const char* entry = current.end - at < total ? nullptr : source.At(at, total);
    if (!entry)
        return 0;
    wchar_t name[MAX_HISTORY_NAME];
    memcpy(name, entry + ENTRY_HEAD, length * 2);
    if (!NameAllowed(name, length))
        return 0;
    // Files before folders, each kind strictly in the tree's order, so that the matching walk
    // never has to look back.
    isFolder = kind == KIND_FOLDER;
    if (!isFolder && current.seenFolder)
        return 0;
    // Folders start an order of their own: forgetting the last file lets a folder "a" follow a
    // file "z.txt".
    if (isFolder && !current.seenFolder) {
        current.seenFolder = true;
        current.lastLength = 0;
    }
    // An equal name fails too, so a folder cannot hold two files, or two sub-folders, that
    // CompareNames takes for the same.
    if (current.lastLength && CompareNames(current.lastName, current.lastLength, name, length) >= 0)
        return 0;
    memcpy(current.lastName, name, length * 2);
    current.lastLength = uint16_t(length);
    inside = isFolder ? Load<uint32_t>(entry + ENTRY_HEAD + length * 2) : 0;
    // The content must fit in what is left of the parent, which keeps every nested end within the
    // outer one.
    if (inside > current.end - (at + total))
        return 0;
    return at + total;
}

// Every entry from begin to end against the layout, each folder's within its length; the entry
// count must match.
bool CheckEntries(HistorySource& source, uint64_t begin, uint64_t end, bool firstVersion, uint32_t count) {
    std::vector<OpenFolder> folders(1);
    folders.back().end = end;
    uint64_t at = begin;
    uint32_t seen = 0;
    while (!folders.empty()) {
        OpenFolder& current = folders.back();
        // An empty folder has its end at its own start and is dropped here at once.
        if (at == current.end) {
            folders.pop_back();
            continue;
        }
        bool isFolder = false;
        uint64_t inside = 0;
        at = CheckEntry(source, at, firstVersion, current, isFolder, inside);
        if (!at)
            return false;
        ++seen;
        if (!isFolder)
            continue;
        // An OpenFolder takes a little over 500 bytes, nearly all of it lastName, so this limit
        // holds the open folders to about 9 MB.
        if (folders.size() >= MAX_DEPTH)
            return false;
        // This may move the list's elements, so the reference current must not be used after it.
        folders.emplace_back();
        folders.back().end = at + inside;
    }
    return at == end && seen == count;
}

} // namespace

HistoryCursor::HistoryCursor(std::shared_ptr<HistorySource> source, uint64_t begin, uint64_t end)
    : source(std::move(source)), at(begin), end(end) {
    Read();
}

// The new cursor has its own position and shares the source. This cursor does not move: its Next
// already leads past the whole content, whether or not that was walked.
HistoryCursor HistoryCursor::Inside() const {
    if (AtEnd() || !item.folder)
        return HistoryCursor();
    return HistoryCursor(source, item.childrenBegin, item.childrenEnd);
}

// Loads the entry at the current offset into item and sets next to the entry after it in the same
// folder.
void HistoryCursor::Read() {
    if (AtEnd())
        return;
    // Checked before, and shared for reading only since: anything else ends the folder here.
    const char* head = source->At(at, ENTRY_HEAD);
    // With no head, 0xff fails the kind test below, so it ends the folder just as a bad entry
    // does.
    const uint8_t kind = head ? uint8_t(head[0]) : 0xff;
    const size_t length = head ? Load<uint16_t>(head + 2) : 0;
    const size_t total = ENTRY_HEAD + length * 2 + ValueBytes(kind);
    const char* entry = kind <= KIND_DIFFERING && length <= MAX_HISTORY_NAME && end - at >= total
                            ? source->At(at, total)
                            : nullptr;
    if (!entry) {
        at = end;
        return;
    }
    item.folder = kind == KIND_FOLDER;
    item.differing = kind == KIND_DIFFERING;
    item.length = uint16_t(length);
    memcpy(item.name, entry + ENTRY_HEAD, length * 2);
    item.name[length] = 0;
    const char* values = entry + ENTRY_HEAD + length * 2;
    next = at + total;
    // item is reused from entry to entry, so values of the previous file must not remain on a
    // folder or a differing file.
    item.sizeLeft = item.sizeRight = 0;
    item.timeLeft = item.timeRight = 0;
    item.childrenBegin = item.childrenEnd = next;
    if (item.folder) {
        // For "src" at offset 100 with 46 bytes inside, the content runs from 114 to 160 and next
        // becomes 160, so Next skips the folder's content.
        item.childrenEnd = std::min(end, next + Load<uint32_t>(values));
        next = item.childrenEnd;
    } else if (!item.differing) {
        item.sizeLeft = Load<uint64_t>(values);
        item.sizeRight = Load<uint64_t>(values + 8);
        item.timeLeft = Load<int64_t>(values + 16);
        item.timeRight = Load<int64_t>(values + 24);
    }
}

void HistoryCursor::Next() {
    if (AtEnd())
        return;
    at = next;
    Read();
}

// A miss leaves the cursor on the first entry that sorts later, because that one may be asked for
// next: with "a", "c" and "d" stored, asking for "b" stops at "c" and returns null, and asking for
// "c" then finds it. Asking for something that sorts earlier than the current entry finds nothing.
const HistoryItem* HistoryCursor::Find(bool folder, const wchar_t* name) {
    const size_t length = wcsnlen(name, MAX_HISTORY_NAME + 1);
    for (; !AtEnd(); Next()) {
        if (item.folder != folder) {
            if (folder)
                continue; // files come first
            // The files are used up. The cursor stays on this first folder for the folder lookups
            // that follow.
            return nullptr;
        }
        const int order = CompareNames(item.name, item.length, name, length);
        if (order == 0)
            return &item;
        if (order > 0)
            return nullptr;
    }
    return nullptr;
}

HistoryWriter::HistoryWriter(const std::wstring& key) {
    bytes.append(MAGIC, sizeof MAGIC);
    Append(bytes, HISTORY_VERSION);
    Append(bytes, uint32_t(key.size()));
    bytes.append(reinterpret_cast<const char*>(key.data()), key.size() * 2);
    // Remembered so that the count can be put in at the end, through Put, even when the header has
    // long gone to the file.
    countAt = bytes.size();
    Append(bytes, uint32_t(0)); // the count, set at the end
}

HistoryWriter::HistoryWriter(const std::wstring& key, HANDLE into) : HistoryWriter(key) {
    file = into;
    // An entry takes at most 4 + 518 + 32 = 554 bytes, so one added to a buffer just below
    // SPILL_BYTES still fits without growing it.
    bytes.reserve(SPILL_BYTES + 1024);
}

// Sets the position on every call, since Put goes back to earlier offsets between the appended
// pieces. After the first failure nothing more is written, so failure keeps the code of the
// original cause.
void HistoryWriter::WriteAt(uint64_t offset, const char* data, DWORD length) {
    LARGE_INTEGER to;
    to.QuadPart = int64_t(offset);
    DWORD put = 0;
    if (failure)
        return;
    if (!SetFilePointerEx(file, to, nullptr, FILE_BEGIN) || !WriteFile(file, data, length, &put, nullptr))
        failure = GetLastError();
    else if (put != length)
        failure = ERROR_DISK_FULL;
}

// Called only after a complete entry, so a length field is either wholly in the buffer or wholly
// in the file, which Put relies on. In memory there is no file and the buffer just grows.
void HistoryWriter::Spill() {
    if (!file || bytes.size() < SPILL_BYTES)
        return;
    WriteAt(spilled, bytes.data(), DWORD(bytes.size()));
    spilled += bytes.size();
    bytes.clear();
}

// A field written before its value was known: in the buffer while it is there, else in the file.
void HistoryWriter::Put(uint64_t offset, uint32_t value) {
    if (offset >= spilled) {
        memcpy(&bytes[size_t(offset - spilled)], &value, sizeof value);
        return;
    }
    WriteAt(offset, reinterpret_cast<const char*>(&value), sizeof value);
}

void HistoryWriter::Name(uint8_t kind, const wchar_t* name) {
    // A longer name is cut to the limit, so the length fits its 16-bit field and the check accepts
    // it.
    const size_t length = wcsnlen(name, MAX_HISTORY_NAME);
    bytes.push_back(char(kind));
    bytes.push_back(0);
    Append(bytes, uint16_t(length));
    bytes.append(reinterpret_cast<const char*>(name), length * 2);
    ++count;
}

void HistoryWriter::File(const wchar_t* name, uint64_t sizeLeft, uint64_t sizeRight, int64_t timeLeft,
                         int64_t timeRight) {
    Name(KIND_FILE, name);
    Append(bytes, sizeLeft);
    Append(bytes, sizeRight);
    Append(bytes, timeLeft);
    Append(bytes, timeRight);
    Spill();
}

void HistoryWriter::Differing(const wchar_t* name) {
    Name(KIND_DIFFERING, name);
    Spill();
}

void HistoryWriter::BeginFolder(const wchar_t* name) {
    Name(KIND_FOLDER, name);
    // The offset in the whole stored form, not in the buffer: it stays valid after any number of
    // spills.
    open.push_back(spilled + bytes.size());
    Append(bytes, uint32_t(0));
    Spill();
}

void HistoryWriter::EndFolder() {
    if (open.empty())
        return;
    const uint64_t field = open.back();
    open.pop_back();
    // The length leaves out the field itself. With the field at 110 and the content ending at 160,
    // it is 160 - 110 - 4 = 46.
    Put(field, uint32_t(spilled + bytes.size() - field - FOLDER_VALUES));
}

// The count goes in before the check sum is taken, as the sum covers it. Folders still open are
// closed first, or their lengths would stay 0.
std::string HistoryWriter::Finish() {
    while (!open.empty())
        EndFolder();
    Put(countAt, count);
    Append(bytes, HistoryChecksum(bytes.data(), bytes.size()));
    std::string finished;
    finished.swap(bytes);
    return finished;
}

bool HistoryWriter::FinishFile(DWORD& error) {
    while (!open.empty())
        EndFolder();
    // Must come before the last write: if nothing has been spilled, the count is still in the
    // buffer and goes out with it.
    Put(countAt, count);
    WriteAt(spilled, bytes.data(), DWORD(bytes.size()));
    const uint64_t body = spilled + bytes.size();
    // The lengths of the folders went in after their content: the check sum is taken of the
    // file as it now stands, read back piece by piece.
    HistoryHash hash;
    // The buffer's content is written by now, so it serves for reading back. body was taken before
    // this, as the size changes here.
    bytes.resize(SPILL_BYTES);
    LARGE_INTEGER zero = {};
    // The reads below go on from the file position, which the last write left elsewhere.
    if (!failure && !SetFilePointerEx(file, zero, nullptr, FILE_BEGIN))
        failure = GetLastError();
    for (uint64_t done = 0; done < body && !failure;) {
        DWORD got = 0;
        const DWORD ask = DWORD(std::min<uint64_t>(body - done, SPILL_BYTES));
        if (!ReadFile(file, &bytes[0], ask, &got, nullptr))
            failure = GetLastError();
        else if (got == 0)
            failure = ERROR_HANDLE_EOF;
        hash.Add(bytes.data(), got);
        done += got;
    }
    const uint64_t sum = hash.Finish();
    WriteAt(body, reinterpret_cast<const char*>(&sum), sizeof sum);
    // Swapping with an empty string gives the buffer's memory back, which clear() need not do.
    std::string().swap(bytes);
    error = failure;
    return failure == 0;
}

uint64_t HistoryChecksum(const char* data, size_t length) {
    HistoryHash hash;
    hash.Add(data, length);
    return hash.Finish();
}

HistoryCheck CheckHistory(const std::shared_ptr<HistorySource>& source, const std::wstring& key,
                          HistoryCursor& top) {
    // Emptied first, so every result but GOOD leaves a cursor without entries.
    top = HistoryCursor();
    uint32_t version = 0, keyUnits = 0;
    uint64_t entries = 0;
    // The parts are read in the order they are stored: header, key, count, entries. The verdict
    // waits until after the walk, where the check sum decides first.
    const bool header = ReadHeader(*source, version, keyUnits, entries);
    const char* keyAt = header && keyUnits == key.size() ? source->At(FIXED_HEAD, key.size() * 2) : nullptr;
    const bool sameKey = keyAt && memcmp(keyAt, key.data(), key.size() * 2) == 0;
    const char* countAt = header ? source->At(entries - 4, 4) : nullptr;
    const uint32_t count = countAt ? Load<uint32_t>(countAt) : 0;
    const bool known = version == HISTORY_VERSION || version == FIRST_VERSION;
    // For a source shorter than the check sum this wraps around, but then header is false and end
    // is not used.
    const uint64_t end = source->Size() - CHECKSUM_BYTES;
    const bool laidOut = header && known && sameKey && countAt &&
                         CheckEntries(*source, entries, end, version == FIRST_VERSION, count);
    // The check sum first: a damaged file is damaged whatever its version field says.
    if (!header || !source->ChecksumMatches())
        return HistoryCheck::DAMAGED;
    if (!known)
        return HistoryCheck::OTHER_VERSION;
    // Another length or other bytes mean another pair of sides. A key of the right length that
    // could not be read counts as damage.
    if (!sameKey)
        return keyAt || keyUnits != key.size() ? HistoryCheck::OTHER_KEY : HistoryCheck::DAMAGED;
    if (!laidOut)
        return HistoryCheck::DAMAGED;
    top = HistoryCursor(source, entries, end);
    return HistoryCheck::GOOD;
}

HistoryCheck CheckHistory(const std::string& bytes, const std::wstring& key, HistoryCursor& top) {
    return CheckHistory(std::make_shared<HistorySource>(bytes.data(), bytes.size()), key, top);
}

bool OpenHistoryFile(const std::wstring& path, std::shared_ptr<HistorySource>& source, std::wstring& why) {
    // Reset first, so the caller holds no earlier source when the result is false.
    source.reset();
    WholeFile::OpenedFile opened = WholeFile::OpenToRead(LongPath(path.c_str()), MAX_HISTORY_BYTES);
    switch (opened.outcome) {
    case WholeFile::ReadOutcome::Read:
        why.clear();
        source = std::make_shared<HistorySource>(std::move(opened.file), opened.size);
        return true;
    case WholeFile::ReadOutcome::Missing:
        why.clear();
        return false;
    case WholeFile::ReadOutcome::NotADisk:
        why = L"it cannot be read";
        return false;
    case WholeFile::ReadOutcome::TooLarge:
        why = L"it is larger than any history";
        return false;
    case WholeFile::ReadOutcome::NoMemory:
        why = L"there is not enough memory for it";
        return false;
    case WholeFile::ReadOutcome::Unopened:
        why = HistoryFailure(L"it cannot be opened", opened.error);
        return false;
    case WholeFile::ReadOutcome::Unread:
        why = HistoryFailure(L"it cannot be read", opened.error);
        return false;
    }
    return false;
}

// A missing file is not good either. The source and cursor are local, so nothing of the history
// stays held after the return.
bool HistoryFileIsGood(const std::wstring& path, const std::wstring& key) {
    std::shared_ptr<HistorySource> source;
    std::wstring why;
    HistoryCursor top;
    try {
        return OpenHistoryFile(path, source, why) && CheckHistory(source, key, top) == HistoryCheck::GOOD;
    } catch (const std::bad_alloc&) {
        return false; // only the check's list of open folders grows
    }
}

std::wstring HistoryFailure(const wchar_t* reason, uint32_t error) {
    std::wstring text = reason;
    // Without a system code the reason stands alone, which lets callers pass on a result that has
    // none.
    if (error == 0)
        return text;
    std::wstring system = SystemErrorText(error);
    // The note closes the sentence.
    while (!system.empty() && system.back() == L'.')
        system.pop_back();
    return text + L": " + system;
}

std::wstring HistoryWriteFailure(const WholeFile::WriteResult& written) {
    switch (written.outcome) {
    case WholeFile::WriteOutcome::Written:
        return std::wstring();
    case WholeFile::WriteOutcome::NoFileBeside:
        return HistoryFailure(L"no file can be made in its folder", written.error);
    case WholeFile::WriteOutcome::NotWritten:
        return HistoryFailure(L"the disk refused it (it may be full)", written.error);
    case WholeFile::WriteOutcome::NotRenamed:
        return HistoryFailure(L"it cannot replace the previous one", written.error);
    }
    return std::wstring();
}

bool CopyHistoryFile(const std::wstring& from, const std::wstring& to, std::wstring& why) {
    // opened lives until the function returns, so the plain handle lent to the copying function
    // below stays valid throughout. The bytes are copied without being checked as a history.
    WholeFile::OpenedFile opened = WholeFile::OpenToRead(LongPath(from.c_str()), MAX_HISTORY_BYTES);
    if (opened.outcome != WholeFile::ReadOutcome::Read) {
        why = HistoryFailure(L"the history to copy cannot be read", opened.error);
        return false;
    }
    const HANDLE source = opened.file.get();
    const uint64_t size = opened.size;
    const WholeFile::WriteResult written =
        WholeFile::WriteReplacing(LongPath(to.c_str()), L"~pvh", [source, size](HANDLE target, DWORD& error) {
            return WholeFile::CopyBytes(source, size, target, error);
        });
    // Set on success as well, when it becomes empty.
    why = HistoryWriteFailure(written);
    return written.Written();
}
