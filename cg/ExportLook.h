#pragma once
// What an export changes on a control (size, font, option), taken before it draws for its target
// and put back when the export is done, whatever the outcome.
#include "cg/IExportableEx.h"

namespace CG {

class SavedLook {
public:
    explicit SavedLook(Win::IExportableEx& control)
        : control(control), font(control.GetFont()), option(control.GetOption()) {
        control.GetExportSize(width, height);
    }
    ~SavedLook() {
        control.SetOption(option);
        control.SetFont(font);
        control.SetExportSize(width, height);
    }
    SavedLook(const SavedLook&) = delete;
    SavedLook& operator=(const SavedLook&) = delete;

    Win::IExportableEx& control;
    const HFONT font;
    const int option;
    int width = 0;
    int height = 0;
};

} // namespace CG
