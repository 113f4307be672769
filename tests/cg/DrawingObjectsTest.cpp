// Pens, brushes, fonts, measuring tables, off-screen bitmaps with BMP output, icons and metafiles.
#include "cg/Brush.h"
#include "cg/DDBitmap.h"
#include "cg/Font.h"
#include "cg/Metafile.h"
#include "cg/Pen.h"
#include "cg/SizedIcon.h"
#include "cg/TextExtent.h"
#include "base/Units.h"
#include "tests/cg/Canvas.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// GetObjectType returns 0 for a value that is no longer a GDI object, so a test can keep a raw
// handle value and ask about it after its owner should have deleted it.
bool Deleted(HGDIOBJ handle) {
    return GetObjectType(handle) == 0;
}

TEST(PenAndBrush, StartEmptyAndDeleteTheOldHandleWhenMadeAgain) {
    CG::Pen pen;
    EXPECT_EQ(nullptr, pen.GetHandle());
    EXPECT_EQ((UINT)PS_NULL, pen.GetDescription().lopnStyle);
    EXPECT_EQ(1, pen.GetDescription().lopnWidth.x);
    HPEN firstPen = pen.Create(2, RGB(1, 2, 3));
    ASSERT_NE(nullptr, firstPen);
    HPEN secondPen = pen.Create(3, RGB(4, 5, 6));
    ASSERT_NE(nullptr, secondPen);
    // The first handle must be gone as soon as the second exists, or each new Create would leak a
    // GDI object.
    EXPECT_TRUE(Deleted(firstPen));
    EXPECT_EQ((UINT)PS_SOLID, pen.GetDescription().lopnStyle);
    EXPECT_EQ(3, pen.GetDescription().lopnWidth.x);
    EXPECT_EQ(RGB(4, 5, 6), pen.GetDescription().lopnColor);

    CG::Brush brush;
    EXPECT_EQ((UINT)BS_NULL, brush.GetDescription().lbStyle);
    HBRUSH firstBrush = brush.Create(RGB(7, 8, 9));
    ASSERT_NE(nullptr, firstBrush);
    HBRUSH secondBrush = brush.Create(RGB(10, 11, 12));
    EXPECT_TRUE(Deleted(firstBrush));
    EXPECT_EQ((UINT)BS_SOLID, brush.GetDescription().lbStyle);
    EXPECT_EQ(RGB(10, 11, 12), brush.GetDescription().lbColor);

    {
        // Leaving this block runs the destructor, which has to delete the pen. The pen and brush
        // declared outside the block must keep their handles.
        CG::Pen passing;
        firstPen = passing.Create(1, 0);
    }
    EXPECT_TRUE(Deleted(firstPen));
    EXPECT_FALSE(Deleted(secondPen));
    EXPECT_FALSE(Deleted(secondBrush));
}

