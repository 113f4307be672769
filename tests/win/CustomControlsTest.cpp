// The drawn controls in real windows: the progress bar's filled width and shading, the colour
// display's text placement (read back from an enhanced metafile), the text kept in the object,
// clicks, colour schemes, and the animation wrapper with a clip written by the test.
#include "base/Color.h"
#include "cg/DDBitmap.h"
#include "cg/Font.h"
#include "cg/Gdi.h"
#include "tests/support/TempDir.h"
#include "tests/win/ModalDriver.h"
#include "tests/win/RecordingParent.h"
#include "win/ColorDisplay.h"
#include "win/ProgressBar.h"
#include "win/VideoAvi.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Child id given to the controls the tests create; it comes back in the low word of WM_COMMAND,
// and the test of foreign notifications uses controlId + 1.
const int controlId = 1002;

// Needs exactly equal channels, so a grey band passes at whatever lightness it is shaded to, but
// one unit of tint fails.
bool IsGrey(COLORREF c) {
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
}

// Green must lead both other channels by more than 20, so RGB(0, 200, 0) passes, and so do lighter
// shades of it until the lead shrinks to 20. The macros yield bytes that are promoted to int, so
// the sum cannot wrap.
bool IsGreen(COLORREF c) {
    return GetGValue(c) > GetRValue(c) + 20 && GetGValue(c) > GetBValue(c) + 20;
}

// Draws a control's picture at its export size into a bitmap.
class Picture {
public:
    // Needs no window: the size comes from the control itself, so a test calls SetExportSize
    // first. The Gdi object ends with the constructor, while the bitmap lives on as a member and
    // keeps the pixels readable through dc.
    explicit Picture(Win::Control& control) {
        int w = 0, h = 0;
        control.GetExportSize(w, h);
        dc = bitmap.Create(nullptr, w, h);
        CG::Gdi gdi(dc, RECT{0, 0, w, h});
        control.Draw(gdi);
    }
    // Keep the coordinates inside the picture. Outside it GetPixel returns CLR_INVALID, whose
    // three colour bytes are all 255, and IsGrey would accept that as a real pixel.
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }

private:
    CG::DDBitmap bitmap;
    HDC dc = nullptr;
};

// --- Progress bar ----------------------------------------------------------------------------------

TEST(ProgressBar, FillsFromTheStartToTheRoundedShareOfTheWidth) {
    struct Case {
        int width;
        int minimum, maximum, position;
        int end; // first pixel column after the bar
    };
    // The end is width * (position - minimum) / (maximum - minimum), rounded to the nearest column
    // with halves going up: 201 * 50 / 100 = 100.5 gives 101, and 199 * 1 / 3 = 66.33 gives 66.
    // The case 20..40 at 30 shows that the minimum is subtracted first, since 10 of 20 is half of
    // 200.
    const std::vector<Case> cases = {
        {200, 0, 100, 50, 100}, {201, 0, 100, 50, 101}, {101, 0, 100, 50, 51}, {150, 0, 100, 100, 150},
        {150, 0, 100, 0, 0},    {200, 20, 40, 30, 100}, {199, 0, 3, 1, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " wide at " << c.position << " of " << c.minimum << ".." << c.maximum);
        Win::ProgressBar bar;
        bar.minimum = c.minimum;
        bar.maximum = c.maximum;
        bar.position = c.position;
        bar.SetExportSize(c.width, 20);
        Picture picture(bar);
        // With an end of 0 there is no bar, and end - 1 would be column -1.
        if (c.end > 0) {
            EXPECT_TRUE(IsGreen(picture.At(c.end - 1, 10))) << std::hex << picture.At(c.end - 1, 10);
            EXPECT_TRUE(IsGreen(picture.At(0, 10)));
        }
        // A full bar, such as 150 of 150, leaves no column of the band to look at.
        if (c.end < c.width) {
            EXPECT_TRUE(IsGrey(picture.At(c.end, 10))) << std::hex << picture.At(c.end, 10);
            EXPECT_TRUE(IsGrey(picture.At(c.width - 1, 10)));
        }
    }
}

