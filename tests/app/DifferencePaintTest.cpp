// The comparison view's painting: a real view window with its icons, rows painted through the
// three phases into a memory bitmap, and each field of each side checked where it must be drawn
// (or stay blank) against the same text or icon drawn alone.
#include "app/Difference.h"
#include "app/DifferencePaintRules.h"
#include "cg/DDBitmap.h"
#include "cg/Gdi.h"
#include "base/Units.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF DIVIDER = RGB(200, 200, 200);
const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF RED = RGB(255, 0, 0);
// This differs from RED by 50 in the blue channel alone, so the exact colour comparisons below
// tell an unresolved row from a deleted one.
const COLORREF UNRESOLVED_RED = RGB(255, 0, 50);
const COLORREF GREEN = RGB(30, 120, 30);
const COLORREF GREY = RGB(190, 190, 200);
const COLORREF EMPTY_GREY = RGB(190, 190, 190);
// The high byte is set, which RGB() leaves at zero, so this marker cannot equal a real text
// colour.
const COLORREF NO_TEXT = 0xFFFFFFFF;
// Same value as StatusIcon returns for a state without a status picture, so its result and this
// constant can be compared directly.
const int NO_ICON = -1;
const int TXT_ICON = 28;

// Seconds since 1970 of a local calendar time.
int64_t Local(int year, int month, int day, int hour, int minute, int second) {
    tm t = {};
    // The C library counts years from 1900 and months from 0, so 5 March 2024 goes in as 124, 2,
    // 5.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative flag lets the runtime decide whether daylight saving applied on that date; a
    // fixed 0 or 1 could move the result by an hour.
    t.tm_isdst = -1;
    return _mktime64(&t);
}

// The day the comparison started, for every test.
const int64_t COMPARED_AT = Local(2024, 3, 5, 12, 0, 0);

// A white memory picture.
class Picture {
public:
    // The bitmap is filled with white because Ink, Differences and ShowsIcon all treat white as
    // "nothing drawn here".
    Picture(HWND window, int cx, int cy) : width(cx), height(cy) {
        dc = bitmap.Create(window, cx, cy);
        RECT all = {0, 0, cx, cy};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Pixels of area that are not white; the column skipX is left out (a divider runs there).
    int Ink(const RECT& area, int skipX = -1) const {
        // An area whose right edge is not past its left, or whose bottom is not below its top,
        // holds no pixels and counts as 0.
        int ink = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (x != skipX && At(x, y) != WHITE)
                    ++ink;
        return ink;
    }
    bool HasColor(const RECT& area, COLORREF color) const {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) == color)
                    return true;
        return false;
    }
    // Pixels of area that differ from the other picture.
    int Differences(const Picture& other, const RECT& area) const {
        // A pixel counts whichever picture has the ink, so missing ink and stray ink both raise
        // the result.
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) != other.At(x, y))
                    ++count;
        return count;
    }

    CG::DDBitmap bitmap;
    HDC dc = nullptr;
    int width;
    int height;
};

// Fixture with a real child window for the view and a tree that owns the records. A test adds
// records with Node, points view.model.rows at them, paints row 0 with PaintRow and compares the
// picture with single fields drawn alone. The model's rows are plain pointers into the tree, so a
// record must outlive its place in that list.
class DifferencePaint : public ::testing::Test {
protected:
    // Width in pixels of one side of the view; the left side covers x 0 to 419, the right side 420
    // to 839, and the divider stands at x 420.
    static const int COLUMN = 420;

    void SetUp() override {
        // The view is created with WS_CHILD, so it needs a parent window first; destroying this
        // parent later takes the view's window with it.
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 2 * COLUMN + 60, 400,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        // The width adds the scroll bar to the two columns, so the bar does not eat into the 840
        // pixels that the tests measure. The height gives room for ten rows of iconSize + 4, the
        // row height confirmed at the end of SetUp.
        ASSERT_NE(view.Create(0, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0,
                              2 * COLUMN + GetSystemMetrics(SM_CXVSCROLL), 10 * (view.iconSize + 4), parent,
                              1000),
                  nullptr);
        // Text without smoothing, so that every text pixel has the row's colour.
        font = CreateFontW(-CmToPixels(0.3175), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           NONANTIALIASED_QUALITY, VARIABLE_PITCH, L"Arial");
        // The view and the tests' own drawing must use the same font handle, as the painted text
        // is compared pixel by pixel with text drawn from this member.
        view.SetFont(font);
        view.columnWidth = COLUMN;
        view.rowSelectMode = true;
        view.verticalLines = false;
        wcscpy(view.todayStamp, L"");
        wcscpy(view.yesterdayStamp, L"");
        // No comparison runs in these tests, so the two day stamps that FormatStamp checks against
        // are filled in by hand.
        ASSERT_TRUE(LocalStampText(COMPARED_AT, view.todayStamp));
        // Starting from noon, going back 86400 seconds lands on the previous calendar day even if
        // the clocks changed by an hour in between.
        ASSERT_TRUE(LocalStampText(COMPARED_AT - 86400, view.yesterdayStamp));
        // The tests place icons at y 2, which leaves two blank pixels above and two below an icon
        // in a row of this height.
        ASSERT_EQ(view.rowHeight, view.iconSize + 4);
    }

    void TearDown() override {
        // The rows point into tree, which is declared after view and so is destroyed before it;
        // emptying the list first leaves no dangling pointers in the view.
        view.model.rows.clear();
        DestroyWindow(parent);
        // The font goes after the window that was using it.
        DeleteObject(font);
    }

