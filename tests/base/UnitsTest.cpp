// Units, thousands separators, colours and the splitting helpers.
#include "base/Color.h"
#include "base/Strings.h"
#include "base/Units.h"

#include <gtest/gtest.h>

#include <climits>

// Grouping stops at nine digits: 999999999 gets its separators, 1000000000 and INT_MIN come out
// plain. 1005 and 1050 check that zeros inside a group are kept.
TEST(FormatThousands, GroupsDigitsUpToNineHundredMillion) {
    struct Case {
        int value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1,000"},
        {1005, L"1,005"},
        {1050, L"1,050"},
        {-1000, L"-1,000"},
        {-1234, L"-1,234"},
        {1000000, L"1,000,000"},
        {1002003, L"1,002,003"},
        {12345678, L"12,345,678"},
        {-12045001, L"-12,045,001"},
        {999999999, L"999,999,999"},
        {1000000000, L"1000000000"},
        {2000000000, L"2000000000"},
        {INT_MIN, L"-2147483648"},
    };
    for (const Case& c : cases) {
        wchar_t buffer[32];
        FormatThousands(c.value, buffer, 32);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

TEST(FormatThousands, CutsToTheBuffer) {
    // The size includes the terminator, so of "1,234,567" three characters fit. The filling of x
    // shows that the end is really written.
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    FormatThousands(1234567, buffer, 4);
    EXPECT_STREQ(buffer, L"1,2");
}

TEST(Units, NearestSizePrefersTheLargerOnATie) {
    EXPECT_EQ(NearestSize(StandardIconSizes, 0), 16);
    EXPECT_EQ(NearestSize(StandardIconSizes, 300), 256);
    // 22 is 2 away from both 20 and 24 and goes to 24. In the same way 18 goes to 20 and 28 to 32,
    // while values outside the list take its nearest end.
    EXPECT_EQ(NearestSize(StandardIconSizes, 22), 24);
    EXPECT_EQ(NearestSize(StandardIconSizes, 18), 20);
    EXPECT_EQ(NearestSize(StandardIconSizes, 28), 32);
}

TEST(Units, CentimetresFollowTheDisplayResolution) {
    int dpi = GetDisplayDpi();
    ASSERT_GT(dpi, 0);
    EXPECT_EQ(GetDisplayDpi(), dpi);
    // 2.54 cm is one inch, so the result is the resolution itself on any display.
    EXPECT_EQ(CmToPixels(2.54), dpi);
    EXPECT_EQ(CmToPixels(0), 0);
    if (dpi == 96) {
        EXPECT_EQ(StandardIconSize(), 16);
    }
}

// Lengths worked out by hand for a display of 96 pixels per inch (37.795 pixels a centimetre),
// each rounded to the nearest pixel, a half up.
TEST(Units, CentimetresRoundToTheNearestPixel) {
    if (GetDisplayDpi() != 96)
        GTEST_SKIP() << "the table is for 96 pixels per inch; this display has " << GetDisplayDpi();
    // Each length is cm * 96 / 2.54 plus a half, cut to an integer: 0.1 cm gives 3.78 + 0.5 =
    // 4.28, so 4. The first two small values lie just on either side of half a pixel.
    const struct {
        double cm;
        int pixels;
    } cases[] = {
        {0, 0},          {0.0132, 0}, // 0.4989 pixels
        {0.01323, 1},                 // 0.5000 pixels
        {0.1, 4},                     // 3.78
        {0.3175, 12},                 // 12.0: an 8-point font
        {0.42333, 16},                // 16.0: the icon size
        {0.5, 19},                    // 18.90
        {1.27, 48},                   // half an inch
        {2.54, 96},                   // an inch
        {4.7, 178},                   // 177.64
        {5.9055, 223},                // 223.20
        {11.57817, 438},              // 437.60
        {-0.1, -3},                   // -3.28, truncated toward zero after adding a half
    };
    for (const auto& c : cases)
        EXPECT_EQ(CmToPixels(c.cm), c.pixels) << c.cm << " cm";
}

// CR LF is one ending, but two CRs or two LFs are two and leave an empty line between them. An
// ending at the very end adds no further line.
TEST(SplitLines, AcceptsEveryLineEnding) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"a\r\nb", {L"a", L"b"}},
        {L"a\rb", {L"a", L"b"}},
        {L"a\n\nb\n", {L"a", L"", L"b"}},
        {L"a\r\rb\r", {L"a", L"", L"b"}},
        {L"one line", {L"one line"}},
        {L"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        // Starts with an old entry to show that the list is replaced and not added to, for empty
        // and null text as well.
        std::vector<std::wstring> lines{L"old"};
        SplitLines(c.text, lines);
        EXPECT_EQ(lines, c.lines) << (c.text ? c.text : L"(null)");
    }
}

