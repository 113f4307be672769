/*
 * Turns a run record into its tab-separated UTF-8 text and back, and moves that text to and from
 * disk through WholeFile. Writing goes from FormatRunRecord, which puts the head fields before the
 * entries and closes with a check sum, to WriteRunRecordFile. Reading goes through
 * ReadRunRecordFile to ParseRunRecord, which tests the header and the check sum before it looks at
 * any line, then hands each line to ParseHead or ParseEntry. The field order in EntryLine and
 * ParseEntry has to stay the same, as has the escaping in Escaped and Unescaped.
 */
#include "engine/SyncRecord.h"

#include "base/Strings.h"
#include "engine/SyncHistory.h"
#include "fs/FilePrimitives.h"
#include "fs/KeptVersions.h"
#include "fs/SystemError.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <cwchar>

namespace {

// An array rather than a pointer, because ParseRunRecord uses sizeof: it counts the closing null,
// so sizeof HEADER - 1 is the index of the newline after the header and sizeof HEADER is where the
// first field line starts.
const char HEADER[] = "PairVane sync record\t1";
// Far beyond the record of any tree this program holds; a hostile file asks for no more.
constexpr uint64_t MAX_RECORD_BYTES = 256u << 20;

// Fills the digits from the right, four bits at a time, so leading zeros are kept: 0x2f gives
// "000000000000002f". The fixed width matters, since ReadHex takes exactly 16 digits and the end
// line is checked by its length. The 17th element stays 0 and ends the string.
std::wstring Hex(uint64_t value) {
    wchar_t text[17] = {};
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[i] = L"0123456789abcdef"[value & 15];
    return text;
}

// Accepts just what Hex writes: 16 digits, lower case. Sixteen digits of four bits fill the 64
// bits exactly, so the shift loses nothing. On a wrong digit, value is left partly built.
bool ReadHex(const std::wstring& text, uint64_t& value) {
    if (text.size() != 16)
        return false;
    value = 0;
    for (wchar_t c : text) {
        const int digit = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = (value << 4) | uint64_t(digit);
    }
    return true;
}

// Decimal with an optional leading minus; no plus sign, blanks or lone "-". At most 19 characters
// are taken, so the unsigned sum cannot wrap: even 9999999999999999999 is below 2^64. value is set
// only on success.
bool ReadNumber(const std::wstring& text, int64_t& value) {
    if (text.empty() || text.size() > 19)
        return false;
    size_t at = text[0] == L'-' ? 1 : 0;
    if (at == text.size())
        return false;
    uint64_t read = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < L'0' || text[at] > L'9')
            return false;
        read = read * 10 + uint64_t(text[at] - L'0');
    }
    value = text[0] == L'-' ? -int64_t(read) : int64_t(read);
    return true;
}

// Reads the pair that StampFields writes. The text has no field for exists: a stamp that was
// written stands for a file that was there, so it is set here. A negative size is refused before
// the cast to unsigned could make it huge.
bool ReadStamp(const std::wstring& size, const std::wstring& time, FileStamp& stamp) {
    int64_t bytes = 0;
    if (!ReadNumber(size, bytes) || bytes < 0 || !ReadNumber(time, stamp.time))
        return false;
    stamp.exists = true;
    stamp.size = uint64_t(bytes);
    return true;
}

