/*
 * Converts colours between channel values and hue, saturation and lightness, and builds the Color
 * operations on that. SetLightness and Pale convert, change the parts and convert back; Brighten
 * works on the channels directly. Hue is in degrees, the other two parts run from 0 to 1.
 */
#include "base/Color.h"

namespace {
double Clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Corrects by one turn only, which is enough for a hue of 0 to 360 moved by 120 either way.
double Wrap(double x) {
    if (x > 360)
        x -= 360;
    if (x < 0)
        x += 360;
    return x;
}

// Rises from p to q over 60 degrees, stays at q up to 180, falls back by 240 and is p for the
// rest.
int Channel(double p, double q, double x) {
    x = Wrap(x);
    double v;
    if (x < 60)
        v = p + (q - p) * x / 60;
    else if (x < 180)
        v = q;
    else if (x < 240)
        v = p + (q - p) * (240 - x) / 60;
    else
        v = p;
    return (int)(v * 255 + 0.5);
}
} // namespace

Hsl RgbToHsl(COLORREF colour) {
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    enum { RED, GREEN, BLUE } which;
    int mx, mn;
    if (r < g) {
        mx = g, mn = r, which = GREEN;
    } else {
        mx = r, mn = g, which = RED;
    }
    if (b > mx)
        mx = b, which = BLUE;
    if (b < mn)
        mn = b;
    Hsl out{0, 0, 0};
    // Greys have no hue, and their zero spread would be a divisor below.
    if (mx == mn) {
        out.lightness = Clamp01(mx / 255.0);
        return out;
    }
    out.lightness = Clamp01((mx + mn) / 510.0);
    double d = mx - mn;
    // RGB(255, 10, 10) has a spread of 245 and lightness 265 / 510, about 0.52, so saturation is
    // 245 / (510 - 265) = 1.
    out.saturation = Clamp01(out.lightness <= 0.5 ? d / (mx + mn) : d / (510.0 - mx - mn));
    double h;
    // Red as the largest channel gives 300 to 420 here, and the loop below brings 420 to 60. Pure
    // red stays at 360.
    if (which == RED)
        h = (g - b) * 60 / d + 360;
    else if (which == GREEN)
        h = (b - r) * 60 / d + 120;
    else
        h = (r - g) * 60 / d + 240;
    while (h < 0)
        h += 360;
    while (h > 360)
        h -= 360;
    out.hue = h;
    return out;
}

COLORREF HslToRgb(const Hsl& hsl) {
    double h = hsl.hue, s = hsl.saturation, l = hsl.lightness;
    if (s == 0) {
        int grey = ((int)(l * 255)) & 0xFF;
        return RGB(grey, grey, grey);
    }
    // q is the largest channel and p the smallest: lightness 0.5 with saturation 1 gives 1 and 0.
    double q = l <= 0.5 ? l + l * s : l + s - l * s;
    double p = 2 * l - q;
    int red = Channel(p, q, h + 120), green = Channel(p, q, h), blue = Channel(p, q, h - 120);
    return (COLORREF)((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

namespace Sys {

double Color::GetLightness() const {
    return RgbToHsl(color).lightness;
}

void Color::SetLightness(double lightness) {
    Hsl hsl = RgbToHsl(color);
    hsl.lightness = Clamp01(lightness);
    color = HslToRgb(hsl);
}

COLORREF Color::Brighten(int delta) const {
    if (delta == 0)
        return color;
    auto shift = [delta](int c) {
        int v = c + delta;
        return delta > 0 ? (v > 255 ? 255 : v) : (v < 0 ? 0 : v);
    };
    return RGB(shift(GetRValue(color)), shift(GetGValue(color)), shift(GetBValue(color)));
}

// Keeps a fifth of the saturation and adds a tenth to the lightness, so black stays black.
COLORREF Color::Pale() const {
    Hsl hsl = RgbToHsl(color);
    hsl.saturation = Clamp01(hsl.saturation * 0.2);
    hsl.lightness = Clamp01(hsl.lightness * 1.1);
    return HslToRgb(hsl);
}

} // namespace Sys