    // Adds a record to the folder or file map, chosen by the IS_FOLDER flag, and returns its node.
    // Sizes and times are left for the caller to set. The reference has to stay valid when further
    // nodes are added: the scrolling test holds two at once.
    DiffNode& Node(const wchar_t* name, uint16_t flags, int8_t state, uint8_t icon) {
        DiffTree& map = (flags & DiffFlag::IS_FOLDER) ? tree.folders : tree.files;
        // If the name is already in the map, emplace hands back the existing node, whose flags,
        // state, icon and depth are then overwritten while its sizes and times stay as they were.
        DiffNode& node = *map.emplace(DiffNameKey(name), DiffRecord()).first;
        node.second.flags = flags;
        node.second.state = state;
        node.second.icon = icon;
        // Depth 1 is the outermost level, drawn with an indent of 10 pixels; tests for nested rows
        // raise it afterwards.
        node.second.depth = 1;
        return node;
    }

    // The cells of row 0 painted through the begin, cell and end phases, as the grid does.
    void PaintRow(Picture& picture, int columns = 2) {
        // Row 0 is painted even when the model has no rows, which is how the empty list test
        // reaches the painting of a row without a record.
        const int row = 0;
        RECT all = {0, 0, picture.width, picture.height};
        CG::Gdi gdi(picture.dc, all);
        gdi.SelectFontHandle(font);
        const RECT unit = {0, 0, view.columnWidth, view.rowHeight};
        // The begin and end phases belong to no cell, hence row and column -1. This phase must
        // come before the cells, and the measured field widths can be read from the view once the
        // paint is done.
        view.PaintCell(Win::ScrollControl::PaintBegin, gdi, unit, -1, -1, false);
        for (int column = 0; column < columns; ++column) {
            // Cells lie side by side: column 0 spans x 0 to 420 and column 1 spans 420 to 840,
            // with the right edge excluded.
            const RECT cell = {column * COLUMN, 0, (column + 1) * COLUMN, view.rowHeight};
            view.PaintCell(Win::ScrollControl::PaintCellPhase, gdi, cell, row, column, false);
        }
        view.PaintCell(Win::ScrollControl::PaintEnd, gdi, unit, -1, -1, false);
    }

    // Exactly one row high and both sides wide, so painted and reference pictures share the same
    // coordinates.
    Picture NewPicture() { return Picture(view.hwnd, 2 * COLUMN, view.rowHeight); }

    // Differences between the painted field and the text drawn alone there (none: the field
    // must stay blank); -1 when the text alone leaves the field blank.
    int TextDifferences(const Picture& painted, const RECT& field, const wchar_t* text, COLORREF color, int x,
                        UINT align) {
        // The reference starts out white. With a null text nothing is added to it, and the
        // comparison then counts any ink in the field as a difference.
        Picture alone = NewPicture();
        if (text) {
            // The previous font is selected back below, because a font still selected into a
            // device context cannot be deleted in TearDown.
            HGDIOBJ old = SelectObject(alone.dc, font);
            SetBkMode(alone.dc, TRANSPARENT);
            SetTextColor(alone.dc, color);
            // The alignment decides what x means: the right edge of the text for TA_RIGHT, as with
            // the numbers, and the left edge for TA_LEFT, as with the names.
            SetTextAlign(alone.dc, align);
            TextOutW(alone.dc, x, 2 + view.textMetrics.tmInternalLeading, text, int(wcslen(text)));
            SelectObject(alone.dc, old);
            // A text that draws nothing here would make the comparison say nothing.
            if (alone.Ink(field) == 0)
                return -1;
        }
        // Just the given field is compared, so other parts of the row may hold anything; within
        // the field every pixel has to agree.
        return painted.Differences(alone, field);
    }

    // Where the icon drawn alone at (x, 2) has ink, the painted picture must have the same pixel.
    // No icon: the icon's square stays blank.
    ::testing::AssertionResult ShowsIcon(const Picture& painted, int index, int x, int width,
                                         int skipX = -1) {
        // The width is a parameter because a status half covers half of iconSize, while the height
        // is the full icon size in both cases.
        const RECT square = {x, 2, x + width, 2 + view.iconSize};
        if (index == NO_ICON) {
            int ink = painted.Ink(square, skipX);
            if (ink == 0)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << ink << " pixels drawn where no icon belongs at x " << x;
        }
        // Looked up after the NO_ICON case has returned, since -1 is no valid index.
        const SizedIcon& icon = view.viewIcons[index];
        if (!icon.GetHandle())
            return ::testing::AssertionFailure() << "icon " << index << " did not load";
        Picture alone = NewPicture();
        // Drawn at the icon's own width and height, so nothing is stretched and the pixels can
        // match one to one.
        DrawIconEx(alone.dc, x, 2, icon.GetHandle(), icon.GetWidth(), icon.GetHeight(), 0, nullptr,
                   DI_NORMAL);
        int opaque = 0;
        int wrong = 0;
        for (int py = square.top; py < square.bottom; ++py)
            for (int px = square.left; px < square.right; ++px) {
                // White pixels of the reference are either transparent or white in the icon and
                // say nothing about whether it was drawn. The skipped column belongs to the
                // divider, which covers the icon there.
                if (px == skipX || alone.At(px, py) == WHITE)
                    continue;
                ++opaque;
                wrong += painted.At(px, py) != alone.At(px, py) ? 1 : 0;
            }
        // An icon without any ink would pass with zero wrong pixels, so it is reported as a
        // failure instead.
        if (opaque == 0)
            return ::testing::AssertionFailure() << "icon " << index << " draws nothing";
        if (wrong == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "icon " << index << " at x " << x << ": " << wrong << " of " << opaque << " pixels differ";
    }

    HWND parent = nullptr;
    HFONT font = nullptr;
    Difference view;
    DiffRecord tree;
};

// What one side of a row shows; null texts and NO_ICON are fields that stay blank.
struct Side {
    const wchar_t* date;
    const wchar_t* time;
    const wchar_t* size;
    int icon;
    // Despite its name, this colour is used for the date, time and size of the side as well;
    // NO_TEXT means that the name is blank too.
    COLORREF name;
    // Index of the status half on this side, or NO_ICON. A side that lacks the file or folder can
    // still have one: a file found only on the left expects 57 there and 58 on the empty right.
    int status;
};

// One record to paint and what each side of its row must then show.
struct RowCase {
    const char* what;
    const wchar_t* name;
    uint16_t flags;
    int8_t state;
    uint8_t icon;
    int depth;
    // Unsigned, so that 3000000000, which is past the signed 32-bit limit, can be given as it is.
    uint32_t sizeLeft, sizeRight;
    int64_t timeLeft, timeRight;
    Side left;
    Side right;
};

// Turns the NO_TEXT marker into the null text that TextDifferences takes to mean a blank field.
const wchar_t* NameOf(const RowCase& row, const Side& side) {
    return side.name == NO_TEXT ? nullptr : row.name;
}
} // namespace

