// Text output through a Gdi: texts cut to a width, centred text, empty texts and line breaking.
#include "cg/Font.h"
#include "cg/Gdi.h"
#include "cg/TextExtent.h"
#include "tests/cg/Canvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Text goes through the Gdi into a metafile and is read back from it. Tests measure first, then
// call gdi.Release(), and only then ask emf for its texts, since the recording closes at that
// point and can no longer be measured on.
class TextOnMetafile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, emf.Dc());
        ASSERT_NE(nullptr, font.Create(L"Arial", 16, false));
        gdi.SelectFont(font);
        TEXTMETRICW metrics;
        ASSERT_TRUE(gdi.GetTextMetrics(metrics));
        average = metrics.tmAveCharWidth;
        // The tests divide by this average and build their widths from it, so zero must stop them
        // here.
        ASSERT_GT(average, 0);
    }
    int Measure(const std::wstring& text) {
        SIZE size;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(gdi.GetTextExtent(text, size));
        return size.cx;
    }

    CG::Font font;
    EmfRecording emf;
    // Built from emf's DC, so it must stay declared after emf; members are also destroyed in
    // reverse, which ends the Gdi before the recording and the font.
    CG::Gdi gdi{emf.Dc(), RECT{0, 0, 400, 100}};
    int average = 0;
};

TEST_F(TextOnMetafile, TextOutEllipsisDrawsTextsThatFitWhole) {
    const std::wstring text = L"Short name";
    // Two average characters and 10 pixels of slack keep the text clear of the cutting limit. They
    // also give the centred text a visible offset: with an average of 7 the slack is 24, so it
    // starts at 5 + 12 = 17.
    const int width = Measure(text) + 2 * average + 10;
    ASSERT_TRUE(gdi.TextOutEllipsis(5, 7, text.c_str(), width, false));
    ASSERT_TRUE(gdi.TextOutEllipsis(5, 30, text.c_str(), width, true));
    const int measured = Measure(text);
    gdi.Release();
    auto texts = emf.Texts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(text, texts[0].text);
    EXPECT_EQ(5, texts[0].x);
    EXPECT_EQ(7, texts[0].y);
    EXPECT_EQ(text, texts[1].text);
    EXPECT_EQ(5 + (width - measured) / 2, texts[1].x);
}

// Two bounds decide the cut: a first cut by character count, and a limit in pixels that the prefix
// and its dots must respect. With an average of 7 the width is 84, the limit 84 - 3 - 7 = 74 and
// the first cut 84 / 7 - 2 = 10 characters.
TEST_F(TextOnMetafile, TextOutEllipsisCutsALongTextToTheLongestPrefixThatFits) {
    // Narrow letters reach the first cut before the limit; wide ones reach the limit first.
    const std::wstring texts[] = {L"A rather long file name that cannot possibly fit.txt",
                                  L"WMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWM.txt"};
    const int width = 12 * average;
    const int limit = width - average / 2 - average;
    const size_t firstCut = width / average - 2;
    std::vector<std::vector<int>> cutWidths;
    for (const std::wstring& text : texts) {
        ASSERT_TRUE(gdi.TextOutEllipsis(0, 0, text.c_str(), width, false));
        // What the device measures, taken before the recording closes.
        cutWidths.emplace_back(text.size() + 1);
        for (size_t kept = 1; kept <= text.size(); ++kept)
            cutWidths.back()[kept] = Measure(text.substr(0, kept) + L"...");
    }
    gdi.Release();
    auto drawn = emf.Texts();
    ASSERT_EQ(2u, drawn.size());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(drawn[i].text.size(), 4u);
        const size_t kept = drawn[i].text.size() - 3;
        EXPECT_EQ(texts[i].substr(0, kept) + L"...", drawn[i].text);
        EXPECT_LE(cutWidths[i][kept], limit);
        ASSERT_LE(kept, firstCut);
        // At the first cut a longer prefix may well have fitted, so only a cut made before it has
        // to be the longest possible.
        if (kept < firstCut) {
            EXPECT_GT(cutWidths[i][kept + 1], limit) << "a longer prefix would have fitted";
        }
    }
    EXPECT_LT(drawn[1].text.size() - 3, firstCut) << "the wide text should stop at the limit";
}

