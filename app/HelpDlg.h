#pragma once
// The "Help" dialog: the logo, the about text with the version, "Help and Tutorial", which opens
// the help file vantry.chm in the system's viewer and closes the dialog, buttons that open the
// manual at its start, its keyboard shortcuts, its known limits and its page on pvsync, and where
// the program keeps what it stores.
#include "cg/DDBitmap.h"
#include "base/GdiHandles.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/Label.h"
#include "fs/ProgramFolder.h"

#include <windows.h>

#include <string>
#include <vector>

class HelpDlg : public Win::Dialog {
public:
    HelpDlg();
    ~HelpDlg() override = default;

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    // Caption, the controls, the default button and the font.
    void CreateChildControls() override;
    // The two pictures, the about text and the places of what the program keeps.
    void OnInitDialog(WindowMessage* message) override;
    // "Help and Tutorial" opens the help file and ends the dialog with 1; the page buttons open
    // the manual at their page and leave the dialog open. A help file that is not found is
    // reported with the folders searched.
    bool OnControlEvent(WindowMessage* message) override;

    // The folder the help file search starts from: the program's own.
    std::wstring programFolder;
    // The program that shows a page of a help file, given "FILE::/PAGE" as its command line: the
    // system's viewer, hh.exe in the Windows folder.
    std::wstring pageViewer;

    Win::Label aboutText;
    Win::Button helpButton;
    Win::Label logo;
    Win::Label enjoyLabel;
    Win::Label manualText;
    Win::Button manualButton;
    Win::Button shortcutsButton;
    Win::Button limitsButton;
    Win::Button storageGroup;
    Win::Label storageText;
    Win::Button pvsyncGroup;
    Win::Label pvsyncText;
    Win::Button pvsyncButton;
    CG::DDBitmap logoBitmap;
    CG::DDBitmap helpBitmap;
    Sys::UniqueFont font;

private:
    // Opens the help file at its start (page empty) through the shell, or at page through the
    // page viewer; false when it was not found or could not be opened, after telling the user.
    bool OpenHelp(const wchar_t* page);
};

// The first folder that holds a readable "vantry.chm": the program's folder, its "PairVane"
// sub-folder, "PairVane" under the folder the variable ProgramFiles names. Never the current
// folder. False when there is none.
bool FindHelpFolder(const std::wstring& programFolder, std::wstring& folder);
// The folders that search looks in, in its order.
std::vector<std::wstring> HelpSearchFolders(const std::wstring& programFolder);

// The text of the places where the program keeps what it stores for the user: setups, the
// user's preferences, the sync history and the kept versions; localAppData is the folder the
// variable LOCALAPPDATA names, empty when unknown.
std::wstring StorageText(const std::wstring& localAppData);

// Shows the dialog modally over owner.
void ShowHelpDialog(HWND owner);
