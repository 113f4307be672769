// Export of a real drawn control: the metafile file reads back with the frame fitted to a Letter
// page in landscape and plays into a bitmap showing the picture, the clipboard holds a metafile
// after a copy, the BMP and PDF files hold the picture, and every export leaves the control's
// size, font and option as they were.
#include "cg/DDBitmap.h"
#include "cg/Export.h"
#include "cg/Font.h"
#include "cg/Metafile.h"
#include "base/Units.h"
#include "tests/support/TempDir.h"
#include "win/ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

bool IsGreen(COLORREF c) {
    return GetGValue(c) > GetRValue(c) + 20 && GetGValue(c) > GetBValue(c) + 20;
}

bool IsGrey(COLORREF c) {
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) > 150;
}

// The share of green pixels along a row of a picture.
double GreenShare(HDC dc, int width, int y) {
    int green = 0;
    for (int x = 0; x < width; ++x)
        green += IsGreen(GetPixel(dc, x, y)) ? 1 : 0;
    return (double)green / width;
}

// Plays a metafile into a bitmap of that size.
double PlayedGreenShare(HENHMETAFILE metafile, int width, int height) {
    CG::DDBitmap bitmap;
    HDC dc = bitmap.Create(nullptr, width, height);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(dc, metafile, &all);
    return GreenShare(dc, width, height / 4);
}

int CALLBACK CollectFontHeights(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_EXTCREATEFONTINDIRECTW)
        reinterpret_cast<std::vector<LONG>*>(data)->push_back(
            reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record)->elfw.elfLogFont.lfHeight);
    return 1;
}

// A progress bar at 40 percent with a font and an option of its own.
class ExportOfAControl : public ::testing::Test {
protected:
    void SetUp() override {
        font.Create(L"Arial", 14, false);
        bar.position = 40;
        bar.SetText(L"Copying 40%");
        bar.SetFont(font.GetHandle());
        bar.SetOption(3);
        bar.SetExportSize(800, 400);
    }
    void ExpectUnchanged() {
        int w = 0, h = 0;
        bar.GetExportSize(w, h);
        EXPECT_EQ(800, w);
        EXPECT_EQ(400, h);
        EXPECT_EQ(font.GetHandle(), bar.GetFont());
        EXPECT_EQ(14, bar.fontHeight);
        EXPECT_EQ(3, bar.GetOption());
    }

    CG::Font font;
    Win::ProgressBar bar;
    TempDir dir;
};

struct DisplayMetrics {
    int horzSize, vertSize, horzRes, vertRes;
    DisplayMetrics() {
        HDC dc = GetDC(nullptr);
        horzSize = GetDeviceCaps(dc, HORZSIZE);
        vertSize = GetDeviceCaps(dc, VERTSIZE);
        horzRes = GetDeviceCaps(dc, HORZRES);
        vertRes = GetDeviceCaps(dc, VERTRES);
        ReleaseDC(nullptr, dc);
    }
};

} // namespace

TEST_F(ExportOfAControl, MetafileFillsTheWidthOfALandscapeLetterPageAndShowsThePicture) {
    const std::wstring path = dir / L"picture.emf";
    ASSERT_TRUE(CG::ExportEmf(path.c_str(), bar, 1.0));
    ExpectUnchanged();
    CG::Metafile file(GetEnhMetaFileW(path.c_str()));
    ASSERT_NE(nullptr, file.GetEnhanced());
    ENHMETAHEADER header = {};
    ASSERT_TRUE(GetEnhMetaFileHeader(file.GetEnhanced(), sizeof header, &header));
    // 800 x 400 pixels are twice as wide as high, wider than the page: the width is the page's.
    const DisplayMetrics display;
    const double W = display.horzSize * 800.0 * 100 / display.horzRes;
    const double H = display.vertSize * 400.0 * 100 / display.vertRes;
    const double f = std::min(27940 / W, 21590 / H);
    EXPECT_NEAR(27940.0 / W, f, 1e-9);
    EXPECT_EQ(0, header.rclFrame.left);
    EXPECT_EQ(0, header.rclFrame.top);
    EXPECT_NEAR(27940, header.rclFrame.right, 1);
    EXPECT_NEAR(f * H, header.rclFrame.bottom, 1);
    wchar_t description[16] = {};
    EXPECT_GT(GetEnhMetaFileDescriptionW(file.GetEnhanced(), 16, description), 0u);
    EXPECT_STREQ(L"Lattix", description);
    EXPECT_NEAR(0.4, PlayedGreenShare(file.GetEnhanced(), 400, 200), 0.02);
    // The control drew with its font scaled by the same factor.
    std::vector<LONG> heights;
    EnumEnhMetaFile(nullptr, file.GetEnhanced(), CollectFontHeights, &heights, nullptr);
    EXPECT_EQ(std::vector<LONG>{-(LONG)(14 * f + 0.5)}, heights);
}

