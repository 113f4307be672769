// A drawn control as a printable document of one page: its picture at the device's resolution.
#include "win/Control.h"

#include "win/PrintConnector.h"

#include "cg/ExportLook.h"
#include "cg/Font.h"
#include "cg/IGdi.h"
#include "base/Units.h"

#include <cstdlib>

namespace Win {

namespace {

// A length in hundredths of a millimetre as device pixels.
int HundredthsMmToPixels(long long length, int pixelsPerInch) {
    return (int)(length * pixelsPerInch / 2540);
}

} // namespace

void Control::OnPrintCommand() {
    PrintConnector connector;
    HWND owner = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    connector.ShowPreview(owner, L"LattixControl", this);
}

int Control::GetPageCount(PrintPageInfo&) {
    return 1;
}

void Control::BeginPrint(CG::IGdi&, PrintPageInfo&) {}

bool Control::PrintPage(CG::IGdi& gdi, PrintPageInfo& info) {
    if (info.pageIndex == 0)
        PrintElement(gdi, RECT{0, 0, info.printableWidth, info.printableHeight});
    return true;
}

void Control::EndPrint(CG::IGdi&) {}

bool Control::PrintElement(CG::IGdi& gdi, const RECT& area) {
    const int dpiX = gdi.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = gdi.GetDeviceCaps(LOGPIXELSY);
    const int screenDpi = GetDisplayDpi();
    const int areaWidth = HundredthsMmToPixels(area.right - area.left, dpiX);
    const int areaHeight = HundredthsMmToPixels(area.bottom - area.top, dpiY);
    if (dpiX <= 0 || dpiY <= 0 || screenDpi <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return false;

    // The page's drawing counts in hundredths of a millimetre from the printable area's corner;
    // the control draws in device pixels from the area's corner.
    const int state = gdi.SaveState();
    SIZE window = {0, 0};
    SIZE viewport = {0, 0};
    POINT origin = {0, 0};
    gdi.GetWindowExt(window);
    gdi.GetViewportExt(viewport);
    gdi.GetWindowOrg(origin);
    gdi.SetWindowExt(HundredthsMmToPixels(window.cx, dpiX), HundredthsMmToPixels(window.cy, dpiY), nullptr);
    gdi.SetViewportExt(viewport.cx, viewport.cy, nullptr);
    gdi.SetWindowOrg(HundredthsMmToPixels(origin.x - area.left, dpiX),
                     HundredthsMmToPixels(origin.y - area.top, dpiY), nullptr);

    {
        // Declared first so that it goes only after the control has its own font back.
        CG::Font printFont;
        CG::SavedLook saved(*this);
        // The same size in points on the page as on the screen.
        LOGFONTW description = {};
        GetLogFont(saved.font, description);
        description.lfHeight = -(int)(std::abs(description.lfHeight) * (double)dpiY / screenDpi + 0.5);
        SetFont(printFont.Create(description));
        SetExportSize(areaWidth, areaHeight);
        SetOption((int)(saved.option * (double)dpiX / screenDpi + 0.5));
        RECT& paintRect = gdi.GetPaintRect();
        const RECT screenPaintRect = paintRect;
        paintRect = RECT{0, 0, areaWidth, areaHeight};
        Draw(gdi);
        paintRect = screenPaintRect;
        // Takes the print font out of the device context before it is deleted.
        gdi.RestoreState(state);
    }
    return true;
}

} // namespace Win
