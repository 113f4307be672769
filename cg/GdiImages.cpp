/*
 * Paints icons, image-list entries and bitmaps onto the device context in hdc. A SizedIcon drawn
 * without an explicit size first goes through DrawIconOwnSize, which settles one. Bitmap copies
 * also need a source device context, so they build a SourceDc on the stack and keep it until the
 * blit is done. The icon and image calls report success as bool; the bitmap calls report nothing.
 */
#include "cg/Gdi.h"

#include "cg/Brush.h"
#include "cg/DDBitmap.h"
#include "cg/SizedIcon.h"
#include "base/GdiHandles.h"

// Icons, image lists and bitmaps.

namespace CG {

namespace {

// The device context to copy a bitmap from: its own memory device context, or, for a bitmap that
// has none (one loaded from the resources), a temporary one for the duration of the copy.
class SourceDc {
public:
    // A bitmap can be selected into only one device context at a time, so its own one is used when
    // it exists. With neither a device context nor a handle, Get gives null.
    SourceDc(const DDBitmap& bitmap, HDC target) : dc(bitmap.GetMemoryDC()) {
        if (dc || !bitmap.GetHandle())
            return;
        temporary.reset(CreateCompatibleDC(target));
        if (temporary) {
            replaced = SelectObject(temporary.get(), bitmap.GetHandle());
            dc = temporary.get();
        }
    }
    ~SourceDc() {
        // The bitmap leaves the temporary device context before that is deleted.
        if (temporary)
            SelectObject(temporary.get(), replaced);
    }
    SourceDc(const SourceDc&) = delete;
    SourceDc& operator=(const SourceDc&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc = nullptr;
    Sys::UniqueDc temporary;
    // What the temporary device context held at creation; it goes back in so that the bitmap can
    // be selected elsewhere again.
    HGDIOBJ replaced = nullptr;
};

} // namespace

// A width of 16 with a height of 0 is drawn 16 wide and SM_CYICON high. Only when both are 0 does
// DI_DEFAULTSIZE leave the size to Windows.
bool Gdi::DrawIconOwnSize(int x, int y, const SizedIcon& icon, HBRUSH background) {
    int width = icon.GetWidth();
    int height = icon.GetHeight();
    if (width == 0 && height == 0)
        return ::DrawIconEx(hdc, x, y, icon.GetHandle(), 0, 0, 0, background, DI_DEFAULTSIZE | DI_NORMAL) !=
               0;
    if (height == 0)
        height = GetSystemMetrics(SM_CYICON);
    if (width == 0)
        width = GetSystemMetrics(SM_CXICON);
    return ::DrawIconEx(hdc, x, y, icon.GetHandle(), width, height, 0, background, DI_NORMAL) != 0;
}

bool Gdi::DrawIcon(int x, int y, const SizedIcon& icon, const Brush& background) {
    return DrawIconOwnSize(x, y, icon, background.GetHandle());
}

// With no background brush the icon goes straight over what is already there.
bool Gdi::DrawIcon(int x, int y, const SizedIcon& icon) {
    return DrawIconOwnSize(x, y, icon, nullptr);
}

bool Gdi::DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background, UINT flags) {
    return ::DrawIconEx(hdc, x, y, icon, cx, cy, step, background, flags) != 0;
}

bool Gdi::DrawIcon(int x, int y, const SizedIcon& icon, int cx, int cy, const Brush& background) {
    return ::DrawIconEx(hdc, x, y, icon.GetHandle(), cx, cy, 0, background.GetHandle(), DI_NORMAL) != 0;
}

bool Gdi::DrawIconEx(int x, int y, const SizedIcon& icon, int cx, int cy, UINT step, HBRUSH background,
                     UINT flags) {
    return ::DrawIconEx(hdc, x, y, icon.GetHandle(), cx, cy, step, background, flags) != 0;
}

bool Gdi::DrawIcon(int x, int y, HICON icon) {
    return ::DrawIcon(hdc, x, y, icon) != 0;
}

bool Gdi::DrawImage(HIMAGELIST images, int index, int x, int y) {
    return ImageList_DrawEx(images, index, hdc, x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL) != 0;
}

bool Gdi::DrawImageEx(HIMAGELIST images, int index, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
    return ImageList_DrawEx(images, index, hdc, x, y, dx, dy, background, foreground, style) != 0;
}

// Keeps the proportions and centres the picture in the box. A 200x100 bitmap in a 100x100 box at
// 0,0 has ratios 2 and 1, so it is drawn 50 high at y 25. Empty sizes leave before the divisions.
void Gdi::DrawBitmapFit(const DDBitmap& bitmap, int x, int y, int width, int height) {
    const int sw = bitmap.GetWidth();
    const int sh = bitmap.GetHeight();
    if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0)
        return;
    const double source = (double)sw / sh;
    const double box = (double)width / height;
    if (source > box) {
        int drawn = (int)(width * (double)sh / sw + 0.5);
        // Needs the full box height, so it comes before height is overwritten.
        y += (int)((height - drawn) * 0.5 + 0.5);
        height = drawn;
    } else if (source < box) {
        int drawn = (int)(height * (double)sw / sh + 0.5);
        x += (int)((width - drawn) * 0.5 + 0.5);
        width = drawn;
    }
    SourceDc from(bitmap, hdc);
    // The bookkeeping in Gdi has no bit for the stretch mode, so it is put back right after the
    // copy.
    int mode = SetStretchBltMode(hdc, COLORONCOLOR);
    StretchBlt(hdc, x, y, width, height, from.Get(), 0, 0, sw, sh, SRCCOPY);
    SetStretchBltMode(hdc, mode);
}

void Gdi::DrawBitmap(const DDBitmap& bitmap, int x, int y) {
    SourceDc source(bitmap, hdc);
    BitBlt(hdc, x, y, bitmap.GetWidth(), bitmap.GetHeight(), source.Get(), 0, 0, SRCCOPY);
}

} // namespace CG
