/*
 * Draws outlines, filled shapes, system frame parts and colour gradients on hdc. Arcs, chords and
 * pies given by centre, radius and angles pass through MakeArc, which turns them into the box and
 * end points that GDI expects. Most other methods hand their arguments on and turn the Windows
 * result into bool. Outlines and fills use the pen and brush selected beforehand, except for
 * FillRect, which is given its brush, and the gradients, which carry their own colours.
 */
#include "cg/Gdi.h"

#include "cg/Brush.h"

#include <cmath>

// Shapes, filled rectangles, system frame parts and gradients.

namespace CG {

namespace {

const double pi = 3.14159265358979323846;

// Box and end points of an arc; angles in degrees, counter-clockwise on the screen.
struct ArcGeometry {
    // MakeArc fills these by position, so a change of their order compiles but mixes up the
    // coordinates.
    int left, top, right, bottom, x1, y1, x2, y2;
};

// The sine is subtracted because y grows downwards on the screen. Adding 0.5 before the cast
// rounds a non-negative value to the nearest whole. Centre 100,100 with radius 50 from 0 to 90
// degrees gives the box 50,50,150,150, start 150,100 and end 100,50. From 0 to 360 both end points
// are equal, which GDI draws as the full ellipse.
ArcGeometry MakeArc(double cx, double cy, double r, double startAngle, double endAngle) {
    double a1 = startAngle * pi / 180.0;
    double a2 = endAngle * pi / 180.0;
    return {(int)(cx - r + 0.5),
            (int)(cy - r + 0.5),
            (int)(cx + r + 0.5),
            (int)(cy + r + 0.5),
            (int)(cx + r * std::cos(a1) + 0.5),
            (int)(cy - r * std::sin(a1) + 0.5),
            (int)(cx + r * std::cos(a2) + 0.5),
            (int)(cy - r * std::sin(a2) + 0.5)};
}

} // namespace

void Gdi::Arc(double cx, double cy, double radius, double startAngle, double endAngle) {
    ArcGeometry g = MakeArc(cx, cy, radius, startAngle, endAngle);
    ::Arc(hdc, g.left, g.top, g.right, g.bottom, g.x1, g.y1, g.x2, g.y2);
}

// Unlike Arc, which only strokes the curve, this closes it with a straight line and fills the
// inside with the current brush; Pie closes it through the centre instead.
void Gdi::Chord(double cx, double cy, double radius, double startAngle, double endAngle) {
    ArcGeometry g = MakeArc(cx, cy, radius, startAngle, endAngle);
    ::Chord(hdc, g.left, g.top, g.right, g.bottom, g.x1, g.y1, g.x2, g.y2);
}

void Gdi::Pie(double cx, double cy, double radius, double startAngle, double endAngle) {
    ArcGeometry g = MakeArc(cx, cy, radius, startAngle, endAngle);
    ::Pie(hdc, g.left, g.top, g.right, g.bottom, g.x1, g.y1, g.x2, g.y2);
}

bool Gdi::Ellipse(int left, int top, int right, int bottom) {
    return ::Ellipse(hdc, left, top, right, bottom) != 0;
}

// GDI leaves out the right and bottom edge of the box. Centre 50 with radius 10 gives 40 to 61, so
// pixels 40 to 60 are covered, ten on each side of the centre.
bool Gdi::Circle(double cx, double cy, double radius) {
    // One pixel more on the right and bottom than the arc's box, so that the circle is round.
    return ::Ellipse(hdc, (int)(cx - radius + 0.5), (int)(cy - radius + 0.5), (int)(cx + radius + 1 + 0.5),
                     (int)(cy + radius + 1 + 0.5)) != 0;
}

bool Gdi::Polyline(const POINT* points, int count) {
    return ::Polyline(hdc, points, count) != 0;
}

// Starts at the current position and leaves it at the last point, so it depends on the MoveTo or
// LineTo before it; Polyline does neither.
bool Gdi::PolylineTo(const POINT* points, int count) {
    return ::PolylineTo(hdc, points, count) != 0;
}

bool Gdi::PolyPolyline(const POINT* points, const DWORD* counts, DWORD polylines) {
    return ::PolyPolyline(hdc, points, counts, polylines) != 0;
}

bool Gdi::PolyBezier(const POINT* points, int count) {
    return ::PolyBezier(hdc, points, count) != 0;
}

bool Gdi::PolyBezierTo(const POINT* points, int count) {
    return ::PolyBezierTo(hdc, points, count) != 0;
}

bool Gdi::Polygon(const POINT* points, int count) {
    return ::Polygon(hdc, points, count) != 0;
}

bool Gdi::PolyPolygon(const POINT* points, const INT* counts, int polygons) {
    return ::PolyPolygon(hdc, points, counts, polygons) != 0;
}

COLORREF Gdi::SetPixel(int x, int y, COLORREF color) {
    return ::SetPixel(hdc, x, y, color);
}

int Gdi::FillRect(int left, int top, int right, int bottom, const Brush& brush) {
    RECT rect = {left, top, right, bottom};
    // The right and bottom edges stay unpainted, so rectangles that share an edge do not overlap.
    // The brush is passed and not selected, so there is no selection to undo at release.
    return ::FillRect(hdc, &rect, brush.GetHandle());
}

int Gdi::FillRect(const RECT& rect, const Brush& brush) {
    return ::FillRect(hdc, &rect, brush.GetHandle());
}

int Gdi::FillRect(const RECT& rect, HBRUSH brush) {
    return ::FillRect(hdc, &rect, brush);
}

// Windows takes the title and icon from hwnd, so this needs a Gdi that holds a window.
void Gdi::DrawCaption(const RECT& rect, UINT flags) {
    ::DrawCaption(hwnd, hdc, &rect, flags);
}

// The rectangle comes by value because the Windows call takes a writable pointer and may shrink it
// for some states; the caller's copy stays as it was.
void Gdi::DrawFrameControl(RECT rect, UINT type, UINT state) {
    ::DrawFrameControl(hdc, &rect, type, state);
}

void Gdi::DrawCaptionButton(const RECT& rect, UINT state) {
    DrawFrameControl(rect, DFC_CAPTION, state);
}

void Gdi::DrawMenuGlyph(const RECT& rect, UINT state) {
    DrawFrameControl(rect, DFC_MENU, state);
}

void Gdi::DrawScrollGlyph(const RECT& rect, UINT state) {
    DrawFrameControl(rect, DFC_SCROLL, state);
}

// Vertex 0 is the top left corner and vertex 1 the bottom right; mode picks the axis along which
// the colour runs between them. Channels are 16 bits wide here, so the shift by 8 turns 255 into
// 0xFF00.
bool Gdi::Gradient(const RECT& rect, COLORREF first, COLORREF second, ULONG mode) {
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, (COLOR16)(GetRValue(first) << 8), (COLOR16)(GetGValue(first) << 8),
         (COLOR16)(GetBValue(first) << 8), 0},
        {rect.right, rect.bottom, (COLOR16)(GetRValue(second) << 8), (COLOR16)(GetGValue(second) << 8),
         (COLOR16)(GetBValue(second) << 8), 0},
    };
    GRADIENT_RECT joined = {0, 1};
    return GradientFill(hdc, vertices, 2, &joined, 1, mode) == 1;
}

