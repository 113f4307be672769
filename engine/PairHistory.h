#pragma once
// The sync history of the pair of sides being compared: the file that keeps it, reading and
// checking it before the comparison, the cursor the comparison matches the tree with, and writing
// it anew after a completed comparison or sync. The engine holds one; the window and pvsync set
// its folder and switch and tell its note.
#include "engine/DiffTree.h"
#include "engine/SyncHistory.h"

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
    // Reads and checks the pair's history (note tells of a damaged or unreadable one).
    void Load();
    // A checked history of the pair is at hand: read by Load, or the one the last Update made.
    bool Loaded() const;
    // The history takes part in a comparison of this direction.
    bool Decides(SyncDirection direction) const;
    // The cursor over the top level of the history at hand (an empty folder when there is none).
    HistoryCursor Top() const;
    // The history after a completed comparison or a sync: what is equal now with its sizes and
    // times, what is not equal as it was, what is gone from both sides dropped. Written to its
    // file and kept as the history at hand.
    void Update(const DiffRecord& root);
    // The history at hand written to another file (the copy a sync keeps for its undo); false with
    // the reason.
    bool CopyTo(const std::wstring& target, std::wstring& why) const;
    // The note of the last sync of this pair (a record without changes): beside the history file,
    // empty when the pair has no history file.
    std::wstring LastRunPath() const;

private:
    void Forget();
    std::string bytes; // the checked history in its stored form
    HistoryCursor top;
};
