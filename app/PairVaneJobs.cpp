// Starting a comparison or a sync on the worker, following it with the progress timer, stopping
// it, and going back to the idle state at its end.
#include "app/PairVane.h"

#include "app/FailedActionsDlg.h"
#include "app/SyncInfoDlg.h"
#include "app/TreeNotice.h"
#include "engine/MassDeletion.h"
#include "engine/RootFolder.h"
#include "engine/SyncCounts.h"
#include "fs/Volume.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>

#include <cstdio>
#include <cwctype>

namespace {
const wchar_t NO_HISTORY_NOTICE[] =
    L"No sync history is kept: %LOCALAPPDATA% is not a folder that can be written.";
const wchar_t STOPPED_NOTICE[] =
    L"The comparison was stopped: the tree is incomplete. Compare again to see every difference.";

std::wstring SyncStoppedNotice(int32_t undone) {
    return L"The synchronization was stopped: " + std::to_wstring(undone) +
           (undone == 1 ? L" action was not done." : L" actions were not done.") +
           L" Compare again to see what is left.";
}

int AnimationOfSync(SyncDirection direction) {
    switch (direction) {
    case SyncDirection::BOTH_EQUAL:
        return IDA_BOTH_EQUAL;
    case SyncDirection::LEFT_LIKE_RIGHT:
        return IDA_LEFT_LIKE_RIGHT;
    case SyncDirection::RIGHT_LIKE_LEFT:
        return IDA_RIGHT_LIKE_LEFT;
    }
    return IDA_BOTH_EQUAL;
}
// The Sync Summary's warning for a plan that would delete most of a side; empty for another plan.
std::wstring MassDeletionWarning(const PlanRisks& risks) {
    if (!risks.massDeletion)
        return std::wstring();
    return MassDeletionText(risks.deletion) + L". Most of them in: " + MassDeletionFolders(risks.deletion) +
           L".";
}
// Joins two parts of the line above the tree.
std::wstring Joined(const std::wstring& first, const std::wstring& second) {
    if (first.empty() || second.empty())
        return first + second;
    return first + L"  " + second;
}
} // namespace

void PairVane::ShowSideError(Win::Textbox& path, const wchar_t* title, const std::wstring& text,
                             const std::wstring& sentence) {
    // Where the system shows no balloon (the call says so) the user must still learn why nothing
    // was compared: a message box with the balloon's title, in a whole sentence.
    if (path.ShowBalloonTip(title, text.c_str(), TTI_ERROR))
        return;
    std::wstring whole = sentence.empty() ? text : sentence;
    if (!whole.empty() && whole.back() != L'.')
        whole += L'.';
    MessageBox(whole.c_str(), title, MB_OK | MB_ICONERROR);
}

void PairVane::ShowSideTrouble(const SideCheck& check) {
    Win::Textbox& path = check.left ? leftPath : rightPath;
    const std::wstring root = ShownRoot(check.root.c_str());
    std::wstring text;
    switch (check.trouble) {
    case SideTrouble::NONE:
        return;
    case SideTrouble::NO_DRIVE: {
        const std::wstring drive = std::wstring(1, wchar_t(towupper(check.letter))) + L":\\ is not available";
        ShowSideError(path, L"Storage Drive Error", drive + L":",
                      drive + L". Plug the drive in or choose another one.");
        return;
    }
    case SideTrouble::NO_PATH:
        text = check.left ? L"The left side has no folder" : L"The right side has no folder";
        break;
    case SideTrouble::MISSING:
        text = root + L" does not exist";
        break;
    case SideTrouble::NOT_A_FOLDER:
        text = root + L" is a file, not a folder";
        break;
    case SideTrouble::UNREADABLE:
        text = UnreadableRootText(check.root.c_str(), check.error);
        break;
    }
    ShowSideError(path, L"Folder Error", text);
}

void PairVane::ShowStatus(const wchar_t* text) {
    switch (difference.engine.syncDirection) {
    case SyncDirection::BOTH_EQUAL:
        leftStatus.SetText(text);
        rightStatus.SetText(text);
        break;
    case SyncDirection::LEFT_LIKE_RIGHT:
        leftStatus.SetText(text);
        break;
    case SyncDirection::RIGHT_LIKE_LEFT:
        rightStatus.SetText(text);
        break;
    }
}

