// Undoing the last sync of two sides from the records it kept in their dated folders. Each entry
// is checked against what the sync left before it is touched; what stands in the way is moved
// aside, never deleted; every failure is reported.
#include "engine/UndoSync.h"

#include "engine/DiffEngine.h"
#include "engine/NameOrder.h"
#include "fs/FilePrimitives.h"
#include "fs/FileStamp.h"
#include "fs/FindFiles.h"
#include "fs/KeptVersions.h"
#include "fs/NameCase.h"
#include "fs/SystemError.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <algorithm>

namespace {

const wchar_t CHANGED_SINCE_SYNC[] = L"changed since the sync";

std::wstring SideName(bool left) {
    return left ? L"Left" : L"Right";
}

FileStamp StampAt(const std::wstring& path, bool& readable) {
    FileStamp stamp;
    readable = ReadFileStamp(path.c_str(), stamp).ok;
    return stamp;
}

// Makes the folders above a relative path under root.
SystemResult MakeParents(const std::wstring& root, const std::wstring& relative) {
    const size_t end = relative.rfind(L'\\');
    if (end == std::wstring::npos)
        return Succeeded();
    const WholeFile::FolderResult made =
        WholeFile::MakeFolderWithParents(root + L"\\" + relative.substr(0, end));
    return {made.made, made.error};
}

void ListSide(const std::wstring& root, bool left, std::vector<KeptRun>& runs) {
    const std::wstring versions = root + L"\\" + VERSIONS_FOLDER_NAME;
    FindFiles find;
    if (root.empty() || !find.First((LongPath(versions.c_str()) + L"\\*").c_str()))
        return;
    do {
        SYSTEMTIME stamp;
        if (!find.IsFolder() || find.IsLink() || find.IsDotEntry() ||
            !ParseVersionStamp(find.entry.name, stamp))
            continue;
        KeptRun run;
        run.left = left;
        run.name = find.entry.name;
        run.folder = versions + L"\\" + run.name;
        runs.push_back(run);
    } while (find.Next());
}

// What the undo of one side does, entry by entry.
class SideUndo {
public:
    SideUndo(const std::wstring& root, const KeptRun& run, UndoResult& result)
        : root(root), dated(run.folder), record(run.record), result(result), aside(root, VersionStampNow()) {}

    // The kept copies the record names; false, with the first missing one, when any is gone.
    bool KeptCopiesThere(std::wstring& missing) const {
        for (const RunEntry& entry : record.entries) {
            if (entry.change != RunChange::Replaced && entry.change != RunChange::Deleted)
                continue;
            bool readable = false;
            if (StampAt(dated + L"\\" + entry.path, readable) != entry.kept || !readable) {
                missing = entry.path;
                return false;
            }
        }
        return true;
    }

    void Run() {
        // Backwards: what the sync did later is undone first (a file added inside a folder it
        // renamed or made; a folder made in the place of a file it deleted, or a file copied in
        // the place of a folder it removed), so each place is free when its old entry comes back.
        for (auto entry = record.entries.rbegin(); entry != record.entries.rend(); ++entry)
            UndoEntry(*entry);
        result.aside[record.left ? 0 : 1] = aside.DatedFolder();
    }

private:
    std::wstring Place(const std::wstring& relative) const { return root + L"\\" + relative; }

    void Fail(const std::wstring& path, DWORD error) {
        result.failures.push_back(SideName(record.left) + L": " + path + L": " + SystemErrorText(error));
    }
    void LeaveAlone(const std::wstring& path) {
        result.leftAlone.push_back(SideName(record.left) + L": " + path + L" (" + CHANGED_SINCE_SYNC + L")");
    }

    // The file at the place is the one the sync left there (nothing, for a deletion).
    bool AsLeft(const std::wstring& relative, const FileStamp& expected) {
        bool readable = false;
        const FileStamp now = StampAt(Place(relative), readable);
        return readable && now == expected;
    }

