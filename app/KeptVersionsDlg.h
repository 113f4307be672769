#pragma once
// The "Kept Versions" dialog: whether what a sync or a command deletes or replaces is kept in each
// side's "PairVane Versions" folder, and for how many days, or deleted for good. The choice is the
// user's, for every setup. Below it, the runs kept on the two sides of the window's setup, with
// "Undo Last Sync" and "Restore..." (RestoreDlg) for the run chosen.
#include "base/GdiHandles.h"
#include "settings/UserPreferences.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/Label.h"
#include "win/ListView.h"
#include "win/Textbox.h"

#include <windows.h>

class DiffEngine;

class KeptVersionsDlg : public Win::Dialog {
public:
    KeptVersionsDlg() = default;
    ~KeptVersionsDlg() override = default;

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    // Caption, the seven controls and the font.
    void CreateChildControls() override;
    // The controls show the members.
    void OnInitDialog(WindowMessage* message) override;
    // "OK" reads the controls back (a number of days out of range is refused with a message and
    // the dialog stays) and ends with 1; "Cancel" ends with 0; a choice enables the days box or
    // not.
    bool OnControlEvent(WindowMessage* message) override;
    // The restore button is there while a run is chosen.
    bool OnOtherMessage(WindowMessage* message) override;

    // What is edited; the caller fills them in before and reads them after a result of 1.
    bool keepVersions = true;
    int32_t versionDays = DEFAULT_VERSION_DAYS;

    Win::Button keepButton;
    Win::Textbox daysBox;
    Win::Label daysLabel;
    Win::Button permanentButton;
    Win::Label noteLabel;
    // The engine of the window's setup, its roots and history prepared; null: no runs are shown.
    DiffEngine* engine = nullptr;
    // An undo or a restore changed the sides: the window compares again.
    bool sidesChanged = false;

    Win::Label runsLabel;
    Win::ListView runsList;
    Win::Button undoButton;
    Win::Button restoreButton;
    Win::Button okButton;
    Win::Button cancelButton;
    Sys::UniqueFont font;

private:
    void ShowChoice();
    // Sizes the choices from their texts, puts the days after the first one and makes the dialog
    // as large as what it holds.
    void FitToTexts();
    void FillRuns();
    void UndoLast();
    void RestoreChosen();
};

// Shows the choice of preferences modally over owner. True when the user closed it with OK; the
// two kept-version fields of preferences then hold the choice.
// With an engine, the runs of its sides are listed and may be undone or restored; sidesChanged
// tells whether that happened.
bool EditKeptVersions(HWND owner, UserPreferences& preferences, DiffEngine* engine = nullptr,
                      bool* sidesChanged = nullptr);
