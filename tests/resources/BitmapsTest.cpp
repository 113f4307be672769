// The Help dialog's bitmaps load at their sizes and hold their pictures.
#include <gtest/gtest.h>
#include <windows.h>

#include "resources/ResourceIds.h"
#include "tests/resources/BitmapPixels.h"

namespace {

// A bitmap that fails to load gives an empty Pixels, so the test reports a size of 0 by 0 and
// carries on. The pixels are copied out before the bitmap is deleted.
Pixels LoadPixels(int id) {
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    Pixels result = ReadPixels(bitmap);
    if (bitmap)
        DeleteObject(bitmap);
    return result;
}

int Count(const Pixels& b, bool (*test)(const RGBQUAD&)) {
    int n = 0;
    for (const RGBQUAD& q : b.data)
        n += test(q);
    return n;
}

// Loose bounds let shaded and smoothed pixels count too: red 255, green 200, blue 0 is yellow
// here.
bool IsYellow(const RGBQUAD& q) {
    return q.rgbRed > 200 && q.rgbGreen > 150 && q.rgbBlue < 100;
}
bool IsDark(const RGBQUAD& q) {
    return q.rgbRed < 110 && q.rgbGreen < 110 && q.rgbBlue < 130;
}
bool IsBlue(const RGBQUAD& q) {
    return q.rgbBlue > 150 && q.rgbRed < 100;
}

} // namespace

TEST(Bitmaps, LoadAtTheirSizesWithTheirPictures) {
    struct Case {
        int id;
        int width;
        int height;
        bool (*colour)(const RGBQUAD&);
        const char* what;
    } cases[] = {
        {IDB_LOGO, 128, 128, IsBlue, "the logo's blue tile"},
        {IDB_HELP_BUTTON, 159, 85, IsYellow, "the yellow question mark"},
        {IDB_HELP_BUTTON, 159, 85, IsDark, "the words Help and Tutorial"},
    };
    for (const Case& c : cases) {
        Pixels b = LoadPixels(c.id);
        EXPECT_EQ(b.width, c.width) << c.id;
        EXPECT_EQ(b.height, c.height) << c.id;
        // More than a fiftieth of the area must match: over 327 of the logo's 16384 pixels, over
        // 270 of the button's 13515.
        EXPECT_GT(Count(b, c.colour), c.width * c.height / 50) << c.id << " lacks " << c.what;
    }
}
