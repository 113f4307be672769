#pragma once
// The "Help" dialog: the logo, the about text with the version, and "Help and Tutorial", which
// opens the help file vantry.chm in the system's viewer and closes the dialog.
#include "cg/DDBitmap.h"
#include "base/GdiHandles.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/Label.h"

#include <windows.h>

#include <string>

class HelpDlg : public Win::Dialog {
public:
    HelpDlg();
    ~HelpDlg() override = default;

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    // Caption, the four controls, the default button and the font.
    void CreateChildControls() override;
    // The two pictures and the about text.
    void OnInitDialog(WindowMessage* message) override;
    // "Help and Tutorial" opens the help file, if there is one, and ends the dialog with 1.
    bool OnControlEvent(WindowMessage* message) override;

    // The folder the help file search starts from: the program's own.
    std::wstring programFolder;

    Win::Label aboutText;
    Win::Button helpButton;
    Win::Label logo;
    Win::Label enjoyLabel;
    CG::DDBitmap logoBitmap;
    CG::DDBitmap helpBitmap;
    Sys::UniqueFont font;

private:
    void OpenHelp();
};

// The folder of the running program's file, without a closing backslash.
std::wstring ProgramFolder();

// The first folder that holds a readable "vantry.chm": the program's folder, its "PairVane"
// sub-folder, "PairVane" under the folder the variable ProgramFiles names, the current folder and
// its "PairVane" sub-folder. False when there is none.
bool FindHelpFolder(const std::wstring& programFolder, std::wstring& folder);

// Shows the dialog modally over owner.
void ShowHelpDialog(HWND owner);
