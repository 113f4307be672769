#pragma once
// The program's main window: three toolbars, the two sides' drive choosers and path boxes around
// the Synchronize/Stop toolbar, and the comparison view, which a status text per side, an
// animation and a progress bar replace while a job runs.
//
// Files: PairVane.cpp (creation, messages of the frame), PairVaneLayout.cpp (OnSize),
// PairVaneToolbars.cpp (toolbars and their buttons), DriveChooser.cpp (drive chooser items),
// PairVaneCommands.cpp (commands), PairVaneJobs.cpp (starting, following and ending jobs),
// PairVaneItems.cpp (commands on the view's rows), PairVaneFile.cpp (New, Open, Save, Save As,
// and when to ask about unsaved changes), and below them all PairVaneState.cpp (the busy state,
// the settings in the controls, the title, the enabled commands and the notice line).
#include "app/Difference.h"
#include "base/GdiHandles.h"
#include "engine/DiffJob.h"
#include "settings/UserPreferences.h"
#include "win/ColorDisplay.h"
#include "win/DropDownList.h"
#include "win/FileDlg.h"
#include "win/ImageList.h"
#include "win/ProgressBar.h"
#include "win/Textbox.h"
#include "win/Toolbar.h"
#include "win/Tooltip.h"
#include "win/VideoAvi.h"
#include "win/Window.h"

#include <shobjidl.h>

#include <string>

struct ToolbarButtons;

// Background of the window, the animation and the status displays.
constexpr COLORREF WINDOW_COLOR = RGB(220, 225, 235);
// Text of the job's status displays, and of the notice above the view when idle.
constexpr COLORREF STATUS_COLOR = RGB(120, 160, 200);
constexpr COLORREF NOTICE_COLOR = RGB(30, 60, 110);
// Timer of the job's progress.
constexpr UINT_PTR PROGRESS_TIMER = 1;
constexpr UINT PROGRESS_PERIOD = 1500;

class PairVane : public Win::Window {
public:
    // Initialises the component object model for the thread.
    PairVane();
    ~PairVane() override;

    const wchar_t* GetClassName() override { return L"PAIRVANE"; }
    void GetCreateInfo(CREATESTRUCTW& info) override;
    bool OnOtherMessage(WindowMessage* message) override;
    void CreateChildControls() override;
    bool OnControlEvent(WindowMessage* message) override;
    void OnClose(WindowMessage* message) override;
    void OnCreate(WindowMessage* message) override;
    void OnDropFiles(WindowMessage* message) override;
    void OnGetMinMaxInfo(WindowMessage* message) override;
    void OnMeasureItem(WindowMessage* message) override;
    void OnSize(WindowMessage* message) override;
    void OnTimer(WindowMessage* message) override;
    void OnUser0(WindowMessage* message) override;

    // A drive, a path, the method or a filter changed: the result is discarded.
    void SettingsChanged();
    // Disables (busy) or enables the inputs that could change the tree or the settings.
    void SetBusy(bool busy);
    // Checks the direction, show-mode and method buttons by the current values.
    void ShowToggleStates();
    // Copies the drive choosers and the path boxes into the settings.
    void ReadSettingsFromControls();
    // Shows the settings' drives and paths in the choosers and path boxes.
    void ShowSettingsInControls();
    void UpdateTitle();

    // The settings-file commands. OpenSettings opens the file at path, or the one chosen in the
    // Open dialog when path is null. The saves return false when nothing was saved (a failure, or
    // a question or dialog cancelled).
    void NewSettings();
    void OpenSettings(const wchar_t* path);
    bool SaveSettings();
    bool SaveSettingsAs();
    // True when the current setup would be lost: its changes are not saved, and it is not a new
    // setup untouched (an untitled one showing the defaults).
    bool HasUnsavedChanges();

    // The job commands.
    void StartComparison();
    void Synchronize();
    void Stop();
    void SetShowMode(ShowMode mode);
    void IncludeExclude();
    // The "Kept Versions" dialog; the choice is the user's preference from then on.
    void KeptVersions();

    // The commands on the view's rows.
    void UpdateItemCommands();
    // A double click on the view at that point (the mouse message's lParam).
    void OnViewDoubleClick(LPARAM at);

    // Toolbar button states.
    static void EnableButton(Win::Toolbar& bar, int command, bool enable);
    static void CheckButton(Win::Toolbar& bar, int command, bool check);
    static bool IsButtonEnabled(Win::Toolbar& bar, int command);
    static bool IsButtonChecked(Win::Toolbar& bar, int command);

    bool IsBusy() const { return busy; }

    Win::DropDownList leftDrive;
    Win::Textbox leftPath;
    Win::DropDownList rightDrive;
    Win::Textbox rightPath;
    Win::Toolbar fileBar;
    Win::Toolbar syncBar;
    Win::VideoAvi animation;
    Win::ProgressBar progressBar;
    Win::Tooltip tips;
    Win::ColorDisplay leftStatus;
    Win::ColorDisplay rightStatus;
    Win::Toolbar itemBar;
    Win::Toolbar optionsBar;
    Difference difference;
    // The view's job: the comparison or sync of its engine.
    DiffJob& job = difference.job;

