#pragma once
// What a printable document is told about the page it counts or draws. Sizes are in hundredths of
// a millimetre, the logical unit of the drawing it gets.
#include <windows.h>

struct PrintPageInfo {
    // The page to draw, from 0; -1 while counting pages.
    int pageIndex = -1;
    // The paper less the margins.
    int printableWidth = 0;
    int printableHeight = 0;
    int paperWidth = 0;
    int paperHeight = 0;
    // Logical units per centimetre.
    double unitsPerCm = 1000.0;
    // The window origin in force; (0, 0) while counting pages. The logical point (0, 0) is the
    // top-left corner of the printable area.
    int originX = 0;
    int originY = 0;
    // 1 portrait, 0 landscape.
    BYTE portrait = 1;
};