    bool FolderAt(const std::wstring& relative) const {
        const DWORD attributes = GetFileAttributesW(LongPath(Place(relative).c_str()).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
               !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

    // A move or a rename back to the old place, when the new one holds what the sync left there
    // and nothing has taken the old one since. A name the sync gave another case is one place: it
    // takes its old case again while it still carries the one the sync gave it.
    void MoveBack(const RunEntry& entry, bool asLeft) {
        if (entry.from != entry.path && SameName(entry.from, entry.path)) {
            const std::wstring name = entry.path.substr(entry.path.rfind(L'\\') + 1);
            if (!asLeft || StoredName(Place(entry.path)) != name) {
                LeaveAlone(entry.path);
                return;
            }
            const SystemResult renamed = RenameCase(Place(entry.path), Place(entry.from));
            if (!renamed)
                Fail(entry.path, renamed.error);
            return;
        }
        if (!asLeft || !AsLeft(entry.from, FileStamp())) {
            LeaveAlone(entry.path);
            return;
        }
        SystemResult moved = MakeParents(root, entry.from);
        if (moved)
            moved = CallResult(MoveFileExW(LongPath(Place(entry.path).c_str()).c_str(),
                                           LongPath(Place(entry.from).c_str()).c_str(), 0));
        if (!moved)
            Fail(entry.path, moved.error);
    }

    // Moves the kept copy back to its place.
    SystemResult PutBack(const std::wstring& relative) {
        const SystemResult made = MakeParents(root, relative);
        if (!made)
            return made;
        return CallResult(MoveFileExW(LongPath((dated + L"\\" + relative).c_str()).c_str(),
                                      LongPath(Place(relative).c_str()).c_str(), 0));
    }

    void UndoEntry(const RunEntry& entry) {
        switch (entry.change) {
        case RunChange::Added:
            if (!AsLeft(entry.path, entry.left))
                LeaveAlone(entry.path);
            else if (const SystemResult kept = aside.Keep(entry.path); !kept)
                Fail(entry.path, kept.error);
            return;
        case RunChange::Replaced:
            if (!AsLeft(entry.path, entry.left)) {
                LeaveAlone(entry.path);
            } else if (const SystemResult kept = aside.Keep(entry.path); !kept) {
                Fail(entry.path, kept.error);
            } else if (const SystemResult back = PutBack(entry.path); !back) {
                Fail(entry.path, back.error);
                aside.PutBack(entry.path);
            }
            return;
        case RunChange::Deleted:
            if (!AsLeft(entry.path, FileStamp()))
                LeaveAlone(entry.path);
            else if (const SystemResult back = PutBack(entry.path); !back)
                Fail(entry.path, back.error);
            return;
        case RunChange::Moved:
            MoveBack(entry, AsLeft(entry.path, entry.left));
            return;
        case RunChange::FolderRenamed:
            MoveBack(entry, FolderAt(entry.path));
            return;
        case RunChange::FolderMade:
            RemoveMadeFolder(entry.path);
            return;
        case RunChange::FolderDeleted:
            if (const WholeFile::FolderResult made = WholeFile::MakeFolderWithParents(Place(entry.path));
                !made.made)
                Fail(entry.path, made.error);
            return;
        }
    }

    void RemoveMadeFolder(const std::wstring& relative) {
        if (RemoveDirectoryW(LongPath(Place(relative).c_str()).c_str()))
            return;
        const DWORD error = GetLastError();
        if (error == ERROR_DIR_NOT_EMPTY)
            result.notes.push_back(KeptFolderNote(record.left, relative));
        else if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            Fail(relative, error);
    }

    const std::wstring& root;
    const std::wstring& dated;
    const RunRecord& record;
    UndoResult& result;
    VersionKeeper aside;
};

// The last sync's record on each side (null where it has none). False with the refusal.
bool FindLastRun(const DiffEngine& engine, const std::vector<KeptRun>& runs, const KeptRun* found[2],
                 std::wstring& refusal) {
    found[0] = found[1] = nullptr;
    RunRecord note;
    std::wstring why;
    const std::wstring notePath = engine.history.LastRunPath();
    const bool haveNote = !notePath.empty() && (ReadRunRecordFile(notePath, note, why) || !why.empty());
    if (haveNote && !why.empty()) {
        refusal = L"The note of the last sync of these sides is damaged (" + why + L"); nothing was changed.";
        return false;
    }
    if (haveNote && !note.versionsKept) {
        refusal = L"The last sync (" + note.stamp +
                  L") cannot be undone: it kept no versions; what it deleted or replaced is gone for good.";
        return false;
    }
    // Without a note (no history is kept): the newest record of these two roots.
    const KeptRun* newest = nullptr;
    for (const KeptRun& run : runs)
        if (run.recorded && !haveNote && SameName(run.record.leftRoot, engine.leftRoot) &&
            SameName(run.record.rightRoot, engine.rightRoot) &&
            (!newest || run.record.time > newest->record.time))
            newest = &run;
    if (!haveNote && !newest) {
        refusal = L"There is no sync of these two sides to undo.";
        return false;
    }
    const uint64_t id = haveNote ? note.run : newest->record.run;
    for (const KeptRun& run : runs)
        if (run.recorded && run.record.run == id && run.record.left == run.left)
            found[run.left ? 0 : 1] = &run;
    for (bool left : {true, false}) {
        const bool expected = haveNote ? (left ? note.recordedLeft : note.recordedRight) : false;
        if (found[left ? 0 : 1] || (!expected && haveNote))
            continue;
        // A damaged record newer than what was found may be the last sync's own.
        for (const KeptRun& run : runs)
            if (run.left == left && !run.damage.empty() &&
                (expected || (newest && run.name >= newest->name))) {
                refusal = L"The record of the last sync on the " + std::wstring(left ? L"left" : L"right") +
                          L" is damaged (" + run.folder + L": " + run.damage + L"); nothing was changed.";
                return false;
            }
        if (expected) {
            refusal = L"The last sync (" + note.stamp + L") cannot be undone: its record on the " +
                      std::wstring(left ? L"left" : L"right") + L" is gone.";
            return false;
        }
    }
    // A sync whose record could be written on neither side (a full disk, a file where the kept
    // versions go) left nothing to undo it by.
    if (!found[0] && !found[1]) {
        refusal =
            L"The last sync (" + note.stamp +
            L") cannot be undone: no record of it could be written on either side; nothing was changed.";
        return false;
    }
    return true;
}

// The copy of the history kept with the records, checked whole: its path in history (empty when
// the run kept none); false with the refusal when it is damaged.
bool ReadKeptHistory(const DiffEngine& engine, const KeptRun* found[2], std::wstring& history,
                     std::wstring& refusal) {
    for (const KeptRun* run : {found[0], found[1]}) {
        if (!run || !run->record.historyKept || engine.history.path.empty())
            continue;
        history = RunHistoryPath(run->folder);
        if (HistoryFileIsGood(history, engine.history.key))
            return true;
        refusal =
            L"The last sync (" + run->record.stamp +
            L") cannot be undone: its copy of the sync history is missing or damaged; nothing was changed.";
        return false;
    }
    history.clear();
    return true;
}

} // namespace

std::vector<KeptRun> ListKeptRuns(const std::wstring& leftRoot, const std::wstring& rightRoot) {
    std::vector<KeptRun> runs;
    ListSide(leftRoot, true, runs);
    if (!SameName(leftRoot, rightRoot))
        ListSide(rightRoot, false, runs);
    for (KeptRun& run : runs)
        run.recorded = ReadRunRecord(run.folder, run.record, run.damage);
    std::stable_sort(runs.begin(), runs.end(), [](const KeptRun& a, const KeptRun& b) {
        return a.name != b.name ? a.name > b.name : a.left && !b.left;
    });
    return runs;
}

UndoResult UndoLastSync(DiffEngine& engine) {
    UndoResult result;
    result.refused = true;
    const std::vector<KeptRun> runs = ListKeptRuns(engine.leftRoot, engine.rightRoot);
    const KeptRun* found[2];
    std::wstring history; // the kept copy of the history to put back; empty when none
    if (!FindLastRun(engine, runs, found, result.message) ||
        !ReadKeptHistory(engine, found, history, result.message))
        return result;
    // Named as its dated folder is, which tells two runs of one second apart.
    const std::wstring& runName = (found[0] ? found[0] : found[1])->name;
    for (const KeptRun* run : {found[0], found[1]}) {
        std::wstring missing;
        if (run && run->record.undone) {
            result.message = L"The last sync (" + runName + L") was undone already.";
            return result;
        }
        if (run && !SideUndo(run->left ? engine.leftRoot : engine.rightRoot, *run, result)
                        .KeptCopiesThere(missing)) {
            result.message = L"The last sync (" + runName +
                             L") cannot be undone: its kept copies are gone (" + SideName(run->left) + L": " +
                             missing + L"); nothing was changed.";
            return result;
        }
    }
    result.refused = false;
    for (const KeptRun* run : {found[0], found[1]})
        if (run)
            SideUndo(run->left ? engine.leftRoot : engine.rightRoot, *run, result).Run();
    std::wstring why;
    if (!history.empty() && !CopyHistoryFile(history, engine.history.path, why))
        result.failures.push_back(L"The sync history could not be put back: " + why);
    for (const KeptRun* run : {found[0], found[1]}) {
        if (!run)
            continue;
        RunRecord marked = run->record;
        marked.undone = UnixSecondsNow();
        if (!WriteRunRecord(run->folder, marked, why))
            result.failures.push_back(L"The record of " + run->folder + L" could not be marked undone: " +
                                      why);
    }
    // The entries are listed before this line by pvsync and after it by the window.
    const size_t notDone = result.leftAlone.size() + result.failures.size();
    result.message = L"The sync of " + runName + L" was undone" +
                     (notDone == 0 ? std::wstring(L".")
                                   : L", except for " + std::to_wstring(notDone) +
                                         (notDone == 1 ? L" entry left alone or failed."
                                                       : L" entries left alone or failed."));
    return result;
}
