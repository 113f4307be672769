#include "cg/Pen.h"

namespace CG {

Pen::~Pen() {
    if (handle)
        DeleteObject(handle);
}

HPEN Pen::Create(int width, COLORREF color) {
    if (handle) {
        DeleteObject(handle);
        handle = nullptr;
    }
    handle = CreatePen(PS_SOLID, width, color);
    if (handle)
        logPen = {PS_SOLID, {width, 0}, color};
    return handle;
}

} // namespace CG
