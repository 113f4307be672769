/*
 * Measures the four font families through a device context and keeps the results for the PDF font
 * objects. Load selects a temporary font, copies its outline metrics and character widths, and
 * sets family only once the metrics were read, so family tells later code whether the record is
 * usable. Advance then answers from the stored widths alone.
 */
#include "cg/PdfFontMetrics.h"

#include "base/GdiHandles.h"

#include <cwchar>

namespace CG {

namespace {
// These three tables share one index, the family number; an index out of range falls back to the
// first entry.
const wchar_t* const faces[PDF_FONT_COUNT] = {L"Arial", L"Courier New", L"Times New Roman", L"Symbol"};
const char* const names[PDF_FONT_COUNT] = {"F1", "F2", "F3", "F4"};
const char* const baseFonts[PDF_FONT_COUNT] = {"ArialMT", "CourierNewPSMT", "TimesNewRomanPSMT", "SymbolMT"};
} // namespace

const wchar_t* PdfFontFace(int family) {
    return family >= 0 && family < PDF_FONT_COUNT ? faces[family] : faces[0];
}
const char* PdfFontName(int family) {
    return family >= 0 && family < PDF_FONT_COUNT ? names[family] : names[0];
}
const char* PdfBaseFont(int family) {
    return family >= 0 && family < PDF_FONT_COUNT ? baseFonts[family] : baseFonts[0];
}

void PdfFontMetrics::Reset() {
    *this = PdfFontMetrics();
}

int PdfFontMetrics::Advance(wchar_t c) const {
    const unsigned code = c;
    const ABC& abc = widths[(code >= FIRST_CHAR && code <= LAST_CHAR ? code : L' ') - FIRST_CHAR];
    // abcA and abcC can be negative, so abcB is cast to int to keep the sum signed. 'A', code 65,
    // is read from widths[33].
    return abc.abcA + (int)abc.abcB + abc.abcC;
}

bool PdfFontMetrics::Load(HDC dc, int familyIndex) {
    Reset();
    LOGFONTW description = {};
    // A negative height asks for the em height, not the height of the character cell.
    description.lfHeight = -1000;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfPitchAndFamily = VARIABLE_PITCH;
    // The structure was zeroed, so copying one character less than its size keeps the closing
    // null.
    wcsncpy(description.lfFaceName, PdfFontFace(familyIndex), LF_FACESIZE - 1);
    Sys::UniqueFont font(CreateFontIndirectW(&description));
    if (!font)
        return false;
    HGDIOBJ previous = SelectObject(dc, font.get());
    OUTLINETEXTMETRICW metrics = {};
    metrics.otmSize = sizeof metrics;
    const bool measured = GetOutlineTextMetricsW(dc, sizeof metrics, &metrics) != 0;
    if (measured) {
        ascent = metrics.otmAscent;
        capHeight = (int)metrics.otmsCapEmHeight;
        descent = metrics.otmDescent;
        fontBBox = metrics.otmrcFontBox;
        italicAngle = metrics.otmItalicAngle;
        avgWidth = metrics.otmTextMetrics.tmAveCharWidth;
        height = metrics.otmTextMetrics.tmHeight;
        maxWidth = metrics.otmTextMetrics.tmMaxCharWidth;
        leading = metrics.otmTextMetrics.tmExternalLeading + metrics.otmTextMetrics.tmInternalLeading;
        xHeight = (int)metrics.otmsXHeight;
        family = familyIndex;
        if (!GetCharABCWidthsW(dc, FIRST_CHAR, LAST_CHAR, widths)) {
            // Without ABC widths the plain advance goes into B with A and C at 0, so Advance gives
            // the right sum either way.
            INT plain[CHAR_COUNT] = {};
            GetCharWidthW(dc, FIRST_CHAR, LAST_CHAR, plain);
            for (int i = 0; i < CHAR_COUNT; ++i)
                widths[i] = ABC{0, (UINT)plain[i], 0};
        }
    }
    // The font leaves the device context before it is deleted.
    SelectObject(dc, previous);
    return measured;
}

void LoadPdfFonts(PdfFontMetrics (&fonts)[PDF_FONT_COUNT]) {
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    for (int i = 0; i < PDF_FONT_COUNT; ++i)
        fonts[i].Load(dc, i);
    ReleaseDC(desktop, dc);
}

} // namespace CG
