/*
 * Moves entries of a root aside into a dated folder below its versions folder, and removes dated
 * folders once they are too old. VersionKeeper::Keep makes the dated folder when first needed and
 * moves the entry to the same relative path in it; PutBack is the reverse move. Each dated folder
 * gets a mark file holding its own name. ListDatedFolders goes by the folder's name, its mark and
 * the guarded paths, and gives a folder that must stay a reason in kept, which RemoveDatedFolder
 * and PruneVersions obey. Keeping, listing and pruning refuse a versions folder that is a link.
 */
#include "fs/KeptVersions.h"

#include "fs/FilePrimitives.h"
#include "fs/FindFiles.h"
#include "base/UniqueHandle.h"
#include "fs/WholeFile.h"

#include <algorithm>
#include <cwchar>
#include <vector>

const wchar_t VERSIONS_FOLDER_NAME[] = L"PairVane Versions";
const wchar_t DATED_MARK_NAME[] = L"PairVane made this folder.txt";
// The three reasons ListDatedFolders can put in a folder's kept; null there means that the folder
// may be removed.
const wchar_t* const PRUNE_NOT_MARKED = L"PairVane did not make it";
const wchar_t* const PRUNE_MARK_DAMAGED = L"its PairVane mark is damaged";
const wchar_t* const PRUNE_HOLDS_A_SIDE = L"a side of the pair lies in it";
const wchar_t* const VERSIONS_FOLDER_IS_LINK = L"PairVane Versions is a link, not followed";

namespace {

constexpr size_t STAMP_LENGTH = 17; // "yyyy-mm-dd hhmmss"
// The highest suffix, " (1000)", has four digits, the most ParseVersionStamp accepts; a higher
// limit here needs a wider check there.
constexpr int MAX_FOLDERS_PER_STAMP = 1000;

bool IsFolder(const std::wstring& longPath) {
    const DWORD attributes = GetFileAttributesW(longPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Made, or there already as a folder.
SystemResult MakeFolder(const std::wstring& longPath) {
    const WholeFile::FolderResult made = WholeFile::MakeFolder(longPath);
    return {made.made, made.error};
}

// Reads exactly count ASCII digits. A terminating 0 is no digit, so a short text ends the loop
// before anything beyond it is read.
bool Digits(const wchar_t* text, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    return true;
}

// Whole seconds since 1601, or -1 for an invalid time. The fields are taken as they stand, with no
// time-zone conversion, so Expired needs its now on the same clock as the folders' stamps.
int64_t SecondsOf(const SYSTEMTIME& time) {
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file))
        return -1;
    return int64_t(((ULONGLONG(file.dwHighDateTime) << 32) | file.dwLowDateTime) / 10000000ULL);
}

// Moves a folder's entries one by one into a folder of the same name that is already there.
SystemResult MergeFolder(const std::wstring& from, const std::wstring& to) {
    std::vector<std::wstring> names;
    {
        // The names are collected and the listing closed before anything moves: moving entries
        // would change the folder being listed, and an open handle would hinder its removal below.
        FindFiles find;
        if (find.First((from + L"\\*").c_str())) {
            do {
                if (!find.IsDotEntry())
                    names.push_back(find.entry.name);
            } while (find.Next());
        }
    }
    // Holds the last failure. An entry that cannot be moved does not stop the others, but the
    // source folder is then left in place.
    SystemResult all = Succeeded();
    for (const std::wstring& name : names) {
        const std::wstring source = from + L"\\" + name;
        const std::wstring target = to + L"\\" + name;
        // Without the replace flag, a file already kept under this name is not overwritten; the
        // move fails instead.
        SystemResult moved = CallResult(MoveFileExW(source.c_str(), target.c_str(), 0));
        // A folder cannot be moved onto an existing one, so the two are merged a level deeper.
        if (!moved && IsFolder(source) && IsFolder(target))
            moved = MergeFolder(source, target);
        if (!moved)
            all = moved;
    }
    if (all && !RemoveDirectoryW(from.c_str())) {
        // A read-only folder refuses to go; what it held is kept already.
        SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
        all = CallResult(RemoveDirectoryW(from.c_str()));
    }
    return all;
}

// What the mark of a dated folder holds: its own name, so that a marked folder copied or renamed
// by hand is no longer taken for the one PairVane made.
std::string MarkText(const std::wstring& name) {
    std::string text = "PairVane made this folder to keep versions: ";
    // Names that ParseVersionStamp accepts are plain ASCII, so their marks never contain the '?'
    // substitute.
    for (wchar_t c : name)
        text.push_back(c < 0x80 ? char(c) : '?');
    return text + "\r\n";
}

// No result is checked: the folder can take entries without a mark, and ListDatedFolders then
// reports it as one to stay.
void WriteMark(const std::wstring& dated, const std::wstring& name) {
    // Beside the record of the run, in the one name no kept entry can have there.
    CreateDirectoryW((dated + L"\\" + VERSIONS_FOLDER_NAME).c_str(), nullptr);
    WholeFile::WriteReplacing(DatedMarkPath(dated), L"~pvmark", MarkText(name));
}

// True for outer itself and for what lies below it, ignoring case. The separator test keeps
// "C:\DataOld" from counting as inside "C:\Data": the character after the first 7 is 'O', not a
// backslash. Outer must therefore come without a closing separator.
bool PathWithin(const std::wstring& inner, const std::wstring& outer) {
    if (inner.size() < outer.size() || (inner.size() > outer.size() && inner[outer.size()] != L'\\'))
        return false;
    return CompareStringOrdinal(inner.c_str(), int(outer.size()), outer.c_str(), int(outer.size()), TRUE) ==
           CSTR_EQUAL;
}

// A guarded path lies in the dated folder, or the dated folder in a guarded path inside the root
// (the versions folder itself, when it is the other side).
bool HoldsGuarded(const std::wstring& root, const std::wstring& dated,
                  const std::vector<std::wstring>& guarded) {
    for (const std::wstring& path : guarded) {
        if (PathWithin(path, dated))
            return true;
        // The root itself is left out by the size test: every dated folder lies in it, so a
        // guarded root would otherwise block them all.
        if (PathWithin(dated, path) && PathWithin(path, root) && path.size() > root.size())
            return true;
    }
    return false;
}

} // namespace

