// The PDF drawing target and document writer: the page's operators for each kind of drawing, the
// mapping onto the page, the capabilities, and the structure of the written file (header,
// objects, fonts, streams, cross-reference table, trailer).
#include "cg/Brush.h"
#include "cg/DDBitmap.h"
#include "cg/Font.h"
#include "cg/Pen.h"
#include "cg/PdfDocument.h"
#include "cg/PdfGdi.h"
#include "cg/Region.h"
#include "cg/SizedIcon.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <set>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One buffer serves all conversions; push_back copies each result before the next line overwrites
// it.
std::vector<std::string> Lines(CG::PdfGdi& pdf) {
    std::vector<std::string> lines;
    std::string narrow;
    for (const std::wstring& line : pdf.GetPage().lines)
        lines.push_back(ToNarrow(line.c_str(), narrow));
    return lines;
}

// The lines emitted by one drawing step.
template <class Step> std::vector<std::string> Emitted(CG::PdfGdi& pdf, Step step) {
    // Only the count is kept, because drawing makes the list grow. The step may add lines but must
    // not remove any, or the tail taken below would start in the wrong place.
    const size_t before = pdf.GetPage().lines.size();
    step();
    std::vector<std::string> lines = Lines(pdf);
    return std::vector<std::string>(lines.begin() + before, lines.end());
}

// The numbers of an operator line, "x y TD" for example.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> numbers;
    const char* p = line.c_str();
    char* end = nullptr;
    // strtod skips white space, line breaks included, and leaves end at p when no number follows,
    // which ends the loop. "1.0000 791.0000 TD" gives two numbers, and text that starts with a
    // letter or bracket gives none.
    for (double value = strtod(p, &end); end != p; value = strtod(p, &end)) {
        numbers.push_back(value);
        p = end;
    }
    return numbers;
}

std::string Last(const std::vector<std::string>& lines) {
    // A drawing that emitted nothing yields an empty string, so callers can compare without
    // checking first.
    return lines.empty() ? std::string() : lines.back();
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search goes on behind each match, so overlapping ones count once. The part must not be
    // empty, or the position would never advance.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The path matters to the content as well, since the document's title is taken from its file name.
std::string Written(CG::PdfDocument& document, const wchar_t* path = L"C:\\out\\picture.pdf") {
    std::string bytes;
    EXPECT_TRUE(document.Write(path, bytes));
    return bytes;
}

} // namespace

// The constructor alone writes these lines: the matrix, then join, cap, miter limit, width, dash
// and colour of a black pen, then the colour of a white brush. Later tests rely on this state when
// they expect the brush colour to come back after text or fills.
TEST(PdfGdi, StartsThePageWithTheIdentityThePenAndTheBrush) {
    CG::PdfGdi pdf;
    const std::vector<std::string> start = {"1.00000 0.00000 0.00000 1.00000 0.00000 0.00000 cm",
                                            "0 j",
                                            "0 J",
                                            "2.613125929752795 M",
                                            "1.00000 w",
                                            "[] 0 d",
                                            "0.00 0.00 0.00 RG",
                                            "1.00 1.00 1.00 rg"};
    EXPECT_EQ(start, Lines(pdf));
    EXPECT_TRUE(pdf.GetPage().fonts.empty());
}

