#pragma once
// The metrics of the four standard font families a PDF page can use (Arial, Courier New, Times
// New Roman, Symbol), measured from the system's fonts at 1000 units to the em, so that every
// value is in thousandths of an em as PDF font dictionaries want them.
#include <windows.h>

namespace CG {

struct PdfFontMetrics {
    static const int FIRST_CHAR = 32;
    static const int LAST_CHAR = 255;
    static const int CHAR_COUNT = LAST_CHAR - FIRST_CHAR + 1;

    int objectNumber = 0;
    int widthsObject = 0;
    int descriptorObject = 0;
    int ascent = 0;
    int capHeight = 0;
    int descent = 0;
    int flags = 32;
    RECT fontBBox = {0, 0, 0, 0};
    int italicAngle = 0;
    int avgWidth = 0;
    int height = 0;
    int maxWidth = 0;
    int leading = 0;
    int xHeight = 0;
    // 0 to 3; -1 while not loaded.
    int family = -1;
    ABC widths[CHAR_COUNT] = {};

    // Measures the family's font on the device context; false (and a reset record) when the font
    // gives no outline metrics.
    bool Load(HDC dc, int familyIndex);
    void Reset();
    // A + B + C of a character; one outside 32..255 counts as the space.
    int Advance(wchar_t c) const;
};

// The families: "F1" to "F4" with their base fonts and the system face they are measured with.
const int PDF_FONT_COUNT = 4;
const wchar_t* PdfFontFace(int family);
const char* PdfFontName(int family);
const char* PdfBaseFont(int family);

// All four families measured on the desktop window's device context.
void LoadPdfFonts(PdfFontMetrics (&fonts)[PDF_FONT_COUNT]);

} // namespace CG