TEST(Font, DescriptionsOfTheWaysToMakeOne) {
    const struct {
        const char* name;
        std::function<HFONT(CG::Font&)> make;
        // A size of 14 is expected as lfHeight -14: a negative height asks for the character
        // height, without the internal leading. Escapement is in tenths of a degree, so 900 is a
        // quarter turn.
        LONG height, weight, escapement;
        // lfFaceName has room for 32 characters including the terminating null, so the long name
        // in the table is cut after 31, at "thirty-".
        const wchar_t* face;
    } cases[] = {
        {"regular", [](CG::Font& f) { return f.Create(L"Arial", 14, false); }, -14, FW_DONTCARE, 0, L"Arial"},
        {"bold", [](CG::Font& f) { return f.Create(L"Courier New", 20, true); }, -20, FW_BOLD, 0,
         L"Courier New"},
        {"long face name",
         [](CG::Font& f) { return f.Create(L"A face name longer than thirty-one characters", 9, false); }, -9,
         FW_DONTCARE, 0, L"A face name longer than thirty-"},
        {"rotated", [](CG::Font& f) { return f.CreateRotated(L"Arial", 12, 900); }, -12, FW_DONTCARE, 900,
         L"Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CG::Font font;
        HFONT handle = c.make(font);
        ASSERT_NE(nullptr, handle);
        const LOGFONTW& d = font.GetDescription();
        EXPECT_EQ(c.height, d.lfHeight);
        EXPECT_EQ(c.weight, d.lfWeight);
        EXPECT_EQ(c.escapement, d.lfEscapement);
        EXPECT_EQ(c.escapement, d.lfOrientation);
        // The three style bytes are joined with OR, so the result is 0 only when none of them is
        // set.
        EXPECT_EQ(0, d.lfItalic | d.lfUnderline | d.lfStrikeOut);
        EXPECT_EQ(CLEARTYPE_NATURAL_QUALITY, d.lfQuality);
        EXPECT_EQ(VARIABLE_PITCH, d.lfPitchAndFamily);
        EXPECT_STREQ(c.face, d.lfFaceName);
        // The description is also read back from GDI, so the check does not rest only on what the
        // Font object remembers.
        LOGFONTW reported;
        ASSERT_TRUE(GetObjectW(handle, sizeof(reported), &reported));
        EXPECT_STREQ(c.face, reported.lfFaceName);
        // Reset must delete the font and also return the description to its empty state, with
        // height 0 and normal weight.
        font.Reset();
        EXPECT_TRUE(Deleted(handle));
        EXPECT_EQ(nullptr, font.GetHandle());
        EXPECT_EQ(0, font.GetDescription().lfHeight);
        EXPECT_EQ(FW_NORMAL, font.GetDescription().lfWeight);
    }
}

TEST(FontFunctions, ArialFontsAndTheirDescriptions) {
    HFONT font = nullptr;
    ASSERT_NE(nullptr, CreateArialFont(font, 14));
    // The functions write the new font into the variable passed in, so the old value is saved here
    // to see that the next call deletes it.
    HFONT first = font;
    LOGFONTW d;
    ASSERT_TRUE(GetFontDescription(font, d));
    EXPECT_EQ(-14, d.lfHeight);
    EXPECT_EQ(FW_DONTCARE, d.lfWeight);
    EXPECT_STREQ(L"Arial", d.lfFaceName);

    ASSERT_NE(nullptr, CreateArialFontCm(font, 0.3175));
    EXPECT_TRUE(Deleted(first));
    ASSERT_TRUE(GetLogFont(font, d));
    // 0.3175 cm is an eighth of an inch, 12 pixels at 96 dpi. The expected height goes through
    // CmToPixels instead of a fixed number.
    EXPECT_EQ(-CmToPixels(0.3175), d.lfHeight);

    // The variable keeps its value after this and serves below as the handle of a deleted font.
    DeleteObject(font);
    // The two functions differ on a missing font: GetFontDescription fills in defaults and reports
    // true for null, while GetLogFont fills in defaults but reports false. Character set and
    // quality of those defaults differ too.
    const struct {
        const char* name;
        bool (*describe)(HFONT, LOGFONTW&);
        HFONT handle;
        bool result;
        BYTE charSet, quality;
    } defaults[] = {
        {"description of no font", GetFontDescription, nullptr, true, 0, CLEARTYPE_NATURAL_QUALITY},
        {"logical font of no font", GetLogFont, nullptr, false, DEFAULT_CHARSET, 0},
        {"logical font of a deleted font", GetLogFont, font, false, DEFAULT_CHARSET, 0},
    };
    for (const auto& c : defaults) {
        SCOPED_TRACE(c.name);
        // The structure is filled with a pattern first, so a field the function forgot to write
        // shows up as 0x55 bytes instead of passing as a leftover from the previous case.
        memset(&d, 0x55, sizeof(d));
        EXPECT_EQ(c.result, c.describe(c.handle, d));
        EXPECT_EQ(-12, d.lfHeight);
        EXPECT_EQ(FW_NORMAL, d.lfWeight);
        EXPECT_EQ(0, d.lfWidth | d.lfEscapement | d.lfOrientation);
        EXPECT_EQ(c.charSet, d.lfCharSet);
        EXPECT_EQ(c.quality, d.lfQuality);
        EXPECT_EQ(VARIABLE_PITCH, d.lfPitchAndFamily);
        EXPECT_STREQ(L"Arial", d.lfFaceName);
    }
    EXPECT_FALSE(GetFontDescription(font, d)) << "a deleted font has no description";
}

TEST(TextExtent, WidthsMatchTheDeviceAndLinesAreAFifthTaller) {
    Canvas canvas(10, 10);
    CG::Font font;
    ASSERT_NE(nullptr, font.Create(L"Arial", 20, false));
    SelectObject(canvas.Dc(), font.GetHandle());
    CG::TextExtent extent(canvas.Dc());
    const std::wstring text = L"Hello, wide World";
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.Dc(), text.c_str(), (int)text.size(), &size));
    // The device measures the whole string at once; the result may differ from it by up to 3 units
    // over these 17 characters.
    EXPECT_NEAR(size.cx, extent.Width(text.c_str(), text.size()), 3.0);
    EXPECT_DOUBLE_EQ(23.0, extent.LineHeight());
    // 0x141 has the low byte 0x41, which is L'A', so both calls must find the same width.
    EXPECT_DOUBLE_EQ(extent.CharWidth(L'A'), extent.CharWidth(0x141)) << "looked up by the low byte";

    // A font given by its cell height still measures forward.
    LOGFONTW cell = font.GetDescription();
    // A positive lfHeight means the cell height and a negative one the character height; only the
    // sign differs from the font above.
    cell.lfHeight = 20;
    CG::Font cellFont;
    ASSERT_NE(nullptr, cellFont.Create(cell));
    SelectObject(canvas.Dc(), cellFont.GetHandle());
    CG::TextExtent cellExtent(canvas.Dc());
    EXPECT_GT(cellExtent.Width(text.c_str(), text.size()), 0.0);
    EXPECT_GT(cellExtent.LineHeight(), 0.0);
    // Locals are destroyed in reverse order, so both fonts go before the canvas. A stock font is
    // selected first so that neither is deleted while the context still uses it.
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
}

