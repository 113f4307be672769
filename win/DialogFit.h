#pragma once
// Sizing a dialog from what it holds, instead of from a size fixed beforehand.
#include <windows.h>

namespace Win {

// Makes the dialog's client area end margin pixels right of and below its children that are to be
// seen (WS_VISIBLE), the dialog staying centred where it stood.
void FitClientToChildren(HWND dialog, int margin);

} // namespace Win
