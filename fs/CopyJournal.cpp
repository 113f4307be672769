/*
 * Keeps a small UTF-8 text file that lists the copy jobs under way, one line per job. Each change
 * reads the whole list, alters it in memory and writes all of it back, under a mutex held across
 * both steps. BeginCopies adds a line and hands out its token, which EndCopies later takes to drop
 * that line. The remaining functions answer whether a listed job's process still runs and which
 * token a file name carries. Token 0 means "none" throughout, so no entry may hold it.
 */
#include "fs/CopyJournal.h"

#include "base/Strings.h"
#include "base/UniqueHandle.h"
#include "fs/LocalAppData.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

namespace {

const char HEADER[] = "PairVane copy journal 1";
// More than any real journal holds: a larger file is not ours to read.
constexpr DWORD MAX_JOURNAL_SIZE = 1024 * 1024;
constexpr size_t MAX_ENTRIES = 4096;

// Empty when there is no local data folder; the callers then leave the journal alone.
std::wstring JournalPath() {
    const std::wstring folder = LocalAppDataFolder();
    return folder.empty() ? std::wstring() : folder + L"\\copy-journal.txt";
}

// One writer at a time among the programs of the session; a lock not had within a few seconds
// is gone ahead without (the journal stays whole either way: it is replaced by a rename).
class JournalLock {
public:
    JournalLock() : mutex(CreateMutexW(nullptr, FALSE, L"Local\\PairVaneCopyJournal")) {
        if (mutex) {
            const DWORD waited = WaitForSingleObject(mutex.get(), 5000);
            // An abandoned wait also grants ownership: the previous holder ended without
            // releasing, so this one must release the mutex as well.
            held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        }
    }
    ~JournalLock() {
        if (held)
            ReleaseMutex(mutex.get());
    }
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

private:
    Sys::UniqueKernelHandle mutex;
    bool held = false;
};

// The creation time as one 64-bit number, or 0 when the system does not tell it. High part 1 and
// low part 2 give 0x100000002.
uint64_t ProcessStart(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::wstring Hex(uint64_t value) {
    wchar_t text[17];
    swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Takes 1 to 16 lowercase digits, so the shifts cannot overflow: "1f" gives 1, then 1 * 16 + 15 =
// 31. After a bad digit, value holds a partial result and must not be used.
bool ParseHex(const std::wstring& text, uint64_t& value) {
    if (text.empty() || text.size() > 16)
        return false;
    value = 0;
    for (wchar_t c : text) {
        int digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else
            return false;
        value = value << 4 | uint64_t(digit);
    }
    return true;
}

// token, process, start, left root, right root, separated by tabs.
bool ParseLine(const std::wstring& line, CopyJournalEntry& entry) {
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(L'\t', start);
        // Empty fields are kept, so two tabs in a row still count as a field between them and the
        // line fails the checks below.
        fields.push_back(line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    uint64_t process = 0;
    // The count is tested first, because the other conditions index up to fields[4].
    if (fields.size() != 5 || !ParseHex(fields[0], entry.token) || entry.token == 0 ||
        !ParseHex(fields[1], process) || process > 0xFFFFFFFFu || !ParseHex(fields[2], entry.started) ||
        fields[3].empty() || fields[4].empty())
        return false;
    for (const std::wstring* root : {&fields[3], &fields[4]})
        for (wchar_t c : *root)
            if (c < 0x20)
                return false;
    entry.process = uint32_t(process);
    entry.left = fields[3];
    entry.right = fields[4];
    return true;
}

std::vector<CopyJournalEntry> ReadEntries(const std::wstring& path) {
    std::vector<CopyJournalEntry> entries;
    std::string bytes;
    if (!WholeFile::ReadSmallFile(path, MAX_JOURNAL_SIZE, bytes, FILE_SHARE_READ | FILE_SHARE_DELETE).Read() ||
        bytes.empty())
        return entries;
    const size_t firstEnd = bytes.find('\n');
    // The first line must equal the header exactly and end in a line feed; otherwise the whole
    // file counts as having no entries.
    if (bytes.compare(0, firstEnd, HEADER) != 0 || firstEnd == std::string::npos)
        return entries;
    // Only well-formed lines count towards the limit; malformed ones are skipped and disappear at
    // the next write.
    for (size_t start = firstEnd + 1; start < bytes.size() && entries.size() < MAX_ENTRIES;) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        CopyJournalEntry entry;
        if (ParseLine(FromUtf8(bytes.substr(start, end - start)), entry))
            entries.push_back(entry);
        start = end + 1;
    }
    return entries;
}

bool WriteEntries(const std::wstring& path, const std::vector<CopyJournalEntry>& entries) {
    std::string bytes = std::string(HEADER) + "\n";
    for (const CopyJournalEntry& entry : entries)
        bytes += ToUtf8(Hex(entry.token) + L"\t" + Hex(entry.process) + L"\t" + Hex(entry.started) + L"\t" +
                        entry.left + L"\t" + entry.right) +
                 "\n";
    return WholeFile::WriteReplacing(path, L"~pvjournal", bytes).Written();
}

uint64_t NewToken() {
    static std::atomic<uint32_t> counter{0};
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The process id fills the upper half and the low 16 bits of the counter are mixed into the
    // top, so two calls within one clock tick still differ.
    uint64_t token = (uint64_t(GetCurrentProcessId()) << 32) ^ uint64_t(now.QuadPart) ^
                     (uint64_t(++counter) << 48) ^ (uint64_t(GetTickCount()) << 16);
    return token ? token : 1;
}

} // namespace

uint64_t BeginCopies(const std::wstring& left, const std::wstring& right) {
    const std::wstring path = JournalPath();
    if (path.empty())
        return 0;
    CopyJournalEntry entry;
    entry.token = NewToken();
    entry.process = GetCurrentProcessId();
    entry.started = ProcessStart(GetCurrentProcess());
    entry.left = left;
    entry.right = right;
    // A tab or line break inside a root would split the line into wrong fields when it is read
    // back.
    for (const std::wstring* root : {&entry.left, &entry.right})
        if (root->empty() || root->find_first_of(L"\t\r\n") != std::wstring::npos)
            return 0;
    // Taken before the read and held until the write is done; otherwise an entry that another
    // program adds in between would be overwritten.
    JournalLock lock;
    std::vector<CopyJournalEntry> entries = ReadEntries(path);
    // One entry more would be cut off by the limit in ReadEntries, so a full journal lists no
    // further job.
    if (entries.size() >= MAX_ENTRIES)
        return 0;
    entries.push_back(entry);
    return WriteEntries(path, entries) ? entry.token : 0;
}

void EndCopies(const std::vector<uint64_t>& tokens) {
    const std::wstring path = JournalPath();
    if (path.empty())
        return;
    JournalLock lock;
    std::vector<CopyJournalEntry> entries = ReadEntries(path);
    std::vector<CopyJournalEntry> kept;
    for (const CopyJournalEntry& entry : entries) {
        bool struck = false;
        for (uint64_t token : tokens)
            struck = struck || (token != 0 && token == entry.token);
        if (!struck)
            kept.push_back(entry);
    }
    // Entries are only ever left out here, so equal sizes mean nothing was struck and the file
    // need not be rewritten.
    if (kept.size() != entries.size())
        WriteEntries(path, kept);
}

std::vector<CopyJournalEntry> ReadCopyJournal() {
    const std::wstring path = JournalPath();
    return path.empty() ? std::vector<CopyJournalEntry>() : ReadEntries(path);
}

bool CopyJournalOwnerRuns(const CopyJournalEntry& entry) {
    // An entry with this process's own id may come from an earlier process that had the same id;
    // the start time decides.
    if (entry.process == GetCurrentProcessId())
        return entry.started == ProcessStart(GetCurrentProcess());
    Sys::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.process));
    if (!process)
        return false;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so the exit
    // code is checked too.
    return GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE &&
           ProcessStart(process.get()) == entry.started;
}