TEST(ProgressBar, AnEmptyRangeShowsTheBandWithoutABar) {
    // A maximum of 50 makes the range zero, where working out a share would divide by zero; 40
    // makes it negative. Both must still draw the band.
    for (int maximum : {50, 40}) {
        Win::ProgressBar bar;
        bar.minimum = 50;
        bar.maximum = maximum;
        bar.position = 50;
        bar.SetExportSize(120, 20);
        Picture picture(bar);
        EXPECT_TRUE(IsGrey(picture.At(0, 10)));
        EXPECT_TRUE(IsGrey(picture.At(60, 10)));
    }
}

TEST(ProgressBar, BandShadesFromTheEdgesTowardsLightnessInTheMiddle) {
    struct Case {
        COLORREF color;
        int height;
        int y;
        double lightness;
    };
    // Half the thickness d, rounded up; line i from each edge has lightness L + (0.95 - L) / d * i,
    // where L is the colour's lightness, or 0.8 for a colour lighter than 0.95.
    const double green = 100.0 / 255.0;
    const std::vector<Case> cases = {
        {RGB(250, 250, 250), 20, 1, 0.815},
        {RGB(250, 250, 250), 20, 9, 0.935},
        {RGB(250, 250, 250), 20, 18, 0.815},
        {RGB(0, 200, 0), 20, 3, green + (0.95 - green) / 10 * 3},
        {RGB(0, 200, 0), 9, 4, green + (0.95 - green) / 5 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.color << std::dec << " height " << c.height << " y " << c.y);
        Win::ProgressBar bar;
        // Position 0 keeps the bar away from column 50, so the samples below show the band alone.
        bar.position = 0;
        bar.backColor = c.color;
        bar.SetExportSize(100, c.height);
        Picture picture(bar);
        // The tolerance covers the rounding to 8-bit channels, where one step in every channel
        // moves the lightness by 1 / 255, about 0.004.
        EXPECT_NEAR(RgbToHsl(picture.At(50, c.y)).lightness, c.lightness, 0.01);
        EXPECT_EQ(picture.At(50, 0), c.color) << "the outline keeps the colour itself";
    }
}

TEST(ProgressBar, WindowPaintsTheBarHorizontallyOrUpwards) {
    struct Case {
        const char* name;
        DWORD style;
        int width, height;
        int x1, y1; // last pixel of the bar
        int x2, y2; // first pixel after it
    };
    // Half of 201 rounds up to 101 columns, 0 to 100, so column 101 is the first of the band. The
    // vertical bar grows from the bottom: 51 of 101 rows are rows 50 to 100, so the band begins
    // above it at row 49.
    const std::vector<Case> cases = {
        {"horizontal", 1, 201, 20, 100, 10, 101, 10},
        {"vertical", 4, 20, 101, 10, 50, 10, 49},
    };
    RecordingParent parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Win::ProgressBar bar;
        // The range stays at the control's defaults; the expected pixels rely on 50 being the
        // middle of it.
        bar.position = 50;
        ASSERT_NE(bar.Create(0, nullptr, WS_CHILD | WS_VISIBLE | c.style, 5, 5, c.width, c.height,
                             parent.hwnd, controlId),
                  nullptr);
        EXPECT_EQ(bar.vertical, (c.style & 4) != 0);
        // UpdateWindow sends WM_PAINT at once if part of the window is invalid, so the painting is
        // finished before the pixels are read from the screen.
        InvalidateRect(bar.hwnd, nullptr, FALSE);
        UpdateWindow(bar.hwnd);
        HDC screen = GetDC(bar.hwnd);
        EXPECT_TRUE(IsGreen(GetPixel(screen, c.x1, c.y1))) << std::hex << GetPixel(screen, c.x1, c.y1);
        EXPECT_TRUE(IsGrey(GetPixel(screen, c.x2, c.y2))) << std::hex << GetPixel(screen, c.x2, c.y2);
        ReleaseDC(bar.hwnd, screen);
    }
}

TEST(ProgressBar, MarqueeTimerMovesOnAndWrapsAtTheMaximum) {
    RecordingParent parent;
    Win::ProgressBar bar;
    ASSERT_NE(bar.Create(0, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent.hwnd, controlId), nullptr);
    bar.position = 96;
    // The timer message is sent by hand, which makes the steps independent of real time. Only
    // timer 1 with marquee set moves the bar.
    SendMessageW(bar.hwnd, WM_TIMER, 1, 0);
    EXPECT_EQ(bar.position, 96) << "no marquee, no movement";
    bar.marquee = true;
    SendMessageW(bar.hwnd, WM_TIMER, 2, 0);
    EXPECT_EQ(bar.position, 96) << "another timer";
    SendMessageW(bar.hwnd, WM_TIMER, 1, 0);
    EXPECT_EQ(bar.position, 98);
    // One step is 2, so 98 would reach 100. The position goes to 0 instead of stopping at the
    // maximum.
    SendMessageW(bar.hwnd, WM_TIMER, 1, 0);
    EXPECT_EQ(bar.position, 0);
}

