#pragma once
// "Restore Kept Files": the files and folders one run keeps in a side's "PairVane Versions", to
// pick and put back where they were; what stands at such a place now is moved aside first.
#include "base/GdiHandles.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/Label.h"
#include "win/ListView.h"

#include <windows.h>

#include <string>

class RestoreDlg : public Win::Dialog {
public:
    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    void CreateChildControls() override;
    // The run's entries in the list.
    void OnInitDialog(WindowMessage* message) override;
    // "Put Back" restores the chosen entries and tells how it went; "Close" ends the dialog.
    bool OnControlEvent(WindowMessage* message) override;

    std::wstring root;      // the side's root
    std::wstring datedName; // the run's dated folder
    bool restored = false;  // something was put back

    Win::Label noteLabel;
    Win::ListView entryList;
    Win::Button putBackButton;
    Win::Button closeButton;
    Sys::UniqueFont font;

private:
    void FillEntries();
    void PutBack();
};

// Shows the dialog for one run of one side; true when something was put back.
bool RestoreFromRun(HWND owner, const std::wstring& root, const std::wstring& datedName);