void PairVane::SetTaskbarProgress(TBPFLAG state, ULONGLONG value) {
    if (!taskbar)
        return;
    taskbar->SetProgressState(hwnd, state);
    taskbar->SetProgressValue(hwnd, value, 100);
}

void PairVane::ShowJobProgress(int clip) {
    difference.Show(SW_HIDE);
    progressBar.position = 0;
    InvalidateRect(progressBar.hwnd, nullptr, FALSE);
    progressBar.Show(SW_SHOW);
    animation.Open(clip);
    animation.Show(SW_SHOW);
    animation.Play(0, -1, -1);
}

void PairVane::StartComparison() {
    ReadSettingsFromControls();
    // The roots are built anew: the earlier tree goes first, so that nothing shows what it held.
    difference.ClearView();
    ShowNotice(L"");
    const SideCheck sides = job.PrepareSides();
    if (!sides.Passed()) {
        ShowSideTrouble(sides);
        // An earlier result describes sides that are no longer there: nothing stays to sync.
        EnableButton(syncBar, ID_SYNCHRONIZE, false);
        UpdateSelectionCommands();
        return;
    }

    SetBusy(true);
    leftStatus.SetText(L"");
    rightStatus.SetText(L"");
    ShowJobProgress(IDA_COMPARE);

    if (const SystemResult started = difference.StartComparisonJob(hwnd); !started) {
        JobNotStarted(JobMode::COMPARE, started.error);
        return;
    }
    SetTimer(hwnd, PROGRESS_TIMER, PROGRESS_PERIOD, nullptr);
}

void PairVane::Synchronize() {
    // Only a completed comparison can be synchronized.
    if (!IsButtonEnabled(syncBar, ID_SYNCHRONIZE) || !job.Compared())
        return;
    const PlanRisks risks = job.Risks(DEFAULT_MAX_DELETE);
    SyncSummaryFacts summary;
    summary.counts = risks.counts;
    summary.editedOnBothSides = risks.editedOnBothSides;
    summary.keepVersions = difference.engine.keepVersions;
    summary.versionDays = difference.engine.versionDays;
    summary.massDeletion = MassDeletionWarning(risks);
    // A side without room for what it receives is told before anything is written, with the
    // means to make room by its kept versions.
    summary.spaceLines = SpaceLines();
    if (HasKeptVersionsToRemove())
        summary.removeKeptVersions = [this] {
            for (bool left : {true, false}) {
                const SideSpace space = difference.engine.SpaceFor(left);
                if (!space.Fits())
                    difference.engine.RemoveOldestKeptVersions(left,
                                                               space.needed - space.freeBytes - space.pruned);
            }
            return SpaceLines();
        };
    if (risks.NeedsConfirmation() && ShowSyncSummary(hwnd, summary) != 1)
        return;
    SetBusy(true);
    ShowNotice(L"");
    ShowJobProgress(AnimationOfSync(difference.engine.syncDirection));
    if (const SystemResult started = difference.StartSyncJob(hwnd); !started) {
        JobNotStarted(JobMode::SYNC, started.error);
        return;
    }
    SetTimer(hwnd, PROGRESS_TIMER, PROGRESS_PERIOD, nullptr);
}

std::vector<std::wstring> PairVane::SpaceLines() const {
    std::vector<std::wstring> lines;
    for (bool left : {true, false}) {
        const SideSpace space = difference.engine.SpaceFor(left);
        if (!space.Fits())
            lines.push_back(SpaceText(space, left));
    }
    return lines;
}

bool PairVane::HasKeptVersionsToRemove() const {
    for (bool left : {true, false}) {
        const SideSpace space = difference.engine.SpaceFor(left);
        if (!space.Fits() && space.kept > 0)
            return true;
    }
    return false;
}

void PairVane::Stop() {
    job.Stop();
    ShowStatus(L"Trying to stop, please wait...");
    SetTaskbarProgress(TBPF_NOPROGRESS, 0);
}

