// The settings-file commands: New, Open, Save and Save As, and when to ask about unsaved changes.
#include "app/PairVane.h"

#include "fs/Volume.h"
#include "resources/ResourceIds.h"
#include "win/HourGlassCursor.h"

#include <commdlg.h>

#include <cwchar>
#include <string>

namespace {
// filePath holds at most this many characters; a longer path could only be kept cut short, and
// a later Save would then write to another file.
constexpr size_t FILE_PATH_MAX = 259;

const wchar_t* const FILE_SYSTEM_WARNING =
    L"It is strongly recommended that both storage devices have the NTFS format. Using storage "
    L"devices with different formats may result in future problems with file timestamps.  \r\n\r\n"
    L"USB devices can be formatted to NTFS using the context menu in Windows Explorer.\r\n\r\n"
    L"Do you want to continue?";

// The path made absolute, so that the file stays the same when the current folder changes.
std::wstring FullPath(const wchar_t* path) {
    wchar_t full[1024];
    DWORD length = GetFullPathNameW(path, 1024, full, nullptr);
    if (length == 0 || length >= 1024)
        return path;
    return full;
}

// The view's rows may have gone with the settings.
void RepaintView(Difference& view) {
    view.UpdateScrollBars();
    InvalidateRect(view.hwnd, nullptr, FALSE);
}

// Loads the file into the settings; the message to show, or an empty text.
std::wstring LoadFile(Difference& view, const std::wstring& path) {
    Win::HourGlassCursor wait;
    // The tree goes with the settings: no row may point into it.
    view.model.Clear();
    if (path.size() <= FILE_PATH_MAX)
        return view.engine.Load(path.c_str());
    view.engine.ResetSettings();
    return L"The file couldn't be read";
}

void KeepFilePath(wchar_t (&filePath)[260], const std::wstring& path) {
    wcsncpy(filePath, path.c_str(), FILE_PATH_MAX);
    filePath[FILE_PATH_MAX] = 0;
}
} // namespace

void PairVane::OnFileCommand(int command) {
    switch (command) {
    case ID_NEW:
        NewSettings();
        break;
    case ID_OPEN:
        OpenSettings(nullptr);
        break;
    case ID_SAVE:
        SaveSettings();
        break;
    case ID_SAVE_AS:
        SaveSettingsAs();
        break;
    default:
        break;
    }
}

bool PairVane::SaveChangesFirst(const wchar_t* question, const wchar_t* caption) {
    if (!HasUnsavedChanges())
        return true;
    switch (MessageBox(question, caption, MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDNO:
        return true;
    case IDYES:
        // A save that failed or was cancelled keeps the changes, and the command waits for them.
        return SaveSettings();
    default:
        return false;
    }
}

bool PairVane::ChooseSettingsFile(bool save) {
    fileDlg.SetFilter(L"PairVane Files (*.pvn)\0*.pvn\0", 1, L"pvn");
    // A custom filter kept from earlier dialogs is of no use beside the one file type, and Wine's
    // dialog shows no file types at all while that buffer is still empty.
    fileDlg.ofn.lpstrCustomFilter = nullptr;
    fileDlg.ofn.nMaxCustFilter = 0;
    fileDlg.ofn.hwndOwner = hwnd;
    fileDlg.ofn.lpstrTitle = save ? L"Save a Pair Vane file" : L"Open a Pair Vane file";
    fileDlg.ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY);
    // The dialog starts at the current file.
    wcsncpy(fileDlg.fileName, difference.engine.filePath, 1023);
    fileDlg.fileName[1023] = 0;
    return save ? fileDlg.ShowSave() : fileDlg.ShowOpen();
}

void PairVane::NewSettings() {
    if (busy ||
        !SaveChangesFirst(L"Would you like to save the current file before creating a new one?", L"PairVane"))
        return;
    {
        // Clearing a large tree takes a moment.
        Win::HourGlassCursor wait;
        difference.model.Clear();
        difference.engine.ResetSettings();
    }
    ShowToggleStates();
    ShowSettingsInControls();
    UpdateTitle();
}

void PairVane::OpenSettings(const wchar_t* path) {
    // The worker owns the tree and the settings while a job runs (a drop can come then).
    if (busy || !SaveChangesFirst(L"Would you like to save the current file before opening another one?",
                                  L"PairVane"))
        return;
    difference.engine.saved = true;
    std::wstring chosen;
    if (path)
        chosen = FullPath(path);
    else if (ChooseSettingsFile(false))
        chosen = fileDlg.fileName;
    if (!chosen.empty()) {
        const std::wstring failure = LoadFile(difference, chosen);
        if (failure.empty()) {
            KeepFilePath(difference.engine.filePath, chosen);
        } else {
            MessageBox(failure.c_str(), L"PairVane", MB_OK | MB_ICONERROR);
            difference.engine.filePath[0] = 0;
        }
    }
    ShowToggleStates();
    ShowSettingsInControls();
    RepaintView(difference);
    difference.engine.saved = true;
    UpdateTitle();
    EnableButton(syncBar, ID_SYNCHRONIZE, false);
}

bool PairVane::SaveSettings() {
    if (difference.engine.filePath[0] == 0)
        return SaveSettingsAs();
    ReadSettingsFromControls();
    std::wstring failure = difference.engine.Save(difference.engine.filePath);
    if (!failure.empty())
        MessageBox(failure.c_str(), L"PairVane", MB_OK | MB_ICONERROR);
    difference.engine.saved = failure.empty();
    UpdateTitle();
    RepaintView(difference);
    return difference.engine.saved;
}

bool PairVane::SaveSettingsAs() {
    ReadSettingsFromControls();
    if (wcscmp(difference.engine.settings.leftDrive.fileSystem,
               difference.engine.settings.rightDrive.fileSystem) != 0 &&
        MessageBox(FILE_SYSTEM_WARNING, L"PairVane", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (!ChooseSettingsFile(true))
        return false;
    const std::wstring chosen = fileDlg.fileName;
    std::wstring failure = chosen.size() > FILE_PATH_MAX ? std::wstring(L"Unable to write file")
                                                         : difference.engine.Save(chosen.c_str());
    if (failure.empty()) {
        KeepFilePath(difference.engine.filePath, chosen);
        difference.engine.saved = true;
    } else {
        MessageBox(failure.c_str(), L"PairVane", MB_OK | MB_ICONERROR);
        difference.engine.saved = false;
    }
    UpdateTitle();
    RepaintView(difference);
    return failure.empty();
}