// --- Colour schemes ------------------------------------------------------------------------------

struct Colors {
    COLORREF back, text, line, subgrid;
    bool operator==(const Colors& o) const {
        return back == o.back && text == o.text && line == o.line && subgrid == o.subgrid;
    }
};

Colors Current(const Win::Control& c) {
    return {c.backColor, c.textColor, c.lineColor, c.subgridColor};
}

TEST(Control, ColorSchemesAndTheColoursOfSchemeZero) {
    const Colors chosen = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};
    const Colors blackAndWhite = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(230, 230, 230), RGB(242, 242, 242)};
    const Colors dark = {RGB(0, 0, 0), RGB(150, 120, 100), RGB(40, 40, 40), RGB(20, 20, 20)};
    Win::Control control;
    control.SetBackColor(chosen.back);
    control.SetTextColor(chosen.text);
    control.SetLineColor(chosen.line);
    control.SetSubgridColor(chosen.subgrid);
    EXPECT_TRUE(Current(control) == chosen);

    // The chosen colours must survive going from scheme 1 straight to 2, so a switch between
    // schemes may not save the current scheme's colours as the chosen ones. Mode 7 follows 2 and
    // the dark colours stay, although colorMode does store the 7.
    const std::vector<std::pair<int, Colors>> steps = {{1, blackAndWhite}, {2, dark}, {0, chosen},
                                                       {2, dark},          {7, dark}, {0, chosen}};
    for (auto [mode, colors] : steps) {
        SCOPED_TRACE(mode);
        control.SetColorMode(mode);
        EXPECT_EQ(control.colorMode, mode);
        EXPECT_TRUE(Current(control) == colors);
    }
}

// The bar starts with colours of its own, such as the green line colour, but scheme 0 does not
// bring those back. After SetColorMode(0) the line colour is RGB(225, 225, 235), so code that
// wants the green again has to set it itself.
TEST(Control, ProgressBarColoursReturnToTheControlDefaultsInSchemeZero) {
    Win::ProgressBar bar;
    EXPECT_TRUE(Current(bar) ==
                (Colors{RGB(200, 200, 200), RGB(0, 0, 0), RGB(0, 200, 0), RGB(243, 243, 250)}));
    bar.SetColorMode(0);
    EXPECT_TRUE(Current(bar) ==
                (Colors{RGB(250, 250, 250), RGB(60, 60, 140), RGB(225, 225, 235), RGB(243, 243, 250)}));
}

// --- Text, font and clicks ---------------------------------------------------------------------------

TEST(Control, KeepsItsTextInTheObjectAndCopiesItLikeGetWindowText) {
    struct Case {
        const wchar_t* text;
        int bufferSize;
        int copied;
        const wchar_t* expected;
    };
    // The buffer size counts the terminator and the returned length does not: size 10 takes 9
    // characters of a longer text, and size 1 takes only the terminator.
    const std::vector<Case> cases = {
        {L"Hello world!", 10, 9, L"Hello wor"},
        {L"abc", 10, 3, L"abc"},
        {L"abcdefghi", 10, 9, L"abcdefghi"},
        {L"abc", 1, 0, L""},
        {L"", 5, 0, L""},
    };
    RecordingParent parent;
    Win::Control control;
    ASSERT_NE(control.Create(0, L"first", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.hwnd, controlId),
              nullptr);
    EXPECT_EQ(control.GetText(), L"first");
    EXPECT_EQ(GetWindowTextLengthW(control.hwnd), 0) << "the window itself has no text";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bufferSize);
        control.SetText(c.text);
        wchar_t buffer[16];
        // The filler shows where writing stopped. The longest copy is 9 characters, so the index
        // checked after the terminator is at most 10 and stays inside the 16.
        wmemset(buffer, L'#', 16);
        EXPECT_EQ(control.GetText(buffer, c.bufferSize), c.copied);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.copied + 1], L'#') << "nothing written after the terminator";
        // The length is that of the whole text, even when the copy into the buffer was cut short.
        EXPECT_EQ(control.GetTextLength(), static_cast<int>(wcslen(c.text)));
        std::wstring out;
        EXPECT_EQ(control.GetText(out), static_cast<int>(wcslen(c.text)));
        EXPECT_EQ(out, c.text);
    }
    // A null text is accepted and leaves an empty string.
    control.SetText(nullptr);
    EXPECT_EQ(control.GetText(), L"");
}

