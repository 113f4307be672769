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

std::wstring SyncStoppedNotice(const SyncCounts& left) {
    int64_t undone = 0;
    for (int32_t count : left.counts)
        undone += count;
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
std::wstring MassDeletionWarning(const DiffEngine& engine) {
    MassDeletion deletion;
    if (!FindMassDeletion(engine, DEFAULT_MAX_DELETE, deletion))
        return std::wstring();
    return MassDeletionText(deletion) + L". Most of them in: " + MassDeletionFolders(deletion) + L".";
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

bool PairVane::CheckDrive(const DriveInfo& side, Win::Textbox& path) {
    if (side.letter == FOLDER_LETTER || DriveAvailable(side.letter))
        return true;
    const std::wstring drive = std::wstring(1, wchar_t(towupper(side.letter))) + L":\\ is not available";
    ShowSideError(path, L"Storage Drive Error", drive + L":",
                  drive + L". Plug the drive in or choose another one.");
    return false;
}

bool PairVane::CheckRoot(bool left) {
    const Settings& settings = difference.settings;
    wchar_t root[ROOT_PATH_SIZE];
    BuildRootPath(left ? settings.leftDrive.letter : settings.rightDrive.letter,
                  left ? settings.leftPath : settings.rightPath, root);
    std::wstring text;
    switch (CheckRootFolder(root)) {
    case RootFolder::FOLDER:
        return true;
    case RootFolder::NO_PATH:
        text = left ? L"The left side has no folder" : L"The right side has no folder";
        break;
    case RootFolder::MISSING:
        text = ShownRoot(root) + L" does not exist";
        break;
    case RootFolder::NOT_A_FOLDER:
        text = ShownRoot(root) + L" is a file, not a folder";
        break;
    case RootFolder::UNREADABLE:
        text = UnreadableRootText(root, RootListingError(root));
        break;
    }
    ShowSideError(left ? leftPath : rightPath, L"Folder Error", text);
    return false;
}

void PairVane::ShowStatus(const wchar_t* text) {
    switch (difference.syncDirection) {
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
    // Left first: with both drives missing only the left path box shows the tip. A side that is
    // not there would be compared as an empty one, and its plan would empty the other side.
    if (!CheckDrive(difference.settings.leftDrive, leftPath) ||
        !CheckDrive(difference.settings.rightDrive, rightPath) || !CheckRoot(true) || !CheckRoot(false)) {
        // An earlier result describes sides that are no longer there: nothing stays to sync.
        difference.ClearView();
        ShowNotice(L"");
        EnableButton(syncBar, ID_SYNCHRONIZE, false);
        UpdateSelectionCommands();
        return;
    }

    difference.ClearView();
    ShowNotice(L"");
    SetBusy(true);
    stopRequested = false;
    leftStatus.SetText(L"");
    rightStatus.SetText(L"");
    ShowJobProgress(IDA_COMPARE);

    if (!difference.StartComparisonJob(hwnd)) {
        EndJob();
        return;
    }
    SetTimer(hwnd, PROGRESS_TIMER, PROGRESS_PERIOD, nullptr);
}

void PairVane::Synchronize() {
    // Only a completed comparison can be synchronized.
    if (!IsButtonEnabled(syncBar, ID_SYNCHRONIZE))
        return;
    SyncSummaryFacts summary;
    summary.counts = CountPlannedActions(difference.root);
    summary.editedOnBothSides = CountEditedOnBothSides(difference.root);
    summary.keepVersions = difference.keepVersions;
    summary.versionDays = difference.versionDays;
    summary.massDeletion = MassDeletionWarning(difference);
    // A side without room for what it receives is told before anything is written, with the
    // means to make room by its kept versions.
    summary.spaceLines = SpaceLines();
    if (HasKeptVersionsToRemove())
        summary.removeKeptVersions = [this] {
            for (bool left : {true, false}) {
                const SideSpace space = difference.SpaceFor(left);
                if (!space.Fits())
                    difference.RemoveOldestKeptVersions(left, space.needed - space.freeBytes - space.pruned);
            }
            return SpaceLines();
        };
    const SyncCounts& counts = summary.counts;
    // A folder deletion removes the whole folder on disk, also what the filters kept out of the
    // tree, so it is confirmed like a file deletion.
    if (counts.HasFileWarnings() || counts[SyncCounts::DELETE_FOLDER_LEFT] > 0 ||
        counts[SyncCounts::DELETE_FOLDER_RIGHT] > 0 || !summary.spaceLines.empty()) {
        if (ShowSyncSummary(hwnd, summary) != 1)
            return;
    }
    SetBusy(true);
    ShowNotice(L"");
    ShowJobProgress(AnimationOfSync(difference.syncDirection));
    if (!difference.StartSyncJob(hwnd)) {
        EndJob();
        return;
    }
    SetTimer(hwnd, PROGRESS_TIMER, PROGRESS_PERIOD, nullptr);
}

std::vector<std::wstring> PairVane::SpaceLines() const {
    std::vector<std::wstring> lines;
    for (bool left : {true, false}) {
        const SideSpace space = difference.SpaceFor(left);
        if (!space.Fits())
            lines.push_back(SpaceText(space, left));
    }
    return lines;
}

bool PairVane::HasKeptVersionsToRemove() const {
    for (bool left : {true, false}) {
        const SideSpace space = difference.SpaceFor(left);
        if (!space.Fits() && space.kept > 0)
            return true;
    }
    return false;
}

void PairVane::Stop() {
    difference.worker.Stop();
    ShowStatus(L"Trying to stop, please wait...");
    SetTaskbarProgress(TBPF_NOPROGRESS, 0);
    stopRequested = true;
}

void PairVane::ShowNotice(const std::wstring& notice) {
    const bool show = !notice.empty();
    if (!show && !noticeShown)
        return;
    noticeShown = show;
    // While a job runs the status displays are its own; the notice only ever shows when idle.
    // It is a line of the window's own small text, darker than the job's large status, so that
    // the whole sentence fits a narrow window.
    if (show) {
        leftStatus.SetFont(smallFont.get());
        leftStatus.alignment = Win::ColorDisplay::AlignLeft;
        leftStatus.SetTextColor(NOTICE_COLOR);
        leftStatus.SetText(notice.c_str());
        leftStatus.Show(SW_SHOW);
    } else {
        leftStatus.SetFont(largeFont.get());
        leftStatus.alignment = Win::ColorDisplay::AlignCentre;
        leftStatus.SetTextColor(STATUS_COLOR);
        if (!busy) {
            leftStatus.SetText(L"");
            leftStatus.Show(SW_HIDE);
        }
    }
    RECT client = {};
    GetClientRect(hwnd, &client);
    WindowMessage size = {hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom), 0};
    OnSize(&size);
}

void PairVane::OnTimer(WindowMessage* message) {
    message->result = 0;
    if (message->wParam != PROGRESS_TIMER || !busy)
        return;
    wchar_t text[Mt::ESTIMATE_TEXT_SIZE];
    double percent = difference.worker.Estimate(text);
    // Once Stop was pressed its notice stays until the job has ended.
    if (!stopRequested)
        ShowStatus(text);
    int position = int(percent);
    if (position < progressBar.minimum)
        position = progressBar.minimum;
    if (position > progressBar.maximum)
        position = progressBar.maximum;
    progressBar.position = position;
    InvalidateRect(progressBar.hwnd, nullptr, FALSE);
    if (!stopRequested)
        SetTaskbarProgress(TBPF_NORMAL, ULONGLONG(position));
}

void PairVane::OnUser0(WindowMessage* message) {
    message->result = 0;
    if (message->lParam != Mt::END_OF_JOB_NOTICE)
        return;
    EndJob();
}

void PairVane::EndJob() {
    KillTimer(hwnd, PROGRESS_TIMER);
    difference.worker.Wait();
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
    // Out of memory the tree was cleared: nothing is left to synchronize.
    const bool outOfMemory = difference.outOfMemory;
    if (difference.jobMode == JobMode::SYNC || stopRequested || outOfMemory) {
        EnableButton(syncBar, ID_SYNCHRONIZE, false);
        EnableButton(syncBar, ID_STOP, false);
    }
    // What was done is equal now; the rows still planned are what the stop left undone.
    const std::wstring syncStopped = difference.jobMode == JobMode::SYNC && stopRequested
                                         ? SyncStoppedNotice(CountPlannedActions(difference.root))
                                         : std::wstring();
    // A stopped comparison's tree looks like a finished one: the line above it says otherwise.
    if (difference.jobMode == JobMode::COMPARE && stopRequested) {
        ShowNotice(STOPPED_NOTICE);
    } else if (!syncStopped.empty()) {
        ShowNotice(syncStopped);
    } else {
        std::wstring notice = difference.historyNote;
        // Without a folder for it the history can neither follow deletions nor be kept.
        if (notice.empty() && difference.historyFolder.empty() && difference.useHistory &&
            difference.syncDirection == SyncDirection::BOTH_EQUAL && difference.jobMode == JobMode::COMPARE)
            notice = NO_HISTORY_NOTICE;
        // A copy may have found a side keeping 2-second times: kept for the next start.
        std::wstring times = difference.TimeNotice();
        if (difference.KeepLearnedTimeSteps(preferences) && !SaveUserPreferences(preferences))
            times += L" This cannot be kept for the next start: the preferences file cannot be written.";
        if (!times.empty())
            notice += (notice.empty() ? L"" : L"  ") + times;
        const std::wstring tree = TreeNotice(difference, difference.jobMode == JobMode::SYNC);
        if (!tree.empty())
            notice += (notice.empty() ? L"" : L"  ") + tree;
        if (!driveNotice.empty())
            notice = driveNotice + (notice.empty() ? L"" : L"  ") + notice;
        if (!notice.empty())
            ShowNotice(notice);
    }
    UpdateItemCommands();
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (difference.jobMode == JobMode::SYNC)
        ShowFailedActions(syncStopped);
    else if (!difference.unreadFolders.empty() && !stopRequested && !outOfMemory)
        ::ShowFailedActions(hwnd, UnreadFolderRows(difference),
                            UnreadFolderHeading(difference.unreadFolders.size()));
    if (outOfMemory)
        MessageBox(L"Not enough memory", L"PairVane", MB_OK | MB_ICONERROR);
}

void PairVane::ShowFailedActions(const std::wstring& before) {
    const FailedActions& failures = difference.failedActions;
    if (failures.Empty())
        return;
    // The line stays while the tree does, after the dialog has gone.
    ShowNotice(before.empty() ? FailedNotice(failures.Count())
                              : before + L"  " + FailedNotice(failures.Count()));
    ::ShowFailedActions(hwnd, failures.Rows());
}
