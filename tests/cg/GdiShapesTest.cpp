// Shapes, gradients, icons and bitmaps drawn through a Gdi.
#include "cg/Brush.h"
#include "cg/DDBitmap.h"
#include "cg/Gdi.h"
#include "cg/SizedIcon.h"
#include "tests/cg/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The Gdi call is recorded first and the plain call second, into the same metafile, so the two
// records can be compared as equals. Coordinates are rounded: the circle at (20.4, 30.6) with
// radius 5.5 has its left edge at 14.9, drawn as 15, and its right edge at 25.9, which becomes 26
// and then 27, because circles get one extra pixel at the right and bottom. Arcs, chords and pies
// get none.
TEST(GdiShapes, ArcsAndCirclesReachTheDeviceAsRoundedBoxesAndPoints) {
    // Each shape is recorded next to the plain call it must amount to.
    const struct {
        const char* name;
        std::function<void(CG::Gdi&)> drawn;
        // Angles run counterclockwise in degrees from the right while y grows downwards: around
        // (50, 50) with radius 20, 0 is (70, 50) and 90 is (50, 30).
        std::function<void(HDC)> expected;
    } cases[] = {
        {"circle of radius 0", [](CG::Gdi& g) { g.Circle(10, 10, 0); },
         [](HDC dc) { ::Ellipse(dc, 10, 10, 11, 11); }},
        {"circle", [](CG::Gdi& g) { g.Circle(20.4, 30.6, 5.5); },
         [](HDC dc) { ::Ellipse(dc, 15, 25, 27, 37); }},
        {"quarter arc", [](CG::Gdi& g) { g.Arc(50, 50, 20, 0, 90); },
         [](HDC dc) { ::Arc(dc, 30, 30, 70, 70, 70, 50, 50, 30); }},
        {"chord", [](CG::Gdi& g) { g.Chord(50, 50, 20, 90, 180); },
         [](HDC dc) { ::Chord(dc, 30, 30, 70, 70, 50, 30, 30, 50); }},
        {"pie", [](CG::Gdi& g) { g.Pie(50.2, 50.2, 10, 45, 225); },
         [](HDC dc) { ::Pie(dc, 40, 40, 60, 60, 57, 43, 43, 57); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfRecording emf;
        {
            CG::Gdi gdi(emf.Dc(), RECT{0, 0, 100, 100});
            c.drawn(gdi);
        }
        c.expected(emf.Dc());
        const auto& records = emf.Records();
        ASSERT_EQ(2u, records.size());
        EXPECT_EQ(records[1], records[0]);
    }
}

TEST(GdiShapes, TwoColourGradientsRunFromTheFirstColourToTheSecond) {
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // The tolerance allows for the last row: row 99 is 49/50 of the way from 50 to 100, so about 5
    // of the 255 red is still left there.
    auto similar = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) < 12 && std::abs(GetGValue(a) - GetGValue(b)) < 12 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 12;
    };
    Canvas canvas(100, 100);
    CG::Gdi gdi(canvas.Dc(), canvas.Rect());
    ASSERT_TRUE(gdi.GradientRectH(RECT{0, 0, 100, 40}, red, blue));
    ASSERT_TRUE(gdi.GradientRectV(RECT{0, 50, 100, 100}, red, blue));
    EXPECT_TRUE(similar(red, canvas.Pixel(0, 20)));
    EXPECT_TRUE(similar(blue, canvas.Pixel(99, 20)));
    EXPECT_TRUE(similar(RGB(128, 0, 128), canvas.Pixel(50, 20)));
    EXPECT_TRUE(similar(red, canvas.Pixel(50, 50)));
    EXPECT_TRUE(similar(blue, canvas.Pixel(50, 99)));
}

// Whether exactly the rectangle r of the canvas has the colour (checked at its edges, inside and out).
void ExpectPaintedRect(const Canvas& canvas, const RECT& r, COLORREF color) {
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    // Right and bottom are exclusive: for (10, 35, 110, 85) the last painted pixel is (109, 84),
    // and x = 110 or y = 85 must already show another colour.
    const POINT inside[] = {{r.left, r.top}, {r.right - 1, r.bottom - 1}, {midX, r.top}, {r.left, midY}};
    const POINT outside[] = {{r.left - 1, midY}, {r.right, midY}, {midX, r.top - 1}, {midX, r.bottom}};
    for (POINT p : inside)
        EXPECT_EQ(color, canvas.Pixel(p.x, p.y)) << "inside at " << p.x << "," << p.y;
    for (POINT p : outside)
        EXPECT_NE(color, canvas.Pixel(p.x, p.y)) << "outside at " << p.x << "," << p.y;
}