std::wstring DatedMarkPath(const std::wstring& datedFolder) {
    return datedFolder + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + DATED_MARK_NAME;
}

DWORD MakeDatedFolder(const std::wstring& versions, const std::wstring& stamp, std::wstring& name) {
    for (int number = 1; number <= MAX_FOLDERS_PER_STAMP; ++number) {
        name = stamp;
        if (number > 1)
            name += L" (" + std::to_wstring(number) + L")";
        const std::wstring path = versions + L"\\" + name;
        // Creating the folder is also the test for a free name, so two runs within one second
        // cannot get the same one: the second gets, for example, "2024-03-07 090502 (2)".
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            WriteMark(path, name);
            return ERROR_SUCCESS;
        }
        const DWORD error = GetLastError();
        // Only a taken name is worth another number; other errors end the search at once.
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return error;
    }
    return ERROR_ALREADY_EXISTS;
}

DatedMark ReadDatedMark(const std::wstring& versions, const std::wstring& name) {
    const std::wstring mark = DatedMarkPath(versions + L"\\" + name);
    const DWORD attributes = GetFileAttributesW(mark.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return DatedMark::MISSING;
    // Opens a link itself instead of its target; the attributes read above then make it DAMAGED.
    Sys::UniqueFile file(CreateFileW(mark.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const std::string expected = MarkText(name);
    LARGE_INTEGER size = {};
    // The size must match before anything is read, so the buffer needs only the expected length
    // however large the file is.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || !file.is_valid() ||
        !GetFileSizeEx(file.get(), &size) || size.QuadPart != LONGLONG(expected.size()))
        return DatedMark::DAMAGED;
    std::string text(expected.size(), '\0');
    DWORD got = 0;
    if (!ReadFile(file.get(), &text[0], DWORD(text.size()), &got, nullptr) || got != text.size() ||
        text != expected)
        return DatedMark::DAMAGED;
    return DatedMark::MARKED;
}

// The attributes are those of the link itself, not of its target. A versions folder that does not
// exist yet is not a link.
bool VersionsFolderIsLink(const std::wstring& root) {
    const DWORD attributes =
        GetFileAttributesW(LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsVersionsFolderName(const wchar_t* name) {
    // The versions folder's name is plain ASCII: folding those letters is how the file system
    // sees the name.
    const wchar_t* expected = VERSIONS_FOLDER_NAME;
    for (; *name && *expected; ++name, ++expected) {
        wchar_t a = *name, b = *expected;
        if (a >= L'a' && a <= L'z')
            a = wchar_t(a - 32);
        if (b >= L'a' && b <= L'z')
            b = wchar_t(b - 32);
        if (a != b)
            return false;
    }
    // Both must end together: a name that only begins like the expected one, or is cut short, does
    // not match.
    return *name == 0 && *expected == 0;
}

std::wstring VersionStamp(const SYSTEMTIME& t) {
    wchar_t text[32];
    // The remainders hold each field to its width, so the text always has the STAMP_LENGTH
    // characters the parser counts on: 7 March 2024, 09:05:02 gives "2024-03-07 090502".
    swprintf(text, 32, L"%04u-%02u-%02u %02u%02u%02u", t.wYear % 10000, t.wMonth % 100, t.wDay % 100,
             t.wHour % 100, t.wMinute % 100, t.wSecond % 100);
    return text;
}

SYSTEMTIME LocalTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

std::wstring VersionStampNow() {
    return VersionStamp(LocalTimeNow());
}

// The inverse of VersionStamp, also accepting the number MakeDatedFolder may add. localTime is
// written only on success.
bool ParseVersionStamp(const wchar_t* name, SYSTEMTIME& localTime) {
    const size_t length = wcslen(name);
    // The length is tested first, which makes the fixed positions read here and below valid.
    if (length < STAMP_LENGTH || name[4] != L'-' || name[7] != L'-' || name[10] != L' ')
        return false;
    if (length > STAMP_LENGTH) {
        // " (n)"
        int number = 0;
        // What is left after the space and the two brackets: "2024-03-07 090502 (12)" has 22
        // characters, and 22 - 17 - 3 = 2 digits.
        const int digits = int(length - STAMP_LENGTH) - 3;
        if (digits < 1 || digits > 4 || name[STAMP_LENGTH] != L' ' || name[STAMP_LENGTH + 1] != L'(' ||
            name[length - 1] != L')' || !Digits(name + STAMP_LENGTH + 2, digits, number))
            return false;
    }
    int year, month, day, hour, minute, second;
    if (!Digits(name, 4, year) || !Digits(name + 5, 2, month) || !Digits(name + 8, 2, day) ||
        !Digits(name + 11, 2, hour) || !Digits(name + 13, 2, minute) || !Digits(name + 15, 2, second))
        return false;
    SYSTEMTIME t = {};
    t.wYear = WORD(year);
    t.wMonth = WORD(month);
    t.wDay = WORD(day);
    t.wHour = WORD(hour);
    t.wMinute = WORD(minute);
    t.wSecond = WORD(second);
    FILETIME check;
    // The conversion refuses dates that do not exist, such as 30 February; file times begin in
    // 1601.
    if (year < 1601 || hour > 23 || minute > 59 || second > 59 || !SystemTimeToFileTime(&t, &check))
        return false;
    localTime = t;
    return true;
}

// A keeper uses one dated folder for all its entries: once dated is set, later calls return at
// once. dated is the long form for system calls, shown the same folder under the plain root.
SystemResult VersionKeeper::MakeDatedFolder() {
    if (!dated.empty())
        return Succeeded();
    throughLink = VersionsFolderIsLink(root);
    // No system call failed, so the error is 0 and throughLink carries the reason.
    if (throughLink)
        return FailedWith(0);
    const std::wstring versions = LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str());
    const SystemResult made = MakeFolder(versions);
    if (!made)
        return made;
    std::wstring name;
    // The qualifier is needed: the member function of the same name hides the free one.
    const DWORD error = ::MakeDatedFolder(versions, stamp, name);
    if (error != ERROR_SUCCESS)
        return FailedWith(error);
    dated = versions + L"\\" + name;
    shown = root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + name;
    return Succeeded();
}

// For "a\b\c.txt" this makes "a", then "a\b". The last part is left out because it is the entry to
// be moved there.
SystemResult VersionKeeper::MakeParents(const std::wstring& relative) {
    for (size_t end = relative.find(L'\\'); end != std::wstring::npos; end = relative.find(L'\\', end + 1)) {
        const SystemResult made = MakeFolder(dated + L"\\" + relative.substr(0, end));
        if (!made)
            return made;
    }
    return Succeeded();
}

SystemResult VersionKeeper::Keep(const std::wstring& relative) {
    // Speaks of this call alone, so an earlier refusal must not linger.
    throughLink = false;
    if (root.empty() || relative.empty())
        return FailedWith(ERROR_INVALID_PARAMETER);
    const std::wstring source = LongPath((root + L"\\" + relative).c_str());
    // Checked before any folder is made, so that a missing entry leaves no empty dated folder
    // behind.
    if (GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES)
        return FailedWith(GetLastError());
    SystemResult made = MakeDatedFolder();
    if (made)
        made = MakeParents(relative);
    if (!made) {
        RemoveEmptyFolders(relative);
        return made;
    }
    const std::wstring target = dated + L"\\" + relative;
    // Without leave to copy, a move to another volume is refused rather than done as a copy: the
    // old file must never be half in two places.
    SystemResult moved = CallResult(MoveFileExW(source.c_str(), target.c_str(), 0));
    // The target can exist as a folder when something below it was kept earlier: keeping "a\x"
    // makes "a" in the dated folder, and keeping "a" itself then has to merge into it.
    if (!moved && IsFolder(source) && IsFolder(target))
        moved = MergeFolder(source, target);
    if (!moved)
        RemoveEmptyFolders(relative);
    keptAny = keptAny || moved.ok;
    return moved;
}

// Relies on RemoveDirectoryW refusing a folder that is not empty, so nothing kept is lost. Keep
// calls it after a failure, with the folders possibly only partly made.
void VersionKeeper::RemoveEmptyFolders(const std::wstring& relative) {
    if (dated.empty())
        return;
    // The folders made for this entry, deepest first; one that holds anything stays.
    for (size_t end = relative.rfind(L'\\'); end != std::wstring::npos && end > 0;
         end = relative.rfind(L'\\', end - 1))
        if (!RemoveDirectoryW((dated + L"\\" + relative.substr(0, end)).c_str()))
            return;
    // A dated folder that holds nothing but its mark goes; one that holds more keeps its mark.
    DeleteFileW(DatedMarkPath(dated).c_str());
    // The mark and its folder must go first, or the dated folder would never be empty.
    RemoveDirectoryW((dated + L"\\" + VERSIONS_FOLDER_NAME).c_str());
    if (!RemoveDirectoryW(dated.c_str())) {
        // Something is still kept here, so the mark just deleted is written again, with the name
        // taken from the path's last part.
        WriteMark(dated, dated.substr(dated.find_last_of(L'\\') + 1));
        return;
    }
    // With dated empty, the next Keep makes a new folder instead of using the removed one.
    dated.clear();
    shown.clear();
    RemoveDirectoryW(LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str()).c_str());
}

SystemResult VersionKeeper::PutBack(const std::wstring& relative) {
    if (dated.empty())
        return FailedWith(ERROR_FILE_NOT_FOUND);
    const std::wstring source = dated + L"\\" + relative;
    const std::wstring target = LongPath((root + L"\\" + relative).c_str());
    // Fails when something already stands at the original place, which is not overwritten.
    return CallResult(MoveFileExW(source.c_str(), target.c_str(), 0));
}

namespace {

// Bytes of the files below a folder (a long path), links not followed.
uint64_t TreeBytes(const std::wstring& folder) {
    uint64_t total = 0;
    std::vector<std::wstring> subs;
    {
        // Closed before the subfolders are entered, so that a deep tree does not hold a handle and
        // a batch block for each level.
        FindFiles find;
        // A folder that cannot be listed counts as 0 bytes.
        if (!find.First((folder + L"\\*").c_str()))
            return 0;
        do {
            if (find.IsDotEntry() || find.IsLink())
                continue;
            if (find.IsFolder())
                subs.push_back(find.entry.name);
            else
                total += find.entry.size;
        } while (find.Next());
    }
    for (const std::wstring& sub : subs)
        total += TreeBytes(folder + L"\\" + sub);
    return total;
}

} // namespace

std::vector<DatedFolder> ListDatedFolders(const std::wstring& root,
                                          const std::vector<std::wstring>& guarded) {
    std::vector<DatedFolder> folders;
    if (root.empty() || VersionsFolderIsLink(root))
        return folders;
    const std::wstring shown = root + L"\\" + VERSIONS_FOLDER_NAME;
    const std::wstring versions = LongPath(shown.c_str());
    {
        FindFiles find;
        if (!find.First((versions + L"\\*").c_str()))
            return folders;
        do {
            SYSTEMTIME stamp;
            // Other folders a user may have put here are left out of the list entirely; one with a
            // fitting name still needs a valid mark.
            if (find.IsFolder() && !find.IsLink() && !find.IsDotEntry() &&
                ParseVersionStamp(find.entry.name, stamp))
                folders.push_back({find.entry.name, SecondsOf(stamp), nullptr});
        } while (find.Next());
    }
    for (DatedFolder& folder : folders) {
        switch (ReadDatedMark(versions, folder.name)) {
        case DatedMark::MARKED:
            break;
        case DatedMark::MISSING:
            folder.kept = PRUNE_NOT_MARKED;
            break;
        case DatedMark::DAMAGED:
            folder.kept = PRUNE_MARK_DAMAGED;
            break;
        }
        // Uses the plain path, since HoldsGuarded compares it as text with paths below root. A
        // reason from the mark takes precedence.
        if (!folder.kept && HoldsGuarded(root, shown + L"\\" + folder.name, guarded))
            folder.kept = PRUNE_HOLDS_A_SIDE;
    }
    // Oldest first; folders of the same second come in no fixed order.
    std::sort(folders.begin(), folders.end(),
              [](const DatedFolder& a, const DatedFolder& b) { return a.seconds < b.seconds; });
    return folders;
}

uint64_t DatedFolderBytes(const std::wstring& root, const DatedFolder& folder) {
    return TreeBytes(LongPath((root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + folder.name).c_str()));
}

bool RemoveDatedFolder(const std::wstring& root, const DatedFolder& folder) {
    const std::wstring versions = LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str());
    // kept is tested first, so a folder with a reason to stay is not touched.
    const bool removed = !folder.kept && DeleteFolderTree((versions + L"\\" + folder.name).c_str());
    // Only an empty folder goes.
    RemoveDirectoryW(versions.c_str());
    return removed;
}

uint64_t KeptVersionsBytes(const std::wstring& root) {
    if (root.empty() || VersionsFolderIsLink(root))
        return 0;
    return TreeBytes(LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str()));
}

