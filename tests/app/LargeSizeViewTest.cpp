// Sizes of 4 GB and more in the comparison view: real sparse files compared by a real view,
// whose row is painted into a memory picture and checked against the size text drawn alone.
#include "app/Difference.h"
#include "app/DifferencePaintRules.h"
#include "cg/DDBitmap.h"
#include "cg/Gdi.h"
#include "base/Units.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const uint64_t GB = 1024ull * 1024 * 1024;
// Wide enough for the widest fields at twice the usual font.
const int COLUMN = 640;

// One time for every file, so that only the sizes tell them apart.
const FILETIME STAMP = {0x10000000, 0x01d00000};

class LargeSizeView : public ::testing::Test {
protected:
    void SetUp() override {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 2 * COLUMN + 60, 400,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(view.Create(0, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0,
                              2 * COLUMN + GetSystemMetrics(SM_CXVSCROLL), 200, parent, 1000),
                  nullptr);
        // Text without smoothing, so that a text drawn twice gives the same pixels.
        font = CreateFontW(-CmToPixels(0.3175), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           NONANTIALIASED_QUALITY, VARIABLE_PITCH, L"Arial");
        view.SetFont(font);
        view.columnWidth = COLUMN;
        ASSERT_TRUE(dir.MakeFolder(L"L") && dir.MakeFolder(L"R"));
        view.engine.settings.leftDrive.letter = FOLDER_LETTER;
        view.engine.settings.rightDrive.letter = FOLDER_LETTER;
        wcscpy(view.engine.settings.leftPath, (dir / L"L").c_str());
        wcscpy(view.engine.settings.rightPath, (dir / L"R").c_str());
    }
    void TearDown() override {
        view.model.rows.clear();
        DestroyWindow(parent);
        DeleteObject(font);
    }

    // The comparison by time, every row shown, and the first row painted.
    void CompareAndPaint() {
        Compare();
        ASSERT_FALSE(view.model.rows.empty());
        Paint();
    }
    void Compare() {
        view.engine.PrepareComparison();
        view.TakeDayStamps();
        UnstoppableJob job;
        view.engine.ScanAndCompare(job);
        view.model.showMode = ShowMode::SHOW_ALL;
        view.RebuildRows(true);
    }
    void Paint() {
        painted = NewPicture();
        RECT all = {0, 0, 2 * COLUMN, view.rowHeight};
        CG::Gdi gdi(painted.second, all);
        gdi.SelectFontHandle(font);
        const RECT unit = {0, 0, COLUMN, view.rowHeight};
        view.PaintCell(Win::ScrollControl::PaintBegin, gdi, unit, -1, -1, false);
        for (int column = 0; column < 2; ++column) {
            const RECT cell = {column * COLUMN, 0, (column + 1) * COLUMN, view.rowHeight};
            view.PaintCell(Win::ScrollControl::PaintCellPhase, gdi, cell, 0, column, false);
        }
        view.PaintCell(Win::ScrollControl::PaintEnd, gdi, unit, -1, -1, false);
    }

