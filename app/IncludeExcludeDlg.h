#pragma once
// The "Include or Exclude" dialog that edits the seven filters of a setup: an include pattern per
// box on one line, and the "#" lists one item per line.
#include "base/GdiHandles.h"
#include "settings/Settings.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/Label.h"
#include "win/Textbox.h"
#include "win/Tooltip.h"

#include <windows.h>

#include <string>

// Room for a pattern, terminator included.
constexpr int PATTERN_SIZE = 260;

class IncludeExcludeDlg : public Win::Dialog {
public:
    IncludeExcludeDlg() = default;
    ~IncludeExcludeDlg() override = default;

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    // Caption, the twenty-one controls and the font.
    void CreateChildControls() override;
    // The tooltips of the seven boxes, then the boxes filled from the members.
    void OnInitDialog(WindowMessage* message) override;
    // "OK" reads the boxes back into the members and ends with 1; "Cancel" ends with 0.
    bool OnControlEvent(WindowMessage* message) override;

    // The seven values edited; the caller copies them in before and out after a result of 1.
    wchar_t includeFile[PATTERN_SIZE] = {};
    std::wstring excludeFile;
    std::wstring excludeExtension;
    wchar_t includeMainFolder[PATTERN_SIZE] = {};
    std::wstring excludeMainFolder;
    wchar_t includeFolder[PATTERN_SIZE] = {};
    std::wstring excludeFolder;

    Win::Button okButton;
    Win::Button cancelButton;
    Win::Button filesGroup;
    Win::Label excludeFileLabel;
    Win::Textbox excludeFileBox;
    Win::Label excludeExtensionLabel;
    Win::Textbox excludeExtensionBox;
    Win::Button mainFolderGroup;
    Win::Label excludeMainFolderLabel;
    Win::Textbox excludeMainFolderBox;
    Win::Label includeFileLabel;
    Win::Textbox includeFileBox;
    Win::Label includeMainFolderLabel;
    Win::Textbox includeMainFolderBox;
    Win::Button subFolderGroup;
    Win::Label excludeFolderLabel;
    Win::Textbox excludeFolderBox;
    Win::Label includeFolderLabel;
    Win::Textbox includeFolderBox;
    Win::Label noteLabel;
    Win::Tooltip tips;
    Sys::UniqueFont font;

    // Copies the seven filters of settings into the members, or the members into settings.
    void CopyFrom(const Settings& settings);
    void CopyTo(Settings& settings) const;

private:
    void ReadBack();
};

// A "#" list shown one item per line, CR LF between the items.
std::wstring HashListToLines(const std::wstring& list);
// The "#" list of the lines of a multi-line box: every line, a "#" after all but the last; with
// lowerCase each line is folded first (the extensions box).
std::wstring LinesToHashList(HWND box, bool lowerCase);

// Shows the filters of settings modally over owner. True when the user closed it with OK; the
// settings then hold the edited values. On Cancel they are left as they were.
bool EditFilters(HWND owner, Settings& settings);
