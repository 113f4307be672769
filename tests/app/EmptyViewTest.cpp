// The comparison view with no rows, as after start-up and while a setup is being edited: the
// background and the first row's divider segment, and no selection band although the empty row's
// first cell is selected.
#include "tests/app/MainWindowFixture.h"

#include "cg/DDBitmap.h"

using EmptyViewTest = MainWindowFixture;

TEST_F(EmptyViewTest, ShowsTheBackgroundAndOnlyTheFirstRowsDivider) {
    Difference& view = window.difference;
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        view.ClearView();
        ASSERT_TRUE(view.model.rows.empty());
        ASSERT_EQ(view.rowCount, 1);
        if (focused)
            SetFocus(view.hwnd);
        RedrawWindow(view.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

        RECT client = {0, 0, 0, 0};
        GetClientRect(view.hwnd, &client);
        CG::DDBitmap picture;
        HDC memory = picture.Create(view.hwnd, client.right, client.bottom);
        HDC screen = GetDC(view.hwnd);
        BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        ReleaseDC(view.hwnd, screen);

        int divider = 0, other = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                const COLORREF c = GetPixel(memory, x, y);
                if (x == view.columnWidth && y < view.rowHeight && c == RGB(200, 200, 200))
                    ++divider;
                else if (c != RGB(255, 255, 255))
                    ++other;
            }
        }
        EXPECT_EQ(divider, view.rowHeight);
        EXPECT_EQ(other, 0) << "pixels that are neither background nor the divider";
    }
}
