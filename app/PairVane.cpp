/*
 * Builds the main window, prepares its controls and answers closing, dropped files and the
 * taskbar. CreateChildControls makes the children that OnCreate then fills, connects to the
 * preferences and lays out, so it has to run first. The preferences go into difference.engine,
 * which also holds the mark for unsaved changes. COM is started in the constructor and ended last
 * in the destructor, because the taskbar object obtained in OnOtherMessage lives in between.
 */
#include "app/PairVane.h"

#include "app/ToolbarButtons.h"
#include "cg/Font.h"
#include "base/Units.h"
#include "fs/LocalAppData.h"
#include "fs/Volume.h"

#include <commctrl.h>
#include <shellapi.h>

const wchar_t* const FolderItem = L" ";

namespace {
// Control ids of the children, in the order they are created.
namespace ChildId {
enum : int {
    ID_LEFT_DRIVE = 1000,
    ID_LEFT_PATH = 1001,
    ID_RIGHT_DRIVE = 1002,
    ID_RIGHT_PATH = 1003,
    ID_FILE_BAR = 1004,
    ID_SYNC_BAR = 1005,
    ID_ANIMATION = 1006,
    ID_PROGRESS_BAR = 1007,
    ID_TIPS = 1008,
    ID_LEFT_STATUS = 1009,
    ID_RIGHT_STATUS = 1010,
    ID_ITEM_BAR = 1011,
    ID_OPTIONS_BAR = 1012,
    ID_DIFFERENCE = 1013,
};
} // namespace ChildId

// The items keep their texts ("C:\", ...) so that typing a letter selects its drive.
constexpr DWORD CHOOSER_STYLE =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
// Without ES_AUTOHSCROLL an edit control takes no more text than fits its visible width, which
// would cut off long paths.
constexpr DWORD PATH_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
// CCS_NOPARENTALIGN and CCS_NORESIZE keep a toolbar at the place and size given to it; by default
// it would move to the parent's edge and take its full width.
constexpr DWORD TOOLBAR_STYLE = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                CCS_ADJUSTABLE | CCS_NOPARENTALIGN | CCS_NORESIZE;

void AnchorFreely(Win::Module& child) {
    child.anchorLeft = child.anchorTop = child.anchorRight = child.anchorBottom = Win::AnchorMode::FREE;
}
} // namespace

PairVane::PairVane() {
    // OnOtherMessage needs COM on this thread to create the taskbar object. The destructor holds
    // the matching CoUninitialize.
    CoInitialize(nullptr);
}

PairVane::~PairVane() {
    // An interface has to be released while COM is still running, hence well before
    // CoUninitialize.
    if (taskbar)
        taskbar->Release();
    taskbar = nullptr;
    // The children go with the window; the image lists they use go after them, and the fonts
    // with the members.
    if (HasWindow())
        DestroyWindow(hwnd);
    for (Win::ImageList* list : {&fileImages, &fileDisabledImages, &itemImages, &itemDisabledImages,
                                 &syncImages, &syncDisabledImages, &optionsImages, &optionsDisabledImages})
        list->Destroy();
    CoUninitialize();
}