// A # closes an item: "##" gives two empty items, and "x#" gives the same as "x".
TEST(SplitHash, KeepsEmptyItemsButNotATrailingOne) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> items;
    } cases[] = {
        {L"", {}},
        {L"x", {L"x"}},
        {L"x#", {L"x"}},
        {L"##", {L"", L""}},
        {L"a##b", {L"a", L"", L"b"}},
        {L"#a", {L"", L"a"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> list;
        SplitHashList(c.text, list);
        EXPECT_EQ(list, c.items) << c.text;
    }
    std::set<std::wstring> set;
    // The set merges the repeated b, and the next call, with empty text, has to clear what this
    // one left.
    SplitHashSet(L"b#a#b#", set);
    EXPECT_EQ(set, (std::set<std::wstring>{L"a", L"b"}));
    SplitHashSet(L"", set);
    EXPECT_TRUE(set.empty());
}

TEST(ToNarrow, KeepsTheLowByte) {
    std::string out = "old";
    // 0x0141 keeps only 0x41, which is "A", while 0x00e9 fits in a byte and stays. The old content
    // of out is replaced.
    EXPECT_EQ(ToNarrow(L"Ab\x00e9\x0141", out), std::string("Ab\xe9\x41"));
    EXPECT_EQ(ToNarrow(nullptr, out), "");
}

TEST(Colour, HslRoundTripsOfKnownColours) {
    Hsl white = RgbToHsl(RGB(255, 255, 255));
    EXPECT_DOUBLE_EQ(white.hue, 0);
    EXPECT_DOUBLE_EQ(white.saturation, 0);
    EXPECT_DOUBLE_EQ(white.lightness, 1);
    Hsl red = RgbToHsl(RGB(255, 0, 0));
    // Pure red has the hue 360 here and not 0, and the way back accepts 360 too.
    EXPECT_DOUBLE_EQ(red.hue, 360);
    EXPECT_DOUBLE_EQ(red.saturation, 1);
    EXPECT_DOUBLE_EQ(red.lightness, 0.5);
    EXPECT_EQ(HslToRgb(360, 1, 0.5), RGB(255, 0, 0));
    for (COLORREF c : {RGB(0, 0, 255), RGB(10, 200, 30), RGB(220, 225, 235)}) {
        // The round trip has to be exact in each channel, with no rounding loss.
        EXPECT_EQ(HslToRgb(RgbToHsl(c)), c);
    }
}

TEST(Colour, BrightenClampsAndPaleWashesOut) {
    Sys::Color c(RGB(230, 10, 100));
    // The amount is added to each channel and held within 0 to 255: 230 + 50 stops at 255, and 10
    // - 50 stops at 0.
    EXPECT_EQ(c.Brighten(50), RGB(255, 60, 150));
    EXPECT_EQ(c.Brighten(-50), RGB(180, 0, 50));
    EXPECT_EQ(c.Brighten(0), RGB(230, 10, 100));
    // Brighten returns a new colour and leaves its own unchanged, so the checks above all start
    // from the same value.
    EXPECT_EQ(c.Get(), RGB(230, 10, 100));
    Hsl pale = RgbToHsl(c.Pale());
    Hsl orig = RgbToHsl(c.Get());
    EXPECT_LT(pale.saturation, orig.saturation);
    // A lightness above 1 ends in white, as 1 itself would.
    c.SetLightness(2.0);
    EXPECT_EQ(c.Get(), RGB(255, 255, 255));
}
