#pragma once
// The small dialog that shows which page is printing and lets the user cancel the job, and the
// abort procedure that keeps it alive between pages. Only one print job runs at a time, so the
// cancelled flag, the dialog and its status text are shared by the two.
#include <windows.h>

#include <string>

namespace Win {

class PrintCancelDialog {
public:
    enum : int { CancelId = 100, StatusId = 101 };

    PrintCancelDialog() = default;
    ~PrintCancelDialog();
    PrintCancelDialog(const PrintCancelDialog&) = delete;
    PrintCancelDialog& operator=(const PrintCancelDialog&) = delete;

    // Shows the modeless dialog owned by owner, with that caption; clears the cancelled flag.
    bool Create(HWND owner, const std::wstring& caption);
    static void SetStatus(const wchar_t* status);
    // Destroys the dialog unless the user's Cancel did already.
    void Destroy();

    // Whether the user cancelled the job running now.
    static bool Cancelled();
    // Installed with SetAbortProc: false once cancelled; otherwise dispatches the waiting messages
    // (the dialog's through IsDialogMessageW) and gives true while not cancelled.
    static BOOL CALLBACK AbortProcedure(HDC printerDc, int error);

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace Win