// One point is 80 pixels, as 5760 pixels make an inch of 72 points, and y is taken from the page
// height: 792 points for Letter in portrait, 612 in landscape.
TEST(PdfGdi, MapsLogicalPointsOntoThePageWithTheYAxisUp) {
    struct Case {
        double margin;
        bool portrait;
        POINT windowOrg;
        SIZE windowExt, viewportExt;
        POINT point;
        const char* line;
    };
    // A window origin of (-80, -160) moves the point (0, 0) by 80 and 160 pixels, so to x = 1 and
    // y = 792 - 2 = 790. In the last row 159 * 2 / 4 = 79.5 is rounded to 80 whole pixels before
    // the division, otherwise x would be 0.9938.
    const std::vector<Case> cases = {
        // 1 cm is 2267.7 pixels, 28.3465 points; Letter landscape is 612 points high.
        {1.0, false, {0, 0}, {1, 1}, {1, 1}, {0, 0}, "28.3465 583.6535 m"},
        {0.0, true, {0, 0}, {1, 1}, {1, 1}, {0, 0}, "0.0000 792.0000 m"},
        {0.0, true, {0, 0}, {1, 1}, {1, 1}, {5760, 5760}, "72.0000 720.0000 m"},
        {0.0, true, {-80, -160}, {1, 1}, {1, 1}, {0, 0}, "1.0000 790.0000 m"},
        {0.0, true, {0, 0}, {1, 1}, {80, 160}, {1, 1}, "1.0000 790.0000 m"},
        {0.0, true, {0, 0}, {4, 4}, {2, 2}, {159, 159}, "1.0000 791.0000 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CG::PdfGdi pdf;
        pdf.SetPage(c.margin, c.margin, c.margin, c.margin, 0, c.portrait);
        pdf.SetWindowOrg(c.windowOrg.x, c.windowOrg.y, nullptr);
        pdf.SetWindowExt(c.windowExt.cx, c.windowExt.cy, nullptr);
        pdf.SetViewportExt(c.viewportExt.cx, c.viewportExt.cy, nullptr);
        EXPECT_EQ(std::vector<std::string>{c.line}, Emitted(pdf, [&] { pdf.MoveTo(c.point.x, c.point.y); }));
    }
    // The whole-number conversions use the same mapping.
    CG::PdfGdi pdf;
    // Factors of 2 / 4 across and 6 / 4 down: (10, 10) becomes (5, 15), and y = 7 becomes 10.5,
    // rounded to 11. On the way back 11 / 1.5 = 7.33 gives 7 again.
    pdf.SetWindowExt(4, 4, nullptr);
    pdf.SetViewportExt(2, 6, nullptr);
    POINT points[2] = {{10, 10}, {-3, 7}};
    pdf.LogicalToDevice(points, 2);
    EXPECT_EQ(5, points[0].x);
    EXPECT_EQ(15, points[0].y);
    EXPECT_EQ(-1, points[1].x);
    EXPECT_EQ(11, points[1].y);
    RECT rect = {5, 15, -1, 11};
    pdf.DeviceToLogical(rect);
    EXPECT_EQ(10, rect.left);
    EXPECT_EQ(10, rect.top);
    EXPECT_EQ(-1, rect.right);
    EXPECT_EQ(7, rect.bottom);
}

// Sizes follow from the printable area: Letter is 279.4 mm long, less two margins of 10 mm leaves
// 259.4, reported as 259 mm and as 259.4 / 25.4 * 5760 = 58825 pixels. The physical size equals
// the printable one and the offset is 0, so the margins are not visible to a caller. Portrait
// swaps the two directions, and an unknown index gives -1.
TEST(PdfGdi, CapabilitiesOfTheVirtualPrinter) {
    struct Case {
        bool portrait;
        int index;
        int value;
    };
    // Letter with 1 cm margins: 259.4 x 195.9 mm printable in landscape, 195.9 x 259.4 in portrait.
    const std::vector<Case> cases = {
        {false, HORZSIZE, 259},        {false, VERTSIZE, 196},
        {false, HORZRES, 58825},       {false, VERTRES, 44425},
        {false, PHYSICALWIDTH, 58825}, {false, PHYSICALHEIGHT, 44425},
        {true, HORZSIZE, 196},         {true, VERTRES, 58825},
        {false, LOGPIXELSX, 5760},     {false, LOGPIXELSY, 5760},
        {false, ASPECTX, 1728},        {false, ASPECTXY, 2444},
        {false, TECHNOLOGY, 6},        {false, BITSPIXEL, 32},
        {false, NUMFONTS, 5},          {false, CURVECAPS, 510},
        {false, LINECAPS, 254},        {false, POLYGONALCAPS, 255},
        {false, TEXTCAPS, 16443},      {false, RASTERCAPS, 4},
        {false, PHYSICALOFFSETX, 0},   {false, NUMRESERVED, 20},
        {false, COLORRES, 24},         {false, VREFRESH, 60},
        {false, DRIVERVERSION, 1},     {false, 9999, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << (c.portrait ? " portrait" : " landscape"));
        CG::PdfGdi pdf;
        pdf.SetPage(1, 1, 1, 1, 0, c.portrait);
        EXPECT_EQ(c.value, pdf.GetDeviceCaps(c.index));
    }
    CG::PdfGdi pdf;
    pdf.SetPage(1, 1, 1, 1, 0, false);
    // The paint rectangle must agree with HORZRES and VERTRES above, so that code using either
    // lays out the same page.
    const RECT page = pdf.GetPaintRect();
    EXPECT_EQ(0, page.left);
    EXPECT_EQ(58825, page.right);
    EXPECT_EQ(44425, page.bottom);
    EXPECT_DOUBLE_EQ(80.0, pdf.GetPixelsPerPoint());
    EXPECT_DOUBLE_EQ(5760 / 2.54, pdf.GetPixelsPerCm());
}

// The painting operator depends on what is selected: "f" fills, "s" closes and strokes, "b" closes
// and does both, and with neither pen nor brush the path is left without an operator.
TEST(PdfGdi, ClosedPathsArePaintedByPenAndBrush) {
    // The painting operator that ends the lines, if any.
    auto paint = [](const std::vector<std::string>& lines) {
        const std::string last = Last(lines);
        // Without an operator the last line is part of the path, such as "h", and is turned into
        // an empty string to match the first case.
        return last == "f" || last == "s" || last == "b" ? last : std::string();
    };
    struct Case {
        bool pen, brush;
        const char* paint;
    };
    for (const Case& c :
         {Case{false, false, ""}, Case{false, true, "f"}, Case{true, false, "s"}, Case{true, true, "b"}}) {
        SCOPED_TRACE(c.paint);
        CG::PdfGdi pdf;
        // A new page already has a pen and a brush, so only their absence has to be selected.
        if (!c.pen)
            pdf.SelectNullPen();
        if (!c.brush)
            pdf.SelectNullBrush();
        const auto rectangle = Emitted(pdf, [&] { pdf.Rectangle(0, 0, 80, 160); });
        const std::vector<std::string> path = {"0.0000 792.0000 m", "1.0000 792.0000 l", "1.0000 790.0000 l",
                                               "0.0000 790.0000 l", "h"};
        EXPECT_EQ(path, std::vector<std::string>(rectangle.begin(), rectangle.begin() + 5));
        EXPECT_EQ(c.paint, paint(rectangle));
        EXPECT_EQ(c.paint, paint(Emitted(pdf, [&] { pdf.Ellipse(0, 0, 80, 80); })));
        const POINT triangle[3] = {{0, 0}, {80, 0}, {0, 80}};
        EXPECT_EQ(c.paint, paint(Emitted(pdf, [&] { pdf.Polygon(triangle, 3); })));
        EXPECT_EQ(c.paint, paint(Emitted(pdf, [&] { pdf.Pie(0, 0, 80, 0, 45); })));
        // A line is open and only the pen counts: it is stroked with "S" or ends with its own "l",
        // whatever the brush.
        EXPECT_EQ(c.pen ? "S" : "0.0000 791.0000 l", Last(Emitted(pdf, [&] { pdf.Line(0, 0, 0, 80); })));
    }
    CG::PdfGdi pdf;
    const POINT run[3] = {{0, 0}, {80, 0}, {80, 80}};
    EXPECT_TRUE(Emitted(pdf, [&] { pdf.Polyline(run, 0); }).empty());
    EXPECT_TRUE(Emitted(pdf, [&] { pdf.PolyBezier(run, 3); }).empty()) << "curves leave no trace";
    EXPECT_TRUE(Emitted(pdf, [&] { pdf.PolyBezierTo(run, 3); }).empty());
    // The first point of the run starts the path, and the closing "m" leaves the current position
    // at the last point, from where a following line can go on.
    const std::vector<std::string> to = {"0.0000 792.0000 m", "1.0000 792.0000 l", "1.0000 791.0000 l", "S",
                                         "1.0000 791.0000 m"};
    EXPECT_EQ(to, Emitted(pdf, [&] { pdf.PolylineTo(run, 3); }));
    // A brush's fill colour goes on, the filled rectangle, then the current brush's colour again.
    CG::Brush red;
    red.Create(RGB(255, 0, 0));
    const auto filled = Emitted(pdf, [&] { pdf.FillRect(0, 0, 80, 80, red); });
    // One colour line, five lines of path, the operator at index 6 and the brush colour restored
    // at index 7.
    ASSERT_EQ(8u, filled.size());
    EXPECT_EQ("1.00 0.00 0.00 rg", filled[0]);
    EXPECT_EQ("f", filled[6]);
    EXPECT_EQ("1.00 1.00 1.00 rg", filled[7]);
}

TEST(PdfGdi, PensGiveColourWidthAndDash) {
    CG::PdfGdi pdf;
    CG::Pen pen;
    pen.Create(4, RGB(255, 0, 51));
    // Widths are pixels over 80, so 4 gives 0.05 points, and a channel is divided by 255, so 51
    // gives 0.20.
    const std::vector<std::string> selected = {"1.00 0.00 0.20 RG", "0.05000 w", "[] 0 d"};
    EXPECT_EQ(selected, Emitted(pdf, [&] { pdf.SelectPen(pen); }));
    struct Case {
        int style;
        const char* dash; // null: no dash line
    };
    for (const Case& c : {Case{PS_SOLID, "[] 0 d"}, Case{PS_DASH, "[3] 0 d"}, Case{PS_DOT, "[1] 0 d"},
                          Case{PS_DASHDOT, "[3 0 1 0] 0 d"}, Case{PS_DASHDOTDOT, "[3 0 1 0 1 0] 0 d"},
                          Case{PS_INSIDEFRAME, "[] 0 d"}, Case{PS_NULL, nullptr}}) {
        SCOPED_TRACE(c.style);
        HPEN handle = CreatePen(c.style, 8, RGB(1, 2, 3));
        // Selected by handle, a pen gives its width and dash but no colour line, which is why the
        // width, 8 / 80 = 0.1, comes first. PS_NULL gives no dash either, hence the single line.
        const auto lines = Emitted(pdf, [&] { pdf.SelectPenHandle(handle); });
        ASSERT_EQ(c.dash ? 2u : 1u, lines.size());
        // A null pen is the stock one, whatever width was asked for.
        if (c.style != PS_NULL) {
            EXPECT_EQ("0.10000 w", lines[0]);
        }
        if (c.dash) {
            EXPECT_EQ(c.dash, lines[1]);
        }
        DeleteObject(handle);
    }
    // The white pen is written 1 point wide, the width a page starts with.
    const std::vector<std::string> white = {"1.00 1.00 1.00 RG", "1.00000 w", "[] 0 d"};
    EXPECT_EQ(white, Emitted(pdf, [&] { pdf.SelectWhitePen(); }));
    // Selecting no pen writes nothing; it shows only in later shapes, which then end without a
    // stroke. The hollow brush below works the same way.
    EXPECT_TRUE(Emitted(pdf, [&] { pdf.SelectNullPen(); }).empty());
    EXPECT_EQ(std::vector<std::string>{"0.25 0.25 0.25 rg"},
              Emitted(pdf, [&] { pdf.SelectDarkGrayBrush(); }));
    EXPECT_TRUE(Emitted(pdf, [&] { pdf.SelectHollowBrush(); }).empty());
}

// The two angles are start and end, in degrees, and an end below the start turns clockwise. A
// quarter of a circle is one curve whose control points lie 0.5523 of the radius along the
// tangents, so with a radius of 1 point the first one is at 792 + 0.5523.
TEST(PdfGdi, ArcsAndEllipsesAreBezierCurves) {
    // Centre (0, 0) is (0, 792) on a portrait page without margins; 80 pixels are 1 point.
    CG::PdfGdi pdf;
    const std::vector<std::string> quarter = {"1.0000 792.0000 m",
                                              "1.0000 792.5523 0.5523 793.0000 0.0000 793.0000 c", "S"};
    EXPECT_EQ(quarter, Emitted(pdf, [&] { pdf.Arc(0, 0, 80, 0, 90); }));
    const std::vector<std::string> clockwise = {"1.0000 792.0000 m",
                                                "1.0000 791.4477 0.5523 791.0000 0.0000 791.0000 c", "S"};
    EXPECT_EQ(clockwise, Emitted(pdf, [&] { pdf.Arc(0, 0, 80, 0, -90); }));
    // Matching the blank as well as the "c" picks out the curve operator and not other lines
    // ending in that letter.
    auto curves = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.size() > 2 && l.substr(l.size() - 2) == " c";
        });
    };
    EXPECT_EQ(4, curves(Emitted(pdf, [&] { pdf.Arc(0, 0, 80, 0, 360); })));
    // From 720 to 0 is two turns backwards, reduced to one full turn and so to four quarter
    // curves.
    EXPECT_EQ(4, curves(Emitted(pdf, [&] { pdf.Arc(0, 0, 80, 720, 0); }))) << "reduced into one turn";
    // 110 degrees need two curves, as one covers at most a quarter turn.
    EXPECT_EQ(2, curves(Emitted(pdf, [&] { pdf.Arc(0, 0, 80, 10, 120); })));

    // The chord returns straight to its start before it is painted; the pie below goes by way of
    // the centre, which adds one more line.
    const auto chord = Emitted(pdf, [&] { pdf.Chord(0, 0, 80, 0, 90); });
    EXPECT_EQ("1.0000 792.0000 l", chord[chord.size() - 2]);
    EXPECT_EQ("b", Last(chord));
    const auto pie = Emitted(pdf, [&] { pdf.Pie(0, 0, 80, 0, 90); });
    EXPECT_EQ("0.0000 792.0000 l", pie[pie.size() - 3]);
    EXPECT_EQ("1.0000 792.0000 l", pie[pie.size() - 2]);

    // The box is 2 points wide and 1 high, so the outline starts at the middle of its left side,
    // (0, 791.5), and goes up first. The control points scale with each half axis: 0.5 * 0.5523 =
    // 0.2761 upwards and 1 - 0.5523 = 0.4477 across. Six lines are the start, four curves and the
    // operator.
    const auto ellipse = Emitted(pdf, [&] { pdf.Ellipse(0, 0, 160, 80); });
    ASSERT_EQ(6u, ellipse.size());
    EXPECT_EQ("0.0000 791.5000 m", ellipse[0]);
    EXPECT_EQ("0.0000 791.7761 0.4477 792.0000 1.0000 792.0000 c", ellipse[1]);
    EXPECT_EQ("0.4477 791.0000 0.0000 791.2239 0.0000 791.5000 c", ellipse[4]);
    // The circle's radius is in pixels whatever the mapping.
    pdf.SetWindowExt(1, 1, nullptr);
    pdf.SetViewportExt(2, 2, nullptr);
    // The centre is mapped, 40 * 2 = 80 pixels or 1 point, while the radius stays 80 pixels, so
    // the left end is at 0. A mapped radius would put it at -1.
    const auto circle = Emitted(pdf, [&] { pdf.Circle(40, 40, 80); });
    EXPECT_EQ("0.0000 791.0000 m", circle[0]);
    // A dot: stroked and filled in its colour, then the pen and brush colours again.
    const std::vector<std::string> dot = Emitted(pdf, [&] { pdf.SetPixel(0, 0, RGB(255, 0, 0)); });
    EXPECT_EQ("1.00 0.00 0.00 RG", dot[0]);
    EXPECT_EQ("1.00 0.00 0.00 rg", dot[1]);
    // Counted from the end, so the check does not depend on how many lines the small circle takes.
    EXPECT_EQ("b", dot[dot.size() - 3]);
    EXPECT_EQ("0.00 0.00 0.00 RG", dot[dot.size() - 2]);
    EXPECT_EQ("1.00 1.00 1.00 rg", dot[dot.size() - 1]);
}

