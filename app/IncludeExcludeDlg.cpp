/*
 * Lets the user edit the include patterns and exclude lists of a Settings object, working on
 * copies so that Cancel changes nothing. EditFilters copies the settings into the dialog,
 * OnInitDialog puts them into the boxes, ReadBack takes them out again on OK, and CopyTo stores
 * them only when the dialog ended with 1. Include patterns are fixed-size strings edited on a
 * single line; exclude lists are strings with "#" between the items, shown one item per line.
 * HashListToLines and LinesToHashList convert between these two forms.
 */
#include "app/IncludeExcludeDlg.h"

#include "cg/Font.h"
#include "base/Strings.h"
#include "engine/DiffEngine.h"
#include "win/DialogTemplate.h"

#include <cwchar>
#include <vector>

namespace {
enum : int {
    ID_OK = 1000,
    ID_CANCEL = 1001,
    ID_FILES_GROUP = 1002,
    ID_EXCLUDE_FILE_LABEL = 1003,
    ID_EXCLUDE_FILE = 1004,
    ID_EXCLUDE_EXTENSION_LABEL = 1005,
    ID_EXCLUDE_EXTENSION = 1006,
    ID_MAIN_FOLDER_GROUP = 1007,
    ID_EXCLUDE_MAIN_FOLDER_LABEL = 1008,
    ID_EXCLUDE_MAIN_FOLDER = 1009,
    ID_INCLUDE_FILE_LABEL = 1010,
    ID_INCLUDE_FILE = 1011,
    ID_INCLUDE_MAIN_FOLDER_LABEL = 1012,
    ID_INCLUDE_MAIN_FOLDER = 1013,
    ID_SUB_FOLDER_GROUP = 1014,
    ID_EXCLUDE_FOLDER_LABEL = 1015,
    ID_EXCLUDE_FOLDER = 1016,
    ID_INCLUDE_FOLDER_LABEL = 1017,
    ID_INCLUDE_FOLDER = 1018,
    ID_NOTE = 1019,
    ID_TOOLTIP = 1020,
};

// Longest line read from a list box; longer lines are cut.
const int LINE_SIZE = 260;

const DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;
const DWORD GROUP_STYLE = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
const DWORD LABEL_STYLE = WS_CHILD | WS_VISIBLE;
// These are multi-line edit boxes, not list boxes. ES_AUTOHSCROLL keeps long lines from wrapping:
// EM_GETLINECOUNT counts wrapped lines, so with wrapping one long name would be read back as two
// items. ES_WANTRETURN lets Enter start a new line instead of pressing the default button.
const DWORD LIST_BOX_STYLE =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN;
const DWORD PATTERN_BOX_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

// wcsncpy writes no terminator when the source fills the count, so the last element is set by
// hand. A longer source is cut to PATTERN_SIZE - 1 characters. The array reference makes the
// compiler refuse a target of another size.
void CopyPattern(wchar_t (&target)[PATTERN_SIZE], const wchar_t* source) {
    wcsncpy(target, source, PATTERN_SIZE - 1);
    target[PATTERN_SIZE - 1] = 0;
}

// The box's text, at most PATTERN_SIZE - 1 characters; fallback when the box is empty.
void ReadPattern(Win::Textbox& box, wchar_t (&pattern)[PATTERN_SIZE], const wchar_t* fallback) {
    // Starts out all zero, so a text that cannot be read takes the fallback just as an empty box
    // does.
    wchar_t typed[PATTERN_SIZE] = {};
    GetWindowTextW(box.GetHwnd(), typed, PATTERN_SIZE);
    CopyPattern(pattern, typed[0] ? typed : fallback);
}
} // namespace

// For example, "a.txt#b.txt" becomes a.txt and b.txt on two lines. The line break goes only
// between items, so the box gains no empty last line, and a list without items gives an empty
// text.
std::wstring HashListToLines(const std::wstring& list) {
    std::vector<std::wstring> items;
    SplitHashList(list.c_str(), items);
    std::wstring lines;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            lines += L"\r\n";
        lines += items[i];
    }
    return lines;
}

