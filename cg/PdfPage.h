#pragma once
// One page of a PDF document: its content stream as operator lines, the font families it uses,
// and its paper.
#include <set>
#include <string>
#include <vector>

namespace CG {

struct PdfPage {
    std::vector<std::wstring> lines;
    // Font family indices 0 to 3.
    std::set<int> fonts;
    // Set while the document is written.
    int objectNumber = 0;
    int paperCode = 0;
    bool portrait = true;
};

// Width and height of a paper in inches (paper codes 0 to 4; Letter for any other).
void PaperInches(int paperCode, bool portrait, double& width, double& height);

} // namespace CG
