#pragma once
// The in-memory dialog template: a DLGTEMPLATE with empty menu, class and title words, in a
// zero-filled block of global memory that lives while the dialog runs.
#include "base/UniqueHandle.h"

#include <windows.h>

namespace Win {

// WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER
const DWORD DefaultDialogStyle = 0x90C80880;
const int DialogTemplateSize = 30;

// Style, extended style, item count, position and size of a new template.
void SetDefaultTemplate(DLGTEMPLATE& dialogTemplate);
// A size in centimetres on the display as the template's dialog units (system font).
void SetTemplateSizeCm(DLGTEMPLATE& dialogTemplate, double widthCm, double heightCm);
// The client size in pixels that a template of cx by cy dialog units gives.
SIZE TemplateClientSize(const DLGTEMPLATE& dialogTemplate);

class DialogTemplate {
public:
    DialogTemplate();
    ~DialogTemplate();
    DialogTemplate(const DialogTemplate&) = delete;
    DialogTemplate& operator=(const DialogTemplate&) = delete;

    // The template with its defaults written; null when the memory could not be had.
    DLGTEMPLATE* Get() { return locked; }

private:
    Sys::UniqueGlobal memory;
    DLGTEMPLATE* locked = nullptr;
};

} // namespace Win
