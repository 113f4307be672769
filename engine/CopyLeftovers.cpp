// What the copy journal tells the comparison: which temporary files are the program's own.
#include "engine/DiffEngine.h"
#include "engine/NameOrder.h"
#include "fs/CopyJournal.h"


std::vector<uint64_t> DiffEngine::LoadCopyJournal() {
    journalTokens.clear();
    std::vector<uint64_t> endedHere;
    for (const CopyJournalEntry& entry : ReadCopyJournal()) {
        const bool ended = !CopyJournalOwnerRuns(entry);
        journalTokens[entry.token] = ended;
        const bool thisPair = (SameName(entry.left, leftRoot) && SameName(entry.right, rightRoot)) ||
                              (SameName(entry.left, rightRoot) && SameName(entry.right, leftRoot));
        if (ended && thisPair)
            endedHere.push_back(entry.token);
    }
    return endedHere;
}