// Each char is cast to uint8_t first, since a signed char of 0xFF would otherwise spread ones over
// the higher bytes. The top byte is widened to uint32_t so that its shift cannot reach the sign
// bit of an int. The caller must make sure that at + 3 lies within the string.
uint32_t Little32(const std::string& bytes, size_t at) {
    return (uint8_t)bytes[at] | (uint8_t)bytes[at + 1] << 8 | (uint8_t)bytes[at + 2] << 16 |
           (uint32_t)(uint8_t)bytes[at + 3] << 24;
}
uint16_t Little16(const std::string& bytes, size_t at) {
    return (uint16_t)((uint8_t)bytes[at] | (uint8_t)bytes[at + 1] << 8);
}

TEST(DDBitmap, SaveBmpWritesA32BitBottomUpFile) {
    TempDir dir;
    CG::DDBitmap bitmap;
    HDC dc = bitmap.Create(GetDesktopWindow(), 3, 2);
    ASSERT_NE(nullptr, dc);
    // The two rows differ in every column, so a picture written upside down cannot pass.
    const COLORREF top[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const COLORREF bottom[3] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 255)};
    for (int x = 0; x < 3; ++x) {
        SetPixel(dc, x, 0, top[x]);
        SetPixel(dc, x, 1, bottom[x]);
    }
    const std::wstring path = dir / L"picture.bmp";
    ASSERT_TRUE(bitmap.SaveBmp(path.c_str()));

    const std::string file = dir.ReadFile(L"picture.bmp");
    // 14 bytes of file header, 40 of info header and 3 x 2 pixels of 4 bytes make 78. This is an
    // ASSERT because the reads below index the string up to its last byte.
    ASSERT_EQ(78u, file.size());
    EXPECT_EQ("BM", file.substr(0, 2));
    EXPECT_EQ(78u, Little32(file, 2));
    EXPECT_EQ(0u, Little32(file, 6)); // reserved
    EXPECT_EQ(54u, Little32(file, 10));
    EXPECT_EQ(40u, Little32(file, 14));
    EXPECT_EQ(3u, Little32(file, 18));
    // A positive height marks the rows as stored from the bottom up.
    EXPECT_EQ(2u, Little32(file, 22));
    EXPECT_EQ(1u, Little16(file, 26));
    EXPECT_EQ(32u, Little16(file, 28));
    // Six 32-bit fields remain, from 30 to 50: compression, image size, two resolutions and two
    // colour counts. Zero compression means plain uncompressed pixels.
    for (size_t at = 30; at < 54; at += 4)
        EXPECT_EQ(0u, Little32(file, at)) << "header field at " << at;
    // Bottom row first, each pixel blue, green, red, and an opaque fourth byte: image tools that
    // read it as alpha must not show the picture see-through.
    for (int x = 0; x < 3; ++x) {
        for (int row = 0; row < 2; ++row) {
            COLORREF expected = row == 0 ? bottom[x] : top[x];
            // A row takes 3 x 4 = 12 bytes. The last pixel, x 2 in row 1, starts at 54 + 12 + 8 =
            // 74 and ends with byte 77.
            size_t at = 54 + row * 12 + x * 4;
            EXPECT_EQ(GetBValue(expected), (uint8_t)file[at]) << x << "," << row;
            EXPECT_EQ(GetGValue(expected), (uint8_t)file[at + 1]) << x << "," << row;
            EXPECT_EQ(GetRValue(expected), (uint8_t)file[at + 2]) << x << "," << row;
            EXPECT_EQ(255, (uint8_t)file[at + 3]) << x << "," << row;
        }
    }

    // The system's own image reader takes it.
    HBITMAP loaded = (HBITMAP)LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(nullptr, loaded);
    BITMAP info;
    ASSERT_TRUE(GetObjectW(loaded, sizeof(info), &info));
    EXPECT_EQ(3, info.bmWidth);
    EXPECT_EQ(2, info.bmHeight);
    DeleteObject(loaded);

    // The bitmap is still in its memory device context and can be drawn on.
    EXPECT_EQ(bitmap.GetHandle(), GetCurrentObject(dc, OBJ_BITMAP));
}

