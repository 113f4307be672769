// What a painting routine changes through a Gdi is put back when the Gdi is released.
#include "cg/Brush.h"
#include "cg/Font.h"
#include "cg/Gdi.h"
#include "cg/Pen.h"
#include "tests/cg/Canvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table: a way to change a setting through the Gdi and a way to read it straight
// from the device context, so the check does not depend on what the Gdi reports.
struct Setting {
    const char* name;
    // Changes the setting through the Gdi; called twice, with round 0 and 1.
    std::function<void(CG::Gdi&, int round)> change;
    // Colours, modes and handles are all turned into one integer type, so a single loop can
    // compare any of them.
    std::function<uintptr_t(HDC)> read;
};

uintptr_t CurrentObject(HDC dc, UINT type) {
    return (uintptr_t)GetCurrentObject(dc, type);
}

class GdiRelease : public ::testing::Test {
protected:
    // A device context that starts far from the defaults, so that only a real restore matches.
    void SetUp() override {
        HDC dc = canvas.Dc();
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SetBkColor(dc, RGB(4, 5, 6));
        ::SetTextAlign(dc, TA_BOTTOM | TA_RIGHT);
        ::SetBkMode(dc, OPAQUE);
        SelectObject(dc, initialPen.Create(3, RGB(7, 8, 9)));
        SelectObject(dc, initialBrush.Create(RGB(10, 11, 12)));
        SelectObject(dc, initialFont.Create(L"Arial", 11, false));
    }
    // This runs before the members are destroyed. Stock objects replace the initial pen, brush and
    // font, which could not be properly deleted while still selected.
    void TearDown() override {
        SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
        SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
        SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    }

    // Declared first and therefore destroyed last, so the device context outlives the objects used
    // with it.
    Canvas canvas{40, 40};
    CG::Pen initialPen, pen;
    CG::Brush initialBrush, brush;
    CG::Font initialFont, font;
};

TEST_F(GdiRelease, PutsBackEverySettingAlsoAfterTwoChanges) {
    pen.Create(1, RGB(200, 0, 0));
    brush.Create(RGB(0, 200, 0));
    font.Create(L"Arial", 20, true);
    // Most rows set a different value in each round. A Gdi that remembered only the value before
    // the latest change would put back the one from round 0 and fail.
    const Setting settings[] = {
        {"text colour", [](CG::Gdi& g, int r) { g.SetTextColor(r ? RGB(0, 0, 255) : RGB(255, 0, 0)); },
         [](HDC dc) { return (uintptr_t)::GetTextColor(dc); }},
        {"background colour", [](CG::Gdi& g, int r) { g.SetBkColor(r ? RGB(9, 9, 9) : RGB(99, 99, 99)); },
         [](HDC dc) { return (uintptr_t)::GetBkColor(dc); }},
        {"background mode", [](CG::Gdi& g, int) { g.SetBkTransparent(true); },
         [](HDC dc) { return (uintptr_t)::GetBkMode(dc); }},
        {"text alignment", [](CG::Gdi& g, int r) { g.SetTextAlign(r ? TA_CENTER | TA_BASELINE : TA_LEFT); },
         [](HDC dc) { return (uintptr_t)::GetTextAlign(dc); }},
        {"pen", [&](CG::Gdi& g, int r) { r ? g.SelectWhitePen() : g.SelectPen(pen); },
         [](HDC dc) { return CurrentObject(dc, OBJ_PEN); }},
        {"brush", [&](CG::Gdi& g, int r) { r ? g.SelectBlackBrush() : g.SelectBrush(brush); },
         [](HDC dc) { return CurrentObject(dc, OBJ_BRUSH); }},
        {"font",
         [&](CG::Gdi& g, int r) {
             r ? g.SelectFontHandle((HFONT)GetStockObject(ANSI_VAR_FONT)) : g.SelectFont(font);
         },
         [](HDC dc) { return CurrentObject(dc, OBJ_FONT); }},
        {"mapping mode", [](CG::Gdi& g, int r) { g.SetMapMode(r ? MM_ISOTROPIC : MM_ANISOTROPIC); },
         [](HDC dc) { return (uintptr_t)::GetMapMode(dc); }},
        {"window extent",
         [](CG::Gdi& g, int r) {
             // Windows ignores a new window extent in MM_TEXT, so the mode has to be changed
             // first.
             g.SetMapMode(MM_ANISOTROPIC);
             g.SetWindowExt(r ? 300 : 200, 100, nullptr);
         },
         [](HDC dc) {
             SIZE size;
             GetWindowExtEx(dc, &size);
             // Packs both extents into one number: 300 by 100 gives 3000100.
             return (uintptr_t)(size.cx * 10000 + size.cy);
         }},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        HDC dc = canvas.Dc();
        const uintptr_t before = setting.read(dc);
        {
            // The inner block ends the life of the Gdi, and its destructor does the release that
            // is checked after it.
            CG::Gdi gdi(dc, canvas.Rect());
            setting.change(gdi, 0);
            setting.change(gdi, 1);
            // Without this check a change that did nothing would pass as a perfect restore.
            EXPECT_NE(before, setting.read(dc)) << "the change did not reach the device context";
        }
        EXPECT_EQ(before, setting.read(dc));
    }
    // The font outlives each Gdi of the loop, so a link left in place would point to a destroyed
    // object.
    EXPECT_EQ(nullptr, font.GetLinkedGdi());
}