TEST(Control, SecondCreateKeepsTheWindow) {
    RecordingParent parent;
    Win::Control control;
    HWND first = control.Create(0, L"a", WS_CHILD, 0, 0, 50, 20, parent.hwnd, controlId);
    ASSERT_NE(first, nullptr);
    // A second call returns the existing window and ignores its other arguments: the id and the
    // text stay those of the first call.
    EXPECT_EQ(control.Create(0, L"b", WS_CHILD, 0, 0, 60, 30, parent.hwnd, controlId + 1), first);
    EXPECT_EQ(control.id, controlId);
    EXPECT_EQ(control.GetText(), L"a");
}

TEST(Control, FontHeightIsTheAbsoluteHeightOfItsFont) {
    Win::Control control;
    HFONT font = nullptr;
    CreateArialFont(font, 17);
    control.SetFont(font);
    EXPECT_EQ(control.GetFont(), font);
    EXPECT_EQ(control.fontHeight, 17);
    // Taking the font away sets the height to 12. It also makes the control let go of the handle
    // before the test deletes the font, which the test created and owns.
    control.SetFont(static_cast<HFONT>(nullptr));
    EXPECT_EQ(control.fontHeight, 12);
    DeleteObject(font);
}

TEST(Control, ClicksNotifyTheParentThenTakeTheFocus) {
    const std::vector<std::pair<UINT, int>> cases = {
        {WM_LBUTTONDOWN, 1}, {WM_RBUTTONDOWN, 2}, {WM_LBUTTONDBLCLK, 3}};
    RecordingParent parent;
    Win::ColorDisplay display;
    ASSERT_NE(display.Create(0, L"x", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent.hwnd, controlId), nullptr);
    for (auto [message, code] : cases) {
        SCOPED_TRACE(code);
        // The focus goes back to the parent before each click, so that the focus check at the end
        // of the pass proves what this click did. The events are cleared afterwards, which leaves
        // only those of the click.
        SetFocus(parent.hwnd);
        parent.events.clear();
        // The right button opens the control's menu afterwards; it is closed at once.
        WinTest::ModalDriver menu(WinTest::IsPopupMenu, [](HWND) { EndMenu(); });
        // The menu runs its own message loop inside SendMessageW, which would not return until the
        // menu closes. The driver therefore has to be armed before the click is sent, and only for
        // the button that opens a menu.
        if (message == WM_RBUTTONDOWN)
            menu.Arm();
        SendMessageW(display.hwnd, message, 0, MAKELPARAM(7, 9));
        ASSERT_EQ(parent.Codes(controlId), std::vector<int>{code});
        // The notification's lParam carries the click position, where an ordinary WM_COMMAND from
        // a control carries its window handle.
        EXPECT_EQ(parent.events[0].lParam, MAKELPARAM(7, 9));
        // The message is rebuilt with an lParam of 0, so IsEvent has to recognise the control by
        // the id and code in wParam.
        WindowMessage notification = {parent.hwnd, WM_COMMAND, parent.events[0].wParam, 0, 0};
        EXPECT_TRUE(display.IsEvent(&notification, code));
        EXPECT_EQ(GetFocus(), display.hwnd);
    }
    EnableWindow(display.hwnd, FALSE);
    parent.events.clear();
    // SendMessageW reaches the window procedure even when the window is disabled, because Windows
    // holds back only real mouse input. The control has to check its own state.
    for (auto [message, code] : cases)
        SendMessageW(display.hwnd, message, 0, MAKELPARAM(7, 9));
    EXPECT_TRUE(parent.events.empty()) << "a disabled control sends nothing";
}

// --- Colour display ----------------------------------------------------------------------------------

struct TextRecord {
    bool drawn = false;
    POINT reference = {0, 0};
    UINT align = 0;
    COLORREF textColor = 0;
    COLORREF backColor = 0;
};

