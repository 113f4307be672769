#pragma once
// The guard against a sync that would empty a side, or most of it. A side that went empty (a
// stick reformatted, a folder made anew), a wrong disk or a side that could not be read all make
// plans that delete what the other side holds; kept versions are the last defence, not the
// first. The window and pvsync ask this one rule.
#include "engine/DiffEngine.h"

#include <cstdint>
#include <string>
#include <vector>

// The share of a side's files, in percent, that a sync may delete unless the user allows more.
constexpr int32_t DEFAULT_MAX_DELETE = 50;

// A folder directly under the roots and the number of files the plan deletes in it.
struct DeletionFolder {
    std::wstring name; // empty for the files directly under the root
    int32_t files;
};

struct MassDeletion {
    bool left = false;   // the side that would lose the files
    int32_t deleted = 0; // files the plan deletes there (or moves into kept versions)
    int32_t held = 0;    // files the side held at the comparison
    // "Make Both Sides Equal" with the history: the other side holds no file now but held files
    // at the last sync, and is followed.
    bool followsEmptySide = false;
    std::vector<DeletionFolder> topFolders; // the most deletions first, at most three
};

// True, with found set, when the plan of the last comparison deletes more than maxPercent of the
// files a side held, or follows a side emptied since the last sync; 100 allows everything.
// Moves and overwrites are no deletions here; excluded entries are not acted on.
bool FindMassDeletion(const DiffEngine& engine, int32_t maxPercent, MassDeletion& found);
// "The sync would delete 4,812 of 5,000 files on the right (96 %)", and for an emptied side why.
std::wstring MassDeletionText(const MassDeletion& deletion);
// "docs (3,000), photos (1,800)"; the root's own files as "(top level)".
std::wstring MassDeletionFolders(const MassDeletion& deletion);