    Sys::UniqueFont smallFont;
    Sys::UniqueFont largeFont;
    int toolIconSize = 16;
    int buttonSize = 22;
    UINT taskbarMessage = UINT(-1);
    ITaskbarList3* taskbar = nullptr;
    Win::FileDlg fileDlg;
    Win::ImageList fileImages, fileDisabledImages;
    Win::ImageList itemImages, itemDisabledImages;
    Win::ImageList syncImages, syncDisabledImages;
    Win::ImageList optionsImages, optionsDisabledImages;
    // The notice line above the view shows.
    bool noticeShown = false;
    // Said on the notice line while the opened setup's drives stay chosen: a saved drive that is
    // not plugged in, with another drive of its name at its letter.
    std::wstring driveNotice;
    // The user picked the left or right side's drive in its chooser since the setup was shown:
    // only then does a drive of the saved label with another serial number become the side's.
    bool drivePicked[2] = {};
    // The notice of the sides the user picked no drive for whose saved drive is not plugged in while
    // another of its name has its letter; empty when there is none.
    std::wstring UnpickedDriveNotice() const;
    // The Sync Summary's lines of the sides that lack room for the planned sync, and whether one of
    // them has kept versions that could make room.
    std::vector<std::wstring> SpaceLines() const;
    bool HasKeptVersionsToRemove() const;
    // The user's choices kept for every setup (the sync history's toggle among them).
    UserPreferences preferences;

private:
    void BuildToolbar(Win::Toolbar& bar, const ToolbarButtons& buttons, Win::ImageList& images,
                      Win::ImageList& disabledImages);
    // Fills a drive chooser with "C:\" to "Z:\" and the folder entry.
    void FillDriveChooser(Win::DropDownList& chooser);
    // Draws one item of a drive chooser.
    void DrawDriveItem(const DRAWITEMSTRUCT& item);
    // Selects the side's saved drive (or the folder entry) in its chooser.
    void SelectSavedDrive(Win::DropDownList& chooser, const DriveInfo& saved);
    // Why a side cannot be compared, on the side's path box.
    void ShowSideTrouble(const SideCheck& check);
    // An error balloon on a path box; where the system shows no balloon, a message box captioned
    // with the balloon's title says sentence (by default the text with a full stop).
    void ShowSideError(Win::Textbox& path, const wchar_t* title, const std::wstring& text,
                       const std::wstring& sentence = std::wstring());
    // The status displays of the side(s) the direction changes.
    void ShowStatus(const wchar_t* text);
    // Taskbar button progress; nothing without the taskbar interface.
    void SetTaskbarProgress(TBPFLAG state, ULONGLONG value);
    // The parts of OnControlEvent: a side's drive list and path, the animation and the view,
    // the toolbars' tips, and the commands of buttons, menus and accelerators; true when handled.
    bool OnSideEvent(WindowMessage* message);
    bool OnViewEvent(WindowMessage* message);
    bool OnToolbarTip(WindowMessage* message);
    bool OnCommand(int command, WindowMessage* message);
    // The view's rows commands that need a selection.
    bool OnItemCommand(WindowMessage* message);
    // The item commands on the selected row (PairVaneItems.cpp): open on one side and select the
    // next row; copy one file (asking before a newer file is overwritten); delete on one side
    // after ConfirmDelete; exclude temporarily (a folder with its subtree).
    void OpenSelected(bool left);
    void CopySelected(bool toLeft);
    void DeleteSelected(bool left);
    void ExcludeSelected();
    // The view's rows laid out again after a command; where they found no memory the tree went,
    // which RowsOutOfMemory tells, leaving nothing to synchronize.
    void RebuildRows();
    void RowsOutOfMemory();
    // "Not enough memory", in a message box.
    void ShowOutOfMemory();
    // New, Open, Save and Save As.
    void OnFileCommand(int command);
    // Offers to save unsaved changes first; true to go on (No, or Yes and saved).
    bool SaveChangesFirst(const wchar_t* question, const wchar_t* caption);
    // The Open or the Save As dialog for settings files; true with the chosen path in fileDlg.
    bool ChooseSettingsFile(bool save);
    // The settings as the controls show them equal a new setup's.
    bool ShowsNewSetup();
    // The Help dialog.
    void ShowHelp();
    // Enables the six commands on the selected row by what it holds; all off without one.
    void UpdateSelectionCommands();
    // A job's display: the view gives way to an empty progress bar and the job's animation,
    // playing without end.
    void ShowJobProgress(int clip);
    // Back to idle after a job (or a job that could not start): the view with its rows returns.
    void EndJob();
    // A job whose worker could not start: back to idle, nothing to synchronize, and the reason in
    // a message box.
    void JobNotStarted(JobMode mode, uint32_t error);
    // The line above the view after a job; syncStopped is the line of a stopped sync.
    std::wstring JobNotice(const JobOutcome& outcome, const std::wstring& syncStopped) const;
    // The line above the view that tells what the tree shown is (what a stopped comparison left,
    // a sync whose actions failed in part), and leaves the view the room below it; an empty text
    // hides it. Hidden again when the tree goes or a job starts.
    void ShowNotice(const std::wstring& notice);
    // The actions of the last sync or command on one entry that failed, in their dialog; nothing
    // when all were done. The line above the tree counts them, after what before says.
    void ShowFailedActions(const std::wstring& before = std::wstring());
    // The sync history's toggle: used or not, kept for the user's next start.
    void ToggleHistory();
    // The toggle that takes times exactly an hour apart as equal, kept for the user.
    void ToggleIgnoreHour();
    // Saves the preferences, with a message when they cannot be written.
    void KeepPreferences();
    // The tree shown was made with another setting: cleared, and the line above it says to
    // compare again.
    void ClearForNewSetting();

    bool busy = false;
};

// The chooser entry that stands for a folder typed into the path box.
extern const wchar_t* const FolderItem;