// PDF paints text in the fill colour, so the text colour is written before BT and the brush colour
// again after ET; without that the next filled shape would take the colour of the text.
TEST(PdfGdi, TextIsEscapedPlacedAndItsFontRecorded) {
    CG::PdfGdi pdf;
    CG::Font arial;
    arial.Create(L"Arial", 800, false);
    pdf.SelectFont(arial);
    pdf.SetTextColor(RGB(0, 0, 255));
    // On the baseline y is used as it stands: 80 pixels down is 792 - 1 = 791, with no ascent in
    // the way.
    pdf.SetTextAlign(TA_BASELINE);
    const std::vector<std::string> text = {
        "0.00 0.00 1.00 rg",   "BT", "1.0000 791.0000 TD", "/F1 10.0000 Tf",
        "(a\\(b\\)c\\\\d) Tj", "ET", "1.00 1.00 1.00 rg"};
    EXPECT_EQ(text, Emitted(pdf, [&] { pdf.TextOut(80, 80, L"a(b)c\\d"); }));
    EXPECT_TRUE(Emitted(pdf, [&] { pdf.TextOut(80, 80, L""); }).empty());
    EXPECT_TRUE(Emitted(pdf, [&] { pdf.TextOut(80, 80, (const wchar_t*)nullptr); }).empty());

    // Centred text is centred on x, right-aligned text ends at x.
    SIZE size = {};
    ASSERT_TRUE(pdf.GetTextExtent(L"Middle", size));
    // A text this wide makes the tolerance of one pixel below tell the alignments apart.
    ASSERT_GT(size.cx, 1000);
    for (UINT align : {TA_CENTER, TA_RIGHT}) {
        pdf.SetTextAlign(align | TA_BASELINE);
        const auto lines = Emitted(pdf, [&] { pdf.TextOut(16000, 80, L"Middle"); });
        // The third line is the TD operator, whose first number is the left end in points. Centred
        // text must then reach 16000 after half its width, right-aligned text after all of it.
        const double left = Numbers(lines[2])[0] * 80; // in pixels
        const double end = align == TA_CENTER ? left + size.cx / 2.0 : left + size.cx;
        EXPECT_NEAR(16000, end, 1.0) << align;
    }
    // Top alignment takes y as the top of the characters: the baseline is one ascent lower.
    pdf.SetTextAlign(TA_TOP);
    TEXTMETRICW metrics = {};
    ASSERT_TRUE(pdf.GetTextMetrics(metrics));
    const auto top = Emitted(pdf, [&] { pdf.TextOut(0, 0, L"x"); });
    // The tolerance of 0.02 points is 1.6 pixels, enough for the rounding of the ascent.
    EXPECT_NEAR(792.0 - metrics.tmAscent / 80.0, Numbers(top[2])[1], 0.02);

    // A turned font writes a text matrix.
    CG::Font turned;
    // The angle is in tenths of a degree: 900 is a quarter turn, so cosine 0 and sine 1 fill the
    // matrix as 0 1 -1 0. Only these 33 characters are compared, as the position follows them.
    turned.CreateRotated(L"Courier New", 800, 900);
    pdf.SelectFont(turned);
    const auto rotated = Emitted(pdf, [&] { pdf.TextOut(0, 0, L"up"); });
    EXPECT_EQ("0.00000 1.00000 -1.00000 0.00000 ", rotated[2].substr(0, 33));
    EXPECT_EQ("/F2 10.0000 Tf", rotated[3]);
    // Fonts are recorded from 0 while their names start at 1, so 0 stands for /F1 and 1 for /F2.
    // An earlier font stays recorded after another is selected.
    EXPECT_EQ((std::set<int>{0, 1}), pdf.GetPage().fonts);
}