// At these widths the count of characters, width / average - 2, is zero or less, yet one character
// and the dots are still drawn, even where they are wider than the width.
TEST_F(TextOnMetafile, TextOutEllipsisBelowTwoAverageCharactersKeepsTheFirstCharacter) {
    for (int width : {1, average, 2 * average}) {
        SCOPED_TRACE(width);
        EXPECT_TRUE(gdi.TextOutEllipsis(3, 4, L"Long text", width, false));
    }
    gdi.Release();
    auto texts = emf.Texts();
    ASSERT_EQ(3u, texts.size());
    for (const DrawnText& drawn : texts)
        EXPECT_EQ(L"L...", drawn.text);
}

// Two kinds of nothing are told apart: a width of zero or less is refused with false, while empty
// or null text counts as success. Neither leaves a record.
TEST_F(TextOnMetafile, NothingToDrawDrawsNothing) {
    const wchar_t* none = nullptr;
    EXPECT_FALSE(gdi.TextOutEllipsis(0, 0, L"text", 0, false));
    EXPECT_FALSE(gdi.TextOutEllipsis(0, 0, L"text", -5, true));
    EXPECT_TRUE(gdi.TextOutEllipsis(0, 0, L"", 50, false));
    EXPECT_TRUE(gdi.TextOutEllipsis(0, 0, none, 50, false));
    EXPECT_TRUE(gdi.TextOut(0, 0, L""));
    EXPECT_TRUE(gdi.TextOut(0, 0, none));
    EXPECT_TRUE(gdi.TextOut(0, 0, std::wstring()));
    gdi.TextOutCentered(RECT{0, 0, 50, 50}, none);
    gdi.Release();
    EXPECT_TRUE(emf.Texts().empty());
}

TEST_F(TextOnMetafile, TextOutCenteredCentresInTheRectangle) {
    // A different alignment is set first to show that centring does not depend on it. Afterwards
    // left and top stay in force; the earlier setting is not brought back.
    gdi.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const RECT rect = {10, 20, 110, 60};
    gdi.TextOutCentered(rect, std::wstring(L"Mid"));
    SIZE size;
    gdi.GetTextExtent(L"Mid", size);
    EXPECT_EQ((UINT)(TA_LEFT | TA_TOP), gdi.GetTextAlign());
    gdi.Release();
    auto texts = emf.Texts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(L"Mid", texts[0].text);
    // The added 1 rounds an odd remainder up: a text 25 wide leaves 75 of 100 pixels, and (120 -
    // 25 + 1) / 2 gives 48 where the exact place is 47.5.
    EXPECT_EQ((10 + 110 - size.cx + 1) / 2, texts[0].x);
    EXPECT_EQ((20 + 60 - size.cy + 1) / 2, texts[0].y);
}

// The canvas is declared before the Gdi that draws on its DC, and Holding measures on that same
// DC. Holding uses the table of the line breaking and Extent the Gdi's own measure; the two need
// not agree to the pixel.
class LayoutLines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, font.Create(L"Arial", 16, false));
        gdi.SelectFont(font);
    }
    // A width that just holds text by the measuring table the line breaking uses.
    int Holding(const wchar_t* text) {
        CG::TextExtent extent(canvas.Dc());
        // The cast drops any fraction; the 2 pixels more than make up for it, so the text is not
        // broken by rounding.
        return (int)(extent.Width(text, wcslen(text)) + 2);
    }
    SIZE Extent(const std::wstring& text) {
        SIZE size = {};
        gdi.GetTextExtent(text, size);
        return size;
    }

    Canvas canvas{400, 200};
    CG::Font font;
    CG::Gdi gdi{canvas.Dc(), canvas.Rect()};
};

