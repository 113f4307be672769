#pragma once
// Character widths of the font selected in a device context, for breaking lines without asking the
// device for every trial.
#include <windows.h>

#include <cstddef>

namespace CG {

class TextExtent {
public:
    explicit TextExtent(HDC dc);
    virtual ~TextExtent() = default;

    // Sum of the widths of the characters, each looked up by the low byte of its code.
    double Width(const wchar_t* characters, size_t count) const;
    double CharWidth(wchar_t c) const { return widths[c & 0xFF]; }
    double LineHeight() const { return lineHeight; }

private:
    double widths[256] = {};
    double lineHeight = 0;
};

} // namespace CG
