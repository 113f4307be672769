#pragma once
// The parameters of the colour dialog; all colour dialogs of the process share one table of
// custom colours, which every construction sets to the program's sixteen.
#include <windows.h>
#include <commdlg.h>

namespace Win {

class ColorDlg {
public:
    ColorDlg();
    ColorDlg(const ColorDlg&) = delete;
    ColorDlg& operator=(const ColorDlg&) = delete;

    // Runs the dialog; true when the user confirmed (the colour is in cc.rgbResult).
    bool Show();

    CHOOSECOLORW cc;
};

// The process-wide custom colours.
COLORREF* CustomColors();

} // namespace Win