// Spaces at the ends of a line are dropped but runs between words stay, and text without words
// still gives one empty line. A word wider than the width gets its own line unbroken. In the case
// where the last word joins, the final line holds four words though the width was chosen for
// three.
TEST_F(LayoutLines, BreaksBetweenWords) {
    const struct {
        const char* name;
        const wchar_t* text;
        const wchar_t* fitting; // what one line must hold; null for a wide width
        std::vector<std::wstring> lines;
    } cases[] = {
        {"empty text", L"", nullptr, {L""}},
        {"spaces only", L"   ", nullptr, {L""}},
        {"one line", L"  aa   bb  ", nullptr, {L"aa   bb"}},
        {"word wider than the width",
         L"Supercalifragilistic ab cd",
         L"ab cd",
         {L"Supercalifragilistic", L"ab cd"}},
        {"wide word in the middle",
         L"ab Supercalifragilistic cd ef",
         L"cd ef",
         {L"ab", L"Supercalifragilistic", L"cd ef"}},
        {"last word joins the line", L"aa bb cc dd ee ff gg", L"aa bb cc", {L"aa bb cc", L"dd ee ff gg"}},
        {"trailing space", L"aa bb cc dd ", L"aa bb", {L"aa bb", L"cc dd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CG::TextLine> lines(1); // lines are appended to what the list holds
        int width = c.fitting ? Holding(c.fitting) : 390;
        // The result counts the lines added by this call, not the length of the list, which
        // already held one.
        EXPECT_EQ((int)c.lines.size(), gdi.LayoutLines(c.text, width, 0, lines));
        ASSERT_EQ(c.lines.size() + 1, lines.size());
        int y = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const CG::TextLine& line = lines[i + 1];
            EXPECT_EQ(c.lines[i], line.text);
            EXPECT_EQ(0, line.x);
            EXPECT_EQ(y, line.y);
            EXPECT_EQ(0, line.extra);
            EXPECT_EQ(0, line.gaps);
            // Each line starts where the heights of the lines before it end.
            y += Extent(line.text).cy;
        }
    }
}

TEST_F(LayoutLines, AlignsEachLine) {
    const int width = 300;
    const int textWidth = Extent(L"aa bb").cx;
    // The expected x shows what the numbers do: 1 puts the text at the right, 2 in the middle, and
    // both 0 and 3 start at the left, since a justified line begins there.
    const struct {
        int alignment;
        int x;
    } cases[] = {{0, 0}, {1, width - textWidth}, {2, (width - textWidth) / 2}, {3, 0}};
    for (const auto& c : cases) {
        std::vector<CG::TextLine> lines;
        ASSERT_EQ(1, gdi.LayoutLines(L"aa bb", width, c.alignment, lines));
        EXPECT_EQ(c.x, lines[0].x) << c.alignment;
    }
}

// Only the first line is widened. Its extra is the whole remainder of the width, not the share of
// one gap, and gaps counts the spaces it is to be spread over, two for three words.
TEST_F(LayoutLines, JustifiedLinesSpreadTheRestOverTheirGaps) {
    std::vector<CG::TextLine> lines;
    const int width = Holding(L"aaa bb c");
    ASSERT_EQ(3, gdi.LayoutLines(L"aaa bb c dddddddddddd e f", width, 3, lines));
    EXPECT_EQ(L"aaa bb c", lines[0].text);
    EXPECT_EQ(width - Extent(lines[0].text).cx, lines[0].extra);
    EXPECT_EQ(2, lines[0].gaps);
    // A single word has no gap to widen.
    EXPECT_EQ(L"dddddddddddd", lines[1].text);
    EXPECT_EQ(0, lines[1].gaps);
    EXPECT_EQ(0, lines[1].extra);
    // The last line keeps its natural spacing.
    EXPECT_EQ(L"e f", lines[2].text);
    EXPECT_EQ(0, lines[2].gaps);
    EXPECT_EQ(0, lines[2].extra);
}

} // namespace