uint64_t CopyTemporaryToken(const wchar_t* name) {
    const size_t length = wcslen(name);
    // The number after "-", if any.
    size_t end = length;
    size_t digits = 0;
    while (digits < end && name[end - 1 - digits] >= L'0' && name[end - 1 - digits] <= L'9')
        ++digits;
    // CopyTemporaryPath appends numbers up to 999, hence three digits at most. For
    // "a.txt.~pv0123456789abcdef-12", end drops from 28 to 25 and mark becomes 6, just after the
    // dot. A token ending in many digits has no "-" before them and stays whole.
    if (digits > 0 && digits <= 3 && end > digits && name[end - 1 - digits] == L'-')
        end -= digits + 1;
    const size_t MARK = 3 + 16; // "~pv" and the token
    // Keeps the unsigned subtraction below from wrapping round on a short name.
    if (end < MARK)
        return 0;
    const size_t mark = end - MARK;
    if (wcsncmp(name + mark, L"~pv", 3) != 0 || (mark > 0 && name[mark - 1] != L'.'))
        return 0;
    uint64_t token = 0;
    if (!ParseHex(std::wstring(name + mark + 3, 16), token))
        return 0;
    return token;
}

uint64_t UnlistedCopyToken() {
    // Made on the first call and the same for the rest of the process; it is never written to the
    // journal.
    static const uint64_t token = NewToken();
    return token;
}
