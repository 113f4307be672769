#pragma once
// A clipping region that owns its handle.
#include <windows.h>

namespace CG {

class Region {
public:
    Region() = default;
    virtual ~Region() {
        if (handle)
            DeleteObject(handle);
    }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // A rectangular region in device units, replacing the one held; null on failure.
    HRGN CreateRect(int left, int top, int right, int bottom) {
        if (handle)
            DeleteObject(handle);
        handle = CreateRectRgn(left, top, right, bottom);
        return handle;
    }
    HRGN GetHandle() const { return handle; }

private:
    HRGN handle = nullptr;
};

} // namespace CG
