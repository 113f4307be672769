#pragma once
// A brush that owns its handle and keeps the description it was made from.
#include <windows.h>

namespace CG {

class Brush {
public:
    Brush() = default;
    virtual ~Brush();
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // A solid brush of that colour, replacing the one held; null on failure.
    HBRUSH Create(COLORREF color);

    HBRUSH GetHandle() const { return handle; }
    const LOGBRUSH& GetDescription() const { return logBrush; }

private:
    HBRUSH handle = nullptr;
    LOGBRUSH logBrush = {BS_NULL, 0, 0};
};

} // namespace CG