// Joins the box's lines with "#". The lines TXT and Log, each ended by a line break, count as
// three lines and with lowerCase give "txt#log#". An empty box still counts as one line, which
// gives an empty list.
std::wstring LinesToHashList(HWND box, bool lowerCase) {
    // The box's own line count: a text that ends with a line break has an empty last line, which
    // becomes a trailing "#" and so no item.
    const int count = int(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
    std::wstring list;
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[LINE_SIZE + 1] = {};
        // EM_GETLINE takes the number of characters it may copy from the buffer's first word, so
        // this must be set before each call. The call adds no terminator, which is why the line is
        // built from the returned length; for an empty line that is 0, and the size word is not
        // taken for text.
        buffer[0] = wchar_t(LINE_SIZE);
        LRESULT length = SendMessageW(box, EM_GETLINE, WPARAM(i), reinterpret_cast<LPARAM>(buffer));
        // Keeps the length inside the buffer before the cast to size_t, where a negative value
        // would turn into a huge one.
        if (length < 0 || length > LINE_SIZE)
            length = 0;
        std::wstring line(buffer, size_t(length));
        list += lowerCase ? FoldListLower(line) : line;
        if (i + 1 < count)
            list += L'#';
    }
    return list;
}

void IncludeExcludeDlg::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    Win::SetDefaultTemplate(dialogTemplate);
    Win::SetTemplateSizeCm(dialogTemplate, 13.56783, 11.70517);
}

