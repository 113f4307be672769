/*
 * Keeps the grid in step with the row model. After the model has laid out its rows again, ShowRows
 * carries the row count, the selection and a repaint to the window, and does nothing while there
 * is no window. Both job starters empty the model before the worker gets the tree, and share
 * endOfJob, whose target is set anew for each start.
 */
#include "app/Difference.h"

#include "app/FileTypes.h"
#include "base/Units.h"

#include <commctrl.h>

Difference::Difference() {
    columnCount = 2;
    rowCount = 1;
    horizontalLines = false;
    // The pointer is set once and stays good because StartSyncJob clears failedActions in place.
    endOfJob.failures = &failedActions;
}

void Difference::OnCreate(WindowMessage* message) {
    // 0.42333 cm is a sixth of an inch, which is 16 pixels at 96 DPI.
    iconSize = NearestSize(StandardIconSizes, CmToPixels(0.42333));
    for (int i = 0; i < VIEW_ICON_COUNT; ++i) {
        bool half = i >= IDI_STATUS_FIRST - IDI_VIEW_FIRST && i <= IDI_STATUS_LAST - IDI_VIEW_FIRST;
        viewIcons[i].Load(IDI_VIEW_FIRST + i, half ? iconSize / 2 : iconSize, iconSize);
    }
    model.extensionIcons.clear();
    FillExtensionIcons(model.extensionIcons);
    // Two pixels stay free above and below the icon, so 16 gives a row of 20; painting starts the
    // icon at rect.top + 2.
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
    return model.rows.empty() ? 1 : int(model.rows.size());
}

bool Difference::RebuildRows(bool selectFirst) {
    const bool laidOut = model.Rebuild();
    ShowRows(selectFirst);
    return laidOut;
}

void Difference::ShowRows(bool selectFirst) {
    if (!hwnd)
        return;
    if (selectFirst)
        SelectFirstCell();
    // Going from no rows to one row leaves the count at 1, so the scroll bars stay, but the
    // repaint below is still needed.
    if (rowCount != ShownRowCount()) {
        rowCount = ShownRowCount();
        UpdateScrollBars();
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool Difference::OpenAllFolders() {
    const bool laidOut = model.OpenAllFolders();
    ShowRows(false);
    return laidOut;
}

bool Difference::CloseAllFolders() {
    const bool laidOut = model.CloseAllFolders();
    ShowRows(false);
    return laidOut;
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
    model.Clear();
    engine.ClearTree();
    ShowEmptyRows();
}

void Difference::TakeDayStamps() {
    int64_t now = CurrentTimeSeconds();
    LocalStampText(now, todayStamp);
    LocalStampText(now - 86400, yesterdayStamp);
}

SystemResult Difference::StartComparisonJob(HWND target) {
    // The tree is the worker's until the job's end: no row may point into it.
    model.Clear();
    TakeDayStamps();
    endOfJob.target = target;
    return job.Start(JobMode::COMPARE, &endOfJob);
}

SystemResult Difference::StartSyncJob(HWND target) {
    model.Clear();
    ShowEmptyRows();
    failedActions.Clear();
    endOfJob.target = target;
    return job.Start(JobMode::SYNC, &endOfJob);
}

DiffNode* Difference::SelectedNode() {
    return model.At(selectedRow);
}
