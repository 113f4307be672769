#include "engine/SyncHistory.h"

#include "engine/NameOrder.h"
#include "fs/FilePrimitives.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr char MAGIC[4] = {'P', 'V', 'S', 'H'};
constexpr uint8_t KIND_FILE = 0;
constexpr uint8_t KIND_FOLDER = 1;
constexpr uint8_t KIND_DIFFERING = 2;
constexpr uint32_t FIRST_VERSION = 1;  // without differing files
constexpr size_t ENTRY_HEAD = 4;       // kind, 0, name length
constexpr size_t FILE_VALUES = 32;     // two sizes, two times
constexpr size_t FOLDER_VALUES = 4;    // byte length of the content
constexpr size_t MAX_NAME_UNITS = 259; // as in the tree
constexpr size_t CHECKSUM_BYTES = 8;

template <typename T> T Load(const char* at) {
    T value;
    memcpy(&value, at, sizeof value);
    return value;
}

template <typename T> void Append(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool NameAllowed(const wchar_t* name, size_t length) {
    if (length == 0 || length > MAX_NAME_UNITS)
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
    const char* end;
    bool seenFolder;
    const wchar_t* lastName; // of the same kind as the last entry; null before the first
    uint16_t lastLength;
};

} // namespace

void HistoryCursor::Read() {
    if (AtEnd())
        return;
    const uint8_t kind = uint8_t(at[0]);
    item.folder = kind == KIND_FOLDER;
    item.differing = kind == KIND_DIFFERING;
    item.length = Load<uint16_t>(at + 2);
    item.name = reinterpret_cast<const wchar_t*>(at + ENTRY_HEAD);
    const char* values = at + ENTRY_HEAD + size_t(item.length) * 2;
    if (item.differing) {
        item.sizeLeft = item.sizeRight = 0;
        item.timeLeft = item.timeRight = 0;
        item.childrenBegin = item.childrenEnd = nullptr;
        next = values;
    } else if (item.folder) {
        item.sizeLeft = item.sizeRight = 0;
        item.timeLeft = item.timeRight = 0;
        item.childrenBegin = values + FOLDER_VALUES;
        item.childrenEnd = item.childrenBegin + Load<uint32_t>(values);
        next = item.childrenEnd;
    } else {
        item.sizeLeft = Load<uint64_t>(values);
        item.sizeRight = Load<uint64_t>(values + 8);
        item.timeLeft = Load<int64_t>(values + 16);
        item.timeRight = Load<int64_t>(values + 24);
        item.childrenBegin = item.childrenEnd = nullptr;
        next = values + FILE_VALUES;
    }
}

void HistoryCursor::Next() {
    if (AtEnd())
        return;
    at = next;
    Read();
}