void IncludeExcludeDlg::CreateChildControls() {
    SetText(L"Include or Exclude");
    okButton.CreateCm(0, L"OK", BUTTON_STYLE, 11.57817, 0.1905, 1.8415, 0.59267, hwnd, ID_OK);
    cancelButton.CreateCm(0, L"Cancel", BUTTON_STYLE, 11.57817, 0.9525, 1.8415, 0.59267, hwnd, ID_CANCEL);
    filesGroup.CreateCm(WS_EX_TRANSPARENT, L"Files", GROUP_STYLE, 0.23283, 0.10583, 11.19717, 5.29167, hwnd,
                        ID_FILES_GROUP);
    excludeFileLabel.CreateCm(0, L"Exclude files with these names", LABEL_STYLE, 0.52917, 1.35467, 4.953,
                              0.52917, hwnd, ID_EXCLUDE_FILE_LABEL);
    excludeFileBox.CreateCm(WS_EX_CLIENTEDGE, L"", LIST_BOX_STYLE, 0.46567, 1.905, 4.8895, 3.28083, hwnd,
                            ID_EXCLUDE_FILE);
    excludeExtensionLabel.CreateCm(0, L"Exclude files with these extensions", LABEL_STYLE, 6.2865, 1.35467,
                                   5.10117, 0.52917, hwnd, ID_EXCLUDE_EXTENSION_LABEL);
    excludeExtensionBox.CreateCm(WS_EX_CLIENTEDGE, L"", LIST_BOX_STYLE, 6.2865, 1.905, 4.8895, 3.28083, hwnd,
                                 ID_EXCLUDE_EXTENSION);
    mainFolderGroup.CreateCm(WS_EX_TRANSPARENT, L"Main Folder", GROUP_STYLE, 0.23283, 5.56683, 5.461, 5.3975,
                             hwnd, ID_MAIN_FOLDER_GROUP);
    excludeMainFolderLabel.CreateCm(0, L"Exclude folders with these names", LABEL_STYLE, 0.48683, 6.94267,
                                    5.0165, 0.52917, hwnd, ID_EXCLUDE_MAIN_FOLDER_LABEL);
    excludeMainFolderBox.CreateCm(WS_EX_CLIENTEDGE, L"", LIST_BOX_STYLE, 0.46567, 7.47183, 4.8895, 3.302,
                                  hwnd, ID_EXCLUDE_MAIN_FOLDER);
    includeFileLabel.CreateCm(0, L"Include", LABEL_STYLE, 0.5715, 0.67733, 1.4605, 0.52917, hwnd,
                              ID_INCLUDE_FILE_LABEL);
    includeFileBox.CreateCm(WS_EX_CLIENTEDGE, L"", PATTERN_BOX_STYLE, 1.98967, 0.59267, 3.47133, 0.52917,
                            hwnd, ID_INCLUDE_FILE);
    includeMainFolderLabel.CreateCm(0, L"Include", LABEL_STYLE, 0.48683, 6.223, 1.4605, 0.52917, hwnd,
                                    ID_INCLUDE_MAIN_FOLDER_LABEL);
    includeMainFolderBox.CreateCm(WS_EX_CLIENTEDGE, L"", PATTERN_BOX_STYLE, 1.9685, 6.20183, 3.47133, 0.52917,
                                  hwnd, ID_INCLUDE_MAIN_FOLDER);
    subFolderGroup.CreateCm(WS_EX_TRANSPARENT, L"Sub-Folders", GROUP_STYLE, 6.01133, 5.56683, 5.461, 5.3975,
                            hwnd, ID_SUB_FOLDER_GROUP);
    excludeFolderLabel.CreateCm(0, L"Exclude folders with these names", LABEL_STYLE, 6.2865, 6.94267, 5.0165,
                                0.52917, hwnd, ID_EXCLUDE_FOLDER_LABEL);
    excludeFolderBox.CreateCm(WS_EX_CLIENTEDGE, L"", LIST_BOX_STYLE, 6.2865, 7.47183, 4.8895, 3.302, hwnd,
                              ID_EXCLUDE_FOLDER);
    includeFolderLabel.CreateCm(0, L"Include", LABEL_STYLE, 6.2865, 6.223, 1.4605, 0.52917, hwnd,
                                ID_INCLUDE_FOLDER_LABEL);
    includeFolderBox.CreateCm(WS_EX_CLIENTEDGE, L"", PATTERN_BOX_STYLE, 7.76817, 6.20183, 3.429, 0.52917,
                              hwnd, ID_INCLUDE_FOLDER);
    noteLabel.CreateCm(0, L"Note: * represents any set of characters and ? represents one character",
                       LABEL_STYLE, 0.254, 11.07017, 11.19717, 0.52917, hwnd, ID_NOTE);
    tips.CreateCm(0, L"", 0, 11.6205, 1.94733, 1.8415, 0.74083, hwnd, ID_TOOLTIP);

    CreateArialFontCm(font, 0.3175);
    Win::Module* const controls[] = {
        &okButton,
        &cancelButton,
        &filesGroup,
        &excludeFileLabel,
        &excludeFileBox,
        &excludeExtensionLabel,
        &excludeExtensionBox,
        &mainFolderGroup,
        &excludeMainFolderLabel,
        &excludeMainFolderBox,
        &includeFileLabel,
        &includeFileBox,
        &includeMainFolderLabel,
        &includeMainFolderBox,
        &subFolderGroup,
        &excludeFolderLabel,
        &excludeFolderBox,
        &includeFolderLabel,
        &includeFolderBox,
        &noteLabel,
    };
    // The font is set before the labels are fitted below, since a later change of font would
    // change the text widths they were fitted to.
    for (Win::Module* control : controls)
        control->SetFont(font.get());
    // The font may be wider than the widths were made for: no label cuts its text.
    for (Win::Label* label :
         {&excludeFileLabel, &excludeExtensionLabel, &excludeMainFolderLabel, &includeFileLabel,
          &includeMainFolderLabel, &excludeFolderLabel, &includeFolderLabel, &noteLabel})
        label->FitWidthToText();
}

