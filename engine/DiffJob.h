#pragma once
// One comparison or sync as the window and pvsync both run it: the sides checked before anything
// is compared, the job on its own worker thread, the rules a compared plan must pass before it is
// carried out, and what the user must hear of afterwards. Each safety rule is here once; the
// front ends only show what it found, the window in its balloons, dialogs and the line above the
// tree, pvsync on its console and in its exit code.
//
// Files: DiffJobSides.cpp (the sides), DiffJobRun.cpp (the worker and the outcome),
// DiffJobPlan.cpp (the rules before a sync).
#include "engine/DiffEngine.h"
#include "engine/JobControl.h"
#include "engine/MassDeletion.h"
#include "engine/SideSpace.h"
#include "fs/SystemError.h"
#include "engine/SyncCounts.h"
#include "mt/IThread.h"
#include "mt/ThreadObject.h"
#include "settings/UserPreferences.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Why a side cannot be compared. A side that is not there would be scanned as an empty one, and
// its plan would empty the other side, or fill it from nowhere.
enum class SideTrouble {
    NONE,
    NO_DRIVE,     // a drive side whose drive is not plugged in
    NO_PATH,      // a folder side left without a path
    MISSING,      // nothing exists at the root's path
    NOT_A_FOLDER, // the root names a file
    UNREADABLE,   // a folder whose listing cannot be read
};

struct SideCheck {
    SideTrouble trouble = SideTrouble::NONE;
    bool left = true;   // the side it is on
    wchar_t letter = 0; // of NO_DRIVE: the drive's letter
    std::wstring root;  // the root path as the engine built it
    uint32_t error = 0; // of UNREADABLE: the system's error the listing failed with
    bool Passed() const { return trouble == SideTrouble::NONE; }
};

// What the compared plan would do that the user must agree to first.
struct PlanRisks {
    SyncCounts counts;
    int32_t editedOnBothSides = 0; // files the history left alone, edited on both sides
    bool massDeletion = false;     // the plan deletes more of a side than the share allowed
    MassDeletion deletion;         // of massDeletion: how much, and where
    SideSpace space[2];            // left, right: the room each side needs and has
    // Anything deleted or a newer file overwritten; a folder's deletion removes what the filters
    // kept out of the tree too, so it counts like a file's.
    bool Deletes() const { return counts.HasWarnings(); }
    bool Fits(bool left) const { return space[left ? 0 : 1].Fits(); }
    bool BothFit() const { return Fits(true) && Fits(false); }
    // The rule by which the window asks first, and pvsync refuses without --allow-delete.
    bool NeedsConfirmation() const { return Deletes() || massDeletion || !BothFit(); }
};

// What the starter tells the user after a job, gathered once the worker has ended.
struct JobOutcome {
    JobMode mode = JobMode::COMPARE;
    bool stopped = false;     // Stop was asked while the job ran
    bool outOfMemory = false; // the tree was given back: nothing is left to sync
    // Of a sync: the planned actions that were not done, in the order they failed.
    std::vector<FailedAction> failures;
    // What the job did or left alone beyond its plan (leftovers removed, folders kept).
    std::vector<std::wstring> notes;
    // Why the pair's history could not be read or written; empty when all went well.
    std::wstring historyNote;
    // "Make Both Sides Equal" would follow the history, but there is no folder to keep it in.
    bool noHistoryFolder = false;
    // The line on the sides' times (2-second steps, files an hour apart); empty when none.
    std::wstring timeNotice;
    // A side found to keep 2-second times could not be kept in the user's preferences.
    bool timeStepsLost = false;
    // Of a stopped sync: the actions still planned.
    int32_t undone = 0;
};

// "The comparison could not be started" (or the synchronization), with the system's reason when
// there is one; no full stop.
std::wstring NotStartedText(JobMode mode, uint32_t error);

