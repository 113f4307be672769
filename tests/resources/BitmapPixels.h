#pragma once
// The pixels of a bitmap as 32-bit values, top row first, for looking at what a resource holds.
#include <windows.h>

#include <vector>

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<RGBQUAD> data; // top row first, with alpha
};

inline Pixels ReadPixels(HBITMAP bitmap) {
    Pixels p;
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm))
        return p;
    p.width = bm.bmWidth;
    p.height = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width;
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    p.data.resize(static_cast<size_t>(p.width) * p.height);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, p.height, p.data.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return p;
}
