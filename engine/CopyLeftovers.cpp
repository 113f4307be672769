// What the copy journal tells the comparison: which temporary files are the program's own.
#include "engine/DiffEngine.h"
#include "fs/CopyJournal.h"

#include <windows.h>

namespace {

bool SameRoot(const std::wstring& a, const wchar_t* b) {
    return CompareStringOrdinal(a.c_str(), int(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

std::vector<uint64_t> DiffEngine::LoadCopyJournal() {
    journalTokens.clear();
    std::vector<uint64_t> endedHere;
    for (const CopyJournalEntry& entry : ReadCopyJournal()) {
        const bool ended = !CopyJournalOwnerRuns(entry);
        journalTokens[entry.token] = ended;
        const bool thisPair = (SameRoot(entry.left, leftRoot) && SameRoot(entry.right, rightRoot)) ||
                              (SameRoot(entry.left, rightRoot) && SameRoot(entry.right, leftRoot));
        if (ended && thisPair)
            endedHere.push_back(entry.token);
    }
    return endedHere;
}
