/*
 * Decides whether a compared plan deletes too much on one side, and words the finding.
 * FindMassDeletion has Tally walk the whole tree once, then tests each side's counts against the
 * percentage and the emptied-side rule. The left side is tested first and the first hit is
 * returned, so a right side that also qualifies goes unreported. The two text functions work only
 * from the MassDeletion it filled.
 */
#include "engine/MassDeletion.h"

#include "base/Units.h"

#include <algorithm>
#include <map>

namespace {

struct SideTally {
    int32_t held = 0;
    int32_t deleted = 0;
    std::map<std::wstring, int32_t> byFolder;
};

// Counts the files of a folder and below; top is the name of the folder under the roots that
// holds them.
void Tally(const DiffRecord& folder, const std::wstring& top, SideTally (&sides)[2]) {
    for (const DiffNode& node : folder.files) {
        const DiffRecord& file = node.second;
        // Held files are counted before the exclusion test, so excluded files still enlarge the
        // total that deletions are measured against.
        for (int side = 0; side < 2; ++side)
            if (file.Has(side == 0 ? DiffFlag::ON_LEFT : DiffFlag::ON_RIGHT))
                ++sides[side].held;
        if (file.Has(DiffFlag::EXCLUDED) ||
            (file.state != DiffState::FILE_DELETE_LEFT && file.state != DiffState::FILE_DELETE_RIGHT))
            continue;
        SideTally& tally = sides[file.state == DiffState::FILE_DELETE_LEFT ? 0 : 1];
        ++tally.deleted;
        ++tally.byFolder[top];
    }
    // The name is chosen once, below the root, and handed down unchanged: a deletion in docs\a\b
    // counts for docs. Files directly in the root keep the empty name.
    for (const DiffNode& node : folder.folders)
        Tally(node.second, folder.depth == 0 ? std::wstring(node.first.name) : top, sides);
}

std::wstring Thousands(int32_t value) {
    wchar_t text[64];
    FormatThousands(value, text, 64);
    return text;
}

} // namespace

bool FindMassDeletion(const DiffEngine& engine, int32_t maxPercent, MassDeletion& found) {
    // This also turns off the emptied-side rule, not just the percentage.
    if (maxPercent >= 100)
        return false;
    SideTally sides[2];
    Tally(engine.root, std::wstring(), sides);
    const bool history = engine.syncDirection == SyncDirection::BOTH_EQUAL && engine.history.used;
    for (int side = 0; side < 2; ++side) {
        const SideTally& tally = sides[side];
        if (tally.deleted == 0)
            continue;
        // Multiplying instead of dividing avoids rounding, and 64 bits avoid overflow. With a
        // limit of 50, deleting 5 of 10 files passes (500 > 500 is false) while 6 of 10 does not
        // (600 > 500).
        const bool tooMany = int64_t(tally.deleted) * 100 > int64_t(maxPercent) * tally.held;
        // Deletions in this direction come only from the history: an emptied side's files.
        const bool followsEmpty = history && sides[1 - side].held == 0;
        if (!tooMany && !followsEmpty)
            continue;
        // Starts from a fresh value, so that folders from an earlier call don't remain in the
        // list.
        found = MassDeletion();
        found.left = side == 0;
        found.deleted = tally.deleted;
        found.held = tally.held;
        found.followsEmptySide = followsEmpty;
        for (const auto& folder : tally.byFolder)
            found.topFolders.push_back({folder.first, folder.second});
        // The map yields folders by name, and the stable sort keeps that order among equal counts.
        std::stable_sort(found.topFolders.begin(), found.topFolders.end(),
                         [](const DeletionFolder& a, const DeletionFolder& b) { return a.files > b.files; });
        if (found.topFolders.size() > 3)
            found.topFolders.resize(3);
        return true;
    }
    return false;
}

std::wstring MassDeletionText(const MassDeletion& deletion) {
    // Keeps the division below defined when the side held nothing.
    const int64_t held = deletion.held > 0 ? deletion.held : 1;
    // Adding half the divisor rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67.
    const int64_t percent = (int64_t(deletion.deleted) * 100 + held / 2) / held;
    std::wstring text = L"The sync would delete " + Thousands(deletion.deleted) + L" of " +
                        Thousands(deletion.held) + L" files on the " + (deletion.left ? L"left" : L"right") +
                        L" (" + std::to_wstring(percent) + L" %)";
    if (deletion.followsEmptySide)
        text += std::wstring(L": the ") + (deletion.left ? L"right" : L"left") +
                L" side holds no file now but held files at the last sync";
    return text;
}

std::wstring MassDeletionFolders(const MassDeletion& deletion) {
    std::wstring text;
    for (const DeletionFolder& folder : deletion.topFolders)
        text += (text.empty() ? L"" : L", ") + (folder.name.empty() ? L"(top level)" : folder.name) + L" (" +
                Thousands(folder.files) + L")";
    return text;
}
