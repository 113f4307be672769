// What the window does with its controls and commands, and how it shows the settings.
#include "app/PairVane.h"

#include "app/IncludeExcludeDlg.h"
#include "app/KeptVersionsDlg.h"
#include "app/ToolbarButtons.h"
#include "base/Version.h"
#include "fs/Volume.h"
#include "resources/ResourceIds.h"
#include "win/HourGlassCursor.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace {
const wchar_t HISTORY_CHANGED_NOTICE[] = L"Compare again to use the new setting.";
// The tooltip text of a toolbar command.
const wchar_t* ButtonText(int command) {
    for (const ToolbarButtons* bar : {&fileBarButtons, &itemBarButtons, &syncBarButtons, &optionsBarButtons})
        for (size_t i = 0; i < bar->count; ++i)
            if (bar->buttons[i].command == command)
                return bar->buttons[i].text;
    return nullptr;
}

bool IsToolbarTip(HWND from, std::initializer_list<Win::Toolbar*> bars) {
    for (Win::Toolbar* bar : bars)
        if (bar->hwnd && reinterpret_cast<HWND>(SendMessageW(bar->hwnd, TB_GETTOOLTIPS, 0, 0)) == from)
            return true;
    return false;
}

void CopyPathText(Win::Textbox& box, wchar_t (&path)[1024]) {
    path[0] = 0;
    GetWindowTextW(box.hwnd, path, 1024);
    path[1023] = 0;
}
} // namespace

bool PairVane::OnControlEvent(WindowMessage* message) {
    message->result = 0;
    struct Side {
        Win::DropDownList& drive;
        Win::Textbox& path;
        bool& picked;
    };
    for (Side side :
         {Side{leftDrive, leftPath, drivePicked[0]}, Side{rightDrive, rightPath, drivePicked[1]}}) {
        if (side.drive.IsEvent(message, CBN_DROPDOWN)) {
            RebuildDriveList(difference.engine.drives);
            return true;
        }
        if (side.drive.IsEvent(message, CBN_SELCHANGE)) {
            side.picked = true;
            driveNotice.clear();
            SettingsChanged();
            return true;
        }
        if (side.drive.IsEvent(message, WM_DRAWITEM)) {
            DrawDriveItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message->lParam));
            message->result = TRUE;
            return true;
        }
        if (side.path.IsEvent(message, EN_CHANGE)) {
            SettingsChanged();
            return true;
        }
    }
    if (animation.IsEvent(message, 1) || animation.IsEvent(message, 2) ||
        animation.IsEvent(message, WM_CTLCOLORSTATIC))
        return true;
    if (difference.IsEvent(message, Win::ScrollBase::NotifyDoubleClick)) {
        OnViewDoubleClick(message->lParam);
        return true;
    }
    if (difference.IsEvent(message, Win::ScrollBase::NotifySelectionChanged)) {
        UpdateItemCommands();
        return true;
    }
    if (message->message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(message->lParam);
        if (header->code == TTN_GETDISPINFOW &&
            IsToolbarTip(header->hwndFrom, {&fileBar, &itemBar, &syncBar, &optionsBar})) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(message->lParam);
            if (const wchar_t* tip = ButtonText(int(header->idFrom)))
                info->lpszText = const_cast<wchar_t*>(tip);
            return true;
        }
        return false;
    }
    if (message->message != WM_COMMAND || HIWORD(message->wParam) > 1)
        return false;

    int command = LOWORD(message->wParam);
    // While a job runs only Stop may act: the worker owns the tree and the settings, and the
    // accelerators reach here even though the buttons are disabled.
    if (busy) {
        if (IsEvent(message, ID_STOP))
            Stop();
        return (command >= ID_NEW && command <= ID_USE_HISTORY) || command == ID_KEPT_VERSIONS ||
               command == ID_IGNORE_HOUR;
    }
    switch (command) {
    case ID_NEW:
    case ID_SAVE:
    case ID_SAVE_AS:
    case ID_OPEN:
        OnFileCommand(command);
        return true;
    case ID_HELP:
        ShowHelp();
        return true;
    case ID_INCLUDE_EXCLUDE:
        IncludeExclude();
        return true;
    case ID_KEPT_VERSIONS:
        KeptVersions();
        return true;
    case ID_RIGHT_LIKE_LEFT:
        difference.engine.syncDirection = SyncDirection::RIGHT_LIKE_LEFT;
        StartComparison();
        return true;
    case ID_BOTH_EQUAL:
        difference.engine.syncDirection = SyncDirection::BOTH_EQUAL;
        StartComparison();
        return true;
    case ID_LEFT_LIKE_RIGHT:
        difference.engine.syncDirection = SyncDirection::LEFT_LIKE_RIGHT;
        StartComparison();
        return true;
    case ID_SYNCHRONIZE:
        Synchronize();
        return true;
    case ID_STOP:
        return true;
    case ID_COMPARE_CONTENT:
    case ID_COMPARE_TIME:
        difference.engine.settings.compareContent = command == ID_COMPARE_CONTENT;
        CheckButton(optionsBar, ID_COMPARE_CONTENT, difference.engine.settings.compareContent);
        CheckButton(optionsBar, ID_COMPARE_TIME, !difference.engine.settings.compareContent);
        SettingsChanged();
        return true;
    case ID_USE_HISTORY:
        ToggleHistory();
        return true;
    case ID_IGNORE_HOUR:
        ToggleIgnoreHour();
        return true;
    case ID_SHOW_ALL:
        SetShowMode(ShowMode::SHOW_ALL);
        return true;
    case ID_SHOW_DIFFERENCES:
        SetShowMode(ShowMode::SHOW_DIFFERENCES);
        return true;
    case ID_SHOW_WARNINGS:
        SetShowMode(ShowMode::SHOW_WARNINGS);
        return true;
    default:
        return OnItemCommand(message);
    }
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