namespace {
// A painted picture's pixels, read once, so that a text can be searched for along the row.
class RowPixels {
public:
    // Copies the source into a 32-bit bitmap whose memory can be read directly, which avoids one
    // GetPixel call for each comparison during the search in FindText.
    RowPixels(HDC source, int cx, int cy) : width(cx), height(cy), pixels(size_t(cx) * size_t(cy)) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = cx;
        // A negative height puts the top row first in memory, so pixel (x, y) is found at y *
        // width + x. At 32 bits a pixel the rows need no padding.
        info.bmiHeader.biHeight = -cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(source);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, cx, cy, source, 0, 0, SRCCOPY);
        // GDI may queue drawing calls; the copy has to be finished before the bitmap's memory is
        // read.
        GdiFlush();
        // These values hold red in the high colour byte, the reverse of a COLORREF, so compare
        // them with other RowPixels values. White and black read the same either way.
        const DWORD* read = static_cast<const DWORD*>(bits);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = read[i] & 0xFFFFFF;
        // The bitmap must be out of the device context before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DWORD At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool ColumnIsBlank(int x) const {
        for (int y = 0; y < height; ++y)
            if (At(x, y) != 0xFFFFFF)
                return false;
        return true;
    }
    int width, height;

private:
    std::vector<DWORD> pixels;
};

// Where a text stands in a painted row: the columns of its ink, found by sliding the text drawn
// alone along the row until every pixel of those columns agrees (another field's ink among
// them, an overlap, spoils every place). {-1, -1} when it is nowhere whole.
std::pair<int, int> FindText(const RowPixels& row, HDC alone, HFONT font, int y, const wchar_t* text,
                             int from, int to) {
    // The scratch picture is reused for one text after another, so the previous text is wiped
    // first.
    RECT all = {0, 0, row.width, row.height};
    FillRect(alone, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(alone, font);
    SetBkMode(alone, TRANSPARENT);
    // Black must match the colour of the painted row, because the search compares exact pixels;
    // the caller uses a copy state, whose rows are black.
    SetTextColor(alone, RGB(0, 0, 0));
    SetTextAlign(alone, TA_LEFT);
    TextOutW(alone, 0, y, text, int(wcslen(text)));
    SelectObject(alone, old);
    const RowPixels drawn(alone, row.width, row.height);
    // Trims the blank columns on both sides, so the result is the extent of the ink and not of the
    // character cells.
    int first = 0;
    while (first < row.width && drawn.ColumnIsBlank(first))
        ++first;
    int last = row.width - 1;
    while (last > first && drawn.ColumnIsBlank(last))
        --last;
    // The first shift puts the first inked column at from, the last one puts the last inked column
    // at to - 1. With ink in columns 3 to 40 and a range of 420 to 840, the shifts run from 417 to
    // 799. The leftmost match wins.
    for (int shift = from - first; shift + last < to; ++shift) {
        bool same = true;
        // Whole columns are compared from top to bottom, blank pixels included; the search at one
        // shift stops at the first mismatch.
        for (int x = first; x <= last && same; ++x)
            for (int y2 = 0; y2 < row.height && same; ++y2)
                same = drawn.At(x, y2) == row.At(x + shift, y2);
        if (same)
            return {first + shift, last + shift};
    }
    return {-1, -1};
}
} // namespace