// Keeps a path inside one field of one line: a tab or newline in it would otherwise split the
// record. "%" is escaped as well, so that Unescaped can tell a code from a plain character: "50%"
// becomes "50%0025" and a tab becomes "%0009".
std::wstring Escaped(const std::wstring& path) {
    std::wstring out;
    for (wchar_t c : path) {
        if (c < 0x20 || c == 0x7f || c == L'%') {
            wchar_t code[8];
            swprintf(code, 8, L"%%%04X", unsigned(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

bool Unescaped(const std::wstring& text, std::wstring& path) {
    path.clear();
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != L'%') {
            path += text[at];
            continue;
        }
        // Four digits must follow the "%". With "%0025" at 0 the last digit is at index 4, below
        // the size of 5; "%002" has size 4 and is refused.
        if (at + 4 >= text.size())
            return false;
        unsigned code = 0;
        for (size_t i = at + 1; i <= at + 4; ++i) {
            const wchar_t c = text[i];
            // Upper case only, as "%04X" in Escaped writes it.
            const int digit = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
            if (digit < 0)
                return false;
            code = code * 16 + unsigned(digit);
        }
        path += wchar_t(code);
        at += 4;
    }
    // Checked after decoding, so that an escape cannot hide what the check refuses: "%002E%002E"
    // has become ".." by now and "%002F" has become "/".
    return IsPlainRelativePath(path);
}

std::wstring Number(int64_t value) {
    return std::to_wstring(value);
}

std::wstring StampFields(const FileStamp& stamp) {
    return Number(int64_t(stamp.size)) + L"\t" + Number(stamp.time);
}

// Each kind writes just the stamps and paths it needs, with the path the sync left last. The
// number of fields differs by kind, and ParseEntry tests it exactly, so a change here needs the
// same change there.
std::wstring EntryLine(const RunEntry& entry) {
    switch (entry.change) {
    case RunChange::Added:
        return L"added\t" + StampFields(entry.left) + L"\t" + Escaped(entry.path);
    case RunChange::Replaced:
        return L"replaced\t" + StampFields(entry.left) + L"\t" + StampFields(entry.kept) + L"\t" +
               Escaped(entry.path);
    case RunChange::Deleted:
        return L"deleted\t" + StampFields(entry.kept) + L"\t" + Escaped(entry.path);
    case RunChange::Moved:
        return L"moved\t" + StampFields(entry.left) + L"\t" + Escaped(entry.from) + L"\t" +
               Escaped(entry.path);
    case RunChange::FolderRenamed:
        return L"folder renamed\t" + Escaped(entry.from) + L"\t" + Escaped(entry.path);
    case RunChange::FolderMade:
        return L"folder made\t" + Escaped(entry.path);
    case RunChange::FolderDeleted:
        return L"folder deleted\t" + Escaped(entry.path);
    }
    return std::wstring();
}

// Splits at every tab and keeps empty fields: "a\t\tb" gives three. Even an empty line gives one
// empty field, which is why ParseEntry may read f[0] without a check.
std::vector<std::wstring> Fields(const std::wstring& line) {
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find(L'\t', start);
        fields.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos)
            return fields;
        start = tab + 1;
    }
}

// One change line into an entry; false when it is none.
bool ParseEntry(const std::vector<std::wstring>& f, RunEntry& entry) {
    // The kind and the field count must both match, so a line with a field too many or too few
    // ends at the last return. On failure entry may be half filled; ParseRunRecord then drops it
    // with the whole record.
    const std::wstring& kind = f[0];
    if (kind == L"added" && f.size() == 4) {
        entry.change = RunChange::Added;
        return ReadStamp(f[1], f[2], entry.left) && Unescaped(f[3], entry.path);
    }
    if (kind == L"replaced" && f.size() == 6) {
        entry.change = RunChange::Replaced;
        return ReadStamp(f[1], f[2], entry.left) && ReadStamp(f[3], f[4], entry.kept) &&
               Unescaped(f[5], entry.path);
    }
    if (kind == L"deleted" && f.size() == 4) {
        entry.change = RunChange::Deleted;
        return ReadStamp(f[1], f[2], entry.kept) && Unescaped(f[3], entry.path);
    }
    if (kind == L"moved" && f.size() == 5) {
        entry.change = RunChange::Moved;
        return ReadStamp(f[1], f[2], entry.left) && Unescaped(f[3], entry.from) &&
               Unescaped(f[4], entry.path);
    }
    if (kind == L"folder renamed" && f.size() == 3) {
        entry.change = RunChange::FolderRenamed;
        return Unescaped(f[1], entry.from) && Unescaped(f[2], entry.path);
    }
    if ((kind == L"folder made" || kind == L"folder deleted") && f.size() == 2) {
        entry.change = kind == L"folder made" ? RunChange::FolderMade : RunChange::FolderDeleted;
        return Unescaped(f[1], entry.path);
    }
    return false;
}

// One field line of the head; false when it is none or its value is wrong.
bool ParseHead(const std::vector<std::wstring>& f, RunRecord& record) {
    if (f.size() != 2)
        return false;
    const std::wstring& name = f[0];
    const std::wstring& value = f[1];
    if (name == L"run")
        return ReadHex(value, record.run);
    if (name == L"time")
        return ReadNumber(value, record.time);
    // FormatRunRecord leaves the line out when undone is 0, so a written 0 is no valid value.
    if (name == L"undone")
        return ReadNumber(value, record.undone) && record.undone != 0;
    // The stamp is stored as text; the parsed time is dropped, since the call is there to check
    // the form.
    if (name == L"stamp") {
        SYSTEMTIME unused;
        record.stamp = value;
        return ParseVersionStamp(value.c_str(), unused);
    }
    if (name == L"side" && (value == L"left" || value == L"right")) {
        record.left = value == L"left";
        return true;
    }
    if (name == L"left" || name == L"right") {
        (name == L"left" ? record.leftRoot : record.rightRoot) = value;
        return !value.empty();
    }
    // "both" differs from "right" and from "left", so both flags become true; "left" sets the
    // first alone.
    if (name == L"recorded" && (value == L"left" || value == L"right" || value == L"both")) {
        record.recordedLeft = value != L"right";
        record.recordedRight = value != L"left";
        return true;
    }
    if ((name == L"versions" || name == L"history") && (value == L"kept" || value == L"none")) {
        (name == L"versions" ? record.versionsKept : record.historyKept) = value == L"kept";
        return true;
    }
    return false;
}

} // namespace