void PairVane::GetCreateInfo(CREATESTRUCTW& info) {
    Window::GetCreateInfo(info);
    // WS_CLIPCHILDREN leaves the children's areas out when the window paints itself, which spares
    // them flicker.
    info.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

void PairVane::CreateChildControls() {
    SetText(L"PairVane");
    leftDrive.CreateCm(0, nullptr, CHOOSER_STYLE, 0.03528, 0.75847, 1.18181, 0.52917, hwnd,
                       ChildId::ID_LEFT_DRIVE);
    leftPath.CreateCm(WS_EX_CLIENTEDGE, nullptr, PATH_STYLE, 1.28764, 0.75847, 4.33917, 0.59972, hwnd,
                      ChildId::ID_LEFT_PATH);
    rightDrive.CreateCm(0, nullptr, CHOOSER_STYLE, 11.04194, 0.75847, 1.18181, 0.52917, hwnd,
                        ChildId::ID_RIGHT_DRIVE);
    rightPath.CreateCm(WS_EX_CLIENTEDGE, nullptr, PATH_STYLE, 12.27667, 0.75847, 4.33917, 0.59972, hwnd,
                       ChildId::ID_RIGHT_PATH);
    fileBar.CreateCm(0, nullptr, TOOLBAR_STYLE, 0, 0.08819, 5.50333, 0.59972, hwnd, ChildId::ID_FILE_BAR);
    syncBar.CreateCm(0, nullptr, TOOLBAR_STYLE, 7.84931, 0.72319, 1.51694, 0.59972, hwnd,
                     ChildId::ID_SYNC_BAR);
    // The one child created here without WS_VISIBLE: it lies over the middle of the window and has
    // to be shown explicitly.
    animation.CreateCm(0, nullptr, WS_CHILD | ACS_CENTER | ACS_TRANSPARENT, 4.48028, 2.64583, 8.32556,
                       4.78014, hwnd, ChildId::ID_ANIMATION);
    progressBar.CreateCm(0, nullptr, WS_CHILD | WS_VISIBLE | 1, 0.22931, 12.20611, 16.58056, 0.635, hwnd,
                         ChildId::ID_PROGRESS_BAR);
    tips.CreateCm(0, nullptr, WS_CHILD | WS_VISIBLE, 13.12333, 4.23333, 3.81, 1.12889, hwnd,
                  ChildId::ID_TIPS);
    leftStatus.CreateCm(0, nullptr, WS_CHILD | WS_VISIBLE, 0.03528, 1.35819, 8.46667, 1.23472, hwnd,
                        ChildId::ID_LEFT_STATUS);
    rightStatus.CreateCm(0, nullptr, WS_CHILD | WS_VISIBLE, 8.5725, 1.41111, 8.11389, 1.23472, hwnd,
                         ChildId::ID_RIGHT_STATUS);
    itemBar.CreateCm(0, nullptr, TOOLBAR_STYLE, 6.05014, 0.03528, 4.72722, 0.635, hwnd, ChildId::ID_ITEM_BAR);
    optionsBar.CreateCm(0, nullptr, TOOLBAR_STYLE, 12.31194, 0.07056, 4.32153, 0.635, hwnd,
                        ChildId::ID_OPTIONS_BAR);
    difference.CreateCm(WS_EX_CLIENTEDGE, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0.21167, 7.51417,
                        16.61583, 5.92667, hwnd, ChildId::ID_DIFFERENCE);

    CreateArialFontCm(smallFont, 0.3175);
    CreateArialFontCm(largeFont, 0.846667);
    for (Win::Module* child :
         std::initializer_list<Win::Module*>{&leftDrive, &leftPath, &rightDrive, &rightPath, &difference})
        child->SetFont(smallFont.get());
    leftStatus.SetFont(largeFont.get());
    rightStatus.SetFont(largeFont.get());

    for (Win::Module* child :
         std::initializer_list<Win::Module*>{&leftDrive, &leftPath, &rightDrive, &rightPath})
        AnchorFreely(*child);
    difference.anchorLeft = difference.anchorTop = Win::AnchorMode::SIDE;
    difference.anchorRight = difference.anchorBottom = Win::AnchorMode::SIDE;
}

void PairVane::OnCreate(WindowMessage* message) {
    // The length in centimetres follows the screen's resolution and is then matched to a standard
    // icon size. At 96 pixels per inch 0.42333 cm is 16 pixels, and the 0.1 cm added below is
    // about 4, for a button of about 20.
    toolIconSize = NearestSize(StandardIconSizes, CmToPixels(0.42333));
    buttonSize = toolIconSize + CmToPixels(0.1);

    // The shell announces the taskbar button with this message, perhaps from another integrity level.
    taskbarMessage = RegisterWindowMessageW(L"TaskbarButtonCreated");
    ChangeWindowMessageFilterEx(hwnd, taskbarMessage, MSGFLT_ALLOW, nullptr);
    // From here on a drop on the window arrives as WM_DROPFILES, which OnDropFiles answers.
    DragAcceptFiles(hwnd, TRUE);

    BuildToolbar(fileBar, fileBarButtons, fileImages, fileDisabledImages);
    BuildToolbar(itemBar, itemBarButtons, itemImages, itemDisabledImages);
    BuildToolbar(syncBar, syncBarButtons, syncImages, syncDisabledImages);
    BuildToolbar(optionsBar, optionsBarButtons, optionsImages, optionsDisabledImages);

    // 259 characters and the terminator fill a buffer of MAX_PATH, 260.
    leftPath.SetMaxLength(259);
    rightPath.SetMaxLength(259);

    difference.rowSelectMode = true;
    difference.verticalLines = false;
    InvalidateRect(difference.hwnd, nullptr, FALSE);

    FillDriveChooser(leftDrive);
    FillDriveChooser(rightDrive);
    // Selecting by index works only on a filled chooser, so this follows the two fills.
    leftDrive.SetSelectedIndex(2);
    rightDrive.SetSelectedIndex(0);

    // The user's own choices, and the folder of the sync histories (none without a usable
    // %LOCALAPPDATA%: then nothing is remembered between syncs).
    preferences = LoadUserPreferences();
    // The engine works from its own copies of these choices, not from preferences.
    difference.engine.history.use = preferences.useHistory;
    difference.engine.keepVersions = preferences.keepVersions;
    difference.engine.versionDays = preferences.versionDays;
    difference.engine.TakeTimePreferences(preferences);
    difference.engine.history.folder = LocalAppDataFolder(L"History");

    ShowToggleStates();
    ShowSettingsInControls();

    // Showing the settings counted as a change; what is shown is what a new setup holds.
    difference.engine.saved = true;
    UpdateTitle();
    progressBar.minimum = 0;
    progressBar.maximum = 100;

    animation.SetBackColor(WINDOW_COLOR);
    for (Win::ColorDisplay* status : {&leftStatus, &rightStatus}) {
        status->SetBackColor(WINDOW_COLOR);
        status->SetTextColor(STATUS_COLOR);
        status->alignment = 6;
        status->Show(SW_HIDE);
    }

    EnableButton(syncBar, ID_SYNCHRONIZE, false);
    EnableButton(syncBar, ID_STOP, false);
    EnableButton(optionsBar, ID_SHOW_WARNINGS, false);

    static const wchar_t* const chooserTip = L"Select an USB drive or Hard drive";
    for (Win::DropDownList* chooser : {&leftDrive, &rightDrive}) {
        COMBOBOXINFO info = {};
        // GetComboBoxInfo fails unless the size of the structure is filled in first.
        info.cbSize = sizeof info;
        // A drop-down list has no edit field of its own on some systems; the chooser itself
        // carries the tip then.
        HWND item = GetComboBoxInfo(chooser->hwnd, &info) && info.hwndItem ? info.hwndItem : chooser->hwnd;
        // The tool's id is the chooser's in both cases, whichever window carries the tip.
        tips.AddTool(item, UINT(chooser->id), chooserTip);
    }
    tips.AddTool(leftPath.hwnd, UINT(leftPath.id), L"Left Path");
    tips.AddTool(rightPath.hwnd, UINT(rightPath.id), L"Right Path");

    RECT client;
    GetClientRect(hwnd, &client);
    // Lays the window out once by hand, now that the children are set up. The message is built as
    // Windows would send it, with the client width in the low word of lParam and the height in the
    // high word.
    WindowMessage size = {hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom), 0};
    width = client.right;
    height = client.bottom;
    OnSize(&size);
    // For WM_CREATE 0 lets the window come into being; -1 would destroy it.
    message->result = 0;
}