// Reads the settings in force when the text was drawn from the metafile's records.
int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    // The records come in drawing order, and each setting overwrites the one before. Everything
    // after the first text is skipped, so later changes cannot replace the values that applied to
    // that text.
    auto* out = reinterpret_cast<TextRecord*>(data);
    if (out->drawn)
        return 1;
    switch (record->iType) {
    case EMR_SETTEXTALIGN:
        out->align = reinterpret_cast<const EMRSETTEXTALIGN*>(record)->iMode;
        break;
    case EMR_SETTEXTCOLOR:
        out->textColor = reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor;
        break;
    case EMR_SETBKCOLOR:
        out->backColor = reinterpret_cast<const EMRSETBKCOLOR*>(record)->crColor;
        break;
    case EMR_EXTTEXTOUTW: {
        // This is the point passed to the text call, not the corner of the text: with TA_RIGHT it
        // is the right end, with TA_CENTER the middle.
        const POINTL& at = reinterpret_cast<const EMREXTTEXTOUTW*>(record)->emrtext.ptlReference;
        out->drawn = true;
        out->reference = {at.x, at.y};
        break;
    }
    default:
        break;
    }
    // A nonzero result keeps the enumeration going; zero would end it.
    return 1;
}

TEST(ColorDisplay, PlacesItsTextByAlignment) {
    // Where the text's reference point should lie across the width; Nowhere means that no text may
    // be drawn.
    enum Anchor { AtAverageWidth, AtWidthLessAverage, AtMiddle, Nowhere };
    struct Case {
        const char* name;
        int alignment;
        DWORD style, exStyle;
        bool enabled;
        Anchor anchor;
        UINT align;
    };
    // The alignment numbers 0, 2 and 6 give left, right and centred text. The value 1 is not one
    // of them and draws no text at all.
    const std::vector<Case> cases = {
        {"left", 0, 0, 0, true, AtAverageWidth, TA_LEFT},
        {"right", 2, 0, 0, true, AtWidthLessAverage, TA_RIGHT},
        {"centred", 6, 0, 0, true, AtMiddle, TA_CENTER},
        {"centred with a border", 6, WS_BORDER, 0, true, AtMiddle, TA_CENTER},
        {"centred with a client edge", 6, 0, WS_EX_CLIENTEDGE, true, AtMiddle, TA_CENTER},
        {"disabled", 6, 0, 0, false, AtMiddle, TA_CENTER},
        {"unknown alignment", 1, 0, 0, true, Nowhere, 0},
    };
    HFONT font = nullptr;
    CreateArialFont(font, 16);
    TEXTMETRICW metrics = {};
    {
        // The expected positions come from the font as the screen realises it, so they hold
        // whichever font Windows picks. The old font is selected again before the DC is released.
        HDC screen = GetDC(nullptr);
        HGDIOBJ old = SelectObject(screen, font);
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
    }
    RecordingParent parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Win::ColorDisplay display;
        display.alignment = c.alignment;
        display.SetBackColor(RGB(220, 225, 235));
        display.SetTextColor(RGB(120, 160, 200));
        display.SetFont(font);
        // 101 wide as a client area, so that the centre is at 51.
        RECT frame = {0, 0, 101, 30};
        // Adds the border to the wanted client size, so that display.width is 101 with or without
        // an edge.
        AdjustWindowRectEx(&frame, WS_CHILD | c.style, FALSE, c.exStyle);
        ASSERT_NE(display.Create(c.exStyle, L"Status", WS_CHILD | WS_VISIBLE | c.style, 0, 0,
                                 frame.right - frame.left, frame.bottom - frame.top, parent.hwnd, controlId),
                  nullptr);
        ASSERT_EQ(display.width, 101);
        EnableWindow(display.hwnd, c.enabled ? TRUE : FALSE);

        // Without a reference DC the metafile is measured against the current display, the same
        // device the metrics came from. Without a file name it stays in memory.
        HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(recorder, nullptr);
        {
            // The inner scope ends the Gdi object before CloseEnhMetaFile, which makes the
            // recorder DC invalid.
            CG::Gdi gdi(recorder, RECT{0, 0, display.width, display.height});
            display.Draw(gdi);
        }
        HENHMETAFILE picture = CloseEnhMetaFile(recorder);
        TextRecord text;
        EnumEnhMetaFile(nullptr, picture, ReadRecord, &text, nullptr);
        DeleteEnhMetaFile(picture);

        if (c.anchor == Nowhere) {
            EXPECT_FALSE(text.drawn);
            continue;
        }
        ASSERT_TRUE(text.drawn);
        // The middle is rounded up: (101 + 1) / 2 = 51.
        const int expectedX = c.anchor == AtAverageWidth       ? metrics.tmAveCharWidth
                              : c.anchor == AtWidthLessAverage ? 101 - metrics.tmAveCharWidth
                                                               : 51;
        // A border or client edge takes 2 off the height used for centring, although the client
        // area stays 30 high. For a text height of 16 the top is (30 - 16 + 1) / 2 = 7 without an
        // edge and (28 - 16 + 1) / 2 = 6 with one.
        const int usable = display.height - (c.style || c.exStyle ? 2 : 0);
        EXPECT_EQ(text.reference.x, expectedX);
        EXPECT_EQ(text.reference.y, (usable - metrics.tmHeight + 1) / 2);
        // The mask drops the vertical alignment bits, which share the value. TA_LEFT is 0, so
        // left-aligned text is recognised by the absence of the other bits.
        EXPECT_EQ(text.align & (TA_LEFT | TA_RIGHT | TA_CENTER), c.align);
        EXPECT_EQ(text.textColor, c.enabled ? RGB(120, 160, 200) : RGB(200, 200, 200));
        EXPECT_EQ(text.backColor, c.enabled ? RGB(220, 225, 235) : GetSysColor(COLOR_BTNFACE));
    }
    DeleteObject(font);
}

