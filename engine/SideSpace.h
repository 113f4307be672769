#pragma once
// The room a sync needs on one side against what the side has, as the engine measured it
// (DiffEngine::SpaceFor, SpaceCheck.cpp): a nearly full backup drive whose deletions only move
// files aside frees nothing, and every copy would fail "Disk full.".
#include <cstdint>
#include <string>

struct SideSpace {
    bool known = false;     // the side's free space could be read
    uint64_t needed = 0;    // bytes of the files it receives, less what its deletions free
    uint64_t freeBytes = 0; // free on its volume for this user
    uint64_t pruned = 0;    // what the retention removes at the sync's start
    uint64_t kept = 0;      // what its kept versions take, those pruned included
    bool Fits() const { return !known || needed <= freeBytes + pruned; }
};

// "The right side needs 1.2 GB but has 300 MB free; its kept versions take 2.5 GB."
std::wstring SpaceText(const SideSpace& space, bool left);
