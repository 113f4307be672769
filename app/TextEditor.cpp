/*
 * Draws one side of the file comparison and turns mouse, key and size events into repaints or
 * messages to the parent. A scroll key moves nothing here: it goes to the parent as a scroll
 * message, and the content moves when ScrollToLine or ScrollToColumn is called with the new
 * position. These shift the pixels on screen and leave the uncovered strip to PaintLines. Rows are
 * placed with the lineHeight that MeasureFont derives from the font, so a new font has to be
 * measured before the next paint.
 */
#include "app/TextEditor.h"

#include "cg/Brush.h"
#include "cg/Font.h"
#include "cg/Gdi.h"
#include "base/GdiHandles.h"
#include "win/BufferedPaint.h"
#include "win/ScrollKeys.h"

#include <algorithm>
#include <cstdlib>

int TextEditor::selectedLine = -1;

namespace {
// Windows refuses a second registration of the same class name, so the first pane registers it for
// the later ones.
bool editorClassRegistered = false;

constexpr COLORREF BAND_COLOR = RGB(180, 180, 255);
constexpr COLORREF DIFFERENT_COLOR = RGB(255, 10, 10);
// A leading tab indents by this many average character widths.
constexpr int TAB_WIDTH = 3;
} // namespace

TextEditor::TextEditor() {
    if (!editorClassRegistered) {
        editorClassRegistered = true;
        // The pane paints every pixel itself.
        RegisterWindowClass(LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    }
}

TextEditor::~TextEditor() = default;

void TextEditor::SetFont(CG::Font& newFont) {
    SetFont(newFont.GetHandle());
}

// The caller must keep the font alive while the pane can paint, since only the handle is stored.
void TextEditor::SetFont(HFONT newFont) {
    font = newFont;
    MeasureFont();
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, FALSE);
}

// Measures on a screen context, so it also works before the pane has a window. If the context or
// the metrics cannot be had, the former sizes stay.
void TextEditor::MeasureFont() {
    Sys::UniqueScreenDc screen(GetDC(nullptr));
    if (!screen)
        return;
    HGDIOBJ previous = font ? SelectObject(screen.get(), font) : nullptr;
    TEXTMETRICW metrics = {};
    if (GetTextMetricsW(screen.get(), &metrics)) {
        // A font without external leading gets a fifth of its height as spacing: height 16 gives
        // 19.7, cut to 19. With a leading of 2 the same font gives 18.
        lineHeight = metrics.tmExternalLeading != 0 ? metrics.tmExternalLeading + metrics.tmHeight
                                                    : int(metrics.tmHeight * 1.2 + 0.5);
        // A line of 0 pixels would divide by zero.
        lineHeight = std::max(lineHeight, 1);
        charWidth = std::max<int>(metrics.tmAveCharWidth, 1);
    }
    // The font must be out of the context before the context is released.
    if (previous)
        SelectObject(screen.get(), previous);
}

void TextEditor::OnCreate(WindowMessage* message) {
    MeasureFont();
    if (width > 0 && height > 0)
        offscreen.Create(hwnd, width, height);
    message->result = 0;
}

// Asks for the arrow keys only, so Tab still moves the focus within the dialog.
void TextEditor::OnGetDlgCode(WindowMessage* message) {
    message->result = DLGC_WANTARROWS;
}

// The bitmap has to match the pane's size; a pane without area keeps none. The parent hears of the
// new size only after that, and the call returns when it has dealt with it.
void TextEditor::OnSize(WindowMessage* message) {
    if (width > 0 && height > 0)
        offscreen.Create(hwnd, width, height);
    else
        offscreen.Destroy();
    if (HWND dialog = GetParent(hwnd))
        SendMessageW(dialog, WM_USER, 0, 0);
    message->result = 0;
}

void TextEditor::OnKeyDown(WindowMessage* message) {
    message->result = 0;
    UINT scroll = WM_VSCROLL;
    int code = -1;
    if (!Win::ScrollRequestOfKey(message->wParam, scroll, code))
        return;
    if (HWND dialog = GetParent(hwnd))
        SendMessageW(dialog, scroll, MAKEWPARAM(code, 0), 0);
}

// Row 2 at height 19 covers the pixels from 38 up to 57. Nothing is erased, because painting fills
// the background itself. A null pane is accepted, as partner may not be set.
void TextEditor::InvalidateRow(HWND pane, int row, int height) {
    if (row < 0 || !pane)
        return;
    RECT client = {0, 0, 0, 0};
    GetClientRect(pane, &client);
    RECT band = {0, row * height, client.right, row * height + height};
    InvalidateRect(pane, &band, FALSE);
}

