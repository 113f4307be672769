#pragma once
// An off-screen device-dependent bitmap with the memory device context it is selected into: the
// double buffer of the drawn controls, and the writer of BMP files.
#include "base/GdiHandles.h"

#include <windows.h>

namespace CG {

class DDBitmap {
public:
    DDBitmap() = default;
    virtual ~DDBitmap();
    DDBitmap(const DDBitmap&) = delete;
    DDBitmap& operator=(const DDBitmap&) = delete;

    // A cx x cy bitmap compatible with the window's device context, selected into a memory device
    // context, which it gives back (null on failure). What the object held is released first.
    HDC Create(HWND window, int cx, int cy);
    // Bitmap resource id of the module (the program when null); no memory device context is made.
    bool LoadFromResource(int id, HINSTANCE module = nullptr);
    // Writes a 32-bit bottom-up BMP file.
    bool SaveBmp(const wchar_t* path) const;
    void Destroy();

    HBITMAP GetHandle() const { return bitmap.get(); }
    HDC GetMemoryDC() const { return memoryDc.get(); }
    int GetWidth() const { return info.bmWidth; }
    int GetHeight() const { return info.bmHeight; }
    const BITMAP& GetInfo() const { return info; }

private:
    Sys::UniqueBitmap bitmap;
    HGDIOBJ replaced = nullptr; // what the memory device context held before, not owned
    BITMAP info = {};
    Sys::UniqueDc memoryDc;
};

} // namespace CG
