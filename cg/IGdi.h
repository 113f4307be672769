/*
 * Lets painting code ask for measures, select pens, brushes and fonts, and draw, without knowing
 * which device is behind the calls. The size queries, except pixels per centimetre and per point,
 * have default bodies that lead to GetDeviceCaps, so a new device gets them by answering that one
 * function. Selections, colours, text alignment and the coordinate mapping are state that stays in
 * force for the drawing calls after them, so a caller selects first, draws, and then puts back the
 * handle it was given.
 */
#pragma once
// The one drawing interface: every painting routine draws through it, so the same routine paints the
// screen, a printer page, a metafile, an off-screen bitmap or a PDF page.
#include <windows.h>
#include <commctrl.h>
// windowsx.h defines SelectFont, SelectPen and SelectBrush as macros that would break the members of
// the same names; include it here once and drop those three, so that later includes are harmless.
#include <windowsx.h>
#undef SelectFont
#undef SelectPen
#undef SelectBrush

#include <string>

// Declared in the global namespace, not in CG; a forward declaration is enough because the members
// below take it only by reference.
class SizedIcon;

namespace CG {

class Brush;
class Pen;
class Font;
class DDBitmap;
class Region;

// The numbers in the section comments count the virtual functions from 0 in the order of
// declaration, overloads included, so the three TextOut overloads are 57 to 59. A function added
// in the middle shifts the numbers after it.
class IGdi {
public:
    // 0 to 14: device capabilities.
    virtual int GetDeviceCaps(int index) = 0;
    virtual int GetHorzSizeMm() { return GetDeviceCaps(HORZSIZE); }
    virtual int GetVertSizeMm() { return GetDeviceCaps(VERTSIZE); }
    virtual int GetHorzRes() { return GetDeviceCaps(HORZRES); }
    virtual int GetVertRes() { return GetDeviceCaps(VERTRES); }
    virtual double GetPixelsPerCm() = 0;
    virtual double GetPixelsPerPoint() = 0;
    virtual int GetLogPixelsX() { return GetDeviceCaps(LOGPIXELSX); }
    virtual int GetLogPixelsY() { return GetDeviceCaps(LOGPIXELSY); }
    // Both operands become double before the division, so 2000 pixels over 300 mm give 6.67 and
    // not 6. The millimetres are the divisor: a device that reports 0 for HORZSIZE gets no finite
    // result here.
    virtual double GetPixelsPerMmX() { return (double)GetHorzRes() / (double)GetHorzSizeMm(); }
    virtual double GetPixelsPerMmY() { return (double)GetVertRes() / (double)GetVertSizeMm(); }
    virtual int GetPhysicalWidth() { return GetDeviceCaps(PHYSICALWIDTH); }
    virtual int GetPhysicalHeight() { return GetDeviceCaps(PHYSICALHEIGHT); }
    virtual int GetPhysicalOffsetX() { return GetDeviceCaps(PHYSICALOFFSETX); }
    virtual int GetPhysicalOffsetY() { return GetDeviceCaps(PHYSICALOFFSETY); }

    // 15 to 21: lines, states, rectangles.
    virtual bool MoveTo(int x, int y) = 0;
    virtual bool LineTo(int x, int y) = 0;
    virtual bool Line(int x1, int y1, int x2, int y2) = 0;
    // PdfGdi ignores the number and ends the innermost saved state, so saves and restores must
    // nest: last saved, first restored.
    virtual void RestoreState(int state) = 0;
    virtual int SaveState() = 0;
    virtual int Rectangle(const RECT& rect) = 0;
    virtual int Rectangle(int left, int top, int right, int bottom) = 0;

