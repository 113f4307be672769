// The help command.
#include "app/PairVane.h"

#include "app/HelpDlg.h"

void PairVane::ShowHelp() {
    ShowHelpDialog(hwnd);
}
