// What the window shows of its state, for every command and job to keep up to date: the busy
// state, the settings in the controls, the title, which commands are enabled, and the line above
// the view. Everything else of the window calls down to here; nothing here calls up.
#include "app/PairVane.h"

#include "app/FailedActionsDlg.h"
#include "base/Version.h"
#include "fs/Volume.h"
#include "resources/ResourceIds.h"
#include "win/HourGlassCursor.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace {
void CopyPathText(Win::Textbox& box, wchar_t (&path)[1024]) {
    path[0] = 0;
    GetWindowTextW(box.hwnd, path, 1024);
    path[1023] = 0;
}
} // namespace

void PairVane::SetBusy(bool isBusy) {
    busy = isBusy;
    bool idle = !isBusy;
    EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | (idle ? MF_ENABLED : MF_GRAYED));
    for (int command : {ID_NEW, ID_OPEN, ID_SAVE, ID_SAVE_AS, ID_EXCLUDE_TEMPORARILY, ID_HELP})
        EnableButton(fileBar, command, idle);
    EnableButton(syncBar, ID_SYNCHRONIZE, idle);
    EnableButton(syncBar, ID_STOP, isBusy);

    EnableButton(optionsBar, ID_COMPARE_CONTENT, idle);
    EnableButton(optionsBar, ID_COMPARE_TIME, idle);
    CheckButton(optionsBar, ID_COMPARE_CONTENT, idle && difference.engine.settings.compareContent);
    CheckButton(optionsBar, ID_COMPARE_TIME, idle && !difference.engine.settings.compareContent);
    for (int command : {ID_INCLUDE_EXCLUDE, ID_OPEN_ALL_FOLDERS, ID_CLOSE_ALL_FOLDERS, ID_USE_HISTORY,
                        ID_IGNORE_HOUR, ID_KEPT_VERSIONS})
        EnableButton(optionsBar, command, idle);

    for (int command :
         {ID_OPEN_LEFT, ID_COPY_RIGHT_TO_LEFT, ID_DELETE_LEFT, ID_LEFT_LIKE_RIGHT, ID_BOTH_EQUAL,
          ID_RIGHT_LIKE_LEFT, ID_DELETE_RIGHT, ID_COPY_LEFT_TO_RIGHT, ID_OPEN_RIGHT})
        EnableButton(itemBar, command, idle);

    for (Win::Module* input :
         std::initializer_list<Win::Module*>{&leftPath, &rightPath, &leftDrive, &rightDrive})
        input->Enable(idle);
    leftStatus.Show(isBusy ? SW_SHOW : SW_HIDE);
    rightStatus.Show(isBusy ? SW_SHOW : SW_HIDE);

    struct ModeButton {
        int command;
        ShowMode mode;
    };
    for (ModeButton button : {ModeButton{ID_SHOW_ALL, ShowMode::SHOW_ALL},
                              ModeButton{ID_SHOW_DIFFERENCES, ShowMode::SHOW_DIFFERENCES},
                              ModeButton{ID_SHOW_WARNINGS, ShowMode::SHOW_WARNINGS}}) {
        EnableButton(optionsBar, button.command, idle);
        CheckButton(optionsBar, button.command, idle && difference.model.showMode == button.mode);
    }
}

void PairVane::ReadSettingsFromControls() {
    RebuildDriveList(difference.engine.drives);
    struct Side {
        Win::DropDownList& chooser;
        DriveInfo& drive;
        bool picked;
    };
    for (Side side : {Side{leftDrive, difference.engine.settings.leftDrive, drivePicked[0]},
                      Side{rightDrive, difference.engine.settings.rightDrive, drivePicked[1]}}) {
        int index = side.chooser.GetSelectedIndex();
        if (index < 0 || index >= int(difference.engine.drives.size())) {
            side.drive = ClearedDrive(FOLDER_LETTER);
            continue;
        }
        const DriveInfo& shown = difference.engine.drives[size_t(index)];
        // The chooser still shows the side's own drive, which is not plugged in: its letter has an
        // empty record now. The side keeps the label and serial it was saved with, so that a save
        // does not turn it into "whatever drive has this letter".
        if (shown.letter == side.drive.letter && !IsAvailableRecord(shown))
            continue;
        // Nor does another drive of the saved label at its letter (the notice line names it)
        // become the side's unless the user picked it: a save keeps the saved drive's serial, so
        // that a job run from the setup still tells the two drives apart.
        if (!side.picked && !OtherDriveOfSavedLabel(side.drive, shown).empty())
            continue;
        side.drive = shown;
    }
    CopyPathText(leftPath, difference.engine.settings.leftPath);
    CopyPathText(rightPath, difference.engine.settings.rightPath);
}