    // 22 to 37: selections; each gives back the handle that was selected before.
    virtual HBRUSH SelectBrush(Brush& brush) = 0;
    virtual HPEN SelectPen(Pen& pen) = 0;
    virtual HFONT SelectFont(Font& font) = 0;
    virtual HFONT SelectFontHandle(HFONT font) = 0;
    virtual HPEN SelectWhitePen() = 0;
    virtual HPEN SelectBlackPen() = 0;
    virtual HPEN SelectNullPen() = 0;
    virtual HPEN SelectPenHandle(HPEN pen) = 0;
    virtual HBRUSH SelectBrushHandle(HBRUSH brush) = 0;
    virtual HBRUSH SelectWhiteBrush() = 0;
    virtual HBRUSH SelectDarkGrayBrush() = 0;
    virtual HBRUSH SelectNullBrush() = 0;
    virtual HBRUSH SelectLightGrayBrush() = 0;
    virtual HBRUSH SelectGrayBrush() = 0;
    virtual HBRUSH SelectBlackBrush() = 0;
    virtual HBRUSH SelectHollowBrush() = 0;

    // 38 to 45: background, colours, the area to paint.
    virtual int SetBkTransparent(bool transparent) = 0;
    virtual int GetBkMode() = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual COLORREF GetTextColor() = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual COLORREF GetBkColor() = 0;
    virtual bool NeedsPaint(const RECT& rect) = 0;
    // A reference, not a copy: with PdfGdi, what a caller writes into it changes the device's own
    // page rectangle.
    virtual RECT& GetPaintRect() = 0;

    // 46 to 48: filled rectangles.
    virtual int FillRect(int left, int top, int right, int bottom, const Brush& brush) = 0;
    virtual int FillRect(const RECT& rect, const Brush& brush) = 0;
    virtual int FillRect(const RECT& rect, HBRUSH brush) = 0;

    // 49 to 59: text.
    virtual bool GetTextExtent(const std::wstring& text, SIZE& size) = 0;
    virtual bool GetTextExtent(const wchar_t* text, SIZE& size) = 0;
    virtual int GetTextWidth(const wchar_t* text) = 0;
    // windows.h defines GetTextMetrics and TextOut as macros for their A or W forms, so these
    // members are declared under the expanded names. A file that undefines the macros after this
    // include no longer finds them.
    virtual bool GetTextMetrics(TEXTMETRICW& metrics) = 0;
    virtual UINT SetTextAlign(UINT flags) = 0;
    virtual UINT GetTextAlign() = 0;
    // Passes on only the pointer, so the length is lost and an embedded null ends the text. A
    // class that overrides just one of the two overloads hides the other from calls through its
    // own type unless it adds a using declaration.
    virtual void TextOutCentered(const RECT& rect, const std::wstring& text) {
        TextOutCentered(rect, text.c_str());
    }
    virtual void TextOutCentered(const RECT& rect, const wchar_t* text) = 0;
    virtual bool TextOut(int x, int y, const wchar_t* characters, int count) = 0;
    virtual bool TextOut(int x, int y, const std::wstring& text) = 0;
    virtual bool TextOut(int x, int y, const wchar_t* text) = 0;

    // 60 to 72: shapes. Angles in degrees, counter-clockwise from the positive x axis.
    virtual void Arc(double cx, double cy, double radius, double startAngle, double endAngle) = 0;
    virtual void Chord(double cx, double cy, double radius, double startAngle, double endAngle) = 0;
    virtual void Pie(double cx, double cy, double radius, double startAngle, double endAngle) = 0;
    virtual bool Ellipse(int left, int top, int right, int bottom) = 0;
    virtual bool Circle(double cx, double cy, double radius) = 0;
    virtual bool Polyline(const POINT* points, int count) = 0;
    virtual bool PolylineTo(const POINT* points, int count) = 0;
    // counts has one entry for each polyline and points holds their vertices one after another:
    // counts of 2 and 3 use five points.
    virtual bool PolyPolyline(const POINT* points, const DWORD* counts, DWORD polylines) = 0;
    virtual bool PolyBezier(const POINT* points, int count) = 0;
    virtual bool PolyBezierTo(const POINT* points, int count) = 0;
    virtual bool Polygon(const POINT* points, int count) = 0;
    virtual bool PolyPolygon(const POINT* points, const INT* counts, int polygons) = 0;
    virtual COLORREF SetPixel(int x, int y, COLORREF color) = 0;

