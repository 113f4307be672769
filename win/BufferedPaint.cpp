/*
 * Draws a window's paint rectangle into an off-screen bitmap and copies it over in one BitBlt,
 * calling draw once either way.
 */
#include "win/BufferedPaint.h"

namespace Win {

void PaintThroughBitmap(HWND hwnd, CG::DDBitmap& offscreen, const std::function<void(CG::Gdi&)>& draw) {
    CG::Gdi screen(hwnd);
    const RECT paintRect = screen.GetPaintRect();
    HDC memory = offscreen.GetMemoryDC();
    // The bitmap uses client coordinates, so a rectangle spanning x 300 to 400 needs a width of
    // 400, not 100.
    if (!memory || offscreen.GetWidth() < paintRect.right || offscreen.GetHeight() < paintRect.bottom) {
        draw(screen);
        return;
    }
    {
        // Finished with the bitmap before it is copied.
        CG::Gdi buffer(memory, paintRect);
        draw(buffer);
    }
    BitBlt(screen.GetHdc(), paintRect.left, paintRect.top, paintRect.right - paintRect.left,
           paintRect.bottom - paintRect.top, memory, paintRect.left, paintRect.top, SRCCOPY);
}

} // namespace Win
