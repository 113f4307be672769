/*
 * Makes solid GDI pens, freeing the held one before creating its replacement.
 */
#include "cg/Pen.h"

namespace CG {

HPEN Pen::Create(int width, COLORREF color) {
    handle.reset();
    handle.reset(CreatePen(PS_SOLID, width, color));
    if (handle)
        logPen = {PS_SOLID, {width, 0}, color};
    return handle.get();
}

} // namespace CG
