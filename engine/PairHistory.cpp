// The sync history of the pair being compared: its key and file, reading it before the comparison
// and writing it anew after a completed comparison or sync.
#include "engine/PairHistory.h"

#include "fs/LongPath.h"
#include "fs/Volume.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <new>

namespace {

std::wstring Upper(std::wstring text) {
    if (!text.empty())
        CharUpperBuffW(&text[0], DWORD(text.size()));
    return text;
}

std::wstring Hex(uint64_t value, int digits) {
    wchar_t text[17] = {};
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[i] = L"0123456789abcdef"[value & 15];
    return text;
}

// A volume as it is now, not as the settings remember it: a rotated backup drive of the same
// label, or another stick at the same letter, has its own history. Empty when it cannot be
// queried.
std::wstring VolumeKey(wchar_t letter) {
    DriveInfo drive = ClearedDrive(letter);
    if (!QueryDrive(drive))
        return std::wstring();
    return std::wstring(drive.volumeLabel) + L"\n" + Hex(drive.serialNumber, 8) + L"\n";
}

bool OnDriveLetter(const wchar_t* root) {
    return ((root[0] >= L'A' && root[0] <= L'Z') || (root[0] >= L'a' && root[0] <= L'z')) && root[1] == L':';
}

// One side's part of the key; empty when the side has none. A drive side and a folder side on a
// drive letter are known by the volume that holds the path and the path on it, so that another
// volume at the same letter starts without a history.
std::wstring SideKey(wchar_t letter, const wchar_t* root) {
    if (!root[0])
        return std::wstring();
    if (letter == FOLDER_LETTER && !OnDriveLetter(root))
        return L"folder\n" + Upper(root); // a share: known by its path
    const std::wstring volume = VolumeKey(letter == FOLDER_LETTER ? wchar_t(towupper(root[0])) : letter);
    if (volume.empty())
        return std::wstring();
    return std::wstring(letter == FOLDER_LETTER ? L"volume\n" : L"drive\n") + volume + Upper(root + 2);
}

// The key of a folder side as earlier versions made it, by its path alone: still read for a folder
// on a fixed drive, so that no history is lost by the upgrade. Empty for any other side.
std::wstring EarlierSideKey(wchar_t letter, const wchar_t* root) {
    if (letter != FOLDER_LETTER || !OnDriveLetter(root))
        return SideKey(letter, root);
    const wchar_t drive[] = {wchar_t(towupper(root[0])), L':', L'\\', 0};
    if (GetDriveTypeW(drive) != DRIVE_FIXED)
        return std::wstring();
    return L"folder\n" + Upper(root);
}

std::wstring PairKey(const std::wstring& left, const std::wstring& right) {
    if (left.empty() || right.empty())
        return std::wstring();
    return L"left\n" + left + L"\nright\n" + right;
}

std::wstring HistoryFileOf(const std::wstring& folder, const std::wstring& key) {
    const uint64_t hash = HistoryChecksum(reinterpret_cast<const char*>(key.data()), key.size() * 2);
    return folder + L"\\" + Hex(hash, 16) + L".pvh";
}

bool BothSides(const DiffRecord& record) {
    return record.Has(DiffFlag::ON_LEFT) && record.Has(DiffFlag::ON_RIGHT);
}

// The old history's entries of a folder, as they were.
void CopyEntries(HistoryCursor was, HistoryWriter& out) {
    for (; !was.AtEnd(); was.Next()) {
        const HistoryItem& item = was.Item();
        if (item.differing) {
            out.Differing(item.name);
            continue;
        }
        if (!item.folder) {
            out.File(item.name, item.sizeLeft, item.sizeRight, item.timeLeft, item.timeRight);
            continue;
        }
        out.BeginFolder(item.name);
        CopyEntries(was.Inside(), out);
        out.EndFolder();
    }
}

// The name an entry keeps in the history: while its two sides' names differ in case, the one the
// history knew, so that the side that changed it is still told apart at the next comparison.
const wchar_t* KeptName(const DiffNode& node, const HistoryItem* old, std::wstring& buffer) {
    if (!old || !node.second.Has(DiffFlag::NAME_CASE_DIFFERS))
        return node.first.name;
    buffer.assign(old->name, old->length);
    return buffer.c_str();
}

// The entries of one folder of the new history: the tree's folder merged with the old history's.
// A folder not listed on a side keeps what the history knew of it, for a later comparison that
// can read it to decide.
void MergeFolder(const DiffRecord& folder, HistoryCursor was, HistoryWriter& out) {
    if (folder.Has(DiffFlag::UNREAD)) {
        CopyEntries(was, out);
        return;
    }
    std::wstring name;
    for (const DiffNode& node : folder.files) {
        const DiffRecord& file = node.second;
        const HistoryItem* old = was.Find(false, node.first.name);
        if (file.state == DiffState::FILE_EQUAL && BothSides(file))
            out.File(KeptName(node, old, name), file.sizeLeft, file.sizeRight, file.timeLeft, file.timeRight);
        else if (old && !old->differing)
            out.File(KeptName(node, old, name), old->sizeLeft, old->sizeRight, old->timeLeft, old->timeRight);
        else if (BothSides(file) && !IsEditedOnBothSides(file))
            // Seen on both sides: not new there at the next comparison. One left alone as made
            // on both sides since the last sync stays so until it is resolved.
            out.Differing(node.first.name);
    }
    for (const DiffNode& node : folder.folders) {
        const DiffRecord& sub = node.second;
        const HistoryItem* old = was.Find(true, node.first.name);
        if (!BothSides(sub) && !old)
            continue;
        out.BeginFolder(KeptName(node, old, name));
        MergeFolder(sub, old ? was.Inside() : HistoryCursor(), out);
        out.EndFolder();
    }
}

// Adds a line to the note, once: the sync after a comparison finds the same reason again.
void AddNote(std::wstring& note, const std::wstring& line) {
    if (line.empty() || note.find(line) != std::wstring::npos)
        return;
    if (!note.empty())
        note += L" ";
    note += line;
}

} // namespace

