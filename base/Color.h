#pragma once
// Colour values and their hue-saturation-lightness form.
#include <windows.h>

struct Hsl {
    double hue;        // degrees, 0 to 360 inclusive
    double saturation; // 0 to 1
    double lightness;  // 0 to 1
};

Hsl RgbToHsl(COLORREF colour);
COLORREF HslToRgb(const Hsl& hsl);
inline COLORREF HslToRgb(double h, double s, double l) {
    return HslToRgb(Hsl{h, s, l});
}

namespace Sys {

class Color {
public:
    Color(COLORREF value = 0) : color(value) {}
    virtual ~Color() = default;

    COLORREF Get() const { return color; }
    void Set(COLORREF value) { color = value; }

    double GetLightness() const;
    // Same hue and saturation at the given lightness (clamped to 0..1).
    void SetLightness(double lightness);
    // The colour with delta added to each channel, clamped; the held colour is unchanged.
    COLORREF Brighten(int delta) const;
    // A washed-out version of the colour; the held colour is unchanged.
    COLORREF Pale() const;

private:
    COLORREF color;
};

} // namespace Sys
