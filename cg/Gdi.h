#pragma once
// The device-context implementation of the drawing interface. It lives for one painting pass and,
// when released, puts back every setting and object a painting routine changed through it.
#include "cg/IGdi.h"

#include <string>
#include <vector>

namespace CG {

// One line of a text broken to a width (see Gdi::LayoutLines).
struct TextLine {
    std::wstring text;
    int x = 0;     // offset within the width
    int y = 0;     // sum of the heights of the lines above
    int extra = 0; // width to spread over the gaps of a justified line
    int gaps = 0;  // number of word gaps to spread it over
};

class Gdi : public IGdi {
public:
    // A window's paint cycle: BeginPaint now, EndPaint at release.
    explicit Gdi(HWND window);
    // Paint information of a cycle someone else runs; nothing is given back at release.
    explicit Gdi(const PAINTSTRUCT& paintInfo);
    // A borrowed device context (off-screen bitmap, metafile, printer page, owner-drawn item).
    Gdi(HDC dc, const RECT& paintRect);
    // A device context that GetDC gave for the window; ReleaseDC at release.
    Gdi(HWND window, HDC windowDc, const RECT& paintRect);
    virtual ~Gdi();

    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;

    // Puts the device context back as it was and gives it back; a second call does nothing.
    void Release();

    HDC GetHdc() const { return hdc; }
    HWND GetWindow() const { return hwnd; }

    // Takes one saved state before the first mapping change, so that release restores the mapping
    // mode, extents and origins at once. Gives back the previous mode.
    int SetMapMode(int mode);
    // Applies a world transform (advanced graphics mode); release resets it.
    bool SetWorldTransform(const XFORM& transform);

    // Draws text cut to fit width, ending in "..." when cut; centred in the width when asked.
    bool TextOutEllipsis(int x, int y, const wchar_t* text, int width, bool centred);
    // Breaks text into lines that fit width for the current font and appends one record per line.
    // alignment: 0 left, 1 right, 2 centre, 3 justified. Gives back the number of lines appended.
    int LayoutLines(const wchar_t* text, int width, int alignment, std::vector<TextLine>& lines);

    int GetDeviceCaps(int index) override;
    double GetPixelsPerCm() override;
    double GetPixelsPerPoint() override;

    bool MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    bool Line(int x1, int y1, int x2, int y2) override;
    void RestoreState(int state) override;
    int SaveState() override;
    int Rectangle(const RECT& rect) override;
    int Rectangle(int left, int top, int right, int bottom) override;

    HBRUSH SelectBrush(Brush& brush) override;
    HPEN SelectPen(Pen& pen) override;
    HFONT SelectFont(Font& font) override;
    HFONT SelectFontHandle(HFONT font) override;
    HPEN SelectWhitePen() override;
    HPEN SelectBlackPen() override;
    HPEN SelectNullPen() override;
    HPEN SelectPenHandle(HPEN pen) override;
    HBRUSH SelectBrushHandle(HBRUSH brush) override;
    HBRUSH SelectWhiteBrush() override;
    HBRUSH SelectDarkGrayBrush() override;
    HBRUSH SelectNullBrush() override;
    HBRUSH SelectLightGrayBrush() override;
    HBRUSH SelectGrayBrush() override;
    HBRUSH SelectBlackBrush() override;
    HBRUSH SelectHollowBrush() override;

    int SetBkTransparent(bool transparent) override;
    int GetBkMode() override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF GetTextColor() override;
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF GetBkColor() override;
    bool NeedsPaint(const RECT& rect) override;
    RECT& GetPaintRect() override;

    int FillRect(int left, int top, int right, int bottom, const Brush& brush) override;
    int FillRect(const RECT& rect, const Brush& brush) override;
    int FillRect(const RECT& rect, HBRUSH brush) override;

    bool GetTextExtent(const std::wstring& text, SIZE& size) override;
    bool GetTextExtent(const wchar_t* text, SIZE& size) override;
    int GetTextWidth(const wchar_t* text) override;
    bool GetTextMetrics(TEXTMETRICW& metrics) override;
    UINT SetTextAlign(UINT flags) override;
    UINT GetTextAlign() override;
    using IGdi::TextOutCentered;
    void TextOutCentered(const RECT& rect, const wchar_t* text) override;
    bool TextOut(int x, int y, const wchar_t* characters, int count) override;
    bool TextOut(int x, int y, const std::wstring& text) override;
    bool TextOut(int x, int y, const wchar_t* text) override;

