// The record each sync keeps of what it did on each side, written into that side's dated folder
// at the end, so that the sync can be undone (UndoSync.cpp).
#include "engine/DiffEngine.h"
#include "fs/KeptVersions.h"

#include "fs/FileStamp.h"

#include <windows.h>

namespace {

// Mixes process id, performance counter and system time, so that two runs are unlikely to share an
// id. 0 is replaced by 1 because ParseRunRecord takes a run of 0 for a missing field.
uint64_t NewRunId() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const uint64_t id = (uint64_t(GetCurrentProcessId()) << 40) ^ uint64_t(counter.QuadPart) ^
                        ((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    return id ? id : 1;
}

} // namespace

// Fills one record and stores it twice, so both sides share the run id, time and stamp. Index 0 is
// the left side, which RunRecord defaults to, and index 1 the right.
void DiffEngine::BeginRunRecord() {
    RunRecord record;
    record.run = NewRunId();
    record.time = UnixSecondsNow();
    record.stamp = VersionStampNow();
    record.leftRoot = leftRoot;
    record.rightRoot = rightRoot;
    record.versionsKept = keepVersions;
    record.historyKept = history.Loaded();
    runRecords[0] = record;
    record.left = false;
    runRecords[1] = record;
    recording = true;
}

// Does nothing outside BeginRunRecord and EndRunRecord, so the sync steps can call it without
// asking.
void DiffEngine::RecordChange(bool left, const RunEntry& entry) {
    if (recording)
        runRecords[left ? 0 : 1].entries.push_back(entry);
}

void DiffEngine::EndRunRecord(IJobControl& job) {
    if (!recording)
        return;
    recording = false;
    RunRecord note = runRecords[0];
    note.entries.clear();
    for (bool left : {true, false}) {
        RunRecord& record = runRecords[left ? 0 : 1];
        // A side without changes, or a run that keeps no old versions, gets no record and stays
        // unmarked in the note.
        if (record.entries.empty() || !keepVersions)
            continue;
        VersionKeeper& keeper = KeeperOf(left);
        std::wstring why;
        if (const SystemResult made = keeper.MakeDatedFolder(); !made)
            why = L"its folder cannot be made: " + FailureReason(left, made.error);
        else if (WriteRunRecord(keeper.DatedFolder(), record, why) && record.historyKept)
            history.CopyTo(RunHistoryPath(keeper.DatedFolder()), why);
        // An error from any step, the history copy included, leaves the side unmarked.
        if (why.empty())
            (left ? note.recordedLeft : note.recordedRight) = true;
        else
            job.JobNote(std::wstring(L"The record of this sync could not be written on the ") +
                        (left ? L"left" : L"right") + L" (" + why + L"): it cannot be undone there.");
    }
    // Written after both sides, since the note carries their recorded flags. It is written even
    // when neither side has a record, so that the last run is still known.
    const bool changed = !runRecords[0].entries.empty() || !runRecords[1].entries.empty();
    std::wstring why;
    if (changed && !history.LastRunPath().empty() && !WriteRunRecordFile(history.LastRunPath(), note, why))
        job.JobNote(L"The note of this sync beside the sync history could not be written (" + why +
                    L"): its undo would take an older run for the last.");
    runRecords[0] = RunRecord();
    runRecords[1] = RunRecord();
}