void PairVane::ShowSettingsInControls() {
    RebuildDriveList(difference.engine.drives);
    SelectSavedDrive(leftDrive, difference.engine.settings.leftDrive);
    SelectSavedDrive(rightDrive, difference.engine.settings.rightDrive);
    leftPath.SetText(difference.engine.settings.leftPath);
    rightPath.SetText(difference.engine.settings.rightPath);
    // Setting the texts reports a change already, but not when a box held that text before; the
    // shown setup is a new one either way.
    SettingsChanged();
    drivePicked[0] = drivePicked[1] = false;
    driveNotice = UnpickedDriveNotice();
    ShowNotice(driveNotice);
}

std::wstring PairVane::UnpickedDriveNotice() const {
    std::wstring notice;
    const DiffEngine& engine = difference.engine;
    for (bool left : {true, false}) {
        const DriveInfo& saved = left ? engine.settings.leftDrive : engine.settings.rightDrive;
        const int index = drivePicked[left ? 0 : 1] ? -1 : FindSavedDrive(saved, engine.drives);
        const std::wstring other =
            index < 0 ? std::wstring() : OtherDriveOfSavedLabel(saved, engine.drives[size_t(index)]);
        if (!other.empty() && notice.find(other) == std::wstring::npos)
            notice += (notice.empty() ? L"" : L"  ") + other;
    }
    return notice;
}

void PairVane::ShowToggleStates() {
    CheckButton(itemBar, ID_RIGHT_LIKE_LEFT,
                difference.engine.syncDirection == SyncDirection::RIGHT_LIKE_LEFT);
    CheckButton(itemBar, ID_BOTH_EQUAL, difference.engine.syncDirection == SyncDirection::BOTH_EQUAL);
    CheckButton(itemBar, ID_LEFT_LIKE_RIGHT,
                difference.engine.syncDirection == SyncDirection::LEFT_LIKE_RIGHT);
    CheckButton(optionsBar, ID_SHOW_ALL, difference.model.showMode == ShowMode::SHOW_ALL);
    CheckButton(optionsBar, ID_SHOW_DIFFERENCES, difference.model.showMode == ShowMode::SHOW_DIFFERENCES);
    CheckButton(optionsBar, ID_SHOW_WARNINGS, difference.model.showMode == ShowMode::SHOW_WARNINGS);
    CheckButton(optionsBar, ID_COMPARE_CONTENT, difference.engine.settings.compareContent);
    CheckButton(optionsBar, ID_COMPARE_TIME, !difference.engine.settings.compareContent);
    CheckButton(optionsBar, ID_USE_HISTORY, difference.engine.history.use);
    CheckButton(optionsBar, ID_IGNORE_HOUR, difference.engine.ignoreHour);
}

void PairVane::UpdateTitle() {
    wchar_t title[160];
    const wchar_t* path = difference.engine.filePath;
    // The mark appears exactly when closing would ask to save, also for an untitled setup.
    const wchar_t* mark = HasUnsavedChanges() ? L"*" : L"";
    if (path[0] == 0) {
        _snwprintf(title, 159, L"%ls%ls", PV_PROGRAM_TITLE, mark);
    } else {
        wchar_t name[128] = {};
        if (wcslen(path) >= 4) {
            const wchar_t* slash = wcsrchr(path, L'\\');
            const wchar_t* start = slash ? slash + 1 : path;
            size_t length = 0;
            while (start[length] && start[length] != L'.' && length < 127)
                ++length;
            wmemcpy(name, start, length);
            name[length] = 0;
        }
        _snwprintf(title, 159, L"%ls%ls", name, mark);
    }
    title[159] = 0;
    SetText(title);
}

