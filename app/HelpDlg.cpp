#include "app/HelpDlg.h"

#include "cg/Font.h"
#include "resources/ResourceIds.h"
#include "base/UniqueHandle.h"
#include "base/Version.h"
#include "fs/SystemError.h"
#include "win/DialogFit.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {
enum : int {
    ID_ABOUT_TEXT = 1000,
    ID_HELP_AND_TUTORIAL = 1001,
    ID_LOGO = 1002,
    ID_MANUAL_TEXT = 1003,
    ID_MANUAL = 1004,
    ID_SHORTCUTS = 1005,
    ID_ENJOY = 1006,
    ID_LIMITS = 1007,
    ID_STORAGE_GROUP = 1008,
    ID_STORAGE_TEXT = 1009,
    ID_PVSYNC_GROUP = 1010,
    ID_PVSYNC_TEXT = 1011,
    ID_PVSYNC = 1012,
};

// Pages of the manual the buttons open.
const wchar_t START_PAGE[] = L"index.html";
const wchar_t SHORTCUTS_PAGE[] = L"keyboard.html";
const wchar_t LIMITS_PAGE[] = L"limits.html";
const wchar_t PVSYNC_PAGE[] = L"pvsync.html";

const wchar_t HELP_FILE[] = L"vantry.chm";
const wchar_t PRODUCT_NAME[] = L"Pair Vane";
// The program's own version, the one its title and resources carry.
const int VERSION_MAJOR = PV_VERSION_MAJOR;
const int VERSION_MINOR = PV_VERSION_MINOR;
// The year of the first release; the range of years runs from it to the current one.
const int FIRST_YEAR = 2026;

// Pixels of the dialog's client area at first; the template is in dialog units of the system
// font, so the size does not grow with the display's resolution. Once its controls stand, it ends
// a margin under and right of them.
const int DIALOG_WIDTH = 627;
const int DIALOG_HEIGHT = 689;
const int MARGIN = 8;
// A dialog: neither minimised nor maximised.
const DWORD DIALOG_STYLE = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

bool CanRead(const std::wstring& path) {
    Sys::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.is_valid();
}

std::wstring EnvironmentFolder(const wchar_t* name) {
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        DWORD length = GetEnvironmentVariableW(name, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length);
    }
}

// A folder and a name below it; a folder that ends with a backslash (a drive's root) gets none.
std::wstring Below(const std::wstring& folder, const wchar_t* name) {
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return folder + L"\\" + name;
}

std::wstring AboutText(int year) {
    wchar_t years[32];
    if (year > FIRST_YEAR)
        swprintf(years, 32, L"%d-%d", FIRST_YEAR, year);
    else
        swprintf(years, 32, L"%d", year);
    wchar_t text[512];
    swprintf(text, 512,
             L"%ls Version %d.%d\r\n"
             L"Copyright \u00A9 %ls\r\n"
             L"Made by the PairVane project\r\n"
             L"THIS PROGRAM IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR "
             L"IMPLIED. THE WHOLE RISK OF USING IT IS YOURS: KEEP A BACKUP OF EVERY FILE YOU "
             L"SYNCHRONIZE. IN NO EVENT SHALL ITS AUTHORS BE LIABLE FOR ANY LOSS OF DATA OR OTHER "
             L"DAMAGE ARISING FROM ITS USE.",
             PRODUCT_NAME, VERSION_MAJOR, VERSION_MINOR, years);
    return text;
}
} // namespace

std::vector<std::wstring> HelpSearchFolders(const std::wstring& programFolder) {
    // A folder that cannot be told (an unset variable, a failed query) is left out with its
    // "PairVane" sub-folder, which would otherwise be "\PairVane" at the current drive's root.
    std::vector<std::wstring> candidates;
    auto addWithSubFolder = [&candidates](const std::wstring& base, bool itself) {
        if (base.empty())
            return;
        if (itself)
            candidates.push_back(base);
        candidates.push_back(Below(base, L"PairVane"));
    };
    // Not the current folder: a compiled help file can carry script, and one planted in the
    // folder the program is started from would run.
    addWithSubFolder(programFolder, true);
    addWithSubFolder(EnvironmentFolder(L"ProgramFiles"), false);
    return candidates;
}

