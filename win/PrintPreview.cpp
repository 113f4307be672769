/*
 * Paints the connector's current page as a scaled sheet. OnPaint fits the paper into the client
 * area with FitPage, maps hundredths of a millimetre onto that rectangle and lets PaintPage draw
 * the document with the same logical coordinates as on the printer. Page setup and page number are
 * read from the connector at each paint, so a change there needs no more than an invalidated
 * window.
 */
#include "win/PrintPreview.h"

#include "cg/Gdi.h"
#include "win/PrintConnector.h"

namespace Win {

namespace {
// A window class is registered once per process, so all previews share this flag. The first
// constructor does it, ahead of any Create.
bool previewClassRegistered = false;
}

PrintPreview::PrintPreview(PrintConnector* owner) : connector(owner) {
    if (!previewClassRegistered) {
        previewClassRegistered = true;
        RegisterWindowClass(LoadCursorW(nullptr, IDC_ARROW), nullptr);
    }
}

// The paint fills every pixel.
void PrintPreview::OnEraseBackground(WindowMessage* message) {
    // Nonzero tells Windows that the background is done, which avoids a flicker before the paint.
    message->result = 1;
}

RECT PrintPreview::FitPage(const RECT& client, int paperWidth, int paperHeight) {
    RECT page = client;
    const int cx = client.right - client.left;
    const int cy = client.bottom - client.top;
    if (paperWidth <= 0 || paperHeight <= 0 || cx <= 0 || cy <= 0)
        return page;
    // The paper is relatively wider than the client, so the width limits. Paper 21590 by 27940 in
    // 400 by 600: the height is 518, the top 41 and the bottom 559. In 800 by 600 the other branch
    // gives a width of 464, from 168 to 632.
    if ((double)paperWidth / paperHeight > (double)cx / cy) {
        const int pageHeight = (int)((double)cx * paperHeight / paperWidth + 0.5);
        page.top = client.top + (int)((cy - pageHeight) * 0.5 + 0.5);
        page.bottom = page.top + pageHeight;
    } else {
        const int pageWidth = (int)((double)cy * paperWidth / paperHeight + 0.5);
        page.left = client.left + (int)((cx - pageWidth) * 0.5 + 0.5);
        page.right = page.left + pageWidth;
    }
    return page;
}

void PrintPreview::OnPaint(WindowMessage* message) {
    message->result = 0;
    CG::Gdi gdi(hwnd);
    const int state = gdi.SaveState();
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    gdi.FillRect(client, GetSysColorBrush(COLOR_BTNFACE));
    if (connector) {
        const PAGESETUPDLGW& setup = connector->pageSetup;
        const int paperWidth = setup.ptPaperSize.x;
        const int paperHeight = setup.ptPaperSize.y;
        const RECT page = FitPage(client, paperWidth, paperHeight);
        gdi.FillRect(page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const int pageWidth = page.right - page.left;
        const int pageHeight = page.bottom - page.top;
        if (paperWidth > 0 && paperHeight > 0 && pageWidth > 0 && pageHeight > 0) {
            gdi.SetMapMode(MM_ISOTROPIC);
            gdi.SetWindowExt(paperWidth, paperHeight, nullptr);
            gdi.SetViewportExt(pageWidth, pageHeight, nullptr);
            SIZE window = {0, 0};
            SIZE viewport = {0, 0};
            // In isotropic mode GDI may shrink the viewport to keep the units square, so the
            // origin is worked out from the extents really in force.
            gdi.GetWindowExt(window);
            gdi.GetViewportExt(viewport);
            POINT origin = {0, 0};
            if (viewport.cx != 0 && viewport.cy != 0) {
                // Moves logical 0 to the sheet's left edge plus the margin. With left 168 and
                // 21590 units on 464 pixels, the sheet starts 7817 units in; with a margin of 1250
                // the origin is -9067.
                origin.x = -setup.rtMargin.left - window.cx * page.left / viewport.cx;
                origin.y = -setup.rtMargin.top - window.cy * page.top / viewport.cy;
            }
            gdi.SetWindowOrg(origin.x, origin.y, nullptr);
            gdi.SetViewportOrg(0, 0, nullptr);
            connector->PaintPage(gdi, origin);
        }
    }
    gdi.RestoreState(state);
}

} // namespace Win
