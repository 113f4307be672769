/*
 * Shows failed actions in a modal list and can copy them to the clipboard as tab-separated text.
 * ShowFailedActions copies the rows and the heading into a dialog object, CreateChildControls
 * builds the controls, and OnInitDialog fills the list from the same rows that the Copy button
 * later turns into text. The rows must therefore be set before BeginDialog. The dialog's own
 * heading and FailedNotice both build on FailedCountText, so their counts read alike.
 */
#include "app/FailedActionsDlg.h"

#include "cg/Font.h"
#include "base/Units.h"
#include "win/DialogTemplate.h"

#include <cstring>

namespace {
enum : int {
    ID_HEADING = 1000,
    ID_LIST = 1001,
    ID_COPY = 1002,
    ID_CLOSE = 1003,
};

const wchar_t* const COLUMNS[] = {L"Action", L"Side", L"Path", L"Reason"};
// Column widths in centimetres; the reason takes what is left.
const double COLUMN_CM[] = {3.4, 1.4, 7.0};

const DWORD LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
const DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;

// Returns true only when the clipboard has taken the text. Once the clipboard is open, every path
// reaches CloseClipboard, since other programs cannot open it until then.
bool CopyToClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner))
        return false;
    bool copied = false;
    // The terminating null is part of CF_UNICODETEXT, hence the extra character: ten characters
    // need 22 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (EmptyClipboard()) {
        // SetClipboardData wants movable memory. The wrapper stays the owner until release()
        // below, so a failed lock or hand-over does not leak it.
        Sys::UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
        if (void* locked = memory ? GlobalLock(memory.get()) : nullptr) {
            memcpy(locked, text.c_str(), bytes);
            GlobalUnlock(memory.get());
            // The clipboard owns the memory once it has taken it.
            if (SetClipboardData(CF_UNICODETEXT, memory.get())) {
                memory.release();
                copied = true;
            }
        }
    }
    CloseClipboard();
    return copied;
}
} // namespace

std::wstring FailedActionsText(const std::vector<FailedActionRow>& rows) {
    std::wstring text = L"Action\tSide\tPath\tReason\r\n";
    for (const FailedActionRow& row : rows)
        text += row.action + L"\t" + row.side + L"\t" + row.path + L"\t" + row.reason + L"\r\n";
    return text;
}

std::wstring FailedCountText(size_t count) {
    return std::to_wstring(count) + (count == 1 ? L" action failed" : L" actions failed");
}

std::wstring FailedNotice(size_t count) {
    return FailedCountText(count) +
           (count == 1 ? L": its row is still planned" : L": their rows are still planned");
}

void FailedActionsDlg::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    Win::SetDefaultTemplate(dialogTemplate);
    Win::SetTemplateSizeCm(dialogTemplate, 20.0, 9.0);
}

void FailedActionsDlg::CreateChildControls() {
    SetText(L"Failed Actions");
    if (headingText.empty())
        headingText = FailedCountText(rows.size()) +
                      (rows.size() == 1 ? L". What it would have changed is still planned."
                                        : L". What they would have changed is still planned.");
    heading.CreateCm(0, headingText.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 0.2, 0.2, 19.6, 0.6, hwnd,
                     ID_HEADING);
    list.CreateCm(WS_EX_CLIENTEDGE, L"", LIST_STYLE, 0.2, 0.9, 19.6, 6.9, hwnd, ID_LIST);
    copyButton.CreateCm(0, L"Copy", BUTTON_STYLE, 15.2, 8.1, 2.2, 0.65, hwnd, ID_COPY);
    closeButton.CreateCm(0, L"Close", BUTTON_STYLE | BS_DEFPUSHBUTTON, 17.6, 8.1, 2.2, 0.65, hwnd, ID_CLOSE);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The controls only borrow the font; the member keeps it alive while they draw with it.
    CreateArialFontCm(font, 0.3175);
    for (Win::Module* control :
         std::initializer_list<Win::Module*>{&heading, &list, &copyButton, &closeButton})
        control->SetFont(font.get());
}

void FailedActionsDlg::OnInitDialog(WindowMessage* message) {
    RECT listRect = {};
    GetClientRect(list.GetHwnd(), &listRect);
    // Room for a vertical scroll bar is set aside first, so that a long list does not need a
    // horizontal one too. The first three columns take 3.4 + 1.4 + 7.0 = 11.8 cm of a list 19.6 cm
    // wide, which leaves a little under 7.8 cm for the reason.
    int left = listRect.right - GetSystemMetrics(SM_CXVSCROLL);
    for (int column = 0; column < 4; ++column) {
        int width = column < 3 ? CmToPixels(COLUMN_CM[column]) : left;
        // If the fixed columns leave less than 3 cm, or even a negative width, the reason still
        // gets 3 cm.
        if (column == 3 && width < CmToPixels(3.0))
            width = CmToPixels(3.0);
        list.InsertColumn(column, COLUMNS[column], width, LVCFMT_LEFT);
        left -= width;
    }
    for (const FailedActionRow& row : rows) {
        const int item = list.InsertItem(list.GetItemCount(), row.action.c_str(), -1);
        // A negative index means that no item was added, so there is nothing to attach the other
        // cells to.
        if (item < 0)
            continue;
        list.SetItemText(item, 1, row.side.c_str());
        list.SetItemText(item, 2, row.path.c_str());
        list.SetItemText(item, 3, row.reason.c_str());
    }
    SetFocus(closeButton.GetHwnd());
    // Focus was set here.
    message->result = FALSE;
}

bool FailedActionsDlg::OnControlEvent(WindowMessage* message) {
    if (copyButton.IsEvent(message, BN_CLICKED)) {
        CopyToClipboard(hwnd, FailedActionsText(rows));
        return true;
    }
    if (closeButton.IsEvent(message, BN_CLICKED)) {
        Destroy(1);
        return true;
    }
    return Win::Dialog::OnControlEvent(message);
}

void ShowFailedActions(HWND owner, const std::vector<FailedActionRow>& rows, const std::wstring& heading) {
    FailedActionsDlg dialog;
    dialog.rows = rows;
    dialog.headingText = heading;
    dialog.BeginDialog(owner);
}
