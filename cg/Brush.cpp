/*
 * Keeps handle and description in step: a failed creation leaves both empty.
 */
#include "cg/Brush.h"

namespace CG {

HBRUSH Brush::Create(COLORREF color) {
    handle.reset();
    handle.reset(CreateSolidBrush(color));
    if (handle)
        logBrush = {BS_SOLID, color, 0};
    else
        logBrush = {BS_NULL, 0, 0};
    return handle.get();
}

} // namespace CG
