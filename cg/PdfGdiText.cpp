// Text with the metrics of the four standard families, as PDF text objects.
#include "cg/PdfGdi.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

namespace CG {

namespace {
const double PI = 3.14159265358979323846;

int RoundHalfUp(double value) {
    return (int)std::floor(value + 0.5);
}
} // namespace

// Looks for part of the name, ignoring case, and the first match wins: "Courier New" gives 1,
// "Times New Roman" 2, and an unlisted name falls back to 0. The result selects both the metrics
// and the font name in the page.
int PdfGdi::Family() const {
    std::wstring face = font.lfFaceName;
    for (wchar_t& c : face)
        c = (wchar_t)std::towlower(c);
    if (face.find(L"arial") != std::wstring::npos)
        return 0;
    if (face.find(L"courier") != std::wstring::npos)
        return 1;
    if (face.find(L"times") != std::wstring::npos || face.find(L"roman") != std::wstring::npos)
        return 2;
    if (face.find(L"symbol") != std::wstring::npos)
        return 3;
    return 0;
}

// In pixels. The sign of lfHeight is dropped, so -960 and 960 both mean 960 pixels, or 12 points.
double PdfGdi::FontSize() const {
    return std::abs(font.lfHeight);
}

double PdfGdi::TextWidth(const wchar_t* characters, int count) const {
    const PdfFontMetrics& metrics = fonts[Family()];
    // Advances are whole thousandths of the font size and are scaled once at the end, so no
    // rounding builds up per character: a sum of 1500 at 960 pixels is 1440 pixels.
    long long sum = 0;
    for (int i = 0; i < count; ++i)
        sum += metrics.Advance(characters[i]);
    return FontSize() / 1000.0 * (double)sum;
}

bool PdfGdi::TextOutAt(double x, double y, const wchar_t* characters, int count) {
    const int family = Family();
    const PdfFontMetrics& metrics = fonts[family];
    const double s = FontSize();
    const double w = TextWidth(characters, count);
    // TA_CENTER contains the bit of TA_RIGHT, so centring has to be tested first and against its
    // full mask; otherwise centred text would be taken for right-aligned.
    if ((textAlign & TA_CENTER) == TA_CENTER)
        x -= RoundHalfUp(w / 2);
    else if (textAlign & TA_RIGHT)
        x -= w;
    // PDF places text by its baseline, so a position given as the top moves down by the ascent.
    if (!(textAlign & (TA_BOTTOM | TA_BASELINE)))
        y += RoundHalfUp(metrics.ascent * s / 1000.0);

    EmitFill(textColor);
    Emit("BT");
    const Point at = Map(x, y);
    if (font.lfEscapement != 0) {
        // Escapement is in tenths of a degree, counter-clockwise: 450 is 45 degrees, and cosine
        // and sine are both 0.70711 in the matrix.
        const double theta = (font.lfEscapement / 10) * PI / 180.0;
        Emit("%.5f %.5f %.5f %.5f %.5f %.5f Tm", std::cos(theta), std::sin(theta), -std::sin(theta),
             std::cos(theta), at.x, at.y);
    } else {
        // BT resets the text matrix, so this offset counts from the page origin and not from the
        // previous text.
        Emit("%.4f %.4f TD", at.x, at.y);
    }
    Emit("/%s %.4f Tf", PdfFontName(family), s / P);
    // The page keeps one byte per character, the low one: the escapes go by that byte, so that a
    // character above 255 whose low byte is "(", ")" or "\\" cannot end the string, and one whose
    // low byte is a control character (a 0 would end the line) is written as an octal escape.
    std::wstring shown = L"(";
    for (int i = 0; i < count; ++i) {
        // For example, U+0128 becomes byte 28 hexadecimal, an opening bracket, and is then escaped
        // below.
        const wchar_t c = wchar_t(characters[i] & 0xFF);
        if (c == L'(' || c == L')' || c == L'\\') {
            shown += L'\\';
            shown += c;
        } else if (c < 0x20) {
            // A tab becomes \011. Always using three digits keeps a digit that follows in the text
            // from being read as part of the escape.
            wchar_t octal[8];
            swprintf(octal, 8, L"\\%03o", unsigned(c));
            shown += octal;
        } else {
            shown += c;
        }
    }
    shown += L") Tj";
    EmitLine(shown);
    Emit("ET");
    // Records that the page refers to this font; a set, so repeated use adds nothing.
    page.fonts.insert(family);
    EmitCurrentFill();
    return true;
}

bool PdfGdi::TextOut(int x, int y, const wchar_t* characters, int count) {
    if (!characters || count <= 0)
        return true;
    return TextOutAt(x, y, characters, count);
}

bool PdfGdi::TextOut(int x, int y, const std::wstring& text) {
    if (text.empty())
        return true;
    // Takes the length from the string object, so characters after an embedded zero are written
    // too, unlike in the overload below.
    return TextOutAt(x, y, text.c_str(), (int)text.size());
}

bool PdfGdi::TextOut(int x, int y, const wchar_t* text) {
    if (!text || !*text)
        return true;
    return TextOutAt(x, y, text, (int)wcslen(text));
}

bool PdfGdi::GetTextExtent(const wchar_t* text, SIZE& size) {
    const PdfFontMetrics& metrics = fonts[Family()];
    const double s = FontSize();
    // Null text has no width but still gets the line height.
    size.cx = text ? RoundHalfUp(TextWidth(text, (int)wcslen(text))) : 0;
    size.cy = RoundHalfUp((metrics.descent + metrics.ascent + metrics.leading) * s / 1000.0);
    return true;
}

bool PdfGdi::GetTextExtent(const std::wstring& text, SIZE& size) {
    const PdfFontMetrics& metrics = fonts[Family()];
    const double s = FontSize();
    size.cx = RoundHalfUp(TextWidth(text.c_str(), (int)text.size()));
    size.cy = RoundHalfUp((metrics.descent + metrics.ascent + metrics.leading) * s / 1000.0);
    return true;
}

int PdfGdi::GetTextWidth(const wchar_t* text) {
    SIZE size = {0, 0};
    GetTextExtent(text, size);
    return size.cx;
}

bool PdfGdi::GetTextMetrics(TEXTMETRICW& metrics) {
    const PdfFontMetrics& family = fonts[Family()];
    const double s = FontSize() / 1000.0;
    // Fields not filled in below read as 0 instead of whatever the caller's structure held.
    ZeroMemory(&metrics, sizeof metrics);
    metrics.tmHeight = RoundHalfUp(family.height * s);
    metrics.tmAscent = RoundHalfUp(family.ascent * s);
    metrics.tmDescent = RoundHalfUp(family.descent * s);
    metrics.tmInternalLeading = RoundHalfUp(family.leading * s);
    metrics.tmAveCharWidth = RoundHalfUp(family.avgWidth * s);
    metrics.tmWeight = FW_NORMAL;
    return true;
}

void PdfGdi::TextOutCentered(const RECT& rect, const wchar_t* text) {
    if (!text)
        return;
    SIZE size = {0, 0};
    GetTextExtent(text, size);
    // Runs before the text so that the text ends up on top. Empty text still gets its background;
    // null text has already returned.
    if (!transparent && brush.style != BS_NULL) {
        // The background in the brush colour, without an outline.
        const UINT penStyle = pen.style;
        pen.style = PS_NULL;
        Rectangle(rect);
        pen.style = penStyle;
    }
    const UINT flags = textAlign;
    // The position worked out next is the top left corner, so the caller's alignment must not
    // shift it a second time.
    textAlign = 0;
    // Adding 1 rounds a half upwards: in a width of 1000, text of 301 starts at 700 / 2 = 350.
    TextOut((rect.left + rect.right - size.cx + 1) / 2, (rect.top + rect.bottom - size.cy + 1) / 2, text);
    textAlign = flags;
}

} // namespace CG