TEST_F(GdiRelease, RoutineThatSelectsFontStockPenAndBrushLeavesTheInitialOnes) {
    HDC dc = canvas.Dc();
    font.Create(L"Arial", 20, false);
    brush.Create(RGB(1, 100, 1));
    {
        // Here one Gdi changes three kinds of object, so each must be remembered separately, and
        // the stock pen must be undone like the others.
        CG::Gdi gdi(dc, canvas.Rect());
        gdi.SelectFont(font);
        gdi.SelectNullPen();
        gdi.SelectBrush(brush);
        EXPECT_EQ(&gdi, font.GetLinkedGdi());
    }
    EXPECT_EQ(initialFont.GetHandle(), GetCurrentObject(dc, OBJ_FONT));
    EXPECT_EQ(initialPen.GetHandle(), GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(initialBrush.GetHandle(), GetCurrentObject(dc, OBJ_BRUSH));
    EXPECT_EQ(nullptr, font.GetLinkedGdi());
}

TEST_F(GdiRelease, ObjectsSelectedBeforeAMappingChangeDoNotComeBack) {
    HDC dc = canvas.Dc();
    {
        CG::Gdi gdi(dc, canvas.Rect());
        pen.Create(2, RGB(5, 5, 5));
        gdi.SelectPen(pen);
        gdi.SetTextColor(RGB(77, 77, 77));
        // The mapping mode changes after the pen and the text colour did. A state recorded only at
        // this point would already contain both changes, and restoring it would bring them back.
        gdi.SetMapMode(MM_ANISOTROPIC);
        gdi.SetViewportExt(50, 50, nullptr);
    }
    EXPECT_EQ(initialPen.GetHandle(), GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(dc));
    // SetUp leaves the mapping mode alone, so the value to return to is the default of a new
    // device context.
    EXPECT_EQ(MM_TEXT, ::GetMapMode(dc));
}

TEST_F(GdiRelease, DestroyingASelectedFontPutsTheInitialFontBackFirst) {
    HDC dc = canvas.Dc();
    CG::Gdi gdi(dc, canvas.Rect());
    HFONT deleted;
    {
        // The font dies before the Gdi it is selected into. It has to be taken out of the device
        // context first, because deleting a font still in use there is not allowed.
        CG::Font passing;
        deleted = passing.Create(L"Arial", 30, false);
        gdi.SelectFont(passing);
        ASSERT_EQ(deleted, GetCurrentObject(dc, OBJ_FONT));
    }
    EXPECT_EQ(initialFont.GetHandle(), GetCurrentObject(dc, OBJ_FONT));
    EXPECT_EQ(0u, GetObjectType(deleted)) << "the font was not deleted";
    // A later font selection records the initial font afresh, and release brings it back.
    gdi.SelectFontHandle((HFONT)GetStockObject(ANSI_VAR_FONT));
    // Released by hand so that the result can be checked while the Gdi still exists; its
    // destructor runs later.
    gdi.Release();
    EXPECT_EQ(initialFont.GetHandle(), GetCurrentObject(dc, OBJ_FONT));
}

TEST_F(GdiRelease, RecreatingASelectedFontSwapsItInAndDeletesTheOld) {
    HDC dc = canvas.Dc();
    CG::Gdi gdi(dc, canvas.Rect());
    HFONT old = font.Create(L"Arial", 20, false);
    gdi.SelectFont(font);
    LOGFONTW bigger = font.GetDescription();
    // Twice the height of the first font, -40 against -20, with the rest of the description kept.
    bigger.lfHeight = -40;
    // The font is made again while selected, with no new call on the Gdi. The device context must
    // still end up with the new handle, and the link must stay for later changes.
    HFONT created = font.Create(bigger);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(created, GetCurrentObject(dc, OBJ_FONT));
    EXPECT_EQ(0u, GetObjectType(old));
    EXPECT_EQ(&gdi, font.GetLinkedGdi());
    gdi.Release();
    EXPECT_EQ(initialFont.GetHandle(), GetCurrentObject(dc, OBJ_FONT));
}

TEST_F(GdiRelease, SecondReleaseChangesNothing) {
    HDC dc = canvas.Dc();
    CG::Gdi gdi(dc, canvas.Rect());
    gdi.SetTextColor(RGB(50, 50, 50));
    gdi.SelectBlackPen();
    gdi.Release();
    ::SetTextColor(dc, RGB(60, 60, 60));
    SelectObject(dc, GetStockObject(WHITE_PEN));
    gdi.Release();
    EXPECT_EQ(RGB(60, 60, 60), ::GetTextColor(dc));
    EXPECT_EQ(GetStockObject(WHITE_PEN), GetCurrentObject(dc, OBJ_PEN));
}

TEST(GdiPaintRect, NeedsPaintOnlyWhereTheRectanglesMeet) {
    Canvas canvas(100, 100);
    // The right and bottom edges lie outside a RECT, so this one covers the pixels 10 to 49. A
    // rectangle starting at 49 shares one pixel with it and one starting at 50 shares none.
    CG::Gdi gdi(canvas.Dc(), RECT{10, 10, 50, 50});
    const struct {
        RECT rect;
        bool needed;
    } cases[] = {
        {{50, 10, 60, 50}, false},                            // touches the right edge only
        {{0, 0, 10, 10}, false},                              // touches the top-left corner only
        {{49, 49, 60, 60}, true},                             // one pixel in common
        {{0, 0, 100, 100}, true},  {{20, 20, 20, 30}, false}, // empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.needed, gdi.NeedsPaint(c.rect)) << c.rect.left << "," << c.rect.top;
}

// A real window's paint cycle: the Gdi begins and ends it.
struct PaintSeen {
    RECT paintRect = {};
    COLORREF colorDuring = 0;
    bool painted = false;
};
// The window procedure has no other way to hand its findings to the test, so they are kept at file
// level.
PaintSeen seen;

LRESULT CALLBACK PaintWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // Made from a window, the Gdi starts the paint cycle, and its destructor ends it on
        // return. Were the cycle not ended, the area would stay invalid and WM_PAINT would keep
        // coming.
        CG::Gdi gdi(hwnd);
        seen.paintRect = gdi.GetPaintRect();
        gdi.SetTextColor(RGB(0, 0, 200));
        seen.colorDuring = gdi.GetTextColor();
        seen.painted = true;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(GdiPaintCycle, BeginsAndEndsTheWindowsPaint) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PaintWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GdiPaintCycleTest";
    ASSERT_NE(0, RegisterClassW(&windowClass));
    HWND hwnd = CreateWindowExW(0, L"GdiPaintCycleTest", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, hwnd);
    // UpdateWindow sends WM_PAINT straight to the window procedure, so no message loop is needed.
    // This first paint covers the new window, and its findings are cleared next so that only the
    // small area counts.
    UpdateWindow(hwnd);
    seen = PaintSeen();
    RECT invalid = {20, 30, 60, 70};
    InvalidateRect(hwnd, &invalid, FALSE);
    UpdateWindow(hwnd);
    EXPECT_TRUE(seen.painted);
    EXPECT_TRUE(EqualRect(&invalid, &seen.paintRect));
    EXPECT_EQ(RGB(0, 0, 200), seen.colorDuring);
    // GetUpdateRect reports nonzero while some area still waits to be painted.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "the paint cycle was not ended";
    DestroyWindow(hwnd);
    // A class can be unregistered only after its last window is gone.
    UnregisterClassW(L"GdiPaintCycleTest", windowClass.hInstance);
}

} // namespace