// Whatever the font, a date, time and size as wide as any can be are each drawn whole, apart,
// on both sides, and a long name stops before the numbers: every month of a two-digit day and
// year, the widest time, and sizes at the grouped and the plain limit.
TEST_F(DifferencePaint, FieldsOfTheWidestDatesTimesAndSizesStayApartInEveryFont) {
    struct When {
        int64_t time;
        const wchar_t* date;
    };
    std::vector<When> times = {{Local(2024, 3, 4, 22, 58, 58), L"Yesterday"}};
    const wchar_t* const months[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                     L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    // Holds the strings that the entries in times point to, so it has to live as long as they are
    // used.
    std::vector<std::wstring> dates;
    for (int month = 1; month <= 12; ++month)
        dates.push_back(std::wstring(months[month - 1]) + L" 28/88");
    // A second loop on purpose: the pointers are taken once dates has stopped growing, as a
    // reallocation could leave earlier ones dangling.
    for (int month = 1; month <= 12; ++month)
        times.push_back({Local(1988, month, 28, 22, 58, 58), dates[size_t(month - 1)].c_str()});
    // Sizes are shown where the sides differ: each side has its own.
    const struct {
        uint64_t left, right;
        const wchar_t *leftText, *rightText;
    } sizes[] = {{999999999u, 999999998u, L"999,999,999", L"999,999,998"},
                 {4294967295u, 4294967294u, L"4294967295", L"4294967294"},
                 {999999999999u, 999999999998u, L"999999999999", L"999999999998"}};
    // Two hundred wide letters cannot fit in a 420 pixel column, so the name has to be cut short
    // before the date on the right side.
    const std::wstring longName(200, L'W');
    // Kept aside because the loop replaces the member and deletes its own fonts; TearDown must
    // find the fixture's font again.
    const HFONT original = font;
    for (int pixels : {CmToPixels(0.3175), CmToPixels(0.5)}) {
        font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           NONANTIALIASED_QUALITY, VARIABLE_PITCH, L"Arial");
        view.SetFont(font);
        for (const auto& size : sizes) {
            // Set by hand to the larger of the two sizes, since no comparison has run to find it.
            view.engine.largestSize = size.left;
            for (const When& when : times) {
                const wchar_t* date = when.date;
                const wchar_t* clock = L"22:58:58";
                SCOPED_TRACE(testing::Message()
                             << pixels << " pixels, " << std::string(date, date + wcslen(date)) << " "
                             << size.left);
                // The copy state gives a black row that shows date and time, which FindText needs
                // for its black reference text.
                DiffNode& node = Node(longName.c_str(), DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT,
                                      DiffState::FILE_COPY_TO_RIGHT, TXT_ICON);
                node.second.sizeLeft = size.left;
                node.second.sizeRight = size.right;
                node.second.timeLeft = node.second.timeRight = when.time;
                view.model.rows = {&node};
                Picture painted = NewPicture();
                PaintRow(painted);
                // The picture is finished, so the pointer is dropped now; the node itself is
                // removed from the tree further down.
                view.model.rows.clear();
                const RowPixels row(painted.dc, painted.width, painted.height);
                Picture scratch = NewPicture();
                // Read inside the loop because the internal leading changes with the font.
                const int y = 2 + view.textMetrics.tmInternalLeading;
                for (int side = 0; side < 2; ++side) {
                    SCOPED_TRACE(side == 0 ? "left side" : "right side");
                    const int from = side * COLUMN, to = (side + 1) * COLUMN;
                    // The search is confined to this side's column, so the equal date and time on
                    // the other side cannot be found by mistake.
                    const auto d = FindText(row, scratch.dc, font, y, date, from, to);
                    const auto t = FindText(row, scratch.dc, font, y, clock, from, to);
                    const auto n = FindText(row, scratch.dc, font, y,
                                            side == 0 ? size.leftText : size.rightText, from, to);
                    // These three stop the test, as the order checks below would mean nothing with
                    // a position of -1.
                    ASSERT_GE(d.first, 0) << "the date is not drawn whole";
                    ASSERT_GE(t.first, 0) << "the time is not drawn whole";
                    ASSERT_GE(n.first, 0) << "the size is not drawn whole";
                    // The positions are inked columns, first and last included, so a strict
                    // comparison excludes a shared column.
                    EXPECT_LT(d.second, t.first) << "date and time run together";
                    EXPECT_LT(t.second, n.first) << "time and size run together";
                    // On the right side the name stands directly before the date; on the left the
                    // numbers come first and the name follows them.
                    if (side == 1) {
                        // The name lies between the icon and the date.
                        int nameEnd = d.first - 1;
                        // Walks left from the date to the nearest ink. If the date begins at 700
                        // and column 699 is blank, the walk ends at 698 or further left and the
                        // check passes; ink in 699 stops it there and the check fails.
                        while (nameEnd > from && row.ColumnIsBlank(nameEnd))
                            --nameEnd;
                        EXPECT_LT(nameEnd, d.first - 1) << "the name runs into the date";
                    }
                }
                // The next combination uses the same name, so the node is removed to give it a
                // fresh record.
                tree.files.clear();
            }
        }
        // Frees the font of this pass; the next pass, or the lines after the loop, give the view
        // another one before anything is painted again.
        DeleteObject(font);
    }
    font = original;
    view.SetFont(font);
}

