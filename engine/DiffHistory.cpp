// The sync history of the pair being compared: its key and file, reading it before the comparison
// and writing it anew after a completed comparison or a sync.
#include "engine/DiffEngine.h"

#include "fs/Volume.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <cwchar>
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

// One side's part of the key; empty when the side has none.
std::wstring SideKey(wchar_t letter, const wchar_t* root) {
    if (!root[0])
        return std::wstring();
    if (letter == FOLDER_LETTER)
        return L"folder\n" + Upper(root);
    // The volume as it is now, not as the settings remember it: a rotated backup drive of the same
    // label has its own history.
    DriveInfo drive = ClearedDrive(letter);
    if (!QueryDrive(drive))
        return std::wstring();
    const wchar_t* pathOnDrive = wcslen(root) >= 2 ? root + 2 : L"";
    return std::wstring(L"drive\n") + drive.volumeLabel + L"\n" + Hex(drive.serialNumber, 8) + L"\n" +
           Upper(pathOnDrive);
}

bool BothSides(const DiffRecord& record) {
    return record.Has(ON_LEFT) && record.Has(ON_RIGHT);
}

// The old history's entries of a folder, as they were.
void CopyEntries(HistoryCursor was, HistoryWriter& out) {
    for (; !was.AtEnd(); was.Next()) {
        const HistoryItem& item = was.Item();
        const std::wstring name(item.name, item.length);
        if (!item.folder) {
            out.File(name.c_str(), item.sizeLeft, item.sizeRight, item.timeLeft, item.timeRight);
            continue;
        }
        out.BeginFolder(name.c_str());
        CopyEntries(HistoryCursor::Inside(item), out);
        out.EndFolder();
    }
}

// The entries of one folder of the new history: the tree's folder merged with the old history's.
// A folder not listed on a side keeps what the history knew of it, for a later comparison that
// can read it to decide.
void MergeFolder(const DiffRecord& folder, HistoryCursor was, HistoryWriter& out) {
    if (folder.Has(UNREAD)) {
        CopyEntries(was, out);
        return;
    }
    for (const DiffNode& node : folder.files) {
        const DiffRecord& file = node.second;
        const HistoryItem* old = was.Find(false, node.first.name);
        if (file.state == FILE_EQUAL && BothSides(file))
            out.File(node.first.name, file.sizeLeft, file.sizeRight, file.timeLeft, file.timeRight);
        else if (old)
            out.File(node.first.name, old->sizeLeft, old->sizeRight, old->timeLeft, old->timeRight);
    }
    for (const DiffNode& node : folder.folders) {
        const DiffRecord& sub = node.second;
        const HistoryItem* old = was.Find(true, node.first.name);
        if (!BothSides(sub) && !old)
            continue;
        out.BeginFolder(node.first.name);
        MergeFolder(sub, old ? HistoryCursor::Inside(*old) : HistoryCursor(), out);
        out.EndFolder();
    }
}

} // namespace

std::wstring DiffEngine::MakeHistoryKey() const {
    const std::wstring left = SideKey(settings.leftDrive.letter, leftRoot);
    const std::wstring right = SideKey(settings.rightDrive.letter, rightRoot);
    if (left.empty() || right.empty())
        return std::wstring();
    return L"left\n" + left + L"\nright\n" + right;
}

void DiffEngine::PrepareHistory() {
    historyBytes.clear();
    historyTop = HistoryCursor();
    historyKey = historyFolder.empty() ? std::wstring() : MakeHistoryKey();
    historyPath.clear();
    if (historyKey.empty())
        return;
    const uint64_t hash =
        HistoryChecksum(reinterpret_cast<const char*>(historyKey.data()), historyKey.size() * 2);
    historyPath = historyFolder + L"\\" + Hex(hash, 16) + L".pvh";
}

bool DiffEngine::HistoryDecides() const {
    return useHistory && syncDirection == BOTH_EQUAL && !historyBytes.empty();
}

void DiffEngine::LoadHistory() {
    std::string().swap(historyBytes);
    historyTop = HistoryCursor();
    historyNote.clear();
    if (historyPath.empty())
        return;
    std::string bytes;
    std::wstring why;
    if (!ReadHistoryFile(historyPath, bytes, why)) {
        if (!why.empty())
            historyNote = L"The sync history of these two sides is not used: " + why + L".";
        return;
    }
    historyBytes.swap(bytes);
    HistoryCheck check = HISTORY_DAMAGED;
    try {
        check = CheckHistory(historyBytes, historyKey, historyTop);
    } catch (const std::bad_alloc&) {
        // Only the check's own list of open folders grows; the trees come first.
        std::string().swap(historyBytes);
        historyTop = HistoryCursor();
        historyNote = L"The sync history of these two sides is not used: there is not enough memory for it.";
        return;
    }
    switch (check) {
    case HISTORY_GOOD:
        return;
    case HISTORY_DAMAGED:
        historyNote = L"The sync history of these two sides is damaged and is not used.";
        break;
    case HISTORY_OTHER_VERSION:
        historyNote = L"The sync history of these two sides is of another version and is not used.";
        break;
    case HISTORY_OTHER_KEY:
        historyNote = L"The sync history file of these two sides belongs to other sides and is not used.";
        break;
    }
    std::string().swap(historyBytes);
    historyTop = HistoryCursor();
    historyNote += L" It is made anew from this comparison.";
}

void DiffEngine::UpdateHistory() {
    if (historyPath.empty())
        return;
    std::string bytes;
    try {
        HistoryWriter out(historyKey);
        MergeFolder(root, historyBytes.empty() ? HistoryCursor() : historyTop, out);
        bytes = out.Finish();
    } catch (const std::bad_alloc&) {
        // The comparison or the sync stands; the history stays as it was, which never makes a
        // deletion of what it does not hold.
        if (!historyNote.empty())
            historyNote += L" ";
        historyNote +=
            L"The sync history of these two sides could not be saved: there is not enough memory for it.";
        return;
    }
    std::wstring why;
    const size_t end = historyPath.find_last_of(L'\\');
    if (end == std::wstring::npos || !WholeFile::MakeFolderWithParents(historyPath.substr(0, end)).made)
        why = L"its folder cannot be made";
    else
        WriteHistoryFile(historyPath, bytes, why);
    if (!why.empty()) {
        if (!historyNote.empty())
            historyNote += L" ";
        historyNote += L"The sync history of these two sides could not be saved: " + why + L".";
    }
    // The new history stands for the tree as it is now, written or not.
    historyBytes.swap(bytes);
    historyTop = TopOfWritten(historyBytes);
}