void PairHistory::Forget() {
    top = HistoryCursor();
    source.reset();
    current.clear();
    currentKey.clear();
}

void PairHistory::Prepare(wchar_t leftLetter, const wchar_t* leftRoot, wchar_t rightLetter,
                          const wchar_t* rightRoot) {
    Forget();
    key = folder.empty() ? std::wstring()
                         : PairKey(SideKey(leftLetter, leftRoot), SideKey(rightLetter, rightRoot));
    path.clear();
    earlierKey.clear();
    earlierPath.clear();
    if (key.empty())
        return;
    path = HistoryFileOf(folder, key);
    const std::wstring earlier =
        PairKey(EarlierSideKey(leftLetter, leftRoot), EarlierSideKey(rightLetter, rightRoot));
    if (!earlier.empty() && earlier != key) {
        earlierKey = earlier;
        earlierPath = HistoryFileOf(folder, earlierKey);
    }
}

bool PairHistory::Loaded() const {
    return !current.empty();
}

bool PairHistory::Decides(SyncDirection direction) const {
    return use && direction == SyncDirection::BOTH_EQUAL && Loaded();
}

HistoryCursor PairHistory::Top() const {
    return source ? top : HistoryCursor();
}

bool PairHistory::OpenCurrent(std::wstring& why) {
    why.clear();
    if (source)
        return true;
    const std::wstring* readPath = current.empty() ? &path : &current;
    const std::wstring* readKey = current.empty() ? &key : &currentKey;
    bool found = OpenHistoryFile(*readPath, source, why);
    // None under the key of today: the one an earlier version kept under the path alone, once.
    if (!found && why.empty() && current.empty() && !earlierPath.empty()) {
        readPath = &earlierPath;
        readKey = &earlierKey;
        found = OpenHistoryFile(*readPath, source, why);
    }
    if (!found) {
        if (!why.empty())
            why = L"The sync history of these two sides is not used: " + why + L".";
        return false;
    }
    HistoryCheck check = HistoryCheck::DAMAGED;
    try {
        check = CheckHistory(source, *readKey, top);
    } catch (const std::bad_alloc&) {
        // Only the check's own list of open folders grows; the trees come first.
        why = L"The sync history of these two sides is not used: there is not enough memory for it.";
        source.reset();
        return false;
    }
    switch (check) {
    case HistoryCheck::GOOD: {
        const std::wstring readFrom = *readPath, keptUnder = *readKey;
        current = readFrom;
        currentKey = keptUnder;
        return true;
    }
    case HistoryCheck::DAMAGED:
        why = L"The sync history of these two sides is damaged and is not used.";
        break;
    case HistoryCheck::OTHER_VERSION:
        why = L"The sync history of these two sides is of another version and is not used.";
        break;
    case HistoryCheck::OTHER_KEY:
        why = L"The sync history file of these two sides belongs to other sides and is not used.";
        break;
    }
    source.reset();
    top = HistoryCursor();
    why += L" It is made anew from this comparison.";
    return false;
}

