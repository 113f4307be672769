#pragma once
// A pen that owns its handle and keeps the description it was made from.
#include "base/GdiHandles.h"

#include <windows.h>

namespace CG {

class Pen {
public:
    Pen() = default;
    virtual ~Pen() = default;
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    // A solid pen of that width and colour, replacing the one held; null on failure.
    HPEN Create(int width, COLORREF color);

    HPEN GetHandle() const { return handle.get(); }
    const LOGPEN& GetDescription() const { return logPen; }

private:
    Sys::UniquePen handle;
    LOGPEN logPen = {PS_NULL, {1, 0}, 0};
};

} // namespace CG
