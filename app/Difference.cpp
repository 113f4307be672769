#include "app/Difference.h"

#include "engine/FileTypes.h"
#include "base/Units.h"

#include <commctrl.h>

Difference::Difference() {
    columnCount = 2;
    rowCount = 1;
    horizontalLines = false;
    endOfJob.failures = &failedActions;
}

Difference::~Difference() {
    worker.Stop();
    worker.Wait();
}

void Difference::OnCreate(WindowMessage* message) {
    iconSize = NearestSize(StandardIconSizes, CmToPixels(0.42333));
    for (int i = 0; i < VIEW_ICON_COUNT; ++i) {
        bool half = i >= IDI_STATUS_FIRST - IDI_VIEW_FIRST && i <= IDI_STATUS_LAST - IDI_VIEW_FIRST;
        viewIcons[i].Load(IDI_VIEW_FIRST + i, half ? iconSize / 2 : iconSize, iconSize);
    }
    extensionIcons.clear();
    FillExtensionIcons(extensionIcons);
    if (rowHeight != iconSize + 4) {
        rowHeight = iconSize + 4;
        if (hwnd) {
            UpdateScrollBars();
            InvalidateRect(hwnd, nullptr, FALSE);
        }
    }
    SetHeaderColor(RGB(250, 250, 250));
    ScrollControl::OnCreate(message);
    if (hwnd && historyTips.Create(0, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, hwnd, 0))
        historyTips.AddCallbackTool(hwnd, 1);
}

bool Difference::OnWindowThread() const {
    return hwnd && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
}

int Difference::ShownRowCount() const {
    return rows.empty() ? 1 : int(rows.size());
}

void Difference::OnRowsRebuilt(bool selectFirst) {
    // The worker rebuilds the rows at the end of its job; it must not touch the window, and the
    // window repeats the rebuild when it handles the end-of-job message.
    if (!OnWindowThread())
        return;
    if (selectFirst)
        SelectFirstCell();
    if (rowCount != ShownRowCount()) {
        rowCount = ShownRowCount();
        UpdateScrollBars();
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Difference::ShowEmptyRows() {
    if (rowCount != 1) {
        rowCount = 1;
        if (hwnd)
            UpdateScrollBars();
    }
    if (hwnd) {
        SelectFirstCell();
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void Difference::ClearView() {
    ClearTree();
    ShowEmptyRows();
}

void Difference::TakeDayStamps() {
    int64_t now = CurrentTimeSeconds();
    LocalStampText(now, todayStamp);
    LocalStampText(now - 86400, yesterdayStamp);
}

bool Difference::StartComparisonJob(DiffJob& job, HWND target) {
    TakeDayStamps();
    endOfJob.target = target;
    return job.Start(JobMode::COMPARE, &endOfJob);
}

bool Difference::StartSyncJob(DiffJob& job, HWND target) {
    rows.clear();
    ShowEmptyRows();
    failedActions.Clear();
    endOfJob.target = target;
    return job.Start(JobMode::SYNC, &endOfJob);
}

DiffNode* Difference::SelectedNode() {
    if (selectedRow < 0 || selectedRow >= int(rows.size()))
        return nullptr;
    return rows[size_t(selectedRow)];
}
