/*
 * Lists what one run kept under a side's root and puts the chosen entries back through
 * RestoreKept. RestoreFromRun sets the root and the dated folder before the dialog begins, because
 * the note and the list are both built from them. Each attempt ends by reading the list again, and
 * the dialog stays open for another until it is closed. Whether anything came back is gathered in
 * a flag that outlasts the window and becomes the caller's answer.
 */
#include "app/RestoreDlg.h"

#include "cg/Font.h"
#include "engine/UndoSync.h"
#include "fs/KeptVersions.h"
#include "win/DialogTemplate.h"

#include <commctrl.h>

#include <vector>

namespace {
enum : int {
    ID_NOTE = 1000,
    ID_ENTRIES = 1001,
    ID_PUT_BACK = 1002,
    ID_CLOSE = 1003,
};
const DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;
} // namespace

void RestoreDlg::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    Win::SetDefaultTemplate(dialogTemplate);
    Win::SetTemplateSizeCm(dialogTemplate, 13.6, 9.0);
}

void RestoreDlg::CreateChildControls() {
    SetText(L"Restore Kept Files");
    const std::wstring note = L"Choose what to put back from " + root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" +
                              datedName +
                              L". A file or folder standing at its place now is moved aside first.";
    noteLabel.CreateCm(0, note.c_str(), WS_CHILD | WS_VISIBLE, 0.4, 0.3, 12.8, 1.1, hwnd, ID_NOTE);
    entryList.CreateCm(WS_EX_CLIENTEDGE, L"",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0.4, 1.5, 12.8,
                       6.4, hwnd, ID_ENTRIES);
    putBackButton.CreateCm(0, L"Put Back", BUTTON_STYLE | BS_DEFPUSHBUTTON, 9.0, 8.2, 2.0, 0.6, hwnd,
                           ID_PUT_BACK);
    closeButton.CreateCm(0, L"Close", BUTTON_STYLE, 11.2, 8.2, 2.0, 0.6, hwnd, ID_CLOSE);
    CreateArialFontCm(font, 0.3175);
    for (Win::Module* control :
         std::initializer_list<Win::Module*>{&noteLabel, &entryList, &putBackButton, &closeButton})
        control->SetFont(font.get());
}

void RestoreDlg::OnInitDialog(WindowMessage* message) {
    entryList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    RECT list = {0, 0, 0, 0};
    GetClientRect(entryList.GetHwnd(), &list);
    // The column leaves the width of a vertical scroll bar free, so that a long list does not need
    // a horizontal one as well.
    entryList.InsertColumn(0, L"Kept file or folder", list.right - GetSystemMetrics(SM_CXVSCROLL),
                           LVCFMT_LEFT);
    FillEntries();
    // TRUE leaves the first focus to the dialog manager.
    message->result = TRUE;
}

// Emptying the list first lets PutBack call this again without doubling entries; the selection is
// lost with the old items.
void RestoreDlg::FillEntries() {
    entryList.DeleteAllItems();
    for (const std::wstring& entry : KeptEntries(root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + datedName))
        entryList.InsertItem(entryList.GetItemCount(), entry.c_str(), -1);
}

void RestoreDlg::PutBack() {
    std::vector<std::wstring> chosen;
    // The search starts before the first item and goes on from each hit: with items 1 and 3
    // selected it is called with -1, 1 and 3, and the last call ends the loop.
    for (int item = entryList.GetNextSelected(-1); item >= 0; item = entryList.GetNextSelected(item))
        chosen.push_back(entryList.GetItemText(item, 0));
    if (chosen.empty()) {
        ::MessageBoxW(hwnd, L"Choose the files or folders to put back.", L"Restore Kept Files",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    const RestoreResult result = RestoreKept(root, datedName, chosen);
    // Once true it stays true, so a later attempt in which everything fails does not hide an
    // earlier success.
    restored = restored || !result.restored.empty();
    std::wstring text = std::to_wstring(result.restored.size()) + L" put back.";
    for (const std::wstring& failure : result.failures)
        text += L"\nFailed: " + failure;
    if (!result.aside.empty())
        text += L"\nWhat stood in the way was moved aside into " + result.aside;
    ::MessageBoxW(hwnd, text.c_str(), L"Restore Kept Files",
                  MB_OK | (result.failures.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
    FillEntries();
}

bool RestoreDlg::OnControlEvent(WindowMessage* message) {
    if (putBackButton.IsEvent(message, BN_CLICKED)) {
        PutBack();
        return true;
    }
    if (closeButton.IsEvent(message, BN_CLICKED)) {
        // The end code carries no answer here, as RestoreFromRun reads the restored flag instead.
        Destroy(0);
        return true;
    }
    return false;
}

bool RestoreFromRun(HWND owner, const std::wstring& root, const std::wstring& datedName) {
    RestoreDlg dialog;
    dialog.root = root;
    dialog.datedName = datedName;
    dialog.BeginDialog(owner);
    return dialog.restored;
}