std::wstring RunRecordFolder(const std::wstring& datedFolder) {
    return datedFolder + L"\\" + VERSIONS_FOLDER_NAME;
}

std::wstring RunRecordPath(const std::wstring& datedFolder) {
    return RunRecordFolder(datedFolder) + L"\\sync record.txt";
}

std::wstring RunHistoryPath(const std::wstring& datedFolder) {
    return RunRecordFolder(datedFolder) + L"\\history before the sync.pvh";
}

// Cuts the path at each "\" and tests the parts. A leading, doubled or trailing "\" shows up as an
// empty part: "a\" gives "a" and "". A part such as "..." or "a..b" passes, as only the whole
// parts "." and ".." are refused.
bool IsPlainRelativePath(const std::wstring& path) {
    if (path.empty() || path.size() > 32000 || path.find_first_of(L"/:") != std::wstring::npos)
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(L'\\', start);
        const std::wstring part =
            path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part.empty() || part == L"." || part == L"..")
            return false;
        if (end == std::wstring::npos)
            return true;
        start = end + 1;
    }
}

std::string FormatRunRecord(const RunRecord& record) {
    std::wstring text = L"run\t" + Hex(record.run) + L"\ntime\t" + Number(record.time) + L"\nstamp\t" +
                        record.stamp + L"\nside\t" + (record.left ? L"left" : L"right") + L"\nleft\t" +
                        record.leftRoot + L"\nright\t" + record.rightRoot + L"\nversions\t" +
                        (record.versionsKept ? L"kept" : L"none") + L"\nhistory\t" +
                        (record.historyKept ? L"kept" : L"none") + L"\n";
    if (record.undone)
        text += L"undone\t" + Number(record.undone) + L"\n";
    if (record.recordedLeft || record.recordedRight)
        text += std::wstring(L"recorded\t") +
                (record.recordedLeft && record.recordedRight ? L"both"
                 : record.recordedLeft                       ? L"left"
                                                             : L"right") +
                L"\n";
    // Entries come after every head field, because ParseRunRecord stops trying ParseHead at the
    // first line that is none.
    for (const RunEntry& entry : record.entries)
        text += EntryLine(entry) + L"\n";
    std::string bytes = std::string(HEADER) + "\n" + ToUtf8(text);
    // The sum is taken before the end line is added, so it covers the header up to the newline
    // before "end", the same range ParseRunRecord sums.
    bytes += "end\t" + ToUtf8(Hex(HistoryChecksum(bytes.data(), bytes.size()))) + "\n";
    return bytes;
}