void IncludeExcludeDlg::OnInitDialog(WindowMessage* message) {
    struct Tip {
        Win::Textbox& box;
        const wchar_t* text;
    };
    const Tip boxTips[] = {
        {includeFileBox, L"i.e. F*.txt represents all text files that start with F"},
        {excludeFileBox, L"Write one file name in each row, i.e. readme.txt"},
        {excludeExtensionBox, L"Write one file extension in each row, i.e. txt"},
        {includeMainFolderBox,
         L"i.e. H? represents all folders with names of two characters that start with H"},
        {excludeMainFolderBox, L"Write one folder name in each row"},
        {includeFolderBox, L"i.e. *s represents all folders that end with s"},
        {excludeFolderBox, L"Write one folder name in each row"},
    };
    // Each tip is tied to its box's window and control id, so CreateChildControls must already
    // have made the boxes and the tooltip control.
    for (const Tip& tip : boxTips)
        tips.AddTool(tip.box.GetHwnd(), UINT(tip.box.id), tip.text);

    includeFileBox.SetText(std::wstring(includeFile));
    includeMainFolderBox.SetText(std::wstring(includeMainFolder));
    includeFolderBox.SetText(std::wstring(includeFolder));
    excludeFileBox.SetText(HashListToLines(excludeFile));
    excludeExtensionBox.SetText(HashListToLines(excludeExtension));
    excludeMainFolderBox.SetText(HashListToLines(excludeMainFolder));
    excludeFolderBox.SetText(HashListToLines(excludeFolder));
    message->result = TRUE;
}

// Overwrites all seven filter fields from the boxes, so it must run while their windows still
// exist.
void IncludeExcludeDlg::ReadBack() {
    // A cleared include box goes back to a wildcard pattern instead of staying empty.
    ReadPattern(includeFileBox, includeFile, L"*.*");
    ReadPattern(includeMainFolderBox, includeMainFolder, L"*");
    ReadPattern(includeFolderBox, includeFolder, L"*");
    excludeFile = LinesToHashList(excludeFileBox.GetHwnd(), false);
    // Only the extensions are folded to lower case; file and folder names keep the case that was
    // typed.
    excludeExtension = LinesToHashList(excludeExtensionBox.GetHwnd(), true);
    excludeMainFolder = LinesToHashList(excludeMainFolderBox.GetHwnd(), false);
    excludeFolder = LinesToHashList(excludeFolderBox.GetHwnd(), false);
}

bool IncludeExcludeDlg::OnControlEvent(WindowMessage* message) {
    if (okButton.IsEvent(message, BN_CLICKED)) {
        // ReadBack comes before Destroy, because the texts are read from the live windows. The 1
        // is what EditFilters takes as OK; Cancel ends with 0 and leaves the fields as CopyFrom
        // set them.
        ReadBack();
        Destroy(1);
        return true;
    }
    if (cancelButton.IsEvent(message, BN_CLICKED)) {
        Destroy(0);
        return true;
    }
    return false;
}

// Has to run before the dialog is shown, as OnInitDialog fills the boxes from these fields.
void IncludeExcludeDlg::CopyFrom(const Settings& settings) {
    CopyPattern(includeFile, settings.includeFile);
    excludeFile = settings.excludeFile;
    excludeExtension = settings.excludeExtension;
    CopyPattern(includeMainFolder, settings.includeMainFolder);
    excludeMainFolder = settings.excludeMainFolder;
    CopyPattern(includeFolder, settings.includeFolder);
    excludeFolder = settings.excludeFolder;
}

// Writes the seven filter fields and nothing else, so the other settings keep their values. A
// filter added here also needs its line in CopyFrom, OnInitDialog and ReadBack, or the user's edit
// does not make the round trip.
void IncludeExcludeDlg::CopyTo(Settings& settings) const {
    CopyPattern(settings.includeFile, includeFile);
    settings.excludeFile = excludeFile;
    settings.excludeExtension = excludeExtension;
    CopyPattern(settings.includeMainFolder, includeMainFolder);
    settings.excludeMainFolder = excludeMainFolder;
    CopyPattern(settings.includeFolder, includeFolder);
    settings.excludeFolder = excludeFolder;
}

bool EditFilters(HWND owner, Settings& settings) {
    IncludeExcludeDlg dialog;
    dialog.CopyFrom(settings);
    // Any result other than 1 leaves settings untouched. Returning true means that OK was pressed,
    // not that a filter has changed.
    if (dialog.BeginDialog(owner) != 1)
        return false;
    dialog.CopyTo(settings);
    return true;
}
