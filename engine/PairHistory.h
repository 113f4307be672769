#pragma once
// The sync history of the pair of sides being compared: the file that keeps it, reading and
// checking it before the comparison, the cursor the comparison matches the tree with, and writing
// it anew after a completed comparison or sync. The file is read and written as a stream beside
// the walk of the tree, never held whole. The engine holds one; the window and pvsync set its
// folder and switch and tell its note.
#include "engine/DiffTree.h"
#include "engine/SyncHistory.h"

#include <memory>
#include <string>

class PairHistory {
public:
    // Where the history files are kept; empty: no history is read or kept (the window and pvsync
    // set it to %LOCALAPPDATA%\PairVane\History).
    std::wstring folder;
    // "Make Both Sides Equal" follows the history. Off, and in the other directions, it is only
    // kept up to date, so that turning it on starts from the last sync.
    bool use = true;
    // Why the history of this pair could not be read or written; empty when all went well. Set by
    // the comparison and the sync, read by the starter after the job.
    std::wstring note;
    // The pair's key and file, set by Prepare; empty when the pair has none (a side whose drive
    // cannot be queried, a folder side without a path).
    std::wstring key;
    std::wstring path;
    // The key and file an earlier version kept the pair's history under (a folder side on a fixed
    // drive by its path alone), read when there is none under key; empty when the same.
    std::wstring earlierKey;
    std::wstring earlierPath;
    // A history of the pair took part in the last comparison (set by it; a missing, damaged or
    // unreadable history did not, nor one of another direction or turned off).
    bool used = false;

    // Sets the key and the file from each side's drive letter (FOLDER_LETTER for a folder side)
    // and root path, and forgets the history of an earlier pair. A drive side, and a folder side
    // on a drive letter, is known by the label and serial number of the volume there now and the
    // path on it; a folder on a share by its path; letters and paths in upper case.
    void Prepare(wchar_t leftLetter, const wchar_t* leftRoot, wchar_t rightLetter, const wchar_t* rightRoot);
    // Opens and checks the pair's history, reading it once (note tells of a damaged or unreadable
    // one); it stays open, shared for reading only, for the comparison's cursor and the update.
    void Load();
    // A checked history of the pair is at hand: found good by Load, or the one the last Update
    // wrote.
    bool Loaded() const;
    // The history takes part in a comparison of this direction.
    bool Decides(SyncDirection direction) const;
    // The cursor over the top level of the history Load opened (an empty folder when there is
    // none); it reads the file from its start again.
    HistoryCursor Top() const;
    // The history after a completed comparison or a sync: what is equal now with its sizes and
    // times, what is not equal as it was, what is gone from both sides dropped. Merged from the
    // history at hand (checked again when it is no longer open) into a new file beside it, which
    // takes its place.
    void Update(const DiffRecord& root);
    // Lets the file Load opened go (a comparison that was stopped): the history at hand stays.
    void Close();
    // The history at hand written to another file (the copy a sync keeps for its undo); false with
    // the reason.
    bool CopyTo(const std::wstring& target, std::wstring& why) const;
    // The note of the last sync of this pair (a record without changes): beside the history file,
    // empty when the pair has no history file.
    std::wstring LastRunPath() const;

private:
    void Forget();
    // The history at hand, open and checked, with its top-level cursor; false with why not.
    bool OpenCurrent(std::wstring& why);
    // The merge into the new file; false with the system's code.
    bool WriteMerged(HANDLE file, const DiffRecord& root, DWORD& error);
    std::wstring current;                  // the file of the history at hand; empty when there is none
    std::wstring currentKey;               // the key it is kept under
    std::shared_ptr<HistorySource> source; // open from Load until the update
    bool mergeUnread = false;              // the last merge failed reading the history at hand
    HistoryCursor top;
};
