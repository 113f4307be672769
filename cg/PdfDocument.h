#pragma once
// A PDF 1.4 document of pages drawn through PdfGdi: written whole into memory with an information
// dictionary, the catalog, the standard TrueType fonts the pages use (not embedded, with their
// widths), the pages with their content streams and the cross-reference table.
#include "cg/PdfFontMetrics.h"
#include "cg/PdfPage.h"

#include <string>
#include <vector>

namespace CG {

class PdfDocument {
public:
    // The author is the user's name; the four font families are measured now.
    PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void AddPage(const PdfPage& page);
    // The whole file; path gives the title (its name up to the first "."). False without a page.
    bool Write(const wchar_t* path, std::string& out);

    std::wstring author;

private:
    void BeginObject(std::string& out);
    void Append(std::string& out, const char* format, ...);

    PdfFontMetrics fonts[PDF_FONT_COUNT];
    std::vector<PdfPage> pages;
    std::vector<size_t> offsets;
};

} // namespace CG