bool Expired(const DatedFolder& folder, int32_t days, const SYSTEMTIME& now) {
    // Strictly more: at 30 days, an age of 2592000 seconds stays and 2592001 goes. The product is
    // 64-bit, so no day count overflows. An invalid now counts as -1, and nothing expires unless
    // days is negative.
    return SecondsOf(now) - folder.seconds > int64_t(days) * 86400;
}

int PruneVersions(const std::wstring& root, int32_t days, const SYSTEMTIME& now) {
    std::vector<PruneSkip> skipped;
    // Guards no paths and drops the list of skipped folders.
    return PruneVersions(root, days, now, {}, skipped);
}

int PruneVersions(const std::wstring& root, int32_t days, const SYSTEMTIME& now,
                  const std::vector<std::wstring>& guarded, std::vector<PruneSkip>& skipped) {
    if (root.empty())
        return 0;
    if (VersionsFolderIsLink(root)) {
        // The empty name stands for the versions folder as a whole. ListDatedFolders would only
        // return an empty list here, without a reason.
        skipped.push_back({std::wstring(), VERSIONS_FOLDER_IS_LINK});
        return 0;
    }
    int removed = 0;
    for (const DatedFolder& folder : ListDatedFolders(root, guarded)) {
        // Age comes first, so skipped names only folders that were due to go.
        if (!Expired(folder, days, now))
            continue;
        if (folder.kept)
            skipped.push_back({folder.name, folder.kept});
        else if (RemoveDatedFolder(root, folder))
            ++removed;
    }
    // Also clears away a versions folder that was empty from the start, when no RemoveDatedFolder
    // call has done so.
    RemoveDirectoryW(LongPath((root + L"\\" + VERSIONS_FOLDER_NAME).c_str()).c_str());
    return removed;
}