bool FindHelpFolder(const std::wstring& programFolder, std::wstring& folder) {
    for (const std::wstring& candidate : HelpSearchFolders(programFolder)) {
        if (CanRead(Below(candidate, HELP_FILE))) {
            folder = candidate;
            return true;
        }
    }
    return false;
}

std::wstring StorageText(const std::wstring& localAppData) {
    std::wstring text =
        L"Setups: in the .pvn settings files you save, wherever you save them\r\n"
        L"Your preferences: %LOCALAPPDATA%\\PairVane\\preferences.txt\r\n"
        L"Sync history: %LOCALAPPDATA%\\PairVane\\History\r\n"
        L"Kept versions of replaced and deleted files: \"PairVane Versions\" at each side's root";
    if (!localAppData.empty())
        text += L"\r\n(%LOCALAPPDATA% is " + localAppData + L" for you)";
    return text;
}

HelpDlg::HelpDlg() : programFolder(ProgramFolder()) {
    std::vector<wchar_t> windows(MAX_PATH);
    UINT length = GetWindowsDirectoryW(windows.data(), UINT(windows.size()));
    if (length >= windows.size()) {
        windows.resize(length + 1);
        length = GetWindowsDirectoryW(windows.data(), UINT(windows.size()));
    }
    if (length > 0 && length < windows.size())
        pageViewer = Below(std::wstring(windows.data(), length), L"hh.exe");
}

void HelpDlg::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    const LONG base = GetDialogBaseUnits();
    dialogTemplate.style = DIALOG_STYLE;
    dialogTemplate.dwExtendedStyle = 0;
    dialogTemplate.cdit = 0;
    dialogTemplate.x = 0;
    dialogTemplate.y = 0;
    dialogTemplate.cx = short(int(DIALOG_WIDTH * 4.0 / LOWORD(base) + 0.5));
    dialogTemplate.cy = short(int(DIALOG_HEIGHT * 8.0 / HIWORD(base) + 0.5));
}

void HelpDlg::CreateChildControls() {
    SetText(L"Help");
    aboutText.Create(0, L"", WS_CHILD | WS_VISIBLE | SS_CENTER, 142, 8, 477, 146, hwnd, ID_ABOUT_TEXT);
    helpButton.Create(0, L"Help and Tutorial",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_BITMAP | BS_CENTER |
                          BS_VCENTER,
                      446, 200, 173, 99, hwnd, ID_HELP_AND_TUTORIAL);
    logo.Create(0, L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 9, 7, 128, 128, hwnd, ID_LOGO);
    enjoyLabel.Create(0, L"If you enjoy using this software:", WS_CHILD | WS_VISIBLE, 8, 160, 242, 25, hwnd,
                      ID_ENJOY);
    // The rest is the program's own: its manual at the pages most asked for, where it keeps what
    // it stores, and its companion for unattended runs.
    const DWORD label = WS_CHILD | WS_VISIBLE;
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD group = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    manualText.Create(0,
                      L"tell a friend: it is one program file that needs no installation. Its manual "
                      L"explains every button and message. Open it at:",
                      label, 8, 186, 426, 50, hwnd, ID_MANUAL_TEXT);
    manualButton.Create(0, L"Manual", button, 8, 244, 136, 30, hwnd, ID_MANUAL);
    shortcutsButton.Create(0, L"Keyboard shortcuts", button, 153, 244, 136, 30, hwnd, ID_SHORTCUTS);
    limitsButton.Create(0, L"Known limits", button, 298, 244, 136, 30, hwnd, ID_LIMITS);
    storageGroup.Create(0, L"Where PairVane keeps what it stores", group, 8, 316, 611, 124, hwnd,
                        ID_STORAGE_GROUP);
    storageText.Create(0, L"", label, 20, 340, 587, 90, hwnd, ID_STORAGE_TEXT);
    pvsyncGroup.Create(0, L"Unattended sync", group, 8, 456, 611, 100, hwnd, ID_PVSYNC_GROUP);
    pvsyncText.Create(0,
                      L"pvsync.exe, which comes with PairVane, runs a saved setup without the window: "
                      L"from a command prompt, a script or the Task Scheduler.",
                      label, 20, 480, 440, 60, hwnd, ID_PVSYNC_TEXT);
    pvsyncButton.Create(0, L"About pvsync", button, 473, 490, 136, 30, hwnd, ID_PVSYNC);
    SendMessageW(hwnd, DM_SETDEFID, ID_HELP_AND_TUTORIAL, 0);

    CreateArialFont(font, 14);
    for (Win::Module* control : std::initializer_list<Win::Module*>{
             &aboutText, &helpButton, &enjoyLabel, &manualText, &manualButton, &shortcutsButton,
             &limitsButton, &storageGroup, &storageText, &pvsyncGroup, &pvsyncText, &pvsyncButton})
        control->SetFont(font.get());
}

