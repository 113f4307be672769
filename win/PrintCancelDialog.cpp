/*
 * Runs the status window of one cancellable print job. Create resets the shared job record and
 * builds the dialog from a template in memory, with WM_INITDIALOG adding the status text and the
 * Cancel button. While pages print, SetStatus changes the text and AbortProcedure pumps messages,
 * so a click reaches Procedure, which sets job.cancelled for the next AbortProcedure or Cancelled
 * call to report. Create must run before each job, since nothing else clears the flag.
 */
#include "win/PrintCancelDialog.h"

#include "base/Units.h"
#include "win/DialogTemplate.h"
#include "win/Module.h"

namespace Win {

namespace {

// Windows calls the abort and dialog procedures without an object pointer, so what they share with
// the methods lives outside the class.
struct PrintJob {
    bool cancelled = false;
    HWND dialog = nullptr;
    HWND status = nullptr;
};
PrintJob job;

HWND CreateChildCm(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, double x,
                   double y, double cx, double cy, int id) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, CmToPixels(x), CmToPixels(y),
                           CmToPixels(cx), CmToPixels(cy), parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleInstance(), nullptr);
}

} // namespace

PrintCancelDialog::~PrintCancelDialog() {
    Destroy();
}

bool PrintCancelDialog::Create(HWND owner, const std::wstring& caption) {
    Destroy();
    job.cancelled = false;
    DialogTemplate block;
    DLGTEMPLATE* dialogTemplate = block.Get();
    if (!dialogTemplate)
        return false;
    SetDefaultTemplate(*dialogTemplate);
    SetTemplateSizeCm(*dialogTemplate, 10.0, 5.0);
    HWND dialog = CreateDialogIndirectParamW(GetModuleInstance(), dialogTemplate, owner, Procedure, 0);
    if (!dialog)
        return false;
    job.dialog = dialog;
    // The status control exists already: WM_INITDIALOG ran inside CreateDialogIndirectParamW.
    job.status = GetDlgItem(dialog, StatusId);
    SetWindowTextW(dialog, caption.c_str());
    return true;
}

void PrintCancelDialog::SetStatus(const wchar_t* status) {
    if (!job.status || !IsWindow(job.status))
        return;
    SetWindowTextW(job.status, status);
    // No message loop runs while a page prints.
    UpdateWindow(job.status);
}

void PrintCancelDialog::Destroy() {
    if (job.dialog && IsWindow(job.dialog))
        DestroyWindow(job.dialog);
    job.dialog = nullptr;
    job.status = nullptr;
}

bool PrintCancelDialog::Cancelled() {
    return job.cancelled;
}

BOOL CALLBACK PrintCancelDialog::AbortProcedure(HDC, int) {
    if (job.cancelled)
        return FALSE;
    MSG msg;
    // The flag is tested before each message because the one just dispatched may have been the
    // Cancel click.
    while (!job.cancelled && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Not ours to take: the program's own loop ends on it after the job.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Without this the loop would fetch the reposted WM_QUIT again and never end.
            break;
        }
        if (!job.dialog || !IsDialogMessageW(job.dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return job.cancelled ? FALSE : TRUE;
}

INT_PTR CALLBACK PrintCancelDialog::Procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        CreateChildCm(dialog, L"STATIC", L"Printing page 1 out of 1", SS_CENTER, 0.5, 0.5, 6.0, 1.0,
                      StatusId);
        CreateChildCm(dialog, L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0.5, 1.0 + 2 * 0.5, 6.0, 1.0,
                      CancelId);
        return TRUE;
    case WM_COMMAND: {
        job.cancelled = true;
        HWND owner = GetWindow(dialog, GW_OWNER);
        // The owner is enabled before the dialog goes: Windows does not activate a disabled
        // window, so another program's could come to the front.
        if (owner)
            EnableWindow(owner, TRUE);
        job.dialog = nullptr;
        job.status = nullptr;
        DestroyWindow(dialog);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace Win