void PairVane::ShowToggleStates() {
    CheckButton(itemBar, ID_RIGHT_LIKE_LEFT,
                difference.engine.syncDirection == SyncDirection::RIGHT_LIKE_LEFT);
    CheckButton(itemBar, ID_BOTH_EQUAL, difference.engine.syncDirection == SyncDirection::BOTH_EQUAL);
    CheckButton(itemBar, ID_LEFT_LIKE_RIGHT,
                difference.engine.syncDirection == SyncDirection::LEFT_LIKE_RIGHT);
    CheckButton(optionsBar, ID_SHOW_ALL, difference.engine.showMode == ShowMode::SHOW_ALL);
    CheckButton(optionsBar, ID_SHOW_DIFFERENCES, difference.engine.showMode == ShowMode::SHOW_DIFFERENCES);
    CheckButton(optionsBar, ID_SHOW_WARNINGS, difference.engine.showMode == ShowMode::SHOW_WARNINGS);
    CheckButton(optionsBar, ID_COMPARE_CONTENT, difference.engine.settings.compareContent);
    CheckButton(optionsBar, ID_COMPARE_TIME, !difference.engine.settings.compareContent);
    CheckButton(optionsBar, ID_USE_HISTORY, difference.engine.history.use);
    CheckButton(optionsBar, ID_IGNORE_HOUR, difference.engine.ignoreHour);
}

void PairVane::KeepPreferences() {
    if (!SaveUserPreferences(preferences))
        ::MessageBoxW(
            hwnd, L"The choice cannot be kept for the next start: the preferences file cannot be written.",
            L"PairVane", MB_OK | MB_ICONWARNING);
}

void PairVane::ClearForNewSetting() {
    const bool hadResult = IsButtonEnabled(syncBar, ID_SYNCHRONIZE) || !difference.engine.rows.empty();
    EnableButton(syncBar, ID_SYNCHRONIZE, false);
    difference.ClearView();
    // An emptied tree would say nothing of why it went.
    ShowNotice(hadResult ? HISTORY_CHANGED_NOTICE : L"");
    UpdateSelectionCommands();
}

void PairVane::ToggleHistory() {
    difference.engine.history.use = !difference.engine.history.use;
    CheckButton(optionsBar, ID_USE_HISTORY, difference.engine.history.use);
    preferences.useHistory = difference.engine.history.use;
    KeepPreferences();
    // A plan of "Make Both Sides Equal" was made with the other choice; the other directions do
    // not use the history.
    if (difference.engine.syncDirection != SyncDirection::BOTH_EQUAL)
        return;
    ClearForNewSetting();
}

void PairVane::ToggleIgnoreHour() {
    difference.engine.ignoreHour = !difference.engine.ignoreHour;
    CheckButton(optionsBar, ID_IGNORE_HOUR, difference.engine.ignoreHour);
    preferences.ignoreHour = difference.engine.ignoreHour;
    KeepPreferences();
    // The plan shown was made with the other choice, in every direction.
    ClearForNewSetting();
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
    driveNotice.clear();
    drivePicked[0] = drivePicked[1] = false;
    for (const DriveInfo* saved :
         {&difference.engine.settings.leftDrive, &difference.engine.settings.rightDrive}) {
        const int index = FindSavedDrive(*saved, difference.engine.drives);
        const std::wstring other =
            index < 0 ? std::wstring()
                      : OtherDriveOfSavedLabel(*saved, difference.engine.drives[size_t(index)]);
        if (!other.empty() && driveNotice.find(other) == std::wstring::npos)
            driveNotice += (driveNotice.empty() ? L"" : L"  ") + other;
    }
    ShowNotice(driveNotice);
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
        CheckButton(optionsBar, button.command, idle && difference.engine.showMode == button.mode);
    }
}

void PairVane::SetShowMode(ShowMode mode) {
    Win::HourGlassCursor wait;
    difference.engine.showMode = mode;
    // Also checks the mode's button (or falls back when there are no warnings left).
    UpdateItemCommands();
    difference.RebuildRows(false);
    // The kept index may now show another row, or none.
    UpdateSelectionCommands();
}

void PairVane::KeptVersions() {
    UserPreferences chosen = preferences;
    bool sidesChanged = false;
    const bool edited = EditKeptVersions(hwnd, chosen, &difference.engine, &sidesChanged);
    // The tree shows the sides as they were before the undo or the restore.
    if (sidesChanged)
        StartComparison();
    if (!edited)
        return;
    preferences = chosen;
    difference.engine.keepVersions = preferences.keepVersions;
    difference.engine.versionDays = preferences.versionDays;
    KeepPreferences();
}

void PairVane::IncludeExclude() {
    if (!EditFilters(hwnd, difference.engine.settings))
        return;
    difference.engine.saved = false;
    SettingsChanged();
}
