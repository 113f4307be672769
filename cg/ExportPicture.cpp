#include "cg/Export.h"

#include "cg/DDBitmap.h"
#include "cg/ExportLook.h"
#include "cg/Font.h"
#include "cg/Gdi.h"
#include "cg/Metafile.h"
#include "cg/PaperSizes.h"
#include "base/GdiHandles.h"

#include <algorithm>
#include <cstdlib>

namespace CG {

bool ExportBmp(Win::IExportableEx& control, int width, int height, const wchar_t* path) {
    DDBitmap bitmap;
    {
        SavedLook saved(control);
        HDC dc = bitmap.Create(GetDesktopWindow(), width, height);
        control.SetExportSize(width, height);
        if (dc) {
            Gdi gdi(dc, RECT{0, 0, width, height});
            control.Draw(gdi);
        }
    }
    return bitmap.SaveBmp(path);
}

bool CopyEmfToClipboard(Win::IExportableEx& control) {
    int w = 0, h = 0;
    control.GetExportSize(w, h);
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!dc)
        return true;
    {
        Gdi gdi(dc, RECT{0, 0, w, h});
        control.Draw(gdi);
    }
    Metafile closed(CloseEnhMetaFile(dc));
    if (!closed.GetEnhanced())
        return true;
    Metafile copy(CopyEnhMetaFileW(closed.GetEnhanced(), nullptr));
    if (copy.GetEnhanced() && OpenClipboard(GetDesktopWindow())) {
        // The clipboard owns the copy once it takes it.
        if (EmptyClipboard() && SetClipboardData(CF_ENHMETAFILE, copy.GetEnhanced()))
            copy.DetachEnhanced();
        CloseClipboard();
    }
    return true;
}

bool ExportEmf(const wchar_t* path, Win::IExportableEx& control, double scale) {
    // Declared first so that it goes only after the control has its own font back.
    Font scaled;
    SavedLook saved(control);
    Sys::UniqueScreenDc screen(GetDC(nullptr));
    const int horzSize = GetDeviceCaps(screen.get(), HORZSIZE);
    const int vertSize = GetDeviceCaps(screen.get(), VERTSIZE);
    const int horzRes = GetDeviceCaps(screen.get(), HORZRES);
    const int vertRes = GetDeviceCaps(screen.get(), VERTRES);
    // The landscape Letter page, in hundredths of a millimetre.
    const double pageWidth = LETTER_HEIGHT_HMM;
    const double pageHeight = LETTER_WIDTH_HMM;
    int w = saved.width, h = saved.height;
    if (w == 0)
        w = (int)(horzRes * pageWidth / (horzSize * 100.0) + 0.5);
    if (h == 0)
        h = (int)(vertRes * pageHeight / (vertSize * 100.0) + 0.5);
    // The control's size in hundredths of a millimetre, fitted into the page.
    const double W = horzSize * (double)w * 100.0 / horzRes;
    const double H = vertSize * (double)h * 100.0 / vertRes;
    const double f = std::min(pageWidth / W, pageHeight / H) * scale;

    LOGFONTW description;
    GetLogFont(saved.font, description);
    description.lfHeight = -(int)(std::abs(description.lfHeight) * f + 0.5);
    control.SetFont(scaled.Create(description));
    control.SetOption((int)(saved.option * f + 0.5));
    const int cx = (int)(w * f + 0.5), cy = (int)(h * f + 0.5);
    control.SetExportSize(cx, cy);

    const RECT frame = {0, 0, (int)(f * W + 0.5), (int)(f * H + 0.5)};
    HDC dc = CreateEnhMetaFileW(screen.get(), path, &frame, L"Lattix\0");
    if (!dc)
        return false;
    {
        Gdi gdi(dc, RECT{0, 0, cx, cy});
        control.Draw(gdi);
    }
    // The file is complete only when the metafile closes (a full disk fails here).
    Metafile closed(CloseEnhMetaFile(dc));
    return closed.GetEnhanced() != nullptr;
}

} // namespace CG
