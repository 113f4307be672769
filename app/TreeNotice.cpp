/*
 * Turns the results held by a DiffEngine into sentences for the user: a one-line notice, the
 * remaining notes of a sync, and rows, heading and tooltip for unreadable folders. The engine is
 * only read. TreeNotice and SyncNotes share the KeptFolders walk, so what the first gives as a
 * number the second leaves out of its text.
 */
#include "app/TreeNotice.h"

#include "engine/RootFolder.h"
#include "fs/SystemError.h"

#include <set>

namespace {

// Only 1 takes the singular; 0 takes the plural.
std::wstring Counted(size_t count, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

// The folders kept for entries the comparison did not list, each as the sync's note of it.
void KeptFolders(const DiffEngine& engine, const DiffRecord& folder, std::set<std::wstring>& notes) {
    for (const DiffNode& sub : folder.folders) {
        // Filled in by KeptForUnlisted and used only when that returns true.
        bool left = false;
        if (engine.KeptForUnlisted(sub.second, left))
            notes.insert(KeptFolderNote(left, engine.RelativePath(sub)));
        // An excluded folder is still tested itself, but nothing below it is visited.
        if (!sub.second.Has(DiffFlag::EXCLUDED))
            KeptFolders(engine, sub.second, notes);
    }
}

} // namespace

// Parts are joined by "; " and closed with one full stop, as in "2 links not followed; 1 folder
// could not be read: see the list."
std::wstring TreeNotice(const DiffEngine& engine, bool afterSync) {
    std::wstring notice;
    auto add = [&notice](const std::wstring& part) { notice += (notice.empty() ? L"" : L"; ") + part; };
    if (!engine.unsyncableNames.empty()) {
        // The set names each reason once and in sorted order, however many entries share it, while
        // the number in front counts all entries.
        std::set<std::wstring> reasons;
        for (const ScanNotice& name : engine.unsyncableNames)
            reasons.insert(name.reason);
        std::wstring why;
        for (const std::wstring& reason : reasons)
            why += (why.empty() ? L"" : L", ") + reason;
        add(Counted(engine.unsyncableNames.size(), L"entry left unresolved", L"entries left unresolved") +
            L" (" + why + L")");
    }
    if (!engine.skippedEntries.empty())
        add(Counted(engine.skippedEntries.size(), L"link not followed", L"links not followed"));
    if (!engine.unreadFolders.empty())
        add(Counted(engine.unreadFolders.size(), L"folder could not be read", L"folders could not be read") +
            L": see the list");
    if (!afterSync && !engine.removedLeftovers.empty())
        add(Counted(engine.removedLeftovers.size(), L"temporary file of a copy cut short removed",
                    L"temporary files of copies cut short removed"));
    if (afterSync) {
        // The number is that of different notes, so folders with the same note text count once.
        std::set<std::wstring> notes;
        KeptFolders(engine, engine.root, notes);
        const size_t kept = notes.size();
        if (kept > 0)
            add(Counted(kept, L"folder kept: it holds", L"folders kept: they hold") +
                L" entries the comparison did not list");
    }
    return notice.empty() ? notice : notice + L".";
}

std::wstring SyncNotes(const DiffEngine& engine, const std::vector<std::wstring>& notes) {
    std::set<std::wstring> counted;
    KeptFolders(engine, engine.root, counted);
    std::wstring text;
    for (const std::wstring& note : notes) {
        // Notes are matched by their whole text, so this works only while the sync words them
        // through KeptFolderNote as well.
        if (counted.count(note))
            continue;
        text += (text.empty() ? L"" : L"  ") + note;
        // The test for an empty note comes first because back() needs at least one character.
        if (!note.empty() && note.back() != L'.')
            text += L'.';
    }
    return text;
}

// An empty path stands for the compared root itself, so the row shows the root of that side
// instead of a blank.
std::vector<FailedActionRow> UnreadFolderRows(const DiffEngine& engine) {
    std::vector<FailedActionRow> rows;
    for (const UnreadFolder& folder : engine.unreadFolders)
        rows.push_back(
            {L"Read folder", folder.left ? L"Left" : L"Right",
             folder.path.empty() ? ShownRoot(folder.left ? engine.leftRoot : engine.rightRoot) : folder.path,
             SystemErrorText(folder.error)});
    return rows;
}

std::wstring UnreadFolderHeading(size_t count) {
    return Counted(count, L"folder could not be read", L"folders could not be read") + L". Nothing in " +
           (count == 1 ? L"it" : L"them") + L" is copied or deleted on either side.";
}

// Rows that are no folder or lack the UNREAD flag are turned away before the list is searched. A
// folder unreadable on both sides has two entries with the same path and gets two sentences,
// separated by a blank.
std::wstring UnreadFolderTip(const DiffEngine& engine, const DiffNode& node) {
    if (!node.second.IsFolder() || !node.second.Has(DiffFlag::UNREAD))
        return std::wstring();
    const std::wstring path = engine.RelativePath(node);
    std::wstring tip;
    for (const UnreadFolder& folder : engine.unreadFolders)
        if (folder.path == path)
            tip += (tip.empty() ? L"" : L" ") + std::wstring(L"Could not be read on the ") +
                   (folder.left ? L"left: " : L"right: ") + SystemErrorText(folder.error);
    return tip;
}
