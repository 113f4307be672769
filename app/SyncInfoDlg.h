#pragma once
// The "Sync Summary" shown before a sync that deletes or overwrites newer files: what will happen
// on the left and on the right, one row per kind of action, and "Continue" or "Cancel".
#include "engine/SyncCounts.h"
#include "settings/UserPreferences.h"
#include "base/GdiHandles.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/ImageList.h"
#include "win/Label.h"
#include "win/ListView.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the summary tells besides the counts, written by the caller before it is shown.
struct SyncSummaryFacts {
    // The planned actions.
    SyncCounts counts;
    // Files the history found edited on both sides: the sync leaves them alone.
    int32_t editedOnBothSides = 0;
    // What the sync deletes or replaces is kept in PairVane Versions for versionDays days;
    // without it, deletions are final.
    bool keepVersions = false;
    int32_t versionDays = DEFAULT_VERSION_DAYS;
    // The plan would delete most of a side (engine/MassDeletion.h): the first line says how much,
    // and the focus starts on "Cancel", so that Enter does not confirm it. Empty for any other
    // plan.
    std::wstring massDeletion;
    // A side without room for what the sync writes: one warning line each, with the figures.
    std::vector<std::wstring> spaceLines;
    // When set, "Remove Kept Versions" under the lines removes kept versions to make room (asked
    // once more) and gives the space lines anew, empty when everything fits.
    std::function<std::vector<std::wstring>()> removeKeptVersions;
};

// One line under the counts; a warning is drawn in red.
struct SummaryLine {
    std::wstring text;
    bool warning = false;
};

// The lines under the counts, in the order they are shown: what becomes of what is deleted or
// replaced first, then what is left alone.
std::vector<SummaryLine> SummaryLinesOf(const SyncSummaryFacts& facts);

class SyncInfoDlg : public Win::Dialog, public SyncSummaryFacts {
public:
    SyncInfoDlg() = default;
    // Destroys the two image lists; the list views only borrow them.
    ~SyncInfoDlg() override;

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    // Caption, the six controls, the extended list styles and the fonts; the lines under the
    // counts.
    void CreateChildControls() override;
    // Image lists, columns and one row per counter above 0.
    void OnInitDialog(WindowMessage* message) override;
    // "Continue" ends the dialog with 1, "Cancel" with 0.
    bool OnControlEvent(WindowMessage* message) override;

    Win::ListView leftList;
    Win::Button continueButton;
    Win::Button cancelButton;
    Win::ListView rightList;
    Win::Label leftHeading;
    Win::Label rightHeading;
    // The lines under the counts, ids from 1006 on, in the order of SummaryLinesOf.
    std::vector<std::unique_ptr<Win::Label>> lines;
    Win::Button removeButton; // "Remove Kept Versions", only with removeKeptVersions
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
    // Stands the lines under the lists, each as tall as its text wrapped to their width, and
    // makes the dialog as tall as they need.
    void PlaceLines();
    // Asks, removes kept versions by removeKeptVersions and shows the space lines anew.
    void RemoveKeptVersions();
};

// Shows the summary modally over owner: 1 when the user chose "Continue", 0 otherwise (also when
// the dialog could not be shown).
int ShowSyncSummary(HWND owner, const SyncSummaryFacts& facts);