const HistoryItem* HistoryCursor::Find(bool folder, const wchar_t* name) {
    const size_t length = wcsnlen(name, MAX_NAME_UNITS + 1);
    for (; !AtEnd(); Next()) {
        if (item.folder != folder) {
            if (folder)
                continue; // files come first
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
    Append(bytes, uint32_t(0)); // the count, set by Finish
}

void HistoryWriter::Name(uint8_t kind, const wchar_t* name) {
    const size_t length = wcsnlen(name, MAX_NAME_UNITS);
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
}

void HistoryWriter::Differing(const wchar_t* name) {
    Name(KIND_DIFFERING, name);
}

void HistoryWriter::BeginFolder(const wchar_t* name) {
    Name(KIND_FOLDER, name);
    open.push_back(bytes.size());
    Append(bytes, uint32_t(0));
}

void HistoryWriter::EndFolder() {
    if (open.empty())
        return;
    const size_t field = open.back();
    open.pop_back();
    const uint32_t length = uint32_t(bytes.size() - field - FOLDER_VALUES);
    memcpy(&bytes[field], &length, sizeof length);
}

std::string HistoryWriter::Finish() {
    while (!open.empty())
        EndFolder();
    const size_t countAt = sizeof MAGIC + 4 + 4 + Load<uint32_t>(bytes.data() + sizeof MAGIC + 4) * size_t(2);
    memcpy(&bytes[countAt], &count, sizeof count);
    Append(bytes, HistoryChecksum(bytes.data(), bytes.size()));
    std::string finished;
    finished.swap(bytes);
    return finished;
}

uint64_t HistoryChecksum(const char* data, size_t length) {
    // FNV-1a over 64-bit words, then the tail bytes: damage of any byte changes it.
    uint64_t hash = 14695981039346656037ull;
    const uint64_t prime = 1099511628211ull;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        hash ^= Load<uint64_t>(data + i);
        hash *= prime;
        hash ^= hash >> 29;
    }
    for (; i < length; ++i) {
        hash ^= uint8_t(data[i]);
        hash *= prime;
    }
    return hash ^ length;
}

HistoryCheck CheckHistory(const std::string& bytes, const std::wstring& key, HistoryCursor& top) {
    top = HistoryCursor();
    const size_t size = bytes.size();
    const char* data = bytes.data();
    const size_t fixedHead = sizeof MAGIC + 4 + 4;
    if (size < fixedHead + 4 + CHECKSUM_BYTES || memcmp(data, MAGIC, sizeof MAGIC) != 0)
        return HistoryCheck::DAMAGED;
    const size_t body = size - CHECKSUM_BYTES;
    if (Load<uint64_t>(data + body) != HistoryChecksum(data, body))
        return HistoryCheck::DAMAGED;
    const uint32_t version = Load<uint32_t>(data + sizeof MAGIC);
    if (version != HISTORY_VERSION && version != FIRST_VERSION)
        return HistoryCheck::OTHER_VERSION;
    const size_t keyUnits = Load<uint32_t>(data + sizeof MAGIC + 4);
    if (keyUnits > (body - fixedHead) / 2 || fixedHead + keyUnits * 2 + 4 > body)
        return HistoryCheck::DAMAGED;
    if (keyUnits != key.size() || memcmp(data + fixedHead, key.data(), keyUnits * 2) != 0)
        return HistoryCheck::OTHER_KEY;
    const char* at = data + fixedHead + keyUnits * 2;
    const uint32_t count = Load<uint32_t>(at);
    at += 4;
    const char* entriesBegin = at;
    const char* end = data + body;

    std::vector<OpenFolder> folders;
    folders.push_back({end, false, nullptr, 0});
    uint32_t seen = 0;
    while (!folders.empty()) {
        OpenFolder& current = folders.back();
        if (at == current.end) {
            folders.pop_back();
            continue;
        }
        if (size_t(current.end - at) < ENTRY_HEAD)
            return HistoryCheck::DAMAGED;
        const uint8_t kind = uint8_t(at[0]);
        const size_t length = Load<uint16_t>(at + 2);
        if ((kind != KIND_FILE && kind != KIND_FOLDER &&
             (kind != KIND_DIFFERING || version == FIRST_VERSION)) ||
            at[1] != 0)
            return HistoryCheck::DAMAGED;
        const size_t valueBytes = kind == KIND_FILE ? FILE_VALUES : kind == KIND_FOLDER ? FOLDER_VALUES : 0;
        if (size_t(current.end - at) < ENTRY_HEAD + length * 2 + valueBytes)
            return HistoryCheck::DAMAGED;
        // Names are read in place: the buffer is aligned and every entry has an even length.
        const wchar_t* name = reinterpret_cast<const wchar_t*>(at + ENTRY_HEAD);
        if (!NameAllowed(name, length))
            return HistoryCheck::DAMAGED;
        // Files before folders, each kind strictly in the tree's order, so that the matching walk
        // never has to look back.
        const bool isFolder = kind == KIND_FOLDER;
        if (!isFolder && current.seenFolder)
            return HistoryCheck::DAMAGED;
        if (isFolder && !current.seenFolder) {
            current.seenFolder = true;
            current.lastName = nullptr;
        }
        if (current.lastName && CompareNames(current.lastName, current.lastLength, name, length) >= 0)
            return HistoryCheck::DAMAGED;
        current.lastName = name;
        current.lastLength = uint16_t(length);
        ++seen;
        const char* values = at + ENTRY_HEAD + length * 2;
        at = values + valueBytes;
        if (isFolder) {
            const size_t inside = Load<uint32_t>(values);
            if (inside > size_t(current.end - at))
                return HistoryCheck::DAMAGED;
            folders.push_back({at + inside, false, nullptr, 0});
        }
    }
    if (at != end || seen != count)
        return HistoryCheck::DAMAGED;
    top = HistoryCursor(entriesBegin, end);
    return HistoryCheck::GOOD;
}

HistoryCursor TopOfWritten(const std::string& bytes) {
    const char* data = bytes.data();
    const size_t keyUnits = Load<uint32_t>(data + sizeof MAGIC + 4);
    const char* entries = data + sizeof MAGIC + 4 + 4 + keyUnits * 2 + 4;
    return HistoryCursor(entries, data + bytes.size() - CHECKSUM_BYTES);
}

bool ReadHistoryFile(const std::wstring& path, std::string& bytes, std::wstring& why) {
    const WholeFile::ReadResult read = WholeFile::ReadSmallFile(LongPath(path.c_str()), MAX_HISTORY_BYTES, bytes);
    switch (read.outcome) {
    case WholeFile::ReadOutcome::Read: why.clear(); return true;
    case WholeFile::ReadOutcome::Missing: why.clear(); return false;
    case WholeFile::ReadOutcome::NotADisk: why = L"it cannot be read"; return false;
    case WholeFile::ReadOutcome::TooLarge: why = L"it is larger than any history"; return false;
    case WholeFile::ReadOutcome::NoMemory: why = L"there is not enough memory for it"; return false;
    case WholeFile::ReadOutcome::Unopened: why = L"it cannot be opened"; return false;
    case WholeFile::ReadOutcome::Unread: why = L"it cannot be read"; return false;
    }
    return false;
}

bool WriteHistoryFile(const std::wstring& path, const std::string& bytes, std::wstring& why) {
    switch (WholeFile::WriteReplacing(LongPath(path.c_str()), L"~pvh", bytes).outcome) {
    case WholeFile::WriteOutcome::Written: why.clear(); return true;
    case WholeFile::WriteOutcome::NoFileBeside: why = L"no file can be made in its folder"; return false;
    case WholeFile::WriteOutcome::NotWritten: why = L"the disk refused it (it may be full)"; return false;
    case WholeFile::WriteOutcome::NotRenamed: why = L"it cannot replace the previous one"; return false;
    }
    return false;
}