TEST_F(ExportOfAControl, MetafileOfAControlWithoutSizeIsTheLetterPage) {
    bar.SetExportSize(0, 0);
    const std::wstring path = dir / L"page.emf";
    ASSERT_TRUE(CG::ExportEmf(path.c_str(), bar, 1.0));
    int w = -1, h = -1;
    bar.GetExportSize(w, h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    CG::Metafile file(GetEnhMetaFileW(path.c_str()));
    ENHMETAHEADER header = {};
    ASSERT_TRUE(GetEnhMetaFileHeader(file.GetEnhanced(), sizeof header, &header));
    // The pixels of 279.40 x 215.90 mm, measured back in hundredths of a millimetre.
    EXPECT_NEAR(27940, header.rclFrame.right, 30);
    EXPECT_NEAR(21590, header.rclFrame.bottom, 30);
}

TEST_F(ExportOfAControl, CopyPutsAMetafileOnTheClipboard) {
    ASSERT_TRUE(CG::CopyEmfToClipboard(bar));
    ExpectUnchanged();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    HENHMETAFILE copied = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    double share = 0;
    if (copied) {
        ENHMETAHEADER header = {};
        GetEnhMetaFileHeader(copied, sizeof header, &header);
        EXPECT_GT(header.rclBounds.right, 700);
        share = PlayedGreenShare(copied, 400, 200);
    }
    CloseClipboard();
    EXPECT_NEAR(0.4, share, 0.02);
}

TEST_F(ExportOfAControl, BitmapFileHoldsThePictureAtTheGivenSize) {
    const std::wstring path = dir / L"picture.bmp";
    ASSERT_TRUE(CG::ExportBmp(bar, 300, 40, path.c_str()));
    ExpectUnchanged();
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(54u + 300 * 40 * 4, bytes.size());
    auto pixel = [&](int x, int y) {
        const size_t at = 54 + ((39 - y) * 300 + x) * 4;
        return RGB((unsigned char)bytes[at + 2], (unsigned char)bytes[at + 1], (unsigned char)bytes[at]);
    };
    EXPECT_TRUE(IsGreen(pixel(2, 10)));
    EXPECT_TRUE(IsGreen(pixel(117, 10)));
    EXPECT_TRUE(IsGrey(pixel(123, 10)));
    EXPECT_TRUE(IsGrey(pixel(297, 10)));
}

TEST_F(ExportOfAControl, PdfIsOneLandscapeLetterPageWithThePictureInsideTheMargins) {
    const std::wstring path = dir / L"picture.pdf";
    ASSERT_TRUE(CG::ExportPdf(path.c_str(), 1.0, bar));
    ExpectUnchanged();
    const std::string file = ReadBytes(path);
    EXPECT_EQ(1u, [&] {
        size_t pages = 0;
        for (size_t at = file.find("/Type /Page\r\n"); at != std::string::npos;
             at = file.find("/Type /Page\r\n", at + 1))
            ++pages;
        return pages;
    }());
    EXPECT_NE(std::string::npos, file.find("/MediaBox [0.0000 0.0000 792.0000 612.0000]"));
    // The font has the same size in points as on the screen.
    char size[32];
    snprintf(size, sizeof size, "/F1 %.4f Tf",
             std::floor(5760.0 * (14 * 72.0 / GetDisplayDpi()) / 72 + 0.5) / 80);
    EXPECT_NE(std::string::npos, file.find(size)) << size;
    EXPECT_NE(std::string::npos, file.find("(Copying 40%) Tj"));
    // Every point of every path lies within 1 cm (28.3465 points) of the page's edges, give or take
    // the half pixel (0.00625 points) of the rounded printable size.
    const size_t stream = file.find("stream\r\n") + 8;
    const std::string content = file.substr(stream, file.find("endstream") - stream);
    size_t checked = 0;
    for (size_t start = 0, end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = content.substr(start, end - start);
        if (line.size() < 2 || (line.substr(line.size() - 2) != " m" && line.substr(line.size() - 2) != " l"))
            continue;
        double x = 0, y = 0;
        ASSERT_EQ(2, sscanf(line.c_str(), "%lf %lf", &x, &y)) << line;
        EXPECT_GE(x, 28.339) << line;
        EXPECT_LE(x, 792 - 28.339) << line;
        EXPECT_GE(y, 28.339) << line;
        EXPECT_LE(y, 612 - 28.339) << line;
        ++checked;
    }
    EXPECT_GT(checked, 100u);
    EXPECT_NE(std::string::npos, content.find("28.3465 583.6535 m")) << "the band starts at the top left";
}

TEST_F(ExportOfAControl, FailedExportsAlsoPutTheControlBack) {
    const std::wstring missing = dir / L"no such folder\\picture";
    EXPECT_FALSE(CG::ExportBmp(bar, 300, 40, (missing + L".bmp").c_str()));
    ExpectUnchanged();
    EXPECT_FALSE(CG::ExportEmf((missing + L".emf").c_str(), bar, 1.0));
    ExpectUnchanged();
    EXPECT_FALSE(CG::ExportPdf((missing + L".pdf").c_str(), 1.0, bar));
    ExpectUnchanged();
}