// The smaller of the two scales wins and the free space is halved: 200 x 100 in a box of 100 x 100
// becomes 100 x 50, with 25 rows left above and below, hence 35 to 85. A bitmap smaller than the
// box is enlarged.
TEST(GdiBitmaps, DrawBitmapFitKeepsTheAspectRatioAndCentres) {
    const COLORREF red = RGB(255, 0, 0);
    const struct {
        int width, height;
        RECT drawn; // within the box (10, 10, 110, 110)
    } cases[] = {
        {200, 100, {10, 35, 110, 85}},
        {100, 200, {35, 10, 85, 110}},
        {50, 50, {10, 10, 110, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CG::DDBitmap bitmap;
        HDC source = bitmap.Create(GetDesktopWindow(), c.width, c.height);
        ASSERT_NE(nullptr, source);
        RECT all = {0, 0, c.width, c.height};
        HBRUSH brush = CreateSolidBrush(red);
        FillRect(source, &all, brush);
        DeleteObject(brush);

        Canvas canvas(120, 120);
        CG::Gdi gdi(canvas.Dc(), canvas.Rect());
        gdi.DrawBitmapFit(bitmap, 10, 10, 100, 100);
        ExpectPaintedRect(canvas, c.drawn, red);
        // BLACKONWHITE is the mode a new DC starts with, so a mode set for the stretching must not
        // stay behind.
        EXPECT_EQ(BLACKONWHITE, GetStretchBltMode(canvas.Dc()));
    }
}

// A square icon of one colour, made here.
HICON MakeIcon(int size, COLORREF color) {
    Canvas picture(size, size, color);
    // Made compatible with the picture's DC, because a new memory DC holds a monochrome bitmap and
    // would give a monochrome one.
    HBITMAP colorBitmap = CreateCompatibleBitmap(picture.Dc(), size, size);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colorBitmap);
    BitBlt(dc, 0, 0, size, size, picture.Dc(), 0, 0, SRCCOPY);
    // The bitmap must leave the DC before the icon is made from it and before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Rows of the mask are padded to 16 bits: 48 pixels take 3 words, so 6 bytes a row and 288 in
    // all.
    std::vector<BYTE> zeros((size + 15) / 16 * 2 * size, 0);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, zeros.data()); // all opaque
    ICONINFO info = {TRUE, 0, 0, mask, colorBitmap};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are still deleted here; the icon goes to the
    // caller.
    DeleteObject(mask);
    DeleteObject(colorBitmap);
    return icon;
}

// Width and height fall back separately: a 0 in one takes the system's size for that direction
// only.
TEST(GdiIcons, AnIconIsDrawnAtItsOwnSizeOrTheSystemsWhereNoneIsGiven) {
    const COLORREF blue = RGB(0, 0, 255);
    const int systemWidth = GetSystemMetrics(SM_CXICON), systemHeight = GetSystemMetrics(SM_CYICON);
    const struct {
        int width, height;
        SIZE drawn;
    } cases[] = {
        {0, 0, {systemWidth, systemHeight}},
        {20, 0, {20, systemHeight}},
        {0, 12, {systemWidth, 12}},
        {24, 16, {24, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SizedIcon icon;
        // The picture is 48 pixels square, unlike the sizes asked for in the last rows, so the
        // drawn size must come from the numbers given here.
        icon.Attach(MakeIcon(48, blue), c.width, c.height);
        ASSERT_NE(nullptr, icon.GetHandle());
        Canvas canvas(100, 100);
        CG::Gdi gdi(canvas.Dc(), canvas.Rect());
        CG::Brush background;
        background.Create(RGB(255, 255, 255));
        EXPECT_TRUE(gdi.DrawIcon(5, 5, icon));
        ExpectPaintedRect(canvas, RECT{5, 5, 5 + c.drawn.cx, 5 + c.drawn.cy}, blue);
        // Whitened again, or the blue left by the first drawing would let the second pass unseen.
        canvas.Fill(RGB(255, 255, 255));
        EXPECT_TRUE(gdi.DrawIcon(5, 5, icon, background));
        ExpectPaintedRect(canvas, RECT{5, 5, 5 + c.drawn.cx, 5 + c.drawn.cy}, blue);
    }
    // An entry whose icon failed to load draws nothing.
    SizedIcon empty;
    Canvas canvas(40, 40);
    CG::Gdi gdi(canvas.Dc(), canvas.Rect());
    EXPECT_FALSE(gdi.DrawIcon(0, 0, empty));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(10, 10));
}

} // namespace