bool ParseRunRecord(const std::string& bytes, RunRecord& record, std::wstring& why) {
    record = RunRecord();
    const size_t endLine = bytes.rfind("end\t");
    uint64_t sum = 0;
    if (bytes.compare(0, sizeof HEADER - 1, HEADER) != 0 || bytes.size() < sizeof HEADER ||
        bytes[sizeof HEADER - 1] != '\n') {
        why = L"it is not a sync record of this version";
        return false;
    }
    // The end line must be the last thing in the file and start a line of its own. Its 21 bytes
    // are "end" and a tab (4), 16 digits and a newline. Testing the length first makes the substr
    // of 16 digits fit.
    if (endLine == std::string::npos || (endLine > 0 && bytes[endLine - 1] != '\n') ||
        bytes.size() - endLine != 21 || bytes.back() != '\n' ||
        !ReadHex(FromUtf8(bytes.substr(endLine + 4, 16)), sum) ||
        sum != HistoryChecksum(bytes.data(), endLine)) {
        why = L"it is cut short or damaged";
        return false;
    }
    // The header holds no "end" with a tab, so endLine lies behind the header's newline and the
    // subtraction cannot go below zero.
    const std::wstring text = FromUtf8(bytes.substr(sizeof HEADER, endLine - sizeof HEADER));
    // Bytes went in and no text came out, which is taken as a failed conversion. A record with no
    // lines at all passes here and is refused below for its head.
    if (text.empty() && endLine > sizeof HEADER) {
        why = L"it is not UTF-8";
        return false;
    }
    bool head = true;
    int lineNumber = 1;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::vector<std::wstring> fields = Fields(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        RunEntry entry;
        // Head fields may come in any order, and a repeated one overwrites the first. A head line
        // with a wrong value falls through to ParseEntry, which refuses it too, so the record
        // fails at that line.
        if (head && ParseHead(fields, record))
            continue;
        head = false;
        if (!ParseEntry(fields, entry)) {
            why = L"its line " + std::to_wstring(lineNumber) + L" is not understood";
            return false;
        }
        record.entries.push_back(entry);
    }
    // The fields without which a record is refused. The other head fields fall back to the
    // defaults in RunRecord when their lines are absent.
    if (record.run == 0 || record.stamp.empty() || record.leftRoot.empty() || record.rightRoot.empty()) {
        why = L"its head is incomplete";
        return false;
    }
    return true;
}

bool ReadRunRecordFile(const std::wstring& path, RunRecord& record, std::wstring& why) {
    why.clear();
    std::string bytes;
    switch (WholeFile::ReadSmallFile(LongPath(path.c_str()), MAX_RECORD_BYTES, bytes).outcome) {
    case WholeFile::ReadOutcome::Read:
        return ParseRunRecord(bytes, record, why);
    // record is left as the caller passed it here, since ParseRunRecord is what resets it.
    case WholeFile::ReadOutcome::Missing:
        return false;
    case WholeFile::ReadOutcome::NotADisk:
    case WholeFile::ReadOutcome::TooLarge:
        why = L"it is not a sync record";
        return false;
    case WholeFile::ReadOutcome::Unopened:
    case WholeFile::ReadOutcome::NoMemory:
    case WholeFile::ReadOutcome::Unread:
        why = L"it cannot be read";
        return false;
    }
    return false;
}

bool ReadRunRecord(const std::wstring& datedFolder, RunRecord& record, std::wstring& why) {
    return ReadRunRecordFile(RunRecordPath(datedFolder), record, why);
}

// why is written only on failure; EndRunRecord relies on that when it takes an empty why for
// success.
bool WriteRunRecordFile(const std::wstring& path, const RunRecord& record, std::wstring& why) {
    const std::string bytes = FormatRunRecord(record);
    const WholeFile::WriteResult written = WholeFile::WriteReplacing(LongPath(path.c_str()), L"~pvr", bytes);
    if (!written.Written())
        why = SystemErrorText(written.error);
    return written.Written();
}

// The folder comes first, as the temporary file is renamed into place there.
bool WriteRunRecord(const std::wstring& datedFolder, const RunRecord& record, std::wstring& why) {
    const WholeFile::FolderResult folder = WholeFile::MakeFolder(RunRecordFolder(datedFolder));
    if (!folder.made) {
        why = L"its folder cannot be made: " + SystemErrorText(folder.error);
        return false;
    }
    return WriteRunRecordFile(RunRecordPath(datedFolder), record, why);
}

int CountChanges(const RunRecord& record, RunChange change) {
    int count = 0;
    for (const RunEntry& entry : record.entries)
        count += entry.change == change ? 1 : 0;
    return count;
}

int CountMoves(const RunRecord& record) {
    return CountChanges(record, RunChange::Moved) + CountChanges(record, RunChange::FolderRenamed);
}