    void Arc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void Chord(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void Pie(double cx, double cy, double radius, double startAngle, double endAngle) override;
    bool Ellipse(int left, int top, int right, int bottom) override;
    bool Circle(double cx, double cy, double radius) override;
    bool Polyline(const POINT* points, int count) override;
    bool PolylineTo(const POINT* points, int count) override;
    bool PolyPolyline(const POINT* points, const DWORD* counts, DWORD polylines) override;
    bool PolyBezier(const POINT* points, int count) override;
    bool PolyBezierTo(const POINT* points, int count) override;
    bool Polygon(const POINT* points, int count) override;
    bool PolyPolygon(const POINT* points, const INT* counts, int polygons) override;
    COLORREF SetPixel(int x, int y, COLORREF color) override;

    bool SetViewportExt(int cx, int cy, SIZE* previous) override;
    bool GetViewportExt(SIZE& size) override;
    bool SetWindowExt(int cx, int cy, SIZE* previous) override;
    bool GetWindowExt(SIZE& size) override;
    bool SetViewportOrg(int x, int y, POINT* previous) override;
    bool GetViewportOrg(POINT& origin) override;
    bool SetWindowOrg(int x, int y, POINT* previous) override;
    bool GetWindowOrg(POINT& origin) override;
    int SelectClipRegion(const Region& region) override;
    void RemoveClipRegion() override;
    bool DeviceToLogical(RECT& rect) override;
    bool DeviceToLogical(POINT* points, int count) override;
    bool LogicalToDevice(RECT& rect) override;
    bool LogicalToDevice(POINT* points, int count) override;

    void DrawCaption(const RECT& rect, UINT flags) override;
    void DrawFrameControl(RECT rect, UINT type, UINT state) override;
    void DrawCaptionButton(const RECT& rect, UINT state) override;
    void DrawMenuGlyph(const RECT& rect, UINT state) override;
    void DrawScrollGlyph(const RECT& rect, UINT state) override;

    bool GradientRectH(const RECT& rect, COLORREF left, COLORREF right) override;
    bool GradientFillRectH(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects,
                           ULONG rectCount) override;
    bool GradientRectV(const RECT& rect, COLORREF top, COLORREF bottom) override;
    bool GradientFillRectV(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects,
                           ULONG rectCount) override;
    bool GradientFillTriangle(const TRIVERTEX* vertices, ULONG vertexCount,
                              const GRADIENT_TRIANGLE* triangles, ULONG triangleCount) override;

    bool DrawIcon(int x, int y, const SizedIcon& icon, const Brush& background) override;
    bool DrawIcon(int x, int y, const SizedIcon& icon) override;
    bool DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background,
                    UINT flags) override;
    bool DrawIcon(int x, int y, const SizedIcon& icon, int cx, int cy, const Brush& background) override;
    bool DrawIconEx(int x, int y, const SizedIcon& icon, int cx, int cy, UINT step, HBRUSH background,
                    UINT flags) override;
    bool DrawIcon(int x, int y, HICON icon) override;
    bool DrawImage(HIMAGELIST images, int index, int x, int y) override;
    bool DrawImageEx(HIMAGELIST images, int index, int x, int y, int dx, int dy, COLORREF background,
                     COLORREF foreground, UINT style) override;
    void DrawBitmapFit(const DDBitmap& bitmap, int x, int y, int width, int height) override;
    void DrawBitmap(const DDBitmap& bitmap, int x, int y) override;

private:
    friend class Font;

    enum : unsigned { TEXT_COLOR = 1, BK_COLOR = 2, BK_MODE = 4, TEXT_ALIGN = 8 };

    // Selection bookkeeping shared by the Select operations: the first selection of a kind records
    // the handle the device context held before.
    template <typename Handle> Handle Put(Handle handle, Handle& initial) {
        Handle previous = (Handle)SelectObject(hdc, handle);
        if (!initial)
            initial = previous;
        return previous;
    }
    // Selects a recorded initial handle back and forgets it.
    template <typename Handle> void PutBack(Handle& initial) {
        if (initial && hdc)
            SelectObject(hdc, initial);
        initial = nullptr;
    }
    HBRUSH PutBrush(HBRUSH brush);
    HPEN PutPen(HPEN pen);
    HFONT PutFont(HFONT font);
    void UnlinkCurrentFont();
    // Called by a linked font that goes away: the initial font goes back in first.
    void ForgetFont();
    // Keeps the value from before the first change of a setting, for release; gives previous back.
    template <typename T> T Remember(unsigned bit, T& initial, T previous) {
        if (!(changed & bit)) {
            initial = previous;
            changed |= bit;
        }
        return previous;
    }
    bool DrawIconOwnSize(int x, int y, const SizedIcon& icon, HBRUSH background);
    bool Gradient(const RECT& rect, COLORREF first, COLORREF second, ULONG mode);

    void* graphics = nullptr; // never created here; kept for a high-quality renderer over the same DC
    Brush* currentBrush = nullptr;
    Pen* currentPen = nullptr;
    Font* currentFont = nullptr;
    HBRUSH initialBrush = nullptr;
    HPEN initialPen = nullptr;
    HFONT initialFont = nullptr;
    COLORREF initialBkColor = 0xFFFFFF;
    COLORREF initialTextColor = 0;
    UINT initialTextAlign = TA_LEFT;
    int initialBkMode = OPAQUE;
    unsigned changed = 0;
    int savedState = 0;
    bool transformSet = false;
    HDC hdc = nullptr;
    PAINTSTRUCT paint = {};
    HWND hwnd = nullptr;
    int releaseMode = 0;
};

} // namespace CG