TEST_F(DifferencePaint, EachKindOfRowShowsItsFieldsWhereTheyBelong) {
    // Two hours after COMPARED_AT but on the same calendar day, so it must still read as Today.
    const int64_t today = Local(2024, 3, 5, 14, 5, 9);
    const int64_t yesterday = Local(2024, 3, 4, 23, 59, 59);
    const int64_t old = Local(1980, 1, 2, 2, 3, 55);
    const int GRAY_TXT = TXT_ICON + GRAY_VARIANT;
    // The table fixes several rules. A size appears where the two sides differ, so 500 against 500
    // leaves both blank. Sizes up to 999,999,999 are grouped and larger ones are plain. Equal
    // files show a gray icon and name without numbers. Excluded files also turn gray, while the
    // excluded folder keeps its icon 47.
    const RowCase cases[] = {
        {"equal file",
         L"same.txt",
         DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT,
         DiffState::FILE_EQUAL,
         TXT_ICON,
         1,
         10,
         10,
         today,
         today,
         {nullptr, nullptr, nullptr, GRAY_TXT, GREY, NO_ICON},
         {nullptr, nullptr, nullptr, GRAY_TXT, GREY, NO_ICON}},
        {"same size, newer on the left",
         L"newer.txt",
         DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT,
         DiffState::FILE_COPY_TO_RIGHT,
         TXT_ICON,
         1,
         500,
         500,
         today,
         old,
         {L"Today", L"14:05:09", nullptr, TXT_ICON, BLACK, 57},
         {L"Jan 02/80", L"2:03:55", nullptr, TXT_ICON, BLACK, 58}},
        {"only on the left",
         L"new.txt",
         DiffFlag::ON_LEFT,
         DiffState::FILE_COPY_TO_RIGHT,
         TXT_ICON,
         1,
         1234,
         0,
         yesterday,
         0,
         {L"Yesterday", L"23:59:59", L"1,234", TXT_ICON, BLACK, 57},
         {nullptr, nullptr, nullptr, NO_ICON, NO_TEXT, 58}},
        {"only on the right, deleted there",
         L"gone.txt",
         DiffFlag::ON_RIGHT,
         DiffState::FILE_DELETE_RIGHT,
         0,
         1,
         0,
         77,
         0,
         old,
         {nullptr, nullptr, nullptr, NO_ICON, NO_TEXT, 61},
         {L"Jan 02/80", L"2:03:55", L"77", 0, RED, 62}},
        {"excluded copy to the left",
         L"skip.txt",
         DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXCLUDED,
         DiffState::FILE_COPY_TO_LEFT,
         TXT_ICON,
         1,
         1,
         2,
         old,
         today,
         {L"Jan 02/80", L"2:03:55", L"1", GRAY_TXT, GREEN, 65},
         {L"Today", L"14:05:09", L"2", GRAY_TXT, GREEN, 66}},
        {"excluded unresolved keeps its colour",
         L"odd.txt",
         DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXCLUDED,
         DiffState::FILE_UNRESOLVED,
         TXT_ICON,
         1,
         5,
         5,
         today,
         today,
         {L"Today", L"14:05:09", nullptr, GRAY_TXT, UNRESOLVED_RED, 65},
         {L"Today", L"14:05:09", nullptr, GRAY_TXT, UNRESOLVED_RED, 66}},
        {"sizes past 999,999,999 and past 2 GiB, overwriting newer",
         L"big.bin",
         DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT,
         DiffState::FILE_OVERWRITE_NEWER_RIGHT,
         3,
         1,
         1000000000u,
         3000000000u,
         old,
         today,
         {L"Jan 02/80", L"2:03:55", L"1000000000", 3, RED, 53},
         {L"Today", L"14:05:09", L"3000000000", 3, RED, 54}},
        {"overwriting newer on the left, nested",
         L"both.txt",
         DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT,
         DiffState::FILE_OVERWRITE_NEWER_LEFT,
         TXT_ICON,
         2,
         999999999u,
         12,
         today,
         old,
         {L"Today", L"14:05:09", L"999,999,999", TXT_ICON, RED, 55},
         {L"Jan 02/80", L"2:03:55", L"12", TXT_ICON, RED, 56}},
        {"open folder holding warnings, nested",
         L"Photos",
         DiffFlag::IS_FOLDER | DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::EXPANDED |
             DiffFlag::HAS_WARNING | DiffFlag::HAS_COPY,
         DiffState::FOLDER_BOTH,
         51,
         3,
         0,
         0,
         today,
         today,
         {nullptr, nullptr, nullptr, 51, RED, NO_ICON},
         {nullptr, nullptr, nullptr, 51, RED, NO_ICON}},
        {"folder to create on the left",
         L"Music",
         DiffFlag::IS_FOLDER | DiffFlag::ON_RIGHT | DiffFlag::HAS_COPY,
         DiffState::FOLDER_CREATE_LEFT,
         45,
         1,
         0,
         0,
         0,
         today,
         {nullptr, nullptr, nullptr, NO_ICON, NO_TEXT, 59},
         {nullptr, nullptr, nullptr, 45, BLACK, 60}},
        {"folder to create on the right, empty",
         L"Empty",
         DiffFlag::IS_FOLDER | DiffFlag::ON_LEFT | DiffFlag::EMPTY_FOLDER,
         DiffState::FOLDER_CREATE_RIGHT,
         45,
         1,
         0,
         0,
         today,
         0,
         {nullptr, nullptr, nullptr, 45, EMPTY_GREY, 57},
         {nullptr, nullptr, nullptr, NO_ICON, NO_TEXT, 58}},
        {"folder on neither side",
         L"Lost",
         DiffFlag::IS_FOLDER | DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT,
         DiffState::FOLDER_NONE,
         46,
         1,
         0,
         0,
         0,
         0,
         {nullptr, nullptr, nullptr, 46, UNRESOLVED_RED, 63},
         {nullptr, nullptr, nullptr, 46, UNRESOLVED_RED, 64}},
        {"folder deleted on the left, excluded",
         L"Old",
         DiffFlag::IS_FOLDER | DiffFlag::ON_LEFT | DiffFlag::EXCLUDED | DiffFlag::HAS_WARNING,
         DiffState::FOLDER_DELETE_LEFT,
         47,
         1,
         0,
         0,
         0,
         0,
         {nullptr, nullptr, nullptr, 47, GREEN, 65},
         {nullptr, nullptr, nullptr, NO_ICON, NO_TEXT, 66}},
    };

    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        DiffNode& node = Node(c.name, c.flags, c.state, c.icon);
        DiffRecord& n = node.second;
        // Replaces the depth of 1 that Node has set.
        n.depth = c.depth;
        n.sizeLeft = c.sizeLeft;
        n.sizeRight = c.sizeRight;
        n.timeLeft = c.timeLeft;
        n.timeRight = c.timeRight;
        view.model.rows = {&node};
        Picture painted = NewPicture();
        PaintRow(painted);

        const int h = view.rowHeight;
        // Read after PaintRow, because painting is what measures the field widths.
        const int dateW = view.dateWidth, timeW = view.timeWidth, sizeW = view.sizeWidth;
        // Ten pixels for each level: a depth of 2 moves icon and name 20 pixels to the right.
        const int indent = 10 * c.depth;
        const int half = view.iconSize / 2;
        const int gap = view.textMetrics.tmAveCharWidth;

        // Left side: numbers from the left edge, then icon and name, status half at the divider.
        {
            SCOPED_TRACE("left side");
            const Side& s = c.left;
            // With field widths of 80, 60 and 90 and a depth of 2, for example, the icon would
            // start at 80 + 60 + 90 + 20 = 250.
            const int iconX = dateW + timeW + sizeW + indent;
            // The date ends at the right edge of its field. The whole field is compared, so a
            // neighbour spilling into it fails as well.
            EXPECT_EQ(TextDifferences(painted, {0, 0, dateW, h}, s.date, s.name, dateW, TA_RIGHT), 0);
            EXPECT_EQ(TextDifferences(painted, {dateW, 0, dateW + timeW, h}, s.time, s.name, dateW + timeW,
                                      TA_RIGHT),
                      0);
            // The size field ends where the indent begins, at the sum of the three widths.
            EXPECT_EQ(TextDifferences(painted, {dateW + timeW, 0, iconX - indent, h}, s.size, s.name,
                                      dateW + timeW + sizeW, TA_RIGHT),
                      0);
            EXPECT_TRUE(ShowsIcon(painted, s.icon, iconX, view.iconSize));
            // The name's field stops short of the divider by half an icon, the space that belongs
            // to the status half.
            const RECT name = {iconX + view.iconSize, 0, COLUMN - half, h};
            EXPECT_EQ(
                TextDifferences(painted, name, NameOf(c, s), s.name, iconX + view.iconSize + gap, TA_LEFT),
                0);
            // The left half ends at the divider and the right half starts on it, so the two form
            // one picture of full icon width across both cells.
            EXPECT_TRUE(ShowsIcon(painted, s.status, COLUMN - half, half));
        }
        // Right side: divider and status half at its left edge, icon and name, numbers at the far
        // right.
        {
            SCOPED_TRACE("right side");
            const Side& s = c.right;
            // The divider is expected even though SetUp turned verticalLines off. Its top and
            // bottom pixels are probed.
            EXPECT_EQ(painted.At(COLUMN, 0), DIVIDER);
            EXPECT_EQ(painted.At(COLUMN, h - 1), DIVIDER);
            // The divider runs over the first column of the right status half, so that column is
            // left out.
            EXPECT_TRUE(ShowsIcon(painted, s.status, COLUMN, half, COLUMN));
            // At depth 1 this is COLUMN + iconSize, since the indent of 10 cancels the 10 taken
            // off; depth 2 adds 10 more.
            const int iconX = COLUMN - 10 + indent + view.iconSize;
            EXPECT_TRUE(ShowsIcon(painted, s.icon, iconX, view.iconSize));
            // The numbers keep 8 pixels from the right edge: the size ends at 832, and time and
            // date are counted back from there.
            const int sizeX = 2 * COLUMN - 8;
            const int timeX = sizeX - sizeW;
            const int dateX = timeX - timeW;
            const RECT name = {iconX + view.iconSize, 0, dateX - dateW, h};
            EXPECT_EQ(
                TextDifferences(painted, name, NameOf(c, s), s.name, iconX + view.iconSize + gap, TA_LEFT),
                0);
            // The field reaches to the end of the row, so the 8 pixel margin is checked to be
            // blank too.
            EXPECT_EQ(TextDifferences(painted, {timeX, 0, 2 * COLUMN, h}, s.size, s.name, sizeX, TA_RIGHT),
                      0);
            EXPECT_EQ(TextDifferences(painted, {dateX, 0, timeX, h}, s.time, s.name, timeX, TA_RIGHT), 0);
            EXPECT_EQ(TextDifferences(painted, {dateX - dateW, 0, dateX, h}, s.date, s.name, dateX, TA_RIGHT),
                      0);
        }
    }
}