bool PairVane::OnOtherMessage(WindowMessage* message) {
    if (message->message != taskbarMessage || taskbarMessage == UINT(-1))
        return Window::OnOtherMessage(message);
    // The message comes again when Explorer restarts and makes a new taskbar button, so an object
    // from the last time is released first.
    if (taskbar)
        taskbar->Release();
    taskbar = nullptr;
    ITaskbarList3* list = nullptr;
    // On failure taskbar stays null and the message counts as not handled, so code that uses
    // taskbar has to test it, as the destructor does.
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_ALL, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&list))) ||
        !list)
        return false;
    // HrInit has to succeed before other methods of the taskbar object may be called. If it fails,
    // the reference just obtained is given back.
    if (FAILED(list->HrInit())) {
        list->Release();
        return false;
    }
    // The member takes over the one reference from CoCreateInstance; the next such message or the
    // destructor releases it.
    taskbar = list;
    message->result = 0;
    return true;
}

void PairVane::OnClose(WindowMessage* message) {
    // Set before the early returns, so that a refused close also counts as answered.
    message->result = 0;
    // Close is greyed while a job runs: the worker owns the tree until its end.
    if (busy)
        return;
    if (HasUnsavedChanges()) {
        int answer = MessageBox(L"Would you like to save the current file?", L"Program",
                                MB_YESNOCANCEL | MB_ICONWARNING);
        // A save that failed or was cancelled keeps the window, and with it the changes.
        if (answer != IDNO && !(answer == IDYES && SaveSettings()))
            return;
    }
    Destroy(0);
}

void PairVane::OnDropFiles(WindowMessage* message) {
    message->result = 0;
    auto drop = reinterpret_cast<HDROP>(message->wParam);
    // Only the first file counts. A path longer than the buffer arrives cut, and then too long to
    // be opened at all.
    wchar_t path[1024] = {};
    UINT length = DragQueryFileW(drop, 0, path, 1024);
    // Frees the memory of the drop. The name was copied into path before, so OpenSettings does not
    // need the handle.
    DragFinish(drop);
    // A bare drive root such as "C:\" has exactly 3 characters and is ignored, as is a failed
    // query with length 0.
    if (length > 3)
        OpenSettings(path);
}

void PairVane::OnGetMinMaxInfo(WindowMessage* message) {
    auto* info = reinterpret_cast<MINMAXINFO*>(message->lParam);
    // The limits are pixels of the whole window, frame and caption included, and are not scaled
    // with the resolution.
    info->ptMinTrackSize.x = 800;
    info->ptMinTrackSize.y = 400;
    message->result = 0;
}

void PairVane::OnMeasureItem(WindowMessage* message) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message->lParam);
    // Windows asks for this height while the owner-drawn choosers are being created, before
    // OnCreate has worked out its sizes, so the value cannot depend on them. Other control types
    // keep the height they came with.
    if (item->CtlType == ODT_COMBOBOX)
        item->itemHeight = 20;
    message->result = TRUE;
}