TEST(PdfGdi, TextMeasuresWithTheFamilysWidths) {
    // The advance widths of the family's font at 1000 pixels, as the system gives them.
    auto systemWidth = [](const wchar_t* face, const wchar_t* text) {
        LOGFONTW description = {};
        // A negative height asks for the character height without internal leading; a positive one
        // would mean the cell height and give narrower letters.
        description.lfHeight = -1000;
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfPitchAndFamily = VARIABLE_PITCH;
        wcscpy(description.lfFaceName, face);
        HDC dc = GetDC(nullptr);
        HFONT font = CreateFontIndirectW(&description);
        HGDIOBJ old = SelectObject(dc, font);
        int sum = 0;
        for (const wchar_t* c = text; *c; ++c) {
            ABC abc = {};
            GetCharABCWidthsW(dc, *c, *c, &abc);
            // abcB is unsigned while abcA and abcC may be negative, so it is cast to keep the sum
            // signed.
            sum += abc.abcA + (int)abc.abcB + abc.abcC;
        }
        // The font must be out of the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(nullptr, dc);
        return sum;
    };
    CG::PdfGdi pdf;
    for (const wchar_t* face : {L"Arial", L"Courier New", L"Times New Roman"}) {
        std::string name;
        SCOPED_TRACE(ToNarrow(face, name));
        CG::Font font;
        font.Create(face, 1000, false);
        pdf.SelectFont(font);
        // The font is 1000 pixels high like the one measured above, so the sums can be compared
        // without scaling.
        EXPECT_EQ(systemWidth(face, L"Width of iW"), pdf.GetTextWidth(L"Width of iW"));
        EXPECT_EQ(pdf.GetTextWidth(L" "), pdf.GetTextWidth(L"\x2603"))
            << "outside 32..255 a character counts as the space";
    }
    CG::Font arial;
    arial.Create(L"Arial", 1000, false);
    pdf.SelectFont(arial);
    // Centred text: the box filled in the brush colour without an outline, then the text.
    pdf.SelectLightGrayBrush();
    // Five lines of path come first, so index 5 is the operator. It is "f" although a pen is
    // selected; the brush colour follows, then the text begins at index 7.
    const auto centred = Emitted(pdf, [&] { pdf.TextOutCentered(RECT{0, 0, 8000, 8000}, L"i"); });
    ASSERT_GE(centred.size(), 7u);
    EXPECT_EQ("f", centred[5]);
    EXPECT_EQ("BT", centred[7]);
    EXPECT_EQ(0u, pdf.GetTextAlign());
}