void PairVane::OnTimer(WindowMessage* message) {
    message->result = 0;
    if (message->wParam != PROGRESS_TIMER || !busy)
        return;
    wchar_t text[Mt::ESTIMATE_TEXT_SIZE];
    double percent = job.Estimate(text);
    // Once Stop was pressed its notice stays until the job has ended.
    if (!job.StopAsked())
        ShowStatus(text);
    int position = int(percent);
    if (position < progressBar.minimum)
        position = progressBar.minimum;
    if (position > progressBar.maximum)
        position = progressBar.maximum;
    progressBar.position = position;
    InvalidateRect(progressBar.hwnd, nullptr, FALSE);
    if (!job.StopAsked())
        SetTaskbarProgress(TBPF_NORMAL, ULONGLONG(position));
}

void PairVane::OnUser0(WindowMessage* message) {
    message->result = 0;
    if (message->lParam != Mt::END_OF_JOB_NOTICE)
        return;
    EndJob();
}

void PairVane::JobNotStarted(JobMode mode, uint32_t error) {
    EndJob();
    // Nothing was compared: the tree shown holds no plan to carry out.
    EnableButton(syncBar, ID_SYNCHRONIZE, false);
    UpdateItemCommands();
    MessageBox((NotStartedText(mode, error) + L".").c_str(), L"PairVane", MB_OK | MB_ICONERROR);
}

void PairVane::EndJob() {
    KillTimer(hwnd, PROGRESS_TIMER);
    const JobOutcome& outcome = job.Finish(&preferences);
    SetTaskbarProgress(TBPF_NOPROGRESS, 0);

    // The window turns from the job's displays back to the tree at once: drawn once, when all is
    // in place, rather than control by control (each one a round trip to the display).
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    difference.Show(SW_SHOW);
    progressBar.Show(SW_HIDE);
    animation.Show(SW_HIDE);
    animation.Stop();
    leftStatus.SetText(L"");
    rightStatus.SetText(L"");
    leftStatus.Show(SW_HIDE);
    rightStatus.Show(SW_HIDE);

    difference.RebuildRows(true);
    SetBusy(false);
    // Rows that found no memory gave the tree back, as a job out of memory does.
    const bool outOfMemory = outcome.outOfMemory || difference.engine.outOfMemory;
    // After a sync, a stop, or out of memory (the tree cleared) nothing is left to synchronize.
    if (!job.Compared() || outOfMemory) {
        EnableButton(syncBar, ID_SYNCHRONIZE, false);
        EnableButton(syncBar, ID_STOP, false);
    }
    // What was done is equal now; the rows still planned are what the stop left undone.
    const bool sync = outcome.mode == JobMode::SYNC;
    const std::wstring syncStopped =
        sync && outcome.stopped ? SyncStoppedNotice(outcome.undone) : std::wstring();
    const std::wstring notice = JobNotice(outcome, syncStopped);
    if (!notice.empty())
        ShowNotice(notice);
    UpdateItemCommands();
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (sync)
        ShowFailedActions(notice);
    else if (!difference.engine.unreadFolders.empty() && !outcome.stopped && !outOfMemory)
        ::ShowFailedActions(hwnd, UnreadFolderRows(difference.engine),
                            UnreadFolderHeading(difference.engine.unreadFolders.size()));
    if (outOfMemory)
        ShowOutOfMemory();
}

std::wstring PairVane::JobNotice(const JobOutcome& outcome, const std::wstring& syncStopped) const {
    // A stopped comparison's tree looks like a finished one: the line above it says otherwise.
    if (outcome.mode == JobMode::COMPARE && outcome.stopped)
        return STOPPED_NOTICE;
    // What the sync could not keep for its undo or left in place is told, also after a stop.
    const std::wstring notes =
        outcome.mode == JobMode::SYNC ? SyncNotes(difference.engine, outcome.notes) : std::wstring();
    if (!syncStopped.empty())
        return Joined(syncStopped, notes);
    std::wstring notice = outcome.historyNote;
    if (notice.empty() && outcome.noHistoryFolder && outcome.mode == JobMode::COMPARE)
        notice = NO_HISTORY_NOTICE;
    // The line is one line: what went wrong comes before what the tree shows.
    notice = Joined(notice, notes);
    std::wstring times = outcome.timeNotice;
    if (outcome.timeStepsLost)
        times += L" This cannot be kept for the next start: the preferences file cannot be written.";
    notice = Joined(notice, times);
    notice = Joined(notice, TreeNotice(difference.engine, outcome.mode == JobMode::SYNC));
    return Joined(driveNotice, notice);
}