TEST(DDBitmap, SaveBmpFailsWithoutABitmapOrAFolder) {
    TempDir dir;
    CG::DDBitmap empty;
    EXPECT_FALSE(empty.SaveBmp((dir / L"empty.bmp").c_str()));
    // A failed save without a bitmap must not leave an empty file behind.
    EXPECT_FALSE(dir.Exists(L"empty.bmp"));
    CG::DDBitmap bitmap;
    ASSERT_NE(nullptr, bitmap.Create(GetDesktopWindow(), 4, 4));
    EXPECT_FALSE(bitmap.SaveBmp((dir / L"missing\\folder.bmp").c_str()));
}

TEST(DDBitmap, MakingItAgainReleasesWhatItHeld) {
    CG::DDBitmap bitmap;
    HDC firstDc = bitmap.Create(GetDesktopWindow(), 10, 5);
    HBITMAP first = bitmap.GetHandle();
    ASSERT_NE(nullptr, firstDc);
    ASSERT_NE(nullptr, bitmap.Create(GetDesktopWindow(), 20, 8));
    EXPECT_TRUE(Deleted(first));
    EXPECT_TRUE(Deleted(firstDc));
    EXPECT_EQ(20, bitmap.GetWidth());
    EXPECT_EQ(8, bitmap.GetHeight());
    HBITMAP second = bitmap.GetHandle();
    // Loading releases the old bitmap even when the resource is not found, so a failure leaves the
    // object empty rather than holding the previous picture.
    EXPECT_FALSE(bitmap.LoadFromResource(59999)) << "no such bitmap resource";
    EXPECT_TRUE(Deleted(second));
    EXPECT_EQ(nullptr, bitmap.GetHandle());
    EXPECT_EQ(nullptr, bitmap.GetMemoryDC());
    EXPECT_EQ(0, bitmap.GetWidth());
}

TEST(SizedIcon, OwnsItsIconAndItsSize) {
    SizedIcon missing;
    EXPECT_FALSE(missing.Load(59999, 16, 16));
    EXPECT_EQ(nullptr, missing.GetHandle());
    EXPECT_EQ(0, missing.GetWidth());

    // LoadIconW gives a shared system icon that must not be destroyed; the copy is one the
    // SizedIcon may own and destroy.
    HICON handle = CopyIcon(LoadIconW(nullptr, (LPCWSTR)IDI_APPLICATION));
    ASSERT_NE(nullptr, handle);
    SizedIcon icon;
    icon.Attach(handle, 24, 20);
    SizedIcon moved(std::move(icon));
    // The source is read after the move on purpose: it must have let go of the handle, or both
    // objects would destroy the same icon.
    EXPECT_EQ(nullptr, icon.GetHandle());
    EXPECT_EQ(handle, moved.GetHandle());
    EXPECT_EQ(24, moved.GetWidth());
    EXPECT_EQ(20, moved.GetHeight());
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(handle, &info));
    // GetIconInfo creates new bitmaps for mask and colour, and the caller has to delete them.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    moved.Destroy();
    EXPECT_EQ(0, moved.GetWidth());
    EXPECT_EQ(0, moved.GetHeight());
    // The same call now serves as a test of life, since it fails for a destroyed icon.
    EXPECT_FALSE(GetIconInfo(handle, &info)) << "the icon was not destroyed";
}

// Without a file name the metafile lives in memory. The caller owns the handle and has to delete
// it or hand it to an owner.
HENHMETAFILE SmallMetafile() {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ::Rectangle(dc, 0, 0, 10, 10);
    return CloseEnhMetaFile(dc);
}

// With no buffer the call only returns the size of the header, which is 0 when the handle is not
// valid.
bool Alive(HENHMETAFILE metafile) {
    return GetEnhMetaFileHeader(metafile, 0, nullptr) != 0;
}

TEST(Metafile, DeletesWhatItHoldsAndNothingItGaveAway) {
    HENHMETAFILE first = SmallMetafile(), second = SmallMetafile(), given = SmallMetafile();
    ASSERT_TRUE(Alive(first) && Alive(second) && Alive(given));
    {
        CG::Metafile metafile(first);
        // Setting another metafile deletes the one held so far; the second is then deleted at the
        // end of the block.
        metafile.SetEnhanced(second);
        EXPECT_FALSE(Alive(first));
        EXPECT_EQ(second, metafile.GetEnhanced());
        CG::Metafile giving(given);
        // Detaching hands ownership back, so this one must outlive the object and the test deletes
        // it itself.
        EXPECT_EQ(given, giving.DetachEnhanced());
    }
    EXPECT_FALSE(Alive(second));
    EXPECT_TRUE(Alive(given));
    DeleteEnhMetaFile(given);
}

} // namespace