void TextEditor::OnLButtonDown(WindowMessage* message) {
    message->result = 0;
    SetFocus(hwnd);
    if (!IsWindowEnabled(hwnd))
        return;
    // The coordinate is signed; without the cast a point above the pane would become a large
    // positive number.
    const int y = static_cast<short>(HIWORD(message->lParam));
    // Division rounds towards zero, so -5 / 19 would pick row 0; negative positions are sorted out
    // first.
    const int row = y < 0 ? -1 : y / lineHeight;
    const int old = selectedLine;
    // The band marks a screen row, but only one that shows a line: scrolled down, the rows below
    // the last line are fewer than the lines.
    selectedLine = row >= 0 && row + topLine < int(ShownLines().size()) ? row : -1;
    // Both panes use the dialog's font, so their rows are equally high.
    for (HWND pane : {hwnd, partner}) {
        // The old row loses its band and the new one gains it, in both panes, because they share
        // selectedLine.
        InvalidateRow(pane, old, lineHeight);
        InvalidateRow(pane, selectedLine, lineHeight);
    }
}

void TextEditor::OnSetFocus(WindowMessage* message) {
    InvalidateRow(hwnd, selectedLine, lineHeight);
    message->result = 0;
}

void TextEditor::OnKillFocus(WindowMessage* message) {
    InvalidateRow(hwnd, selectedLine, lineHeight);
    message->result = 0;
}

// Only switches which list ShownLines returns; both lists stay filled. The scroll bars are not
// touched here, so the caller sets them to match the first line and column.
void TextEditor::ShowList(bool differences) {
    showDifferences = differences;
    topLine = 0;
    leftColumn = 0;
    if (HasWindow())
        InvalidateRect(hwnd, nullptr, FALSE);
}

void TextEditor::MoveContent(int dx, int dy) {
    if (!HasWindow())
        return;
    // A shift by the whole pane or more leaves no old pixels to reuse.
    if (std::abs(dx) >= width || std::abs(dy) >= height) {
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        ScrollWindowEx(hwnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
        // The band marks a screen row: the copy of it that moved with the text is painted over,
        // and the band itself painted again where it belongs.
        if (dy != 0 && selectedLine >= 0) {
            // Scrolling down one line at height 19 gives dy -19: the band of row 2 is copied to
            // 19..38, which is repainted, and so is its proper place at 38..57. A sideways move
            // needs none of this, as the band spans the full width.
            RECT moved = {0, selectedLine * lineHeight + dy, width, (selectedLine + 1) * lineHeight + dy};
            InvalidateRect(hwnd, &moved, FALSE);
            InvalidateRow(hwnd, selectedLine, lineHeight);
        }
    }
    // Paints at once rather than when the message queue is empty, so each scroll step becomes
    // visible.
    UpdateWindow(hwnd);
}

void TextEditor::ScrollToLine(int line, int distance) {
    topLine = line;
    MoveContent(0, distance * lineHeight);
}

void TextEditor::ScrollToColumn(int column, int distance) {
    leftColumn = column;
    MoveContent(distance * charWidth, 0);
}

void TextEditor::OnPaint(WindowMessage* message) {
    message->result = 0;
    Win::PaintThroughBitmap(hwnd, offscreen, [this](CG::Gdi& gdi) { PaintLines(gdi); });
}

// Works in layers: white, then the band, then the text, so a later layer covers an earlier one.
void TextEditor::PaintLines(CG::IGdi& gdi) {
    const RECT paint = gdi.GetPaintRect();
    gdi.FillRect(paint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (font)
        gdi.SelectFontHandle(font);

    if (selectedLine >= 0) {
        RECT band = {0, selectedLine * lineHeight, width, (selectedLine + 1) * lineHeight};
        RECT part;
        if (IntersectRect(&part, &band, &paint)) {
            CG::Brush brush;
            brush.Create(BAND_COLOR);
            gdi.FillRect(part, brush);
        }
    }

    const std::vector<DiffLine>& lines = ShownLines();
    const int first = std::max(0, int(paint.top) / lineHeight + topLine);
    const int last = std::min(topLine + int(paint.bottom) / lineHeight, int(lines.size()) - 1);
    gdi.SetTextAlign(TA_LEFT | TA_TOP);
    // Text with an opaque background would cut holes into the band.
    gdi.SetBkTransparent(true);
    for (int k = first; k <= last; ++k) {
        const DiffLine& line = lines[size_t(k)];
        size_t tabs = 0;
        while (tabs < line.text.size() && line.text[tabs] == L'\t')
            ++tabs;
        // Empty lines and lines of tabs alone have nothing to draw.
        if (tabs == line.text.size())
            continue;
        gdi.SetTextColor(line.kind != LineKind::SAME ? DIFFERENT_COLOR : RGB(0, 0, 0));
        // Column 0 starts one character in from the edge. With charWidth 6 and two leading tabs, x
        // is 6 + 36 = 42; scrolled to column 4 it is -18 + 36 = 18. Tabs further along stay in the
        // text.
        const int x = (1 - leftColumn) * charWidth + TAB_WIDTH * int(tabs) * charWidth;
        const int y = (k - topLine) * lineHeight;
        gdi.TextOut(x, y, line.text.c_str() + tabs, int(line.text.size() - tabs));
    }
}