TEST(PdfDocument, WritesNothingWithoutAPage) {
    CG::PdfDocument document;
    // The refusal is told by the result alone; what becomes of the old content is not checked.
    std::string bytes = "old";
    EXPECT_FALSE(document.Write(L"C:\\x.pdf", bytes));
}

TEST(PdfDocument, FileStructureObjectsCrossReferenceAndTrailer) {
    CG::PdfGdi pdf;
    pdf.SetPage(1, 1, 1, 1, 0, false);
    CG::Font courier;
    courier.Create(L"Courier New", 800, false);
    // Drawn before any font is selected, so the page's starting font is used and becomes /F1.
    pdf.TextOut(0, 0, L"Arial line");
    pdf.SelectFont(courier);
    pdf.TextOut(0, 1000, L"Courier line \x0141");
    CG::PdfDocument document;
    document.AddPage(pdf.GetPage());
    const std::string file = Written(document, L"C:\\out\\picture.v2.pdf");

    // The comment of four bytes above 127 marks the file as binary for programs that might
    // otherwise treat it as text.
    EXPECT_EQ(std::string("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n"), file.substr(0, 17));
    EXPECT_EQ("%%EOF", file.substr(file.size() - 5));
    // Objects: information, catalog, three for each of the two fonts, pages, page, content.
    const int objects = 2 + 3 * 2 + 1 + 2;
    ASSERT_NE(std::string::npos, file.find("\r\nxref\r\n"));
    // The line break in the search keeps it off "startxref", and the 2 skips that break so the
    // offset points at the word itself.
    const size_t xref = file.find("\r\nxref\r\n") + 2;
    char head[32];
    snprintf(head, sizeof head, "xref\r\n0 %d\r\n", objects + 1);
    ASSERT_EQ(head, file.substr(xref, strlen(head)));
    size_t line = xref + strlen(head);
    // Entry 0 is not an object but the head of the list of free ones, hence the "f" and the extra
    // slot in the count.
    EXPECT_EQ("0000000000 65535 f\r\n", file.substr(line, 20));
    for (int n = 1; n <= objects; ++n) {
        // Entries must be exactly 20 bytes, line end included, because readers find entry n by
        // multiplication.
        line += 20;
        const std::string entry = file.substr(line, 20);
        SCOPED_TRACE(entry);
        ASSERT_EQ(" 00000 n\r\n", entry.substr(10));
        const size_t offset = std::stoul(entry.substr(0, 10));
        // Each offset must lead to the object of the same number; the 8 is the length of " 0 obj"
        // with its line end.
        EXPECT_EQ(std::to_string(n) + " 0 obj\r\n", file.substr(offset, std::to_string(n).size() + 8));
    }
    EXPECT_EQ("trailer\r\n<<\r\n/Size " + std::to_string(objects + 1) +
                  "\r\n/Root 2 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n" + std::to_string(xref) +
                  "\r\n%%EOF",
              file.substr(line + 20));

    EXPECT_NE(std::string::npos, file.find("/Type /Catalog\r\n/Pages 9 0 R\r\n"));
    EXPECT_NE(std::string::npos, file.find("/Kids [10 0 R]\r\n/Count 1\r\n"));
    EXPECT_NE(std::string::npos, file.find("/Font <<\r\n/F1 3 0 R\r\n/F2 6 0 R\r\n>>\r\n"));
    // The media box is the whole sheet, turned for landscape; the margins of 1 cm do not reduce
    // it.
    EXPECT_NE(std::string::npos, file.find("/MediaBox [0.0000 0.0000 792.0000 612.0000]"));
    EXPECT_NE(std::string::npos,
              file.find("/Name /F2\r\n/BaseFont /CourierNewPSMT\r\n/FirstChar 32\r\n/LastChar 255\r\n"
                        "/Widths 7 0 R\r\n/Encoding /WinAnsiEncoding\r\n/FontDescriptor 8 0 R\r\n"));
    // 224 widths, 19 to a line.
    const size_t widths = file.find("7 0 obj\r\n[");
    // The 10 skips the object head and the bracket, since Numbers would stop at once on the
    // bracket.
    const std::string array = file.substr(widths + 10, file.find(']', widths) - widths - 10);
    EXPECT_EQ(224u, Numbers(array).size());
    // 11 full lines hold 209 widths and the last one the other 15, so there are 11 breaks between
    // 12 lines.
    EXPECT_EQ(11u, Count(array, "\r\n"));
    // Information: hexadecimal UTF-16 after the byte-order mark; the title stops at the first ".".
    EXPECT_NE(std::string::npos, file.find("/Title <feff0070006900630074007500720065>\r\n"));
    EXPECT_NE(std::string::npos, file.find("/Creator <feff004c00610074007400690078>\r\n"));
    // Only "D:" and the start of the year are compared, as the rest depends on when the test runs.
    EXPECT_NE(std::string::npos, file.find("/CreationDate <feff0044003a003200300032"));

    // The content stream: its length, and a character above 255 keeps its low byte.
    const size_t stream = file.find("stream\r\n") + 8;
    // The search runs backwards from the stream, so it finds the length of this stream and not one
    // from an earlier object.
    const size_t length = std::stoul(file.substr(file.rfind("/Length ", stream) + 8));
    // The data must end exactly where the stated length says, with "endstream" directly behind it.
    EXPECT_EQ("endstream\r\n", file.substr(stream + length, 11));
    const std::string content = file.substr(stream, length);
    // The character 0x0141 is written as its low byte 0x41, which is "A".
    EXPECT_NE(std::string::npos, content.find("(Courier line A) Tj\r\n"));
    EXPECT_NE(std::string::npos, content.find("/F1 "));
    EXPECT_NE(std::string::npos, content.find("/F2 "));
}

