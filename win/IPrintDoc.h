#pragma once
// A printable document: it says how many pages it has and draws one page at a time into a drawing
// whose logical unit is a hundredth of a millimetre. The print preview and the printer draw through
// the same calls.
#include "win/PrintPageInfo.h"

namespace CG {
class IGdi;
}

namespace Win {

class IPrintDoc {
public:
    virtual int GetPageCount(PrintPageInfo& info) = 0;
    // Before the pages of one drawing (a preview paint or a print job).
    virtual void BeginPrint(CG::IGdi& gdi, PrintPageInfo& info) = 0;
    // Draws info.pageIndex; false stops printing.
    virtual bool PrintPage(CG::IGdi& gdi, PrintPageInfo& info) = 0;
    virtual void EndPrint(CG::IGdi& gdi) = 0;

protected:
    ~IPrintDoc() = default;
};

// Something that draws itself into a rectangle of a printed page (logical units of the page's
// drawing, hundredths of a millimetre) at the device's own resolution.
class IPrintElement {
public:
    // False when there was nothing to draw.
    virtual bool PrintElement(CG::IGdi& gdi, const RECT& area) = 0;

protected:
    ~IPrintElement() = default;
};

} // namespace Win