TEST_F(DifferencePaint, AnEmptyListShowsOnlyTheDividerOfTheFirstRow) {
    view.model.rows.clear();
    Picture painted = NewPicture();
    PaintRow(painted);
    const RECT all = {0, 0, 2 * COLUMN, view.rowHeight};
    // Column COLUMN is left out here and checked on its own below, pixel by pixel over the full
    // row height.
    EXPECT_EQ(painted.Ink(all, COLUMN), 0);
    for (int y = 0; y < view.rowHeight; ++y)
        EXPECT_EQ(painted.At(COLUMN, y), DIVIDER) << "y " << y;
}

TEST_F(DifferencePaint, ADeeplyNestedNameKeepsItsFirstLetter) {
    Picture painted = NewPicture();
    // An empty list is enough for this first paint, which is made for the measured widths and not
    // for its picture.
    view.model.rows.clear();
    PaintRow(painted); // measures the fields
    // Deep enough that the space for the name falls to 4 pixels or less.
    const int depth = (view.nameWidth - view.iconSize / 2 - view.iconSize - 4) / 10 + 1;
    // Dividing and adding 1 makes the indent exceed what is left for the name. With a nameWidth of
    // 200 and an iconSize of 16, depth is 172 / 10 + 1 = 18, and 200 - 8 - 16 - 180 leaves -4
    // pixels. The equal state adds no status half that could cover the text.
    DiffNode& node = Node(L"Longer name than fits.txt", DiffFlag::ON_LEFT, DiffState::FILE_EQUAL, TXT_ICON);
    node.second.depth = depth;
    view.model.rows = {&node};
    Picture deep = NewPicture();
    // The name then starts at the divider and runs into the right side: the left side alone.
    PaintRow(deep, 1);
    // Follows the left side's layout: three number fields, indent, icon, then a gap of one average
    // character.
    const int nameX = view.dateWidth + view.timeWidth + view.sizeWidth + 10 * depth + view.iconSize +
                      view.textMetrics.tmAveCharWidth;
    // Reaches to the end of the picture, so any letters drawn after the shortened name would be
    // counted as differences.
    const RECT name = {nameX, 0, 2 * COLUMN, view.rowHeight};
    EXPECT_EQ(TextDifferences(deep, name, L"L...", GREY, nameX, TA_LEFT), 0);
}