void HelpDlg::OnInitDialog(WindowMessage* message) {
    // A picture that does not load leaves its control empty.
    if (logoBitmap.LoadFromResource(IDB_LOGO))
        SendMessageW(logo.GetHwnd(), STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(logoBitmap.GetHandle()));
    if (helpBitmap.LoadFromResource(IDB_HELP_BUTTON))
        SendMessageW(helpButton.GetHwnd(), BM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(helpBitmap.GetHandle()));
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    aboutText.SetText(AboutText(now.wYear));
    storageText.SetText(StorageText(EnvironmentFolder(L"LOCALAPPDATA")));
    Win::FitClientToChildren(hwnd, MARGIN);
    // The default button keeps the focus, so that Enter opens the help.
    SetFocus(helpButton.GetHwnd());
    message->result = FALSE;
}

bool HelpDlg::OpenHelp(const wchar_t* page) {
    std::wstring folder;
    if (!FindHelpFolder(programFolder, folder)) {
        std::wstring text = L"The help file ";
        text += HELP_FILE;
        text += L" was not found. PairVane looked for it in these folders:\r\n";
        for (const std::wstring& searched : HelpSearchFolders(programFolder))
            text += L"\r\n" + searched;
        MessageBox(text, L"PairVane", MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::wstring path = Below(folder, HELP_FILE);
    // The viewer may be a COM server; the shell wants COM on the calling thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    HINSTANCE started = nullptr;
    if (*page == 0) {
        started = ShellExecuteW(hwnd, L"open", path.c_str(), nullptr, nullptr, SW_SHOW);
    } else {
        // The viewer takes its whole command line as one name, spaces and all, without quotes.
        const std::wstring topic = path + L"::/" + page;
        started = ShellExecuteW(hwnd, L"open", pageViewer.c_str(), topic.c_str(), nullptr, SW_SHOW);
    }
    const DWORD error = GetLastError();
    if (SUCCEEDED(com))
        CoUninitialize();
    // The shell's result is above 32 when the viewer started.
    if (reinterpret_cast<INT_PTR>(started) > 32)
        return true;
    MessageBox(L"The help viewer could not open " + path + L":\r\n" + SystemErrorText(error), L"PairVane",
               MB_OK | MB_ICONWARNING);
    return false;
}

bool HelpDlg::OnControlEvent(WindowMessage* message) {
    if (helpButton.IsEvent(message, BN_CLICKED)) {
        OpenHelp(L"");
        Destroy(1);
        return true;
    }
    const struct {
        Win::Button& button;
        const wchar_t* page;
    } pages[] = {
        {manualButton, START_PAGE},
        {shortcutsButton, SHORTCUTS_PAGE},
        {limitsButton, LIMITS_PAGE},
        {pvsyncButton, PVSYNC_PAGE},
    };
    for (const auto& entry : pages) {
        if (entry.button.IsEvent(message, BN_CLICKED)) {
            OpenHelp(entry.page);
            return true;
        }
    }
    return false;
}

void ShowHelpDialog(HWND owner) {
    HelpDlg dialog;
    dialog.BeginDialog(owner);
}