void PairHistory::Load() {
    Forget();
    note.clear();
    if (path.empty())
        return;
    if (!OpenCurrent(note))
        Forget();
}

bool PairHistory::WriteMerged(HANDLE file, const DiffRecord& root, DWORD& error) {
    bool whole = false;
    try {
        HistoryWriter out(key, file);
        MergeFolder(root, Top(), out);
        whole = out.FinishFile(error);
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
    }
    const bool readWhole = !source || !source->Failed();
    mergeUnread = whole && !readWhole;
    if (mergeUnread)
        error = source->Error();
    // The file read is let go before the new one takes its name.
    top = HistoryCursor();
    source.reset();
    return whole && readWhole;
}

void PairHistory::Update(const DiffRecord& root) {
    if (path.empty())
        return;
    std::wstring why;
    // A history no longer open is read again, as untrusted as at first: another program may have
    // changed it since.
    if (!current.empty() && !OpenCurrent(why)) {
        Forget();
        AddNote(note, why);
        why.clear(); // told: not the reason of a failed save below
    }
    const size_t end = path.find_last_of(L'\\');
    WholeFile::WriteResult written{WholeFile::WriteOutcome::NoFileBeside, 0};
    const WholeFile::FolderResult folderMade = end != std::wstring::npos
                                                   ? WholeFile::MakeFolderWithParents(path.substr(0, end))
                                                   : WholeFile::FolderResult{false, ERROR_BAD_PATHNAME};
    mergeUnread = false;
    if (folderMade.made)
        written = WholeFile::WriteReplacing(
            LongPath(path.c_str()), L"~pvh",
            [this, &root](HANDLE file, DWORD& error) { return WriteMerged(file, root, error); },
            GENERIC_READ | GENERIC_WRITE);
    else
        why = HistoryFailure(L"its folder cannot be made", folderMade.error);
    top = HistoryCursor();
    source.reset();
    if (written.Written()) {
        current = path;
        currentKey = key;
        return;
    }
    // A merge cut short by a failed reading of the history at hand is no fault of the disk written to.
    if (why.empty())
        why = written.error == ERROR_NOT_ENOUGH_MEMORY ? std::wstring(L"there is not enough memory for it")
              : mergeUnread ? HistoryFailure(L"the history it is made from cannot be read", written.error)
                            : HistoryWriteFailure(written);
    // The comparison or the sync stands; the history file stays as it was, which never makes a
    // deletion of what it does not hold.
    AddNote(note, L"The sync history of these two sides could not be saved: " + why + L".");
}

void PairHistory::Close() {
    top = HistoryCursor();
    source.reset();
}

bool PairHistory::CopyTo(const std::wstring& target, std::wstring& why) const {
    return CopyHistoryFile(current, target, why);
}

std::wstring PairHistory::LastRunPath() const {
    const size_t dot = path.rfind(L'.');
    if (path.empty() || dot == std::wstring::npos)
        return std::wstring();
    return path.substr(0, dot) + L".pvl";
}