TEST_F(DifferencePaint, StatusHalvesByStateAndSide) {
    struct Case {
        bool folder;
        int8_t state;
        bool excluded;
        int left;
        int right;
    };
    // Exclusion wins over the state: an equal or unresolved item that is excluded gets 65 and 66.
    // Where there is a picture, the right half's index is one more than the left's.
    const Case cases[] = {
        {false, DiffState::FILE_UNRESOLVED, false, 63, 64},
        {false, DiffState::FILE_DELETE_LEFT, false, 61, 62},
        {false, DiffState::FILE_DELETE_RIGHT, false, 61, 62},
        {false, DiffState::FILE_COPY_TO_LEFT, false, 59, 60},
        {false, DiffState::FILE_OVERWRITE_NEWER_LEFT, false, 55, 56},
        {false, DiffState::FILE_COPY_TO_RIGHT, false, 57, 58},
        {false, DiffState::FILE_OVERWRITE_NEWER_RIGHT, false, 53, 54},
        {false, DiffState::FILE_EQUAL, false, -1, -1},
        {false, DiffState::FILE_EQUAL, true, 65, 66},
        {false, DiffState::FILE_UNRESOLVED, true, 65, 66},
        {true, DiffState::FOLDER_NONE, false, 63, 64},
        {true, DiffState::FOLDER_CREATE_LEFT, false, 59, 60},
        {true, DiffState::FOLDER_CREATE_RIGHT, false, 57, 58},
        {true, DiffState::FOLDER_DELETE_LEFT, false, 61, 62},
        {true, DiffState::FOLDER_DELETE_RIGHT, false, 61, 62},
        {true, DiffState::FOLDER_BOTH, false, -1, -1},
        {true, DiffState::FOLDER_MARK_LEFT, false, -1, -1},
        {true, DiffState::FOLDER_BOTH, true, 65, 66},
    };
    for (const Case& c : cases) {
        // StatusIcon takes the node as an argument, so this one need not be in the tree or in the
        // row list.
        DiffNode node(DiffNameKey(L"x"), DiffRecord());
        node.second.state = c.state;
        node.second.flags =
            uint16_t((c.folder ? DiffFlag::IS_FOLDER : 0) | (c.excluded ? DiffFlag::EXCLUDED : 0));
        // Side 1 is the left and side 0 the right. The state is cast to int because an int8_t
        // would be streamed as a character.
        EXPECT_EQ(view.StatusIcon(1, node), c.left) << "folder " << c.folder << " state " << int(c.state);
        EXPECT_EQ(view.StatusIcon(0, node), c.right) << "folder " << c.folder << " state " << int(c.state);
    }
}

TEST_F(DifferencePaint, RowColoursByStateAndFlags) {
    struct Case {
        uint16_t flags;
        int8_t state;
        COLORREF color;
    };
    // The cases fix an order of precedence: unresolved, then excluded, then warning, then copy,
    // then empty folder, then plain grey. Unresolved beats excluded here, the opposite of the
    // status halves. HAS_UNRESOLVED on a folder does not redden it; the FOLDER_NONE state does.
    const Case cases[] = {
        {0, DiffState::FILE_UNRESOLVED, UNRESOLVED_RED},
        {DiffFlag::EXCLUDED, DiffState::FILE_UNRESOLVED, UNRESOLVED_RED},
        {0, DiffState::FILE_DELETE_LEFT, RED},
        {0, DiffState::FILE_DELETE_RIGHT, RED},
        {0, DiffState::FILE_OVERWRITE_NEWER_LEFT, RED},
        {0, DiffState::FILE_OVERWRITE_NEWER_RIGHT, RED},
        {0, DiffState::FILE_COPY_TO_LEFT, BLACK},
        {0, DiffState::FILE_COPY_TO_RIGHT, BLACK},
        {0, DiffState::FILE_EQUAL, GREY},
        {DiffFlag::EXCLUDED, DiffState::FILE_DELETE_LEFT, GREEN},
        {DiffFlag::EXCLUDED, DiffState::FILE_EQUAL, GREEN},
        {DiffFlag::IS_FOLDER | DiffFlag::EXCLUDED | DiffFlag::HAS_WARNING, DiffState::FOLDER_NONE,
         UNRESOLVED_RED},
        {DiffFlag::IS_FOLDER | DiffFlag::EXCLUDED | DiffFlag::HAS_WARNING, DiffState::FOLDER_BOTH, GREEN},
        {DiffFlag::IS_FOLDER | DiffFlag::HAS_WARNING | DiffFlag::HAS_COPY, DiffState::FOLDER_BOTH, RED},
        {DiffFlag::IS_FOLDER | DiffFlag::HAS_COPY | DiffFlag::EMPTY_FOLDER, DiffState::FOLDER_CREATE_LEFT,
         BLACK},
        {DiffFlag::IS_FOLDER | DiffFlag::EMPTY_FOLDER | DiffFlag::HAS_UNRESOLVED, DiffState::FOLDER_BOTH,
         EMPTY_GREY},
        {DiffFlag::IS_FOLDER, DiffState::FOLDER_BOTH, GREY},
    };
    for (const Case& c : cases) {
        // Flags and state are all that is set, so the colour must not depend on names, sizes or
        // times.
        DiffRecord record;
        record.flags = c.flags;
        record.state = c.state;
        EXPECT_EQ(RowTextColor(record), c.color) << "flags " << c.flags << " state " << int(c.state);
    }
}

