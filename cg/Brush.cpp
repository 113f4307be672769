#include "cg/Brush.h"

namespace CG {

Brush::~Brush() {
    if (handle)
        DeleteObject(handle);
}

HBRUSH Brush::Create(COLORREF color) {
    if (handle) {
        DeleteObject(handle);
        handle = nullptr;
    }
    handle = CreateSolidBrush(color);
    if (handle)
        logBrush = {BS_SOLID, color, 0};
    else
        logBrush = {BS_NULL, 0, 0};
    return handle;
}

} // namespace CG