bool Gdi::GradientRectH(const RECT& rect, COLORREF left, COLORREF right) {
    return Gradient(rect, left, right, GRADIENT_FILL_RECT_H);
}

bool Gdi::GradientRectV(const RECT& rect, COLORREF top, COLORREF bottom) {
    return Gradient(rect, top, bottom, GRADIENT_FILL_RECT_V);
}

bool Gdi::GradientFillRectH(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects,
                            ULONG rectCount) {
    // The casts drop const only because the prototype of GradientFill lacks it. Each index in
    // rects must be below vertexCount.
    return GradientFill(hdc, (TRIVERTEX*)vertices, vertexCount, (void*)rects, rectCount,
                        GRADIENT_FILL_RECT_H) == 1;
}

bool Gdi::GradientFillRectV(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects,
                            ULONG rectCount) {
    return GradientFill(hdc, (TRIVERTEX*)vertices, vertexCount, (void*)rects, rectCount,
                        GRADIENT_FILL_RECT_V) == 1;
}

bool Gdi::GradientFillTriangle(const TRIVERTEX* vertices, ULONG vertexCount,
                               const GRADIENT_TRIANGLE* triangles, ULONG triangleCount) {
    return GradientFill(hdc, (TRIVERTEX*)vertices, vertexCount, (void*)triangles, triangleCount,
                        GRADIENT_FILL_TRIANGLE) == 1;
}

} // namespace CG
