/*
 * Keeps its own drawing state (pen, brush, font, colours, alignment, mapping) and turns drawing
 * calls into text lines appended to a page. A shape call converts its logical coordinates to PDF
 * points, writes a path, then adds a paint operator picked from the pen and brush styles. Text is
 * measured and aligned with the font metrics tables before it becomes a text object. Text output
 * and brush fills change the fill colour in the stream and put the brush's back, so later shapes
 * can rely on it. The finished lines are read through GetPage.
 */
#pragma once
// The PDF implementation of the drawing interface: instead of drawing, every operation becomes PDF
// page-description operators on a virtual page of 5760 pixels per inch (80 to the point), so that
// any control that paints through the interface can be saved as a PDF page. Images, icons,
// gradients and clipping are not carried over; they do nothing and report success.
#include "cg/IGdi.h"
#include "cg/PdfFontMetrics.h"
#include "cg/PdfPage.h"

#include <string>

namespace CG {

class PdfGdi : public IGdi {
public:
    // Letter, portrait, no margins; the page starts with the identity matrix, the line join, cap
    // and mitre limit, a black 1-point pen and a white brush.
    PdfGdi();
    PdfGdi(const PdfGdi&) = delete;
    PdfGdi& operator=(const PdfGdi&) = delete;

    // Margins in centimetres; paperCode 0 to 4 (Letter, Legal, Statement, 5 x 8 in, Tabloid).
    void SetPage(double left, double top, double right, double bottom, int paper, bool portraitPage);
    // Pixels per point and the page rectangle from the resolution, paper and margins.
    void SetupPage();
    // Hands out the live page, not a snapshot: later drawing calls add to the same lines, and the
    // reference is valid only as long as this object.
    PdfPage& GetPage() { return page; }

    int GetDeviceCaps(int index) override;
    double GetPixelsPerCm() override;
    double GetPixelsPerPoint() override;

    bool MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    // Writes its own move, line and stroke, so it does not depend on an earlier MoveTo.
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

    // The given brush supplies the colour for this one rectangle; the selected brush stays
    // selected and its fill is written again afterwards.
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
    // Overriding one overload would hide the base class's others of the same name, which is why
    // the using declaration stands before it.
    void TextOutCentered(const RECT& rect, const wchar_t* text) override;
    // The three overloads drop null or empty text, report success, and otherwise end in TextOutAt.
    bool TextOut(int x, int y, const wchar_t* characters, int count) override;
    bool TextOut(int x, int y, const std::wstring& text) override;
    bool TextOut(int x, int y, const wchar_t* text) override;

    // Angles are in degrees and grow counter-clockwise, because the curve is computed after the
    // change to PDF's upward y axis. The radius is in device pixels.
    void Arc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void Chord(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void Pie(double cx, double cy, double radius, double startAngle, double endAngle) override;
    bool Ellipse(int left, int top, int right, int bottom) override;
    bool Circle(double cx, double cy, double radius) override;
    bool Polyline(const POINT* points, int count) override;
    bool PolylineTo(const POINT* points, int count) override;
    // The counts together must not exceed the length of the points array; nothing here checks
    // that.
    bool PolyPolyline(const POINT* points, const DWORD* counts, DWORD polylines) override;
    bool PolyBezier(const POINT* points, int count) override;
    bool PolyBezierTo(const POINT* points, int count) override;
    bool Polygon(const POINT* points, int count) override;
    bool PolyPolygon(const POINT* points, const INT* counts, int polygons) override;
    // Returns 0 whatever the colour, so the result cannot be used as the colour that was set.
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
    // Plain values beside the pen handle, so that the path code can pick an operator without
    // asking the system about the handle. PS_NULL as style suppresses the outline.
    struct PenState {
        UINT style = PS_SOLID;
        int width = 1;
        COLORREF color = 0;
    };
    // The same idea for the brush: BS_NULL leaves closed shapes unfilled, and the colour is what
    // SetPixel puts back after its dot.
    struct BrushState {
        UINT style = BS_SOLID;
        COLORREF color = RGB(255, 255, 255);
        ULONG_PTR hatch = 3;
    };
    // A position already converted to PDF points. Keeping it apart from the integer POINT of the
    // interface shows which side of Map a value is on.
    struct Point {
        double x, y;
    };

    // Works like printf, so text from a caller must not be passed as the format: a percent sign in
    // it would be read as a conversion. Such text goes through EmitLine.
    void Emit(const char* format, ...);
    void EmitLine(const std::wstring& line) { page.lines.push_back(line); }
    void EmitStroke(COLORREF color);
    void EmitFill(COLORREF color);
    void EmitDash(UINT style);
    void EmitPen(bool withColor);
    void EmitCurrentFill();
    // A logical point in PDF points (y upwards).
    Point Map(double x, double y) const;
    double PageHeightPoints() const;
    // This and the next two take converted points; passing them logical coordinates would skip the
    // mapping and the flip of y.
    void MoveToPoint(Point p);
    void LineToPoint(Point p);
    void CurveTo(Point c1, Point c2, Point end);
    // Takes logical coordinates and maps each corner itself, unlike EllipsePath and ArcPath, which
    // expect PDF points.
    void RectanglePath(double left, double top, double right, double bottom);
    void EllipsePath(Point p1, Point p2);
    void ArcPath(Point centre, double radius, double startAngle, double endAngle);
    // The operator that paints a closed path with the current pen and brush.
    void PaintClosedPath();
    void StrokeUnlessNullPen();
    // False means that nothing was written, so the caller must not add a paint operator.
    bool PolylinePath(const POINT* points, int count);
    // Paints the polygon as well as building its path, so callers add no operator of their own.
    bool PolygonPath(const POINT* points, int count);
    HPEN PutStockPen(int stock, UINT style, COLORREF color);
    HBRUSH PutStockBrush(int stock, UINT style, COLORREF color);
    int Family() const;
    double FontSize() const;
    double TextWidth(const wchar_t* characters, int count) const;
    // Expects non-null characters and a positive count; the public overloads filter out the rest.
    bool TextOutAt(double x, double y, const wchar_t* characters, int count);
    int PrintableMm(bool horizontal) const;
    double PrintableMmExact(bool horizontal) const;
    int PrintablePixels(bool horizontal) const;

    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    int paperCode = 0;
    bool portrait = true;
    double R = 5760.0;
    // Pixels per PDF point. Radii and font sizes are divided by it: 160 pixels become 2 points.
    double P = 80.0;
    RECT pageRect = {0, 0, 0, 0};

    POINT windowOrg = {0, 0};
    SIZE windowExt = {1, 1};
    POINT viewportOrg = {0, 0};
    SIZE viewportExt = {1, 1};
    PenState pen;
    HPEN penHandle;
    BrushState brush;
    HBRUSH brushHandle;
    LOGFONTW font;
    HFONT fontHandle;
    COLORREF textColor = 0;
    // Not what TextOutCentered paints behind its text; that background takes the brush colour.
    COLORREF bkColor = RGB(255, 255, 255);
    bool transparent = false;
    // Both flags are 0, so by default a text position means the top left corner of the text.
    UINT textAlign = TA_LEFT | TA_TOP;

    PdfPage page;
    // Indexed by the result of Family, 0 to 3, so the array needs at least four entries in that
    // same order.
    PdfFontMetrics fonts[PDF_FONT_COUNT];
};

} // namespace CG
