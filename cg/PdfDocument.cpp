/*
 * Turns the stored pages into the bytes of one PDF file. Write fixes the object numbers by
 * arithmetic before the objects exist: 1 the information, 2 the catalog, three for each font, one
 * for the page list, then two for each page. The objects must be begun in exactly that order,
 * because BeginObject notes only the current length of the output and the cross-reference table
 * lists those offsets by position. Each Write clears the output and the offsets first, so it can
 * be repeated.
 */
#include "cg/PdfDocument.h"

#include "base/Strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <set>

namespace CG {

namespace {

// A text as a PDF hexadecimal string of UTF-16 code units after the byte-order mark.
std::string HexText(const std::wstring& text) {
    // L"Ab" gives "<feff00410062>" and an empty text "<feff>". As hexadecimal, brackets and
    // backslashes in the text need no escaping.
    std::string hex = "<feff";
    char unit[8];
    for (wchar_t c : text) {
        snprintf(unit, sizeof unit, "%04x", (unsigned)(c & 0xFFFF));
        hex += unit;
    }
    return hex + ">";
}

// The file's name without its folder and without anything from its first ".".
std::wstring TitleOf(const wchar_t* path) {
    // L"C:\\a.b\\plan.v2.pdf" gives L"plan": the folder goes first, so its dots do not count. A
    // null path, or a name that begins with a dot, gives an empty title.
    std::wstring name = path ? path : L"";
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    if (name.size() > 127)
        name.resize(127);
    return name;
}

} // namespace

PdfDocument::PdfDocument() {
    wchar_t name[256] = {};
    DWORD length = GetEnvironmentVariableW(L"USERNAME", name, 256);
    // The call returns 0 when the variable is missing and the size it needs when the buffer is too
    // small, so only 1 to 255 means a whole name. Otherwise author stays empty and Write puts a
    // fixed name.
    if (length > 0 && length < 256)
        author = name;
    LoadPdfFonts(fonts);
}

void PdfDocument::AddPage(const PdfPage& page) {
    pages.push_back(page);
}

// Meant for short pieces: the result is cut at 1023 bytes. vsnprintf returns the length it wanted,
// not the length it wrote, hence the minimum below; a negative result adds nothing.
void PdfDocument::Append(std::string& out, const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length > 0)
        out.append(buffer, std::min((size_t)length, sizeof buffer - 1));
}

void PdfDocument::BeginObject(std::string& out) {
    // Call it directly before writing "n 0 obj"; the entry at index n - 1 belongs to object n.
    offsets.push_back(out.size());
}