TEST(ColorDisplay, FillsThePaintRectangleWithItsBackground) {
    RecordingParent parent;
    Win::ColorDisplay display;
    display.SetBackColor(RGB(220, 225, 235));
    // The text is empty so that no glyph can cover the two opposite corners that are read.
    ASSERT_NE(display.Create(0, L"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, parent.hwnd, controlId), nullptr);
    InvalidateRect(display.hwnd, nullptr, FALSE);
    UpdateWindow(display.hwnd);
    HDC screen = GetDC(display.hwnd);
    EXPECT_EQ(GetPixel(screen, 0, 0), RGB(220, 225, 235));
    EXPECT_EQ(GetPixel(screen, 59, 19), RGB(220, 225, 235));
    ReleaseDC(display.hwnd, screen);
}

// --- Animation ---------------------------------------------------------------------------------------

// A small uncompressed AVI: 8-bit frames of 16 x 16 pixels with a grey palette.
std::string MakeAvi(int frames) {
    std::string b;
    auto u32 = [&b](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&b](uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    auto fcc = [&b](const char* id) { b.append(id, 4); };
    auto begin = [&](const char* id) {
        fcc(id);
        size_t at = b.size();
        u32(0);
        return at;
    };
    auto end = [&b](size_t at) {
        // The size leaves out the id and the size field itself. The padding byte that keeps chunks
        // at even offsets is added afterwards, so it is not counted either.
        uint32_t size = static_cast<uint32_t>(b.size() - at - 4);
        std::memcpy(&b[at], &size, 4);
        if (size & 1)
            b.push_back('\0');
    };
    const int side = 16;
    // One byte per pixel, and rows of 16 bytes need no padding. A side that is not a multiple of 4
    // would need rows filled up to 4 bytes.
    const uint32_t frameSize = side * side;

    size_t riff = begin("RIFF");
    fcc("AVI ");
    size_t hdrl = begin("LIST");
    fcc("hdrl");
    size_t avih = begin("avih");
    // The main header: 100000 microseconds per frame, the flag 0x10 for a file with an index, the
    // frame count, one stream, and the size of the picture. The idx1 chunk at the end has to match
    // that flag.
    for (uint32_t v : {100000u, 0u, 0u, 0x10u, uint32_t(frames), 0u, 1u, frameSize, uint32_t(side),
                       uint32_t(side), 0u, 0u, 0u, 0u})
        u32(v);
    end(avih);
    size_t strl = begin("LIST");
    fcc("strl");
    size_t strh = begin("strh");
    fcc("vids");
    fcc("DIB ");
    u32(0);
    u16(0);
    u16(0);
    // Scale 1 and rate 10 give 10 frames a second, which agrees with the 100000 microseconds in
    // the main header.
    for (uint32_t v : {0u, 1u, 10u, 0u, uint32_t(frames), frameSize, 0xFFFFFFFFu, 0u})
        u32(v);
    for (uint16_t v : {uint16_t(0), uint16_t(0), uint16_t(side), uint16_t(side)})
        u16(v);
    end(strh);
    size_t strf = begin("strf");
    u32(40);
    u32(side);
    u32(side);
    u16(1);
    u16(8);
    for (uint32_t v : {0u, frameSize, 0u, 0u, 256u, 0u})
        u32(v);
    // Puts i into blue, green and red alike: 60 becomes 0x3C3C3C, so a pixel's value is also its
    // grey level.
    for (int i = 0; i < 256; ++i)
        u32(static_cast<uint32_t>(i | i << 8 | i << 16));
    end(strf);
    end(strl);
    end(hdrl);

    size_t movi = begin("LIST");
    // Index offsets count from the "movi" id, not from the start of the file. The first frame is
    // at 4, and the second at 4 + 8 + 256 = 268.
    const size_t moviStart = b.size();
    fcc("movi");
    std::vector<uint32_t> offsets;
    for (int f = 0; f < frames; ++f) {
        offsets.push_back(static_cast<uint32_t>(b.size() - moviStart));
        size_t chunk = begin("00db");
        // Every pixel of a frame has the same value, so the frames of a three-frame clip are plain
        // greys of 0, 60 and 120.
        b.append(frameSize, static_cast<char>(f * 60));
        end(chunk);
    }
    end(movi);
    size_t idx1 = begin("idx1");
    for (uint32_t offset : offsets) {
        fcc("00db");
        // Marks each frame as a key frame, which holds because each one is stored whole.
        u32(0x10);
        u32(offset);
        u32(frameSize);
    }
    end(idx1);
    end(riff);
    return b;
}

class VideoAviTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves only this helper, so the calling test would go on. WS_VISIBLE is
    // left out on purpose for the test that checks the control is shown anyway.
    void Make(DWORD style) {
        ASSERT_NE(video.Create(0, L"ignored", WS_CHILD | style, 10, 20, 64, 48, parent.hwnd, controlId),
                  nullptr);
    }
    // Declared before video and therefore destroyed after it, so the parent outlives its child.
    RecordingParent parent;
    Win::VideoAvi video;
};

TEST_F(VideoAviTest, CreatePlacesAndShowsTheControlWithoutRegisteringIt) {
    parent.events.clear();
    Make(ACS_CENTER | ACS_TRANSPARENT);
    EXPECT_TRUE(IsWindowVisible(video.hwnd)) << "shown whatever the style said";
    RECT placed;
    GetWindowRect(video.hwnd, &placed);
    // Converts the rectangle from screen to parent coordinates, taking it as two points.
    MapWindowPoints(nullptr, parent.hwnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right - placed.left, 64);
    EXPECT_EQ(placed.bottom - placed.top, 48);
    // DesignRect holds edges, not sizes: 10 + 64 = 74 and 20 + 48 = 68.
    EXPECT_EQ(video.DesignRect.right, 74);
    EXPECT_EQ(video.DesignRect.bottom, 68);
    EXPECT_EQ(video.id, controlId);
    EXPECT_EQ(GetWindowTextLengthW(video.hwnd), 0);
    EXPECT_TRUE(parent.Of(WM_USER + 14).empty()) << "anchors never move it";
    // A second Create returns null here, unlike Win::Control, which returns its existing window.
    EXPECT_EQ(video.Create(0, nullptr, WS_CHILD, 0, 0, 10, 10, parent.hwnd, controlId), nullptr);
}

TEST_F(VideoAviTest, OpensPlaysAndStopsAClip) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"clip.avi", MakeAvi(3)));
    // The length is given because the text contains zero bytes, at which the string would
    // otherwise end. The RIFF size of 4 covers just the "AVI " id, so the file has no headers and
    // no frames.
    ASSERT_TRUE(dir.WriteFile(L"broken.avi", std::string("RIFF\x04\0\0\0AVI ", 12)));
    EXPECT_FALSE(video.OpenFile((dir / L"clip.avi").c_str())) << "no window yet";
    Make(ACS_CENTER | ACS_TRANSPARENT);

    struct Case {
        const char* name;
        bool (*open)(Win::VideoAvi&, const TempDir&);
        bool opened;
    };
    // The good clip comes first and again last, so the failures in between must leave the control
    // able to open a file, and Play below has a clip to work on.
    const std::vector<Case> cases = {
        {"a clip file",
         [](Win::VideoAvi& v, const TempDir& d) { return v.OpenFile((d / L"clip.avi").c_str()); }, true},
        {"a missing file",
         [](Win::VideoAvi& v, const TempDir& d) { return v.OpenFile((d / L"missing.avi").c_str()); }, false},
        {"a damaged file",
         [](Win::VideoAvi& v, const TempDir& d) { return v.OpenFile((d / L"broken.avi").c_str()); }, false},
        {"a missing resource", [](Win::VideoAvi& v, const TempDir&) { return v.Open(9999); }, false},
        {"the clip file again",
         [](Win::VideoAvi& v, const TempDir& d) { return v.OpenFile((d / L"clip.avi").c_str()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden before each attempt, so the visibility checked afterwards comes from the opening
        // itself, including the attempts that fail.
        ShowWindow(video.hwnd, SW_HIDE);
        EXPECT_EQ(c.open(video, dir), c.opened);
        EXPECT_TRUE(IsWindowVisible(video.hwnd));
    }
    EXPECT_TRUE(video.Play());
    EXPECT_TRUE(video.Stop());
}

TEST_F(VideoAviTest, AnswersItsColourRequestAndItsNotifications) {
    struct Case {
        const char* name;
        DWORD style;
        UINT message;
        bool aboutItself;
        WPARAM command;
        int code;
        bool handled;
        LRESULT result; // -1: the background brush
    };
    const std::vector<Case> cases = {
        {"colour request, transparent", ACS_TRANSPARENT, WM_CTLCOLORSTATIC, true, 0, 0, true, -1},
        {"colour request of another control", ACS_TRANSPARENT, WM_CTLCOLORSTATIC, false, 0, 0, false, 0},
        {"colour request, not transparent", 0, WM_CTLCOLORSTATIC, true, 0, 0, false, 0},
        {"start notification", 0, WM_COMMAND, true, MAKEWPARAM(controlId, ACN_START), ACN_START, true, 1},
        {"stop notification asked as start", 0, WM_COMMAND, true, MAKEWPARAM(controlId, ACN_STOP), ACN_START,
         false, 0},
        {"another control's notification", 0, WM_COMMAND, true, MAKEWPARAM(controlId + 1, ACN_START),
         ACN_START, false, 0},
    };
    HWND other =
        CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 5, 5, parent.hwnd, nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Win::VideoAvi animation;
        animation.SetBackColor(RGB(220, 225, 235));
        ASSERT_NE(animation.Create(0, nullptr, WS_CHILD | c.style, 0, 0, 30, 30, parent.hwnd, controlId),
                  nullptr);
        HDC dc = GetDC(animation.hwnd);
        // A colour that differs from the control's background, so the later check shows that
        // IsEvent set it on the DC.
        SetBkColor(dc, RGB(1, 1, 1));
        // The result starts at 99, so the cases that expect 0 show that IsEvent overwrites it even
        // when it returns false.
        WindowMessage message = {parent.hwnd, c.message, 0, 0, 99};
        if (c.message == WM_CTLCOLORSTATIC) {
            message.wParam = reinterpret_cast<WPARAM>(dc);
            message.lParam = reinterpret_cast<LPARAM>(c.aboutItself ? animation.hwnd : other);
        } else {
            message.wParam = c.command;
            // The window handle is the control's own in every command case, so the case with
            // controlId + 1 is turned down because of the id in wParam.
            message.lParam = reinterpret_cast<LPARAM>(animation.hwnd);
        }
        EXPECT_EQ(animation.IsEvent(&message, c.code), c.handled);
        // A handled colour request returns a brush handle as its result. Its value is not known
        // beforehand, so the brush's colour is read back instead.
        if (c.result == -1) {
            EXPECT_NE(message.result, 0);
            LOGBRUSH brush = {};
            GetObjectW(reinterpret_cast<HBRUSH>(message.result), sizeof brush, &brush);
            EXPECT_EQ(brush.lbColor, RGB(220, 225, 235));
            EXPECT_EQ(GetBkColor(dc), RGB(220, 225, 235));
        } else {
            EXPECT_EQ(message.result, c.result);
        }
        ReleaseDC(animation.hwnd, dc);
    }
    DestroyWindow(other);
}

} // namespace
