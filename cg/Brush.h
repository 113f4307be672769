#pragma once
// A brush that owns its handle and keeps the description it was made from.
#include "base/GdiHandles.h"

#include <windows.h>

namespace CG {

class Brush {
public:
    Brush() = default;
    virtual ~Brush() = default;
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // A solid brush of that colour, replacing the one held; null on failure.
    HBRUSH Create(COLORREF color);

    HBRUSH GetHandle() const { return handle.get(); }
    const LOGBRUSH& GetDescription() const { return logBrush; }

private:
    Sys::UniqueBrush handle;
    LOGBRUSH logBrush = {BS_NULL, 0, 0};
};

} // namespace CG