// Without fonts the pages object moves up to 3, and each page takes two numbers, itself and its
// content, so the pages are 4 and 6. Seven objects and entry 0 make the 8 of the table.
TEST(PdfDocument, APageWithoutTextHasNoFontsAndBalancedDictionaries) {
    CG::PdfGdi first, second;
    first.Rectangle(0, 0, 800, 800);
    CG::PdfDocument document;
    document.AddPage(first.GetPage());
    // Nothing was drawn on this one, yet it must still be written and counted.
    document.AddPage(second.GetPage());
    const std::string file = Written(document);
    EXPECT_EQ(std::string::npos, file.find("/Font"));
    EXPECT_EQ(std::string::npos, file.find("/Type /Font"));
    EXPECT_EQ(Count(file, "<<"), Count(file, ">>"));
    EXPECT_EQ(Count(file, "["), Count(file, "]"));
    EXPECT_NE(std::string::npos, file.find("/Pages 3 0 R"));
    EXPECT_NE(std::string::npos, file.find("/Kids [4 0 R 6 0 R]\r\n/Count 2"));
    EXPECT_NE(std::string::npos, file.find("/MediaBox [0.0000 0.0000 612.0000 792.0000]"));
    EXPECT_NE(std::string::npos, file.find("xref\r\n0 8\r\n"));
}