void PairVane::UpdateItemCommands() {
    UpdateSelectionCommands();
    if (busy)
        return;

    SyncCounts counts = CountPlannedActions(difference.engine.root);
    // A file edited on both sides plans nothing, yet it is one of the warnings the view can show.
    bool warnings = counts.HasWarnings() || CountEditedOnBothSides(difference.engine.root) > 0;
    EnableButton(optionsBar, ID_SHOW_WARNINGS, warnings);
    if (!warnings && difference.model.showMode == ShowMode::SHOW_WARNINGS)
        difference.model.showMode = ShowMode::SHOW_DIFFERENCES;
    ShowToggleStates();
}

void PairVane::UpdateSelectionCommands() {
    const DiffNode* node = busy ? nullptr : difference.SelectedNode();
    uint16_t flags = node ? node->second.flags : 0;
    bool onLeft = (flags & DiffFlag::ON_LEFT) != 0;
    bool onRight = (flags & DiffFlag::ON_RIGHT) != 0;
    bool isFile = node && (flags & DiffFlag::IS_FOLDER) == 0;
    EnableButton(itemBar, ID_OPEN_LEFT, onLeft);
    EnableButton(itemBar, ID_COPY_RIGHT_TO_LEFT, isFile && onRight);
    EnableButton(itemBar, ID_DELETE_LEFT, onLeft && !onRight);
    EnableButton(itemBar, ID_DELETE_RIGHT, onRight && !onLeft);
    EnableButton(itemBar, ID_COPY_LEFT_TO_RIGHT, isFile && onLeft);
    EnableButton(itemBar, ID_OPEN_RIGHT, onRight);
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

void PairVane::ShowFailedActions(const std::wstring& before) {
    const FailedActions& failures = difference.failedActions;
    if (failures.Empty())
        return;
    // The line stays while the tree does, after the dialog has gone.
    ShowNotice(before.empty() ? FailedNotice(failures.Count())
                              : before + L"  " + FailedNotice(failures.Count()));
    ::ShowFailedActions(hwnd, failures.Rows());
}

bool PairVane::HasUnsavedChanges() {
    if (difference.engine.saved)
        return false;
    return difference.engine.filePath[0] != 0 || !ShowsNewSetup();
}

void PairVane::SettingsChanged() {
    // The controls cannot change while a job runs; a change arriving anyway must not touch the
    // tree under the worker.
    if (busy)
        return;
    Win::HourGlassCursor wait;
    EnableButton(syncBar, ID_SYNCHRONIZE, false);
    difference.engine.saved = false;
    difference.ClearView();
    ShowNotice(driveNotice);
    // The cleared view may keep its selected cell without a notice; its row is gone all the same.
    // The show mode stays as chosen for the next comparison.
    UpdateSelectionCommands();
    UpdateTitle();
}

bool PairVane::ShowsNewSetup() {
    Settings shown = difference.engine.settings;
    struct Side {
        Win::DropDownList& chooser;
        Win::Textbox& box;
        DriveInfo& drive;
        wchar_t (&path)[1024];
    };
    for (Side side : {Side{leftDrive, leftPath, shown.leftDrive, shown.leftPath},
                      Side{rightDrive, rightPath, shown.rightDrive, shown.rightPath}}) {
        // The chooser's letter without asking the drives: a side still on the settings' drive keeps
        // its record, another one counts with a bare record.
        int index = side.chooser.GetSelectedIndex();
        wchar_t letter = index >= 0 && index < 24 ? wchar_t(L'C' + index) : FOLDER_LETTER;
        if (letter != side.drive.letter)
            side.drive = ClearedDrive(letter);
        side.path[0] = 0;
        GetWindowTextW(side.box.hwnd, side.path, 1024);
        side.path[1023] = 0;
    }
    return shown.IsDefault();
}
