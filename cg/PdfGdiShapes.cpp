// Lines, rectangles, arcs, ellipses and polygons as PDF path operators.
#include "cg/PdfGdi.h"

#include "cg/Brush.h"

#include <algorithm>
#include <cmath>

namespace CG {

namespace {
const double PI = 3.14159265358979323846;
const double TWO_PI = 2 * PI;
// Distance of a quarter circle's control points from its ends, per unit of radius.
const double KAPPA = 0.5522847498;
} // namespace

// Four decimals are enough to keep single pixels apart: one pixel is 1/80 point, which is exactly
// 0.0125.
void PdfGdi::MoveToPoint(Point p) {
    Emit("%.4f %.4f m", p.x, p.y);
}

void PdfGdi::LineToPoint(Point p) {
    Emit("%.4f %.4f l", p.x, p.y);
}

void PdfGdi::CurveTo(Point c1, Point c2, Point end) {
    Emit("%.4f %.4f %.4f %.4f %.4f %.4f c", c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void PdfGdi::StrokeUnlessNullPen() {
    if (pen.style != PS_NULL)
        Emit("S");
}

// Closing is left to the operators: "s" and "b" close the path before stroking, and "f" fills an
// open path as if it were closed. Callers therefore need not return to the first point.
void PdfGdi::PaintClosedPath() {
    const bool nullPen = pen.style == PS_NULL;
    const bool nullBrush = brush.style == BS_NULL;
    if (nullPen && nullBrush)
        return;
    Emit(nullPen ? "f" : nullBrush ? "s" : "b");
}

bool PdfGdi::MoveTo(int x, int y) {
    MoveToPoint(Map(x, y));
    return true;
}

bool PdfGdi::LineTo(int x, int y) {
    LineToPoint(Map(x, y));
    StrokeUnlessNullPen();
    return true;
}

bool PdfGdi::Line(int x1, int y1, int x2, int y2) {
    MoveToPoint(Map(x1, y1));
    LineToPoint(Map(x2, y2));
    StrokeUnlessNullPen();
    return true;
}

// The corners are mapped one by one, so a rectangle with left and right or top and bottom
// exchanged still gives the same outline. The edges run through right and bottom themselves,
// without GDI's one pixel less.
void PdfGdi::RectanglePath(double left, double top, double right, double bottom) {
    MoveToPoint(Map(left, top));
    LineToPoint(Map(right, top));
    LineToPoint(Map(right, bottom));
    LineToPoint(Map(left, bottom));
    Emit("h");
}

int PdfGdi::Rectangle(const RECT& rect) {
    return Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

int PdfGdi::Rectangle(int left, int top, int right, int bottom) {
    RectanglePath(left, top, right, bottom);
    PaintClosedPath();
    return 1;
}

int PdfGdi::FillRect(int left, int top, int right, int bottom, const Brush& fill) {
    const LOGBRUSH& description = fill.GetDescription();
    // The colour must be in the stream before the path starts, since PDF allows no colour
    // operators between path construction and painting.
    if (description.lbStyle != BS_NULL)
        EmitFill(description.lbColor);
    RectanglePath(left, top, right, bottom);
    Emit("f");
    EmitCurrentFill();
    return 1;
}

int PdfGdi::FillRect(const RECT& rect, const Brush& fill) {
    return FillRect(rect.left, rect.top, rect.right, rect.bottom, fill);
}

int PdfGdi::FillRect(const RECT& rect, HBRUSH) {
    RectanglePath(rect.left, rect.top, rect.right, rect.bottom);
    Emit("f");
    return 1;
}

// --- Arcs and ellipses ---------------------------------------------------------------------------------

void PdfGdi::ArcPath(Point centre, double radius, double startAngle, double endAngle) {
    double a1 = startAngle * PI / 180.0;
    double a2 = endAngle * PI / 180.0;
    // Brings both angles within one turn either way: 450 degrees becomes 90, while exactly 360 is
    // left alone so that 0 to 360 remains a full circle.
    for (double* a : {&a1, &a2}) {
        while (*a > TWO_PI)
            *a -= TWO_PI;
        while (*a < -TWO_PI)
            *a += TWO_PI;
    }
    // The sign of the sweep decides the way round: 0 to 90 runs counter-clockwise, 90 to 0
    // clockwise. Equal angles give a sweep of zero, and then only the move to the start is
    // written.
    const double direction = a1 < a2 ? 1.0 : -1.0;
    // Angles of opposite sign can still be more than a turn apart, such as -350 and 350, so the
    // sweep is capped at one full circle.
    double remaining = std::min(std::fabs(a2 - a1), TWO_PI);
    double angle = a1;
    Point from = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    MoveToPoint(from);
    // The small tolerance keeps a rounding remainder from adding a curve of almost no length at
    // the end.
    while (remaining >= 0.00001) {
        // One Bezier curve follows a circle closely only over a limited angle, so the sweep is cut
        // into quarters and a rest: 200 degrees gives pieces of 90, 90 and 20.
        const double piece = std::min(remaining, PI / 2);
        const double next = angle + direction * piece;
        const Point to = {centre.x + radius * std::cos(next), centre.y + radius * std::sin(next)};
        // Along the tangents at both ends, towards the inside of the piece.
        const double d = radius * KAPPA * std::tan(piece / 2);
        // For a quarter from 0 to 90 degrees the tangent factor is 1, so with radius 100 the first
        // control point lies 55.23 straight above the start and the second 55.23 to the right of
        // the end.
        const Point c1 = {from.x - direction * d * std::sin(angle), from.y + direction * d * std::cos(angle)};
        const Point c2 = {to.x + direction * d * std::sin(next), to.y - direction * d * std::cos(next)};
        CurveTo(c1, c2, to);
        from = to;
        angle = next;
        remaining -= piece;
    }
}

void PdfGdi::Arc(double cx, double cy, double radius, double startAngle, double endAngle) {
    // Only the centre goes through the mapping; the radius is just scaled to points, so the arc
    // stays circular even if the two axes are scaled differently.
    ArcPath(Map(cx, cy), radius / P, startAngle, endAngle);
    StrokeUnlessNullPen();
}

void PdfGdi::Chord(double cx, double cy, double radius, double startAngle, double endAngle) {
    const Point centre = Map(cx, cy);
    const double r = radius / P;
    const double a1 = startAngle * PI / 180.0;
    ArcPath(centre, r, startAngle, endAngle);
    // Back to the start of the arc, which gives the straight side. The angle is not reduced to one
    // turn as in ArcPath, but sine and cosine repeat, so it is the same point.
    LineToPoint(Point{centre.x + r * std::cos(a1), centre.y + r * std::sin(a1)});
    PaintClosedPath();
}

void PdfGdi::Pie(double cx, double cy, double radius, double startAngle, double endAngle) {
    const Point centre = Map(cx, cy);
    const double r = radius / P;
    const double a1 = startAngle * PI / 180.0;
    ArcPath(centre, r, startAngle, endAngle);
    // The two lines are the straight sides of the slice, first from the arc's end to the centre,
    // then out to the arc's start.
    LineToPoint(centre);
    LineToPoint(Point{centre.x + r * std::cos(a1), centre.y + r * std::sin(a1)});
    PaintClosedPath();
}

void PdfGdi::EllipsePath(Point p1, Point p2) {
    const double k = 4 * (std::sqrt(2.0) - 1) / 3;
    // Half axes keep their sign, so the corners may come in either order. With corners (0, 100)
    // and (200, 0), a is 100 and b is -50; the first curve runs from (0, 50) to (100, 100) with
    // control points (0, 77.6) and (44.8, 100).
    const double a = (p2.x - p1.x) / 2, b = (p2.y - p1.y) / 2;
    const double cx = p1.x + a, cy = p1.y + b;
    MoveToPoint(Point{p1.x, cy});
    CurveTo(Point{p1.x, cy - k * b}, Point{cx - k * a, p1.y}, Point{cx, p1.y});
    CurveTo(Point{cx + k * a, p1.y}, Point{p2.x, cy - k * b}, Point{p2.x, cy});
    CurveTo(Point{p2.x, cy + k * b}, Point{cx + k * a, p2.y}, Point{cx, p2.y});
    CurveTo(Point{cx - k * a, p2.y}, Point{p1.x, cy + k * b}, Point{p1.x, cy});
}

bool PdfGdi::Ellipse(int left, int top, int right, int bottom) {
    EllipsePath(Map(left, top), Map(right, bottom));
    PaintClosedPath();
    return true;
}

bool PdfGdi::Circle(double cx, double cy, double radius) {
    // The radius is taken in device pixels; the mapping is not applied to it.
    const Point centre = Map(cx, cy);
    const double r = radius / P;
    EllipsePath(Point{centre.x - r, centre.y - r}, Point{centre.x + r, centre.y + r});
    PaintClosedPath();
    return true;
}

// --- Polylines and polygons ----------------------------------------------------------------------------

bool PdfGdi::PolylinePath(const POINT* points, int count) {
    // Rejects empty input before anything is written. A single point passes and yields a move
    // without a line.
    if (!points || count <= 0)
        return false;
    MoveToPoint(Map(points[0].x, points[0].y));
    for (int i = 1; i < count; ++i)
        LineToPoint(Map(points[i].x, points[i].y));
    return true;
}

bool PdfGdi::Polyline(const POINT* points, int count) {
    if (PolylinePath(points, count))
        StrokeUnlessNullPen();
    return true;
}

bool PdfGdi::PolylineTo(const POINT* points, int count) {
    if (PolylinePath(points, count)) {
        StrokeUnlessNullPen();
        // Stroking ends the path and leaves PDF without a current point, so this move gives a
        // following LineTo its start.
        MoveToPoint(Map(points[count - 1].x, points[count - 1].y));
    }
    return true;
}

bool PdfGdi::PolyPolyline(const POINT* points, const DWORD* counts, DWORD polylines) {
    if (!points || !counts)
        return true;
    for (DWORD i = 0; i < polylines; ++i) {
        Polyline(points, (int)counts[i]);
        // The points of all the lines lie end to end: counts of 3 and 2 use points 0 to 2, then 3
        // and 4. A count of 0 draws nothing and does not advance.
        points += counts[i];
    }
    return true;
}

bool PdfGdi::PolyBezier(const POINT*, int) {
    return true;
}

bool PdfGdi::PolyBezierTo(const POINT*, int) {
    return true;
}

bool PdfGdi::PolygonPath(const POINT* points, int count) {
    if (!PolylinePath(points, count))
        return false;
    // Only reached when points were written; otherwise a paint operator would stand there without
    // a path.
    PaintClosedPath();
    return true;
}

bool PdfGdi::Polygon(const POINT* points, int count) {
    PolygonPath(points, count);
    return true;
}

bool PdfGdi::PolyPolygon(const POINT* points, const INT* counts, int polygons) {
    if (!points || !counts)
        return true;
    for (int i = 0; i < polygons; ++i) {
        PolygonPath(points, counts[i]);
        // A negative count draws nothing, and the clamp to 0 keeps it from moving the pointer back
        // over points already used.
        points += std::max(counts[i], 0);
    }
    return true;
}

COLORREF PdfGdi::SetPixel(int x, int y, COLORREF color) {
    // A dot of one pixel's radius, stroked and filled; the pen and brush colours come back after.
    EmitStroke(color);
    EmitFill(color);
    const Point centre = Map(x, y);
    const double r = 1.0 / P;
    EllipsePath(Point{centre.x - r, centre.y - r}, Point{centre.x + r, centre.y + r});
    Emit("b");
    // The pen and brush fields were never changed, only the colours in the stream, so the fields
    // still hold what has to be written back.
    EmitStroke(pen.color);
    EmitFill(brush.color);
    return 0;
}

} // namespace CG
