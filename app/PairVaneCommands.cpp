// What the window does with its controls and commands.
#include "app/PairVane.h"

#include "app/IncludeExcludeDlg.h"
#include "app/KeptVersionsDlg.h"
#include "app/ToolbarButtons.h"
#include "fs/Volume.h"
#include "resources/ResourceIds.h"
#include "win/HourGlassCursor.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace {
// ClearForNewSetting puts this on the notice line after either toggle, the history's or the
// hour's, when a result was on show.
const wchar_t HISTORY_CHANGED_NOTICE[] = L"Compare again to use the new setting.";
// The tooltip text of a toolbar command.
const wchar_t* ButtonText(int command) {
    // The four button tables are searched in turn and the first match wins. A command in none of
    // them gives null, and OnToolbarTip then leaves the tip's text as it was.
    for (const ToolbarButtons* bar : {&fileBarButtons, &itemBarButtons, &syncBarButtons, &optionsBarButtons})
        for (size_t i = 0; i < bar->count; ++i)
            if (bar->buttons[i].command == command)
                return bar->buttons[i].text;
    return nullptr;
}

// A tip request comes from the toolbar's own tooltip control, not from the toolbar, so the sender
// is compared with the tooltip window each bar reports. A bar without a window is passed over.
bool IsToolbarTip(HWND from, std::initializer_list<Win::Toolbar*> bars) {
    for (Win::Toolbar* bar : bars)
        if (bar->hwnd && reinterpret_cast<HWND>(SendMessageW(bar->hwnd, TB_GETTOOLTIPS, 0, 0)) == from)
            return true;
    return false;
}
} // namespace

// The sides and the view are asked first because their notifications can look like commands: a
// chooser's CBN_SELCHANGE is a WM_COMMAND with code 1, the same code an accelerator has, and would
// otherwise reach OnCommand with the control's id as the command.
bool PairVane::OnControlEvent(WindowMessage* message) {
    message->result = 0;
    if (OnSideEvent(message) || OnViewEvent(message))
        return true;
    if (message->message == WM_NOTIFY)
        return OnToolbarTip(message);
    // The high word is 0 for a button or menu item and 1 for an accelerator; larger codes are
    // notifications of controls, such as EN_CHANGE, and are no commands.
    if (message->message != WM_COMMAND || HIWORD(message->wParam) > 1)
        return false;
    return OnCommand(LOWORD(message->wParam), message);
}

bool PairVane::OnSideEvent(WindowMessage* message) {
    struct Side {
        Win::DropDownList& drive;
        Win::Textbox& path;
        // A reference, so that setting it through the loop's copy of Side still changes
        // drivePicked.
        bool& picked;
    };
    for (Side side :
         {Side{leftDrive, leftPath, drivePicked[0]}, Side{rightDrive, rightPath, drivePicked[1]}}) {
        if (side.drive.IsEvent(message, CBN_DROPDOWN)) {
            RebuildDriveList(difference.engine.drives);
            return true;
        }
        if (side.drive.IsEvent(message, CBN_SELCHANGE)) {
            // Set before the notice is made, since UnpickedDriveNotice speaks only of sides
            // without a pick. With a notice for both sides, a pick on the left leaves just the
            // right side's.
            side.picked = true;
            driveNotice = UnpickedDriveNotice();
            SettingsChanged();
            return true;
        }
        if (side.drive.IsEvent(message, WM_DRAWITEM)) {
            DrawDriveItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message->lParam));
            // Tells Windows that the item was drawn; OnControlEvent had set the result to 0.
            message->result = TRUE;
            return true;
        }
        if (side.path.IsEvent(message, EN_CHANGE)) {
            SettingsChanged();
            return true;
        }
    }
    return false;
}

bool PairVane::OnViewEvent(WindowMessage* message) {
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
    return false;
}

bool PairVane::OnToolbarTip(WindowMessage* message) {
    auto* header = reinterpret_cast<NMHDR*>(message->lParam);
    if (header->code != TTN_GETDISPINFOW ||
        !IsToolbarTip(header->hwndFrom, {&fileBar, &itemBar, &syncBar, &optionsBar}))
        return false;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(message->lParam);
    // The tip gets a pointer into the button table, not a copy. The cast is there only because the
    // structure's field is not const.
    if (const wchar_t* tip = ButtonText(int(header->idFrom)))
        info->lpszText = const_cast<wchar_t*>(tip);
    return true;
}

bool PairVane::OnCommand(int command, WindowMessage* message) {
    // While a job runs only Stop may act: the worker owns the tree and the settings, and the
    // accelerators reach here even though the buttons are disabled.
    if (busy) {
        if (IsEvent(message, ID_STOP))
            Stop();
        // The commands are reported as handled although nothing was done, so they go no further. A
        // new command whose id lies outside the range has to be named here too, as the last two
        // are.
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
    // Each direction command stores its direction and then compares at once; StartComparison takes
    // no argument, so the direction has to be in the engine before the call.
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
    // Without a job there is nothing to stop, but the command still counts as handled.
    case ID_STOP:
        return true;
    case ID_COMPARE_CONTENT:
    case ID_COMPARE_TIME:
        // One flag stands for both methods, so both buttons are set from it: ID_COMPARE_TIME makes
        // it false, which unchecks the content button and checks the time button.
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

// A failed write only brings the warning. The callers have already changed the preferences in
// memory, so the choice holds until the program ends.
void PairVane::KeepPreferences() {
    if (!SaveUserPreferences(preferences))
        ::MessageBoxW(
            hwnd, L"The choice cannot be kept for the next start: the preferences file cannot be written.",
            L"PairVane", MB_OK | MB_ICONWARNING);
}

void PairVane::ClearForNewSetting() {
    // Read before the next lines disable the button and empty the rows, after which it would be
    // false every time. Either sign is enough: Synchronize can be enabled while no row is shown.
    const bool hadResult = IsButtonEnabled(syncBar, ID_SYNCHRONIZE) || !difference.model.rows.empty();
    EnableButton(syncBar, ID_SYNCHRONIZE, false);
    difference.ClearView();
    // An emptied tree would say nothing of why it went.
    ShowNotice(hadResult ? HISTORY_CHANGED_NOTICE : L"");
    UpdateSelectionCommands();
}

// The engine, the button and the preferences are kept at the same value, and saved whatever the
// direction. With LEFT_LIKE_RIGHT the method ends after saving, and the tree and the Synchronize
// button stay as they are.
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

void PairVane::SetShowMode(ShowMode mode) {
    Win::HourGlassCursor wait;
    // The mode has to be stored first, and the rows laid out only after UpdateItemCommands, which
    // may fall back to another mode.
    difference.model.showMode = mode;
    // Also checks the mode's button (or falls back when there are no warnings left).
    UpdateItemCommands();
    RebuildRows();
    // The kept index may now show another row, or none.
    UpdateSelectionCommands();
}

void PairVane::KeptVersions() {
    // The dialog works on a copy, so the preferences stay untouched when it returns false.
    UserPreferences chosen = preferences;
    bool sidesChanged = false;
    // The two results are independent: an undo or a restore has changed the sides even when the
    // choice itself was not confirmed, so sidesChanged is looked at before edited.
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
    // Filters belong to the setup, not to the user's preferences, so changing them leaves it
    // unsaved until a save succeeds. When EditFilters returns false, neither this mark nor the
    // result on show is touched.
    difference.engine.saved = false;
    SettingsChanged();
}