TEST_F(DifferencePaint, StampsAreTodayYesterdayOrAShortDate) {
    struct Case {
        int64_t time;
        const wchar_t* date;
        const wchar_t* clock;
    };
    // Days are compared by calendar date and not by elapsed hours: 23:59:59 is later than
    // COMPARED_AT and still Today, while two days back gives a written date. Days are padded to
    // two digits, hours are not.
    const Case cases[] = {
        {Local(2024, 3, 5, 0, 0, 1), L"Today", L"0:00:01"},
        {Local(2024, 3, 5, 23, 59, 59), L"Today", L"23:59:59"},
        {Local(2024, 3, 4, 8, 30, 0), L"Yesterday", L"8:30:00"},
        {Local(2024, 3, 3, 14, 5, 9), L"Mar 03/24", L"14:05:09"},
        {Local(2023, 3, 5, 12, 0, 0), L"Mar 05/23", L"12:00:00"}, // the same day a year before
        {Local(1980, 1, 2, 2, 3, 55), L"Jan 02/80", L"2:03:55"},
        {-1, L"", L""}, // before 1970: nothing to show
    };
    for (const Case& c : cases) {
        // The longest texts here, such as Yesterday or Mar 03/24, take nine characters and the
        // terminator.
        wchar_t date[14];
        wchar_t clock[14];
        view.FormatStamp(c.time, date, clock);
        EXPECT_STREQ(date, c.date) << c.time;
        EXPECT_STREQ(clock, c.clock) << c.time;
    }
    // Before the first comparison there is no day to compare with.
    view.todayStamp[0] = 0;
    view.yesterdayStamp[0] = 0;
    wchar_t date[14];
    wchar_t clock[14];
    // The same moment would read as Today with the stamps set; with both empty it falls back to
    // the written date.
    view.FormatStamp(COMPARED_AT, date, clock);
    EXPECT_STREQ(date, L"Mar 05/24");
}

TEST_F(DifferencePaint, ScrollingAMillionRowsPaintsTheRowsInView) {
    DiffNode& copy = Node(L"copy.txt", DiffFlag::ON_LEFT, DiffState::FILE_COPY_TO_RIGHT, TXT_ICON);
    DiffNode& last =
        Node(L"last.txt", DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT, DiffState::FILE_DELETE_LEFT, TXT_ICON);
    // A million pointers to one record make the list long without a million records in the tree.
    view.model.rows.assign(1000000, &copy);
    // The bottom row gets a different state, and so a different status picture, which shows that
    // the scrolled view reaches the real last row.
    view.model.rows.back() = &last;
    // The rows were assigned directly, so the count and the scroll range must be brought up to
    // date before the scroll message can reach the bottom.
    view.rowCount = int(view.model.rows.size());
    view.UpdateScrollBars();
    SendMessageW(view.hwnd, WM_VSCROLL, SB_BOTTOM, 0);
    // UpdateWindow paints at once, but does so just when something is marked invalid, hence the
    // invalidation first. The offscreen picture is then current when it is read below.
    InvalidateRect(view.hwnd, nullptr, FALSE);
    UpdateWindow(view.hwnd);

    const int first = view.GetVerticalPosition();
    // A loose bound: the window is about ten rows high, so the first visible row lies close to the
    // end of the million.
    ASSERT_GT(first, 999000);
    const int h = view.rowHeight;
    const int half = view.iconSize / 2;
    HDC screen = view.offscreen.GetMemoryDC();
    ASSERT_NE(screen, nullptr);
    // The status half of each visible row, read from the control's own picture.
    Picture picture = NewPicture();
    auto statusOf = [&](int row) {
        // Rows are found relative to the first visible one: with first at 999990 and a height of
        // 20, row 999999 starts at y 180. The copy covers the whole picture, so nothing remains of
        // the row read before.
        BitBlt(picture.dc, 0, 0, 2 * COLUMN, h, screen, 0, (row - first) * h, SRCCOPY);
        // The last row is a deletion, left half 61; the others are copies to the right, left half
        // 57.
        return ShowsIcon(picture, row == 999999 ? 61 : 57, COLUMN - half, half);
    };
    EXPECT_TRUE(statusOf(999999));
    EXPECT_TRUE(statusOf(999998));
    EXPECT_TRUE(statusOf(first));
}

TEST_F(DifferencePaint, TheRowPenIsOutOfTheDeviceContextAfterThePaint) {
    view.model.rows.clear();
    Picture picture = NewPicture();
    // The pen the context had before any painting, which both paints must leave selected again.
    HGDIOBJ before = GetCurrentObject(picture.dc, OBJ_PEN);
    // Painting twice also covers the case where a row pen from an earlier paint already exists.
    for (int paint = 0; paint < 2; ++paint) {
        PaintRow(picture);
        // The next paint deletes this pen; a pen still selected could not be deleted and would
        // be lost with every paint.
        EXPECT_EQ(GetObjectType(view.rowPen.GetHandle()), DWORD(OBJ_PEN));
        EXPECT_EQ(GetCurrentObject(picture.dc, OBJ_PEN), before) << "paint " << paint;
    }
}

TEST_F(DifferencePaint, StatusHalvesAreHalfAsWideAsTheOtherIcons) {
    // The icon size follows the screen's resolution, so the expected value is computed and not
    // written as a fixed number.
    EXPECT_EQ(view.iconSize, NearestSize(StandardIconSizes, CmToPixels(0.42333)));
    for (int i = 0; i < VIEW_ICON_COUNT; ++i) {
        const SizedIcon& icon = view.viewIcons[i];
        // Stops at a missing icon, whose width and height would say nothing.
        ASSERT_NE(icon.GetHandle(), nullptr) << "icon " << i;
        // Indices 53 to 66 are the seven pairs of status halves that StatusIcon chooses from.
        const bool half = i >= 53 && i <= 66;
        EXPECT_EQ(icon.GetWidth(), half ? view.iconSize / 2 : view.iconSize) << "icon " << i;
        EXPECT_EQ(icon.GetHeight(), view.iconSize) << "icon " << i;
    }
}
