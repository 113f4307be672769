/*
 * Fills a dialog template, converts its size between centimetres, dialog units and pixels, and
 * holds the locked memory it lives in.
 */
#include "win/DialogTemplate.h"

#include "base/Units.h"

namespace Win {

void SetDefaultTemplate(DLGTEMPLATE& dialogTemplate) {
    dialogTemplate.style = DefaultDialogStyle;
    dialogTemplate.dwExtendedStyle = 0;
    dialogTemplate.cdit = 0;
    dialogTemplate.x = 0;
    dialogTemplate.y = 0;
    dialogTemplate.cx = 100;
    dialogTemplate.cy = 80;
}

void SetTemplateSizeCm(DLGTEMPLATE& dialogTemplate, double widthCm, double heightCm) {
    LONG base = GetDialogBaseUnits();
    int dpi = GetDisplayDpi();
    int widthPixels = (int)(dpi * widthCm / 2.54 + 0.5);
    int heightPixels = (int)(dpi * heightCm / 2.54 + 0.5);
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. At 96 dpi and a base of 8 by 16, 10 cm are 378 pixels and 189 units.
    dialogTemplate.cx = (short)(int)(widthPixels * 4.0 / LOWORD(base) + 0.5);
    dialogTemplate.cy = (short)(int)(heightPixels * 8.0 / HIWORD(base) + 0.5);
}

SIZE TemplateClientSize(const DLGTEMPLATE& dialogTemplate) {
    LONG base = GetDialogBaseUnits();
    short cx = (short)dialogTemplate.cx;
    short cy = (short)dialogTemplate.cy;
    // The way back: 100 by 80 units on a base of 8 by 16 give 200 by 160 pixels.
    return {(LONG)(cx * LOWORD(base) * 0.25 + 0.5), (LONG)(cy * HIWORD(base) * 0.125 + 0.5)};
}

DialogTemplate::DialogTemplate() {
    memory.reset(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DialogTemplateSize));
    if (memory)
        locked = static_cast<DLGTEMPLATE*>(GlobalLock(memory.get()));
    if (locked)
        SetDefaultTemplate(*locked);
}

DialogTemplate::~DialogTemplate() {
    // The memory is unlocked before it goes.
    if (locked)
        GlobalUnlock(memory.get());
}

} // namespace Win
