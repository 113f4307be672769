#pragma once
// The way back from a sync: the runs kept in both sides' "PairVane Versions", the undo of the last
// sync of two sides from its records, and putting chosen kept files back where they were.
#include "engine/SyncRecord.h"

#include <string>
#include <vector>

class DiffEngine;

// One dated folder of one side, with the record of its sync when it holds one.
struct KeptRun {
    bool left = true;
    std::wstring name;   // "yyyy-mm-dd hhmmss", or with " (n)"
    std::wstring folder; // its full path
    bool recorded = false;
    std::wstring damage; // why its record cannot be used; empty when it is good or there is none
    RunRecord record;
};

// The dated folders of both sides (the left only when both are one folder), newest first, the left
// before the right for the same name.
std::vector<KeptRun> ListKeptRuns(const std::wstring& leftRoot, const std::wstring& rightRoot);

struct UndoResult {
    bool refused = false;                // nothing was changed, and message says why
    std::wstring message;                // the outcome in one sentence
    std::vector<std::wstring> leftAlone; // "Left: a\b.txt (changed since the sync)"
    std::vector<std::wstring> failures;  // "Left: a\b.txt: Access denied."
    std::vector<std::wstring> notes;
    std::wstring aside[2]; // the new dated folders that what was moved aside went into: left, right
};

// Puts both sides back as they were before the last sync of the engine's two sides, whose roots and
// history path are prepared (PrepareComparison). What the sync replaced or deleted comes back from
// its kept copy, what it added is moved aside into a new dated folder, what it moved is moved back,
// folders it made go when empty and folders it deleted are made again; the history is put back. An
// entry that is not what the sync left is not touched and is listed. Refused, with nothing changed,
// when there is no such sync, it kept no versions, its kept copies are gone, its record is damaged
// or it was undone already. The records are marked undone.
UndoResult UndoLastSync(DiffEngine& engine);

struct RestoreResult {
    std::vector<std::wstring> restored; // the relative paths put back
    std::vector<std::wstring> failures; // "a\b.txt: reason"
    std::wstring aside;                 // where what stood in the way went; empty when nothing did
};

// Puts the chosen entries (relative paths; none: everything) of a side's dated folder back at
// their places under root. What stands at such a place now is first moved aside into a new dated
// folder, so that nothing is lost.
RestoreResult RestoreKept(const std::wstring& root, const std::wstring& datedName,
                          const std::vector<std::wstring>& paths);

// The entries a dated folder keeps, relative to it, files and folders, its record left out; in name
// order, a folder before what it holds.
std::vector<std::wstring> KeptEntries(const std::wstring& datedFolder);
