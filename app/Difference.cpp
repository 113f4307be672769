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
    engine.worker.Stop();
    engine.worker.Wait();
}

void Difference::OnCreate(WindowMessage* message) {
    iconSize = NearestSize(StandardIconSizes, CmToPixels(0.42333));
    for (int i = 0; i < VIEW_ICON_COUNT; ++i) {
        bool half = i >= IDI_STATUS_FIRST - IDI_VIEW_FIRST && i <= IDI_STATUS_LAST - IDI_VIEW_FIRST;
        viewIcons[i].Load(IDI_VIEW_FIRST + i, half ? iconSize / 2 : iconSize, iconSize);
    }
    engine.extensionIcons.clear();
    FillExtensionIcons(engine.extensionIcons);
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

int Difference::ShownRowCount() const {
    return engine.rows.empty() ? 1 : int(engine.rows.size());
}

void Difference::RebuildRows(bool selectFirst) {
    engine.RebuildRows(selectFirst);
    ShowRows(selectFirst);
}

void Difference::ShowRows(bool selectFirst) {
    if (!hwnd)
        return;
    if (selectFirst)
        SelectFirstCell();
    if (rowCount != ShownRowCount()) {
        rowCount = ShownRowCount();
        UpdateScrollBars();
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Difference::OpenAllFolders() {
    engine.OpenAllFolders();
    ShowRows(false);
}

void Difference::CloseAllFolders() {
    engine.CloseAllFolders();
    ShowRows(false);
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
    engine.ClearTree();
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
    engine.rows.clear();
    ShowEmptyRows();
    failedActions.Clear();
    endOfJob.target = target;
    return job.Start(JobMode::SYNC, &endOfJob);
}

DiffNode* Difference::SelectedNode() {
    if (selectedRow < 0 || selectedRow >= int(engine.rows.size()))
        return nullptr;
    return engine.rows[size_t(selectedRow)];
}