bool PdfDocument::Write(const wchar_t* path, std::string& out) {
    out.clear();
    offsets.clear();
    if (pages.empty())
        return false;
    const char CR = '\r', LF = '\n';

    // The set gives each family once and in ascending order, however many pages use it.
    std::set<int> used;
    for (const PdfPage& page : pages)
        used.insert(page.fonts.begin(), page.fonts.end());
    std::vector<int> written;
    for (int family : used) {
        // A family that could not be measured still has -1 here and gets no objects. The page
        // resources below make the same test, so that no page refers to a font that was not
        // written.
        if (family >= 0 && family < PDF_FONT_COUNT && fonts[family].family == family)
            written.push_back(family);
    }

    // The four bytes above 127 in a comment line mark the file as binary for programs that would
    // otherwise treat it as text.
    Append(out, "%%PDF-1.4%c%c%%%c%c%c%c%c%c", CR, LF, 226, 227, 207, 211, CR, LF);

    // 1: information.
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[32];
    swprintf(date, 32, L"D:%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond);
    BeginObject(out);
    Append(out, "%d 0 obj%c%c<<%c%c", 1, CR, LF, CR, LF);
    Append(out, "/CreationDate %s%c%c", HexText(date).c_str(), CR, LF);
    Append(out, "/Creator %s%c%c", HexText(L"Lattix").c_str(), CR, LF);
    Append(out, "/Producer %s%c%c", HexText(L"Lattix").c_str(), CR, LF);
    // Added directly, not through Append: an author of 255 characters makes 1026 bytes of
    // hexadecimal text, more than its buffer holds.
    out += "/Author " + HexText(author.empty() ? L"Lattix" : author) + "\r\n";
    out += "/Title " + HexText(TitleOf(path)) + "\r\n";
    Append(out, ">>%c%cendobj%c%c", CR, LF, CR, LF);

    // 2: catalog.
    const int pagesObject = 3 + 3 * (int)written.size();
    BeginObject(out);
    Append(out, "%d 0 obj%c%c<<%c%c/Type /Catalog%c%c/Pages %d 0 R%c%c>>%c%cendobj%c%c", 2, CR, LF, CR, LF,
           CR, LF, pagesObject, CR, LF, CR, LF, CR, LF);

    // Three objects a font: the font, its widths and its descriptor.
    int number = 3;
    for (int family : written) {
        PdfFontMetrics& font = fonts[family];
        font.objectNumber = number;
        font.widthsObject = number + 1;
        font.descriptorObject = number + 2;
        number += 3;
        BeginObject(out);
        Append(out,
               "%d 0 obj%c%c<<%c%c/Type /Font%c%c/Subtype /TrueType%c%c/Name /%s%c%c/BaseFont /%s%c%c"
               "/FirstChar %d%c%c/LastChar %d%c%c/Widths %d 0 R%c%c/Encoding /WinAnsiEncoding%c%c"
               "/FontDescriptor %d 0 R%c%c>>%c%cendobj%c%c",
               font.objectNumber, CR, LF, CR, LF, CR, LF, CR, LF, PdfFontName(family), CR, LF,
               PdfBaseFont(family), CR, LF, PdfFontMetrics::FIRST_CHAR, CR, LF, PdfFontMetrics::LAST_CHAR, CR,
               LF, font.widthsObject, CR, LF, CR, LF, font.descriptorObject, CR, LF, CR, LF, CR, LF);
        BeginObject(out);
        Append(out, "%d 0 obj%c%c[", font.widthsObject, CR, LF);
        for (int i = 0; i < PdfFontMetrics::CHAR_COUNT; ++i) {
            const int width = font.Advance((wchar_t)(PdfFontMetrics::FIRST_CHAR + i));
            // Breaks the line after every 19th width; the 224 widths make 11 full lines and one of
            // 15.
            if ((i + 1) % 19 == 0)
                Append(out, "%d%c%c", width, CR, LF);
            else
                Append(out, "%d ", width);
        }
        Append(out, "]%c%cendobj%c%c", CR, LF, CR, LF);
        BeginObject(out);
        // FontBBox wants the lower-left corner and then the upper-right one, so bottom goes before
        // top.
        Append(out,
               "%d 0 obj%c%c<<%c%c/Type /FontDescriptor%c%c/FontName /%s%c%c/Ascent %d%c%c/CapHeight %d%c%c"
               "/Descent %d%c%c/Flags %d%c%c/FontBBox [%d %d %d %d]%c%c/ItalicAngle %d%c%c/StemV %d%c%c"
               "/AvgWidth %d%c%c/Leading %d%c%c/MaxWidth %d%c%c/xHeight %d%c%c>>%c%cendobj%c%c",
               font.descriptorObject, CR, LF, CR, LF, CR, LF, PdfBaseFont(family), CR, LF, font.ascent, CR,
               LF, font.capHeight, CR, LF, font.descent, CR, LF, font.flags, CR, LF, (int)font.fontBBox.left,
               (int)font.fontBBox.bottom, (int)font.fontBBox.right, (int)font.fontBBox.top, CR, LF,
               font.italicAngle, CR, LF, 0, CR, LF, font.avgWidth, CR, LF, font.leading, CR, LF,
               font.maxWidth, CR, LF, font.xHeight, CR, LF, CR, LF, CR, LF);
    }

    // The pages object, then a page and its content stream each.
    BeginObject(out);
    Append(out, "%d 0 obj%c%c<<%c%c/Type /Pages%c%c/Kids [", pagesObject, CR, LF, CR, LF, CR, LF);
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].objectNumber = pagesObject + 2 * (int)i + 1;
        Append(out, i == 0 ? "%d 0 R" : " %d 0 R", pages[i].objectNumber);
    }
    Append(out, "]%c%c/Count %d%c%c>>%c%cendobj%c%c", CR, LF, (int)pages.size(), CR, LF, CR, LF, CR, LF);

    for (const PdfPage& page : pages) {
        double width, height;
        PaperInches(page.paperCode, page.portrait, width, height);
        // Inches to points: Letter in portrait becomes 612 by 792.
        width *= 72;
        height *= 72;
        BeginObject(out);
        Append(out, "%d 0 obj%c%c<<%c%c/Type /Page%c%c/Parent %d 0 R%c%c/Contents %d 0 R%c%c",
               page.objectNumber, CR, LF, CR, LF, CR, LF, pagesObject, CR, LF, page.objectNumber + 1, CR, LF);
        Append(out, "/MediaBox [0.0000 0.0000 %.4f %.4f]%c%c", width, height, CR, LF);
        Append(out, "/TrimBox [0.0000 0.0000 %.4f %.4f]%c%c", width, height, CR, LF);
        Append(out, "/CropBox [0.0000 0.0000 %.4f %.4f]%c%c", width, height, CR, LF);
        Append(out, "/Resources <<%c%c/ProcSet [/PDF /Text]%c%c", CR, LF, CR, LF);
        bool anyFont = false;
        for (int family : page.fonts) {
            if (family < 0 || family >= PDF_FONT_COUNT || fonts[family].family != family)
                continue;
            // The font dictionary is opened at the first usable family, so a page without one has
            // no /Font entry at all.
            if (!anyFont)
                Append(out, "/Font <<%c%c", CR, LF);
            anyFont = true;
            Append(out, "/%s %d 0 R%c%c", PdfFontName(family), fonts[family].objectNumber, CR, LF);
        }
        if (anyFont)
            Append(out, ">>%c%c", CR, LF);
        Append(out, ">>%c%c>>%c%cendobj%c%c", CR, LF, CR, LF, CR, LF);

        // The content is gathered first because /Length stands before the stream and must count
        // its bytes, line ends included.
        std::string content, line;
        for (const std::wstring& wide : page.lines) {
            content += ToNarrow(wide.c_str(), line);
            content += "\r\n";
        }
        BeginObject(out);
        Append(out, "%d 0 obj%c%c<<%c%c/Length %d%c%c>>%c%cstream%c%c", page.objectNumber + 1, CR, LF, CR, LF,
               (int)content.size(), CR, LF, CR, LF, CR, LF);
        out += content;
        Append(out, "endstream%c%cendobj%c%c", CR, LF, CR, LF);
    }

    const size_t xref = out.size();
    // Entry 0 is the fixed head of the free list, so the table has one entry more than there are
    // objects.
    Append(out, "xref%c%c0 %d%c%c0000000000 65535 f%c%c", CR, LF, (int)offsets.size() + 1, CR, LF, CR, LF);
    // Each entry must be exactly 20 bytes, line end included, because readers find an entry by
    // multiplying its number: 10 + 1 + 5 + 1 + 1 + 2.
    for (size_t offset : offsets)
        Append(out, "%010d 00000 n%c%c", (int)offset, CR, LF);
    Append(out, "trailer%c%c<<%c%c/Size %d%c%c/Root 2 0 R%c%c/Info 1 0 R%c%c>>%c%cstartxref%c%c%d%c%c%%%%EOF",
           CR, LF, CR, LF, (int)offsets.size() + 1, CR, LF, CR, LF, CR, LF, CR, LF, CR, LF, (int)xref, CR,
           LF);
    return true;
}

} // namespace CG
