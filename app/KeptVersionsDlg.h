#pragma once
// The "Kept Versions" dialog: whether what a sync or a command deletes or replaces is kept in each
// side's "PairVane Versions" folder, and for how many days, or deleted for good. The choice is the
// user's, for every setup.
#include "base/GdiHandles.h"
#include "settings/UserPreferences.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/Label.h"
#include "win/Textbox.h"

#include <windows.h>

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

    // What is edited; the caller fills them in before and reads them after a result of 1.
    bool keepVersions = true;
    int32_t versionDays = DEFAULT_VERSION_DAYS;

    Win::Button keepButton;
    Win::Textbox daysBox;
    Win::Label daysLabel;
    Win::Button permanentButton;
    Win::Label noteLabel;
    Win::Button okButton;
    Win::Button cancelButton;
    Sys::UniqueFont font;

private:
    void ShowChoice();
    // Sizes the choices from their texts, puts the days after the first one and makes the dialog
    // as large as what it holds.
    void FitToTexts();
};

// Shows the choice of preferences modally over owner. True when the user closed it with OK; the
// two kept-version fields of preferences then hold the choice.
bool EditKeptVersions(HWND owner, UserPreferences& preferences);