// All calls run in one step, so a single line from any of them makes the check after it fail. The
// icons, bitmap, brush and region are empty: success here does not depend on a usable object.
TEST(PdfGdi, WhatAPageDoesNotCarryLeavesNoTraceAndSucceeds) {
    CG::PdfGdi pdf;
    const RECT box = {0, 0, 800, 800};
    TRIVERTEX vertices[2] = {};
    GRADIENT_RECT gradient = {0, 1};
    // The corners repeat vertex 1, which keeps each index within the two vertices.
    GRADIENT_TRIANGLE triangle = {0, 1, 1};
    SizedIcon icon;
    CG::Brush brush;
    CG::DDBitmap bitmap;
    CG::Region region;
    const auto nothing = Emitted(pdf, [&] {
        EXPECT_TRUE(pdf.GradientRectH(box, 0, 0xFFFFFF));
        EXPECT_TRUE(pdf.GradientRectV(box, 0, 0xFFFFFF));
        EXPECT_TRUE(pdf.GradientFillRectH(vertices, 2, &gradient, 1));
        EXPECT_TRUE(pdf.GradientFillRectV(vertices, 2, &gradient, 1));
        EXPECT_TRUE(pdf.GradientFillTriangle(vertices, 2, &triangle, 1));
        EXPECT_TRUE(pdf.DrawIcon(0, 0, icon));
        EXPECT_TRUE(pdf.DrawIcon(0, 0, icon, brush));
        EXPECT_TRUE(pdf.DrawIcon(0, 0, icon, 16, 16, brush));
        EXPECT_TRUE(pdf.DrawIcon(0, 0, (HICON) nullptr));
        EXPECT_TRUE(pdf.DrawIconEx(0, 0, (HICON) nullptr, 16, 16, 0, nullptr, DI_NORMAL));
        EXPECT_TRUE(pdf.DrawIconEx(0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
        EXPECT_TRUE(pdf.DrawImage(nullptr, 0, 0, 0));
        EXPECT_TRUE(pdf.DrawImageEx(nullptr, 0, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL));
        pdf.DrawBitmap(bitmap, 0, 0);
        pdf.DrawBitmapFit(bitmap, 0, 0, 10, 10);
        pdf.DrawCaption(box, 0);
        pdf.DrawFrameControl(box, DFC_BUTTON, 0);
        pdf.DrawCaptionButton(box, 0);
        pdf.DrawMenuGlyph(box, 0);
        pdf.DrawScrollGlyph(box, 0);
        EXPECT_EQ(0, pdf.SelectClipRegion(region));
        pdf.RemoveClipRegion();
        // Even a rectangle wholly off the page needs painting, so callers that skip hidden parts
        // still draw all of it.
        EXPECT_TRUE(pdf.NeedsPaint(RECT{-10, -10, -5, -5}));
        // Settings are kept and given back, not written.
        EXPECT_EQ(0u, pdf.SetTextColor(RGB(1, 2, 3)));
        EXPECT_EQ(RGB(1, 2, 3), pdf.GetTextColor());
        EXPECT_EQ(RGB(255, 255, 255), pdf.SetBkColor(RGB(4, 5, 6)));
        // The previous mode is already transparent, so a new page starts that way.
        EXPECT_EQ(TRANSPARENT, pdf.SetBkTransparent(true));
        EXPECT_EQ(TRANSPARENT, pdf.GetBkMode());
        EXPECT_EQ((UINT)(TA_LEFT | TA_TOP), pdf.SetTextAlign(TA_RIGHT));
        EXPECT_EQ((UINT)TA_RIGHT, pdf.GetTextAlign());
        SIZE previous = {};
        EXPECT_TRUE(pdf.SetWindowExt(10, 20, &previous));
        EXPECT_EQ(1, previous.cx);
        EXPECT_FALSE(pdf.SetViewportExt(0, 5, nullptr)) << "a zero extent is refused";
        SIZE viewport = {};
        pdf.GetViewportExt(viewport);
        // The refused call must leave the old extent in force; a zero taken over would spoil the
        // mapping.
        EXPECT_EQ(1, viewport.cx);
        CG::Font font;
        font.Create(L"Times New Roman", 100, false);
        // Choosing a font writes nothing, since each text carries its own Tf line.
        pdf.SelectFont(font);
        pdf.SelectFontHandle(font.GetHandle());
    });
    EXPECT_TRUE(nothing.empty());
    // The first save gives level 1, which is handed back to restore it, and each of the two writes
    // one operator.
    EXPECT_EQ((std::vector<std::string>{"q", "Q"}), Emitted(pdf, [&] {
                  EXPECT_EQ(1, pdf.SaveState());
                  pdf.RestoreState(1);
              }));
}