    using Picture = std::pair<std::unique_ptr<CG::DDBitmap>, HDC>;
    Picture NewPicture() {
        Picture picture(new CG::DDBitmap, nullptr);
        picture.second = picture.first->Create(view.hwnd, 2 * COLUMN, view.rowHeight);
        RECT all = {0, 0, 2 * COLUMN, view.rowHeight};
        FillRect(picture.second, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        return picture;
    }

    // Pixels between left and right that differ from the text drawn alone, right-aligned at x in
    // the first row's colour; -1 when the text alone draws nothing there.
    int SizeDifferences(const wchar_t* text, int x, int left, int right) {
        return Differences({{text, x}}, left, right);
    }

    // The same for several texts drawn alone together, each right-aligned at its x.
    int Differences(const std::vector<std::pair<const wchar_t*, int>>& texts, int left, int right) {
        Picture alone = NewPicture();
        HGDIOBJ old = SelectObject(alone.second, font);
        SetBkMode(alone.second, TRANSPARENT);
        SetTextColor(alone.second, RowTextColor(view.model.rows[0]->second));
        SetTextAlign(alone.second, TA_RIGHT);
        for (const auto& text : texts)
            TextOutW(alone.second, text.second, 2 + view.textMetrics.tmInternalLeading, text.first,
                     int(wcslen(text.first)));
        SelectObject(alone.second, old);
        int ink = 0, differences = 0;
        for (int py = 0; py < view.rowHeight; ++py)
            for (int px = left; px < right; ++px) {
                const COLORREF expected = GetPixel(alone.second, px, py);
                ink += expected != RGB(255, 255, 255) ? 1 : 0;
                differences += GetPixel(painted.second, px, py) != expected ? 1 : 0;
            }
        return ink == 0 ? -1 : differences;
    }

    // The columns where the text drawn alone, right-aligned at x, leaves ink: first and last.
    std::pair<int, int> InkSpan(const wchar_t* text, int x) {
        Picture alone = NewPicture();
        HGDIOBJ old = SelectObject(alone.second, font);
        SetBkMode(alone.second, TRANSPARENT);
        SetTextAlign(alone.second, TA_RIGHT);
        TextOutW(alone.second, x, 2 + view.textMetrics.tmInternalLeading, text, int(wcslen(text)));
        SelectObject(alone.second, old);
        std::pair<int, int> span(-1, -1);
        for (int px = 0; px < 2 * COLUMN; ++px)
            for (int py = 0; py < view.rowHeight; ++py)
                if (GetPixel(alone.second, px, py) != RGB(255, 255, 255)) {
                    span.first = span.first < 0 ? px : span.first;
                    span.second = px;
                    break;
                }
        return span;
    }

    HWND parent = nullptr;
    HFONT font = nullptr;
    Difference view;
    TempDir dir;
    Picture painted;
};

// The record keeps the whole size: a 5 GB file is not shown as the 1 GB of its low 32 bits, and
// it differs from a 1 GB file of the same time.
TEST_F(LargeSizeView, AFiveGigabyteFileShowsItsWholeSize) {
    ASSERT_TRUE(MakeSparseFile(dir / L"L\\video.mkv", 5 * GB, &STAMP));
    ASSERT_TRUE(MakeSparseFile(dir / L"R\\video.mkv", 1 * GB, &STAMP));
    CompareAndPaint();
    EXPECT_EQ(view.model.rows[0]->second.state, DiffState::FILE_UNRESOLVED);
    const int sizeEnd = view.dateWidth + view.timeWidth + view.sizeWidth;
    EXPECT_EQ(SizeDifferences(L"5368709120", sizeEnd, view.dateWidth + view.timeWidth, sizeEnd), 0);
    EXPECT_EQ(SizeDifferences(L"1073741824", 2 * COLUMN - 8, 2 * COLUMN - 8 - view.sizeWidth, 2 * COLUMN), 0);
}

// A size with more digits than the usual field holds widens the field, so that it never runs
// into the time beside it.
TEST_F(LargeSizeView, TheSizeFieldIsWideEnoughForTheLargestSize) {
    ASSERT_TRUE(MakeSparseFile(dir / L"L\\disk.vhd", 100 * GB, &STAMP));
    CompareAndPaint();
    HDC dc = painted.second;
    HGDIOBJ old = SelectObject(dc, font);
    SIZE digits;
    GetTextExtentPoint32W(dc, L"107374182400", 12, &digits);
    SelectObject(dc, old);
    EXPECT_GE(view.sizeWidth, digits.cx);
    const int sizeEnd = view.dateWidth + view.timeWidth + view.sizeWidth;
    EXPECT_EQ(SizeDifferences(L"107374182400", sizeEnd, view.dateWidth + view.timeWidth, sizeEnd), 0);
}

// The date, time and size fields are each as wide as the widest text it can hold in the view's
// font: a row of the largest size the tree can show beside the widest dates keeps a blank between
// the three, and each text whole in its field, at every scale the screen's DPI gives the font.
TEST_F(LargeSizeView, DateTimeAndSizeStandApartWholeAtEveryScale) {
    ASSERT_TRUE(dir.WriteFile(L"L\\huge.bin", "x"));
    Compare();
    ASSERT_EQ(view.model.rows.size(), 1u);
    DiffRecord& row = view.model.rows[0]->second;
    // Yesterday, and a day in each month of 2023 (14 days into the month, 30-day steps).
    std::vector<int64_t> times = {CurrentTimeSeconds() - 86400};
    for (int month = 0; month < 12; ++month)
        times.push_back(1672531200 + int64_t(month * 30 + 14) * 86400 + 23 * 3600);
    const uint64_t sizes[] = {524288000u, 999999999u, UINT64_MAX};
    const HFONT fixtureFont = font;
    for (int percent : {100, 125, 150, 200}) {
        font = CreateFontW(-CmToPixels(0.3175) * percent / 100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                           0, 0, NONANTIALIASED_QUALITY, VARIABLE_PITCH, L"Arial");
        view.SetFont(font);
        for (const uint64_t size : sizes) {
            // The largest size the tree holds sets the size field, as a scan would have.
            view.engine.largestSize = size;
            row.sizeLeft = size;
            for (const int64_t time : times) {
                row.timeLeft = time;
                Paint();
                wchar_t date[14], clock[14], sizeText[SIZE_TEXT_SIZE];
                view.FormatStamp(time, date, clock);
                FormatSizeText(size, sizeText);
                SCOPED_TRACE(::testing::Message() << percent << "% " << std::string(date, date + wcslen(date))
                                                  << " size " << size);
                const int dateEnd = view.dateWidth, timeEnd = dateEnd + view.timeWidth,
                          sizeEnd = timeEnd + view.sizeWidth;
                const auto dateInk = InkSpan(date, dateEnd), timeInk = InkSpan(clock, timeEnd),
                           sizeInk = InkSpan(sizeText, sizeEnd);
                EXPECT_GT(dateInk.first, 0);
                EXPECT_LT(dateInk.second + 1, timeInk.first) << "the date runs into the time";
                EXPECT_LT(timeInk.second + 1, sizeInk.first) << "the time runs into the size";
                // The three fields show exactly the three texts: each whole, nothing over them. (A
                // glyph may reach a pixel past its advance, into the blanks of the next field.)
                EXPECT_EQ(Differences({{date, dateEnd}, {clock, timeEnd}, {sizeText, sizeEnd}}, 0, sizeEnd),
                          0);
            }
        }
        view.SetFont(fixtureFont);
        DeleteObject(font);
    }
    font = fixtureFont;
}

} // namespace
