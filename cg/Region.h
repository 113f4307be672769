#pragma once
// A clipping region that owns its handle.
#include "base/GdiHandles.h"

#include <windows.h>

namespace CG {

class Region {
public:
    Region() = default;
    virtual ~Region() = default;
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // A rectangular region in device units, replacing the one held; null on failure.
    HRGN CreateRect(int left, int top, int right, int bottom) {
        handle.reset();
        handle.reset(CreateRectRgn(left, top, right, bottom));
        return handle.get();
    }
    HRGN GetHandle() const { return handle.get(); }

private:
    Sys::UniqueRegion handle;
};

} // namespace CG