class DiffJob : private IJobReport, private Mt::IThread {
public:
    explicit DiffJob(DiffEngine& engine);
    // A job still running is stopped and waited for: it works on the engine and reports to this
    // object and its starter.
    ~DiffJob();
    DiffJob(const DiffJob&) = delete;
    DiffJob& operator=(const DiffJob&) = delete;

    // --- The sides (DiffJobSides.cpp) -----------------------------------------------------------
    // The roots and filters built from the settings, then both sides checked, left first: the
    // drives, then the roots; the first side that fails. With missingDriveFolder (an unattended
    // sync onto a new drive), a drive side whose folder is not there yet passes while the other
    // side is a folder: MakeMissingRoots makes it for a plan that writes into it alone.
    SideCheck PrepareSides(bool missingDriveFolder = false);
    // The side's root was not there when the sides were prepared.
    bool RootMissing(bool left) const { return missing[left ? 0 : 1]; }

    // --- The worker (DiffJobRun.cpp) ------------------------------------------------------------
    // Starts a comparison, or a sync of the compared plan, on the job's worker; starter hears of
    // the job's failed actions, notes and end, on the worker thread, and must live until Finish.
    // Fails with ERROR_BUSY while the worker still holds a thread, and with the system's reason
    // (0 when it gave none) when no thread could be made.
    SystemResult Start(JobMode mode, IJobReport* starter);
    // Asks the running job to stop; from any thread, also a console's control handler.
    void Stop();
    bool StopAsked() const { return stopAsked; }
    // The running job's percent and time-left text.
    double Estimate(wchar_t (&text)[Mt::ESTIMATE_TEXT_SIZE]);
    // The worker's progress (Mt::PROGRESS_COMPLETE once a job has ended) and whether a job runs.
    int64_t Progress() const { return worker.Progress(); }
    bool IsRunning() const { return worker.IsRunning(); }
    // What the worker runs, on the calling thread: the estimate's clock restarted, the engine's
    // job with the running flag as its stop check and progressValue as its progress, then the
    // flag cleared, progress at 100 percent and the starter told of the end.
    int32_t Body(JobMode mode, Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                 Mt::LockedFlag& restartClock);
    // Once the starter heard of the end: waits for the worker and gathers what the user must hear
    // of. A side a sync found to keep 2-second times goes into preferences (when given), saved.
    const JobOutcome& Finish(UserPreferences* preferences);
    const JobOutcome& Outcome() const { return outcome; }
    // The last job was a comparison that ran to its end: only its plan may be synchronized.
    bool Compared() const { return compared; }
    // "Make Both Sides Equal" would follow the history, but there is no folder to keep it in.
    bool NoHistoryFolder() const;

    // --- The rules before a sync (DiffJobPlan.cpp) ----------------------------------------------
    // What the compared plan risks, maxDeletePercent as FindMassDeletion takes it.
    PlanRisks Risks(int32_t maxDeletePercent) const;
    // The compared plan changes something on the side.
    bool PlanChanges(bool left) const;
    // A missing root may be made only for a plan that writes into that side alone: one that
    // changes the other side would take an empty side for the truth. The side that forbids the
    // sync; false when none does.
    bool MissingRootInTheWay(bool& left) const;
    // Makes the missing roots with their parents; false, with the side and the system's error,
    // for one that could not be made. made tells which were.
    bool MakeMissingRoots(bool& failedLeft, uint32_t& error, bool (&made)[2]);

private:
    void ActionFailed(const FailedAction& failure) override;
    void JobNote(const std::wstring& text) override;
    void JobEnded(int32_t result) override;
    int32_t JobBody(Mt::LockedFlag& runningFlag, Mt::LockedProgress& progressValue,
                    Mt::LockedFlag& restartClock) override;
    SideCheck CheckRoot(bool left, bool missingDriveFolder);

    DiffEngine& engine;
    IJobReport* starter = nullptr;
    JobOutcome outcome;
    std::atomic<bool> stopAsked{false};
    bool compared = false;
    bool missing[2] = {false, false};
    // Last: destroyed first, after the destructor has waited for its thread.
    Mt::ThreadObject worker;
};
