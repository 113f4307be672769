#pragma once
// "Failed Actions": shown after a sync or a command on one entry that could not do everything,
// one row per action (action, side, path, reason), with "Copy" to put the list on the clipboard
// as text and "Close".
#include "app/FailedActions.h"
#include "base/GdiHandles.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/Label.h"
#include "win/ListView.h"

#include <string>
#include <vector>

class FailedActionsDlg : public Win::Dialog {
public:
    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    void CreateChildControls() override;
    // Columns and one row per failed action.
    void OnInitDialog(WindowMessage* message) override;
    // "Copy" puts the list on the clipboard; "Close" (and Escape) ends the dialog.
    bool OnControlEvent(WindowMessage* message) override;

    // Written by the caller before the dialog is shown; an empty heading says how many actions
    // failed.
    std::vector<FailedActionRow> rows;
    std::wstring headingText;

    Win::Label heading;
    Win::ListView list;
    Win::Button copyButton;
    Win::Button closeButton;
    Sys::UniqueFont font;
};

// The rows as text: a line of column names, then one line per row, the cells separated by tabs.
std::wstring FailedActionsText(const std::vector<FailedActionRow>& rows);
// "1 action failed", "3 actions failed".
std::wstring FailedCountText(size_t count);
// The line above the view after actions failed: "3 actions failed: their rows are still planned".
std::wstring FailedNotice(size_t count);

// Shows the rows modally over owner, under the heading when one is given.
void ShowFailedActions(HWND owner, const std::vector<FailedActionRow>& rows,
                       const std::wstring& heading = std::wstring());
