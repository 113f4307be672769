#pragma once
// The "Sync Summary" shown before a sync that deletes or overwrites newer files: what will happen
// on the left and on the right, one row per kind of action, and "Continue" or "Cancel".
#include "engine/SyncCounts.h"
#include "base/GdiHandles.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/ImageList.h"
#include "win/Label.h"
#include "win/ListView.h"

#include <windows.h>

class SyncInfoDlg : public Win::Dialog {
public:
    SyncInfoDlg() = default;
    // Destroys the two image lists; the list views only borrow them.
    ~SyncInfoDlg() override;

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    // Caption, the six controls, the extended list styles and the fonts.
    void CreateChildControls() override;
    // Image lists, columns and one row per counter above 0.
    void OnInitDialog(WindowMessage* message) override;
    // "Continue" ends the dialog with 1, "Cancel" with 0.
    bool OnControlEvent(WindowMessage* message) override;

    // The planned actions, written by the caller before the dialog is shown.
    SyncCounts counts;
    // What the sync deletes or replaces is kept: a line under the counts says so.
    bool keepVersions = false;

    Win::ListView leftList;
    Win::Button continueButton;
    Win::Button cancelButton;
    Win::ListView rightList;
    Win::Label leftHeading;
    Win::Label rightHeading;
    Win::Label keptLabel; // only when versions are kept
    Win::ImageList leftImages;
    Win::ImageList rightImages;
    Sys::UniqueFont listFont;
    Sys::UniqueFont headingFont;

private:
    void FillImages(Win::ListView& list, Win::ImageList& images);
    // The width the first column needs for the widest row text with its picture.
    int DescriptionWidthNeeded(Win::ListView& list);
    // Makes both lists wider by extra pixels, moving what stands right of them and the dialog's
    // edges.
    void Widen(int extra);
};

// Shows the summary of counts modally over owner: 1 when the user chose "Continue", 0 otherwise
// (also when the dialog could not be shown). With keepVersions it says that what is deleted or
// replaced is kept.
int ShowSyncSummary(HWND owner, const SyncCounts& counts, bool keepVersions = false);