    // 73 to 86: mapping, clipping, conversions.
    virtual bool SetViewportExt(int cx, int cy, SIZE* previous) = 0;
    virtual bool GetViewportExt(SIZE& size) = 0;
    virtual bool SetWindowExt(int cx, int cy, SIZE* previous) = 0;
    virtual bool GetWindowExt(SIZE& size) = 0;
    virtual bool SetViewportOrg(int x, int y, POINT* previous) = 0;
    virtual bool GetViewportOrg(POINT& origin) = 0;
    virtual bool SetWindowOrg(int x, int y, POINT* previous) = 0;
    virtual bool GetWindowOrg(POINT& origin) = 0;
    // Painting must not lean on clipping to hide what lies outside: PdfGdi ignores the region and
    // returns 0.
    virtual int SelectClipRegion(const Region& region) = 0;
    virtual void RemoveClipRegion() = 0;
    virtual bool DeviceToLogical(RECT& rect) = 0;
    virtual bool DeviceToLogical(POINT* points, int count) = 0;
    virtual bool LogicalToDevice(RECT& rect) = 0;
    virtual bool LogicalToDevice(POINT* points, int count) = 0;

    // 87 to 91: system frame parts.
    virtual void DrawCaption(const RECT& rect, UINT flags) = 0;
    // The rectangle comes by value, so an implementation may adjust its copy without touching the
    // caller's.
    virtual void DrawFrameControl(RECT rect, UINT type, UINT state) = 0;
    virtual void DrawCaptionButton(const RECT& rect, UINT state) = 0;
    virtual void DrawMenuGlyph(const RECT& rect, UINT state) = 0;
    virtual void DrawScrollGlyph(const RECT& rect, UINT state) = 0;

    // 92 to 96: gradients.
    virtual bool GradientRectH(const RECT& rect, COLORREF left, COLORREF right) = 0;
    // The rectangles hold indexes into vertices, not coordinates: each names its upper-left and
    // lower-right corner there.
    virtual bool GradientFillRectH(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects,
                                   ULONG rectCount) = 0;
    virtual bool GradientRectV(const RECT& rect, COLORREF top, COLORREF bottom) = 0;
    virtual bool GradientFillRectV(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects,
                                   ULONG rectCount) = 0;
    virtual bool GradientFillTriangle(const TRIVERTEX* vertices, ULONG vertexCount,
                                      const GRADIENT_TRIANGLE* triangles, ULONG triangleCount) = 0;

    // 97 to 106: icons, image lists, bitmaps.
    virtual bool DrawIcon(int x, int y, const SizedIcon& icon, const Brush& background) = 0;
    virtual bool DrawIcon(int x, int y, const SizedIcon& icon) = 0;
    virtual bool DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background,
                            UINT flags) = 0;
    virtual bool DrawIcon(int x, int y, const SizedIcon& icon, int cx, int cy, const Brush& background) = 0;
    virtual bool DrawIconEx(int x, int y, const SizedIcon& icon, int cx, int cy, UINT step, HBRUSH background,
                            UINT flags) = 0;
    virtual bool DrawIcon(int x, int y, HICON icon) = 0;
    virtual bool DrawImage(HIMAGELIST images, int index, int x, int y) = 0;
    virtual bool DrawImageEx(HIMAGELIST images, int index, int x, int y, int dx, int dy, COLORREF background,
                             COLORREF foreground, UINT style) = 0;
    virtual void DrawBitmapFit(const DDBitmap& bitmap, int x, int y, int width, int height) = 0;
    virtual void DrawBitmap(const DDBitmap& bitmap, int x, int y) = 0;

protected:
    IGdi() = default;
    // Never deleted through the interface.
    ~IGdi() = default;
    // Assignment through two interface references would copy none of the devices' own state, so
    // copying is ruled out.
    IGdi(const IGdi&) = delete;
    IGdi& operator=(const IGdi&) = delete;
};

} // namespace CG
