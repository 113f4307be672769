// Placing the children on every resize: the toolbars along the top, the two sides around the
// Synchronize/Stop toolbar, the view below; the status texts, animation and progress bar share
// the view's area.
#include "app/PairVane.h"

#include "base/Units.h"

#include <cstdlib>

namespace {
int CurrentHeight(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

void Place(Win::Module& child, int x, int y, int cx, int cy) {
    MoveWindow(child.hwnd, x, y, cx, cy, TRUE);
}

int IdealWidth(Win::Toolbar& bar, int& barHeight) {
    SIZE size = {0, 0};
    bar.GetIdealSize(size);
    barHeight = size.cy;
    return size.cx;
}
} // namespace

void PairVane::OnSize(WindowMessage* message) {
    message->result = 0;
    // A minimised window has no client area to lay out.
    if (message->wParam == SIZE_MINIMIZED)
        return;
    int W = LOWORD(message->lParam);
    int H = HIWORD(message->lParam);
    int half = (W - GetSystemMetrics(SM_CXVSCROLL)) / 2;
    int gap = CmToPixels(0.1);
    int chooserWidth = CmToPixels(4.7);

    int tbH = 0;
    int wO = IdealWidth(optionsBar, tbH);
    Place(optionsBar, W - wO - gap, 2, wO, tbH);
    int ignored = 0;
    int wI = IdealWidth(itemBar, ignored);
    Place(itemBar, half - wI / 2, 4, wI, tbH);

    int row2 = tbH + gap + 2;
    int wS = IdealWidth(syncBar, ignored);
    int hs = wS / 2;
    int x = half - hs;
    int chooserHeight = CurrentHeight(leftDrive.hwnd);
    int pathHeight = CurrentHeight(leftPath.hwnd);
    Place(leftDrive, 2, row2, chooserWidth, chooserHeight);
    Place(leftPath, chooserWidth + 4, row2, x - chooserWidth - 10, pathHeight);
    Place(syncBar, x, row2, 2 * hs, tbH);
    Place(rightDrive, half + hs + 2, row2, chooserWidth, chooserHeight);
    Place(rightPath, chooserWidth + hs + half + 4, row2, x - chooserWidth - 10, pathHeight);

    int row3 = row2 + gap + tbH;
    // The right status keeps the job's height; the left one is a line of small text while it
    // shows a notice.
    int statusHeight = CurrentHeight(rightStatus.hwnd);
    if (noticeShown) {
        // The notice is one line across the window, above the view.
        int noticeHeight = CmToPixels(0.6);
        Place(leftStatus, 0, row3 + 2, W, noticeHeight);
        int viewTop = row3 + noticeHeight + 4;
        Place(difference, 0, viewTop, W, H - viewTop);
    } else {
        Place(leftStatus, 0, row3 + 2, half - 5, statusHeight);
        Place(difference, 0, row3, W, H - row3);
    }
    Place(rightStatus, half + 5, row3 + 2, half - 5, statusHeight);

    int top = row3 + statusHeight;
    int animationHeight = H - top - buttonSize - 2;
    Place(animation, 0, top, W, animationHeight);
    Place(progressBar, 3, top + animationHeight, W - 6, buttonSize);

    int columnWidth = std::abs(half - 4);
    if (difference.columnWidth != columnWidth) {
        difference.columnWidth = columnWidth;
        difference.UpdateScrollBars();
        InvalidateRect(difference.hwnd, nullptr, FALSE);
    }
}
