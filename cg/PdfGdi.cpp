/*
 * Records drawing calls as the text lines of a PDF content stream. Selecting a pen or brush
 * updates the remembered state and writes the matching operators at once, while fonts, text
 * colours and the mapping are only remembered. Map takes logical coordinates through the window
 * and viewport to pixels, adds the margins and turns the result into points measured from the
 * bottom of the page. Calls for icons, bitmaps, gradients, frame parts and clipping are accepted
 * but write nothing, so that a painting routine made for the screen can run unchanged.
 */
#include "cg/PdfGdi.h"

#include "cg/Brush.h"
#include "cg/Font.h"
#include "cg/PaperSizes.h"
#include "cg/Pen.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace CG {

void PaperInches(int paperCode, bool portrait, double& width, double& height) {
    // Any unknown code counts as Letter. Landscape swaps the two sides: Legal gives 14 by 8.5.
    const PaperSize& size = paperCode >= 0 && paperCode < PaperCode::PAPER_CODE_COUNT
                                ? PAPER_SIZES[paperCode]
                                : PAPER_SIZES[PaperCode::PAPER_LETTER];
    width = portrait ? size.widthInches : size.heightInches;
    height = portrait ? size.heightInches : size.widthInches;
}

// The handles start as stock objects, so that the first selection of each kind has a valid
// previous handle to give back.
PdfGdi::PdfGdi()
    : penHandle(static_cast<HPEN>(GetStockObject(BLACK_PEN))),
      brushHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
      fontHandle(static_cast<HFONT>(GetStockObject(DEVICE_DEFAULT_FONT))) {
    ZeroMemory(&font, sizeof font);
    font.lfHeight = 12;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = 6;
    font.lfPitchAndFamily = 2;
    wcscpy(font.lfFaceName, L"Arial");
    LoadPdfFonts(fonts);
    SetupPage();
    // The stream opens with a full set of graphics values: identity matrix, join, cap, miter
    // limit, width and dash, then black for strokes and white for fills, in line with the stock
    // pen and brush above.
    Emit("%.5f %.5f %.5f %.5f %.5f %.5f cm", 1.0, 0.0, 0.0, 1.0, 0.0, 0.0);
    Emit("0 j");
    Emit("%d J", 0);
    Emit("%.15f M", 2.613125929752795);
    Emit("%.5f w", 1.0);
    Emit("%s d", "[] 0");
    Emit("%.2f %.2f %.2f RG", 0.0, 0.0, 0.0);
    Emit("%.2f %.2f %.2f rg", 1.0, 1.0, 1.0);
}

// Margins are in centimetres. Call it before drawing: lines already written keep the coordinates
// they were mapped to with the old paper and margins.
void PdfGdi::SetPage(double left, double top, double right, double bottom, int paper, bool portraitPage) {
    marginLeft = left;
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
    paperCode = paper;
    portrait = portraitPage;
    SetupPage();
}

void PdfGdi::SetupPage() {
    P = R / 72.0;
    // GetDeviceCaps works from the paper, the orientation and the margins, so these must be set
    // before this point. In the constructor the virtual call reaches this class's own version.
    pageRect = RECT{0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)};
    page.paperCode = paperCode;
    page.portrait = portrait;
}

// Adds one line to the page, cut at 255 characters. Each byte becomes one wide character without
// any conversion, which suits only ASCII operators and numbers.
void PdfGdi::Emit(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    page.lines.emplace_back(buffer, buffer + strlen(buffer));
}

void PdfGdi::EmitStroke(COLORREF color) {
    // PDF colour components run from 0 to 1, so 64 is written as 0.25. RG sets the stroke colour
    // and lower-case rg the fill colour.
    Emit("%.2f %.2f %.2f RG", GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

void PdfGdi::EmitFill(COLORREF color) {
    Emit("%.2f %.2f %.2f rg", GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

void PdfGdi::EmitCurrentFill() {
    // A null brush has no colour to write; the fill colour set before stays in the stream.
    if (brush.style != BS_NULL)
        EmitFill(brush.color);
}

void PdfGdi::EmitDash(UINT style) {
    switch (style) {
    case PS_SOLID:
    case PS_INSIDEFRAME:
    case PS_USERSTYLE:
    case PS_ALTERNATE:
    case PS_STYLE_MASK:
        Emit("%s d", "[] 0");
        break;
    case PS_DASH:
        // A single number is the length of both dash and gap, here 3 on and 3 off; the 0 after the
        // bracket starts the pattern at its beginning.
        Emit("%s d", "[3] 0");
        break;
    case PS_DOT:
        Emit("%s d", "[1] 0");
        break;
    case PS_DASHDOT:
        Emit("%s d", "[3 0 1 0] 0");
        break;
    case PS_DASHDOTDOT:
        Emit("%s d", "[3 0 1 0 1 0] 0");
        break;
    // Other styles, PS_NULL among them, write nothing and leave the last pattern in force.
    default:
        break;
    }
}

void PdfGdi::EmitPen(bool withColor) {
    if (withColor)
        EmitStroke(pen.color);
    // The width is taken as pixels and divided by P, the pixels in a point; 0 stays 0, which PDF
    // draws as the thinnest line the device can make.
    Emit("%.5f w", pen.width / P);
    EmitDash(pen.style);
}

// --- Capabilities ----------------------------------------------------------------------------------

double PdfGdi::PrintableMmExact(bool horizontal) const {
    // Kept unrounded, so that the millimetre and the pixel sizes are each rounded only once.
    double width, height;
    PaperInches(paperCode, portrait, width, height);
    // Portrait pages lose the left and right margins across, landscape ones the top and bottom.
    const bool leftRight = horizontal == portrait;
    const double margins = leftRight ? marginLeft + marginRight : marginTop + marginBottom;
    // 25.4 turns inches into millimetres and 10 does so for the margins' centimetres. Letter in
    // portrait with 1 cm on each side gives 215.9 - 20 = 195.9 mm across.
    return (horizontal ? width : height) * 25.4 - 10.0 * margins;
}

int PdfGdi::PrintableMm(bool horizontal) const {
    return (int)(PrintableMmExact(horizontal) + 0.5);
}

int PdfGdi::PrintablePixels(bool horizontal) const {
    // Starts from the exact size and not from PrintableMm. For 195.9 mm and an R of 300 this gives
    // 2314; the rounded 196 mm would give 2315.
    return (int)(PrintableMmExact(horizontal) * R / 25.4 + 0.5);
}

int PdfGdi::GetDeviceCaps(int index) {
    switch (index) {
    case DRIVERVERSION:
        return 1;
    case TECHNOLOGY:
        return 6;
    case HORZSIZE:
        return PrintableMm(true);
    case VERTSIZE:
        return PrintableMm(false);
    // The physical size equals the printable one and the physical offsets are 0: callers see the
    // area inside the margins as the whole sheet, and Map adds the margins afterwards.
    case HORZRES:
    case PHYSICALWIDTH:
        return PrintablePixels(true);
    case VERTRES:
    case PHYSICALHEIGHT:
        return PrintablePixels(false);
    case BITSPIXEL:
        return 32;
    case PLANES:
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 1;
    case NUMFONTS:
        return 5;
    case PDEVICESIZE:
    case CLIPCAPS:
    case SIZEPALETTE:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case BLTALIGNMENT:
    case SHADEBLENDCAPS:
    case COLORMGMTCAPS:
        return 0;
    case CURVECAPS:
        return 510;
    case LINECAPS:
        return 254;
    case POLYGONALCAPS:
        return 255;
    case TEXTCAPS:
        return 16443;
    case RASTERCAPS:
        return 4;
    case ASPECTX:
    case ASPECTY:
        // With an R of 300 this is 90, and the diagonal below, taken from the rounded value, is
        // 127.
        return (int)(R * 36.0 / 120.0 + 0.5);
    case ASPECTXY: {
        const double aspect = (int)(R * 36.0 / 120.0 + 0.5);
        return (int)(std::sqrt(aspect * aspect + aspect * aspect) + 0.5);
    }
    case LOGPIXELSX:
    case LOGPIXELSY:
        return (int)(R + 0.5);
    case NUMRESERVED:
        return 20;
    case COLORRES:
        return 24;
    case VREFRESH:
        return 60;
    default:
        // An index not listed here gives -1, so it can be told from a capability that is 0.
        return -1;
    }
}

double PdfGdi::GetPixelsPerCm() {
    return R / 2.54;
}

double PdfGdi::GetPixelsPerPoint() {
    return R / 72.0;
}

// --- States and selections ------------------------------------------------------------------------

void PdfGdi::RestoreState(int) {
    // Q takes no number: it ends the innermost q, which is why the argument is ignored and the
    // calls must nest.
    Emit("Q");
}

int PdfGdi::SaveState() {
    Emit("q");
    // The same number each time, since RestoreState does not look at it.
    return 1;
}

HBRUSH PdfGdi::SelectBrush(Brush& object) {
    const LOGBRUSH& description = object.GetDescription();
    // The state must be replaced before EmitCurrentFill, which reads it.
    brush = BrushState{description.lbStyle, description.lbColor, description.lbHatch};
    EmitCurrentFill();
    HBRUSH previous = brushHandle;
    // The handle is kept only to be given back by the next selection; nothing here deletes it, so
    // it stays with its owner.
    brushHandle = object.GetHandle();
    return previous;
}

HPEN PdfGdi::SelectPen(Pen& object) {
    const LOGPEN& description = object.GetDescription();
    // A LOGPEN keeps its width in the x of a POINT; the y is not used.
    pen = PenState{description.lopnStyle, (int)description.lopnWidth.x, description.lopnColor};
    EmitPen(true);
    HPEN previous = penHandle;
    penHandle = object.GetHandle();
    return previous;
}

HFONT PdfGdi::SelectFont(Font& object) {
    // Writes nothing to the stream, unlike the pen and the brush; the description is only kept.
    font = object.GetDescription();
    HFONT previous = fontHandle;
    fontHandle = object.GetHandle();
    return previous;
}

HFONT PdfGdi::SelectFontHandle(HFONT handle) {
    GetLogFont(handle, font);
    HFONT previous = fontHandle;
    fontHandle = handle;
    return previous;
}

// Shared by the stock pens. A null pen changes only the remembered style and handle, as there is
// no colour, width or dash to write.
HPEN PdfGdi::PutStockPen(int stock, UINT style, COLORREF color) {
    pen = PenState{style, 1, color};
    if (style != PS_NULL) {
        EmitStroke(color);
        Emit("%.5f w", 1.0);
        Emit("%s d", "[] 0");
    }
    HPEN previous = penHandle;
    penHandle = static_cast<HPEN>(GetStockObject(stock));
    return previous;
}

HPEN PdfGdi::SelectWhitePen() {
    return PutStockPen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
}

HPEN PdfGdi::SelectBlackPen() {
    return PutStockPen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
}

HPEN PdfGdi::SelectNullPen() {
    return PutStockPen(NULL_PEN, PS_NULL, 0);
}

HPEN PdfGdi::SelectPenHandle(HPEN handle) {
    LOGPEN description = {};
    // GetObjectW returns the number of bytes it filled in. A null handle, or one that does not
    // yield a whole LOGPEN, counts as a solid white pen one unit wide.
    if (handle && GetObjectW(handle, sizeof description, &description) == sizeof description)
        pen = PenState{description.lopnStyle, (int)description.lopnWidth.x, description.lopnColor};
    else
        pen = PenState{PS_SOLID, 1, RGB(255, 255, 255)};
    EmitPen(false);
    HPEN previous = penHandle;
    // Stored even when the description could not be read, so the next selection gives back exactly
    // what was passed in, null included.
    penHandle = handle;
    return previous;
}

HBRUSH PdfGdi::SelectBrushHandle(HBRUSH handle) {
    LOGBRUSH description = {};
    // Follows the same rule as SelectPenHandle: without a readable description the brush becomes
    // solid white.
    if (handle && GetObjectW(handle, sizeof description, &description) == sizeof description)
        brush = BrushState{description.lbStyle, description.lbColor, description.lbHatch};
    else
        brush = BrushState{BS_SOLID, RGB(255, 255, 255), 0};
    EmitCurrentFill();
    HBRUSH previous = brushHandle;
    brushHandle = handle;
    return previous;
}

HBRUSH PdfGdi::PutStockBrush(int stock, UINT style, COLORREF color) {
    // The state comes first because EmitCurrentFill reads it; with BS_NULL it then writes nothing.
    brush = BrushState{style, color, 0};
    EmitCurrentFill();
    HBRUSH previous = brushHandle;
    brushHandle = static_cast<HBRUSH>(GetStockObject(stock));
    return previous;
}

HBRUSH PdfGdi::SelectWhiteBrush() {
    return PutStockBrush(WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255));
}

HBRUSH PdfGdi::SelectDarkGrayBrush() {
    return PutStockBrush(DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64));
}

HBRUSH PdfGdi::SelectNullBrush() {
    return PutStockBrush(NULL_BRUSH, BS_NULL, 0);
}

HBRUSH PdfGdi::SelectLightGrayBrush() {
    return PutStockBrush(LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192));
}

HBRUSH PdfGdi::SelectGrayBrush() {
    return PutStockBrush(GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128));
}

HBRUSH PdfGdi::SelectBlackBrush() {
    return PutStockBrush(BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0));
}

HBRUSH PdfGdi::SelectHollowBrush() {
    // Hollow and null are the same stock brush in GDI, so this does just what SelectNullBrush
    // does.
    return PutStockBrush(NULL_BRUSH, BS_NULL, 0);
}

// --- Colours, modes, the page ---------------------------------------------------------------------

int PdfGdi::SetBkTransparent(bool transparentBackground) {
    transparent = transparentBackground;
    return GetBkMode();
}

int PdfGdi::GetBkMode() {
    return transparent ? TRANSPARENT : OPAQUE;
}

COLORREF PdfGdi::SetTextColor(COLORREF color) {
    COLORREF previous = textColor;
    // Only remembered. PDF paints text with the same fill colour that the brush uses, so writing
    // it here would also recolour the shapes that follow.
    textColor = color;
    return previous;
}

COLORREF PdfGdi::GetTextColor() {
    return textColor;
}

COLORREF PdfGdi::SetBkColor(COLORREF color) {
    COLORREF previous = bkColor;
    bkColor = color;
    return previous;
}

COLORREF PdfGdi::GetBkColor() {
    return bkColor;
}

bool PdfGdi::NeedsPaint(const RECT&) {
    // The whole page is always produced, so there is no part that a painting routine could skip.
    return true;
}

RECT& PdfGdi::GetPaintRect() {
    // Gives out the member itself; a caller's changes to it last until SetupPage computes it anew.
    return pageRect;
}

UINT PdfGdi::SetTextAlign(UINT flags) {
    UINT previous = textAlign;
    textAlign = flags;
    return previous;
}

UINT PdfGdi::GetTextAlign() {
    return textAlign;
}

// --- Mapping ----------------------------------------------------------------------------------------

double PdfGdi::PageHeightPoints() const {
    double width, height;
    PaperInches(paperCode, portrait, width, height);
    // 72 points to the inch: 792 for Letter in portrait, 612 in landscape.
    return height * 72.0;
}

// With extents of 1, origins and margins of 0 and a P of 4, the point (40, 80) on a Letter page in
// portrait becomes (10, 772): 40 / 4 across and 792 - 80 / 4 up.
PdfGdi::Point PdfGdi::Map(double x, double y) const {
    // The coordinates are double, so the division keeps fractions of a pixel that LogicalToDevice
    // drops.
    const double deviceX =
        ((x - windowOrg.x) * viewportExt.cx + windowExt.cx / 2) / windowExt.cx + viewportOrg.x;
    const double deviceY =
        ((y - windowOrg.y) * viewportExt.cy + windowExt.cy / 2) / windowExt.cy + viewportOrg.y;
    // A margin in centimetres over 2.54 is inches, and times R pixels, so it can be added before
    // the division by P. The subtraction turns the axis round: GDI counts y down from the top, PDF
    // up from the bottom.
    return Point{(deviceX + R * marginLeft / 2.54) / P,
                 PageHeightPoints() - (deviceY + R * marginTop / 2.54) / P};
}

bool PdfGdi::SetViewportExt(int cx, int cy, SIZE* previous) {
    // Filled in even when the new extent is then refused.
    if (previous)
        *previous = viewportExt;
    // A zero extent would divide by zero; the device rejects it too.
    if (cx == 0 || cy == 0)
        return false;
    viewportExt = SIZE{cx, cy};
    return true;
}

bool PdfGdi::GetViewportExt(SIZE& size) {
    size = viewportExt;
    return true;
}

bool PdfGdi::SetWindowExt(int cx, int cy, SIZE* previous) {
    if (previous)
        *previous = windowExt;
    // Map and LogicalToDevice divide by the window extent, DeviceToLogical by the viewport extent,
    // so neither may ever hold a zero.
    if (cx == 0 || cy == 0)
        return false;
    windowExt = SIZE{cx, cy};
    return true;
}

bool PdfGdi::GetWindowExt(SIZE& size) {
    size = windowExt;
    return true;
}

bool PdfGdi::SetViewportOrg(int x, int y, POINT* previous) {
    if (previous)
        *previous = viewportOrg;
    // Any origin will do, since origins are only added and subtracted.
    viewportOrg = POINT{x, y};
    return true;
}

bool PdfGdi::GetViewportOrg(POINT& origin) {
    origin = viewportOrg;
    return true;
}

bool PdfGdi::SetWindowOrg(int x, int y, POINT* previous) {
    if (previous)
        *previous = windowOrg;
    windowOrg = POINT{x, y};
    return true;
}

bool PdfGdi::GetWindowOrg(POINT& origin) {
    origin = windowOrg;
    return true;
}

int PdfGdi::SelectClipRegion(const Region&) {
    // 0 is what GDI calls ERROR: no clipping operator is written and the region has no effect on
    // the page.
    return 0;
}

void PdfGdi::RemoveClipRegion() {}

bool PdfGdi::DeviceToLogical(RECT& rect) {
    // A RECT is four LONGs in the order left, top, right, bottom, so it can be read as two POINTs,
    // the upper-left and the lower-right corner.
    return DeviceToLogical(reinterpret_cast<POINT*>(&rect), 2);
}

bool PdfGdi::DeviceToLogical(POINT* points, int count) {
    for (int i = 0; i < count; ++i) {
        // Adding half the divisor rounds to the nearest unit for positive values. With a window
        // extent of 2 and a viewport extent of 3, device 4 gives (8 + 1) / 3 = 3. The product is a
        // 32-bit LONG, so coordinate times extent must stay below 2^31.
        points[i].x = ((points[i].x - viewportOrg.x) * windowExt.cx + viewportExt.cx / 2) / viewportExt.cx +
                      windowOrg.x;
        points[i].y = ((points[i].y - viewportOrg.y) * windowExt.cy + viewportExt.cy / 2) / viewportExt.cy +
                      windowOrg.y;
    }
    return true;
}

bool PdfGdi::LogicalToDevice(RECT& rect) {
    return LogicalToDevice(reinterpret_cast<POINT*>(&rect), 2);
}

bool PdfGdi::LogicalToDevice(POINT* points, int count) {
    for (int i = 0; i < count; ++i) {
        // The inverse of DeviceToLogical up to rounding, and in whole pixels. With the same
        // extents of 2 and 3, logical 3 gives (9 + 1) / 2 = 5, and 5 converts back to 3.
        points[i].x =
            ((points[i].x - windowOrg.x) * viewportExt.cx + windowExt.cx / 2) / windowExt.cx + viewportOrg.x;
        points[i].y =
            ((points[i].y - windowOrg.y) * viewportExt.cy + windowExt.cy / 2) / windowExt.cy + viewportOrg.y;
    }
    return true;
}

// --- What a PDF page does not carry -----------------------------------------------------------------

void PdfGdi::DrawCaption(const RECT&, UINT) {}
void PdfGdi::DrawFrameControl(RECT, UINT, UINT) {}
void PdfGdi::DrawCaptionButton(const RECT&, UINT) {}
void PdfGdi::DrawMenuGlyph(const RECT&, UINT) {}
void PdfGdi::DrawScrollGlyph(const RECT&, UINT) {}

// Returns true like the other dropped calls below that have a result, so that a painting routine
// that checks it goes on as if the gradient had been drawn.
bool PdfGdi::GradientRectH(const RECT&, COLORREF, COLORREF) {
    return true;
}
bool PdfGdi::GradientFillRectH(const TRIVERTEX*, ULONG, const GRADIENT_RECT*, ULONG) {
    return true;
}
bool PdfGdi::GradientRectV(const RECT&, COLORREF, COLORREF) {
    return true;
}
bool PdfGdi::GradientFillRectV(const TRIVERTEX*, ULONG, const GRADIENT_RECT*, ULONG) {
    return true;
}
bool PdfGdi::GradientFillTriangle(const TRIVERTEX*, ULONG, const GRADIENT_TRIANGLE*, ULONG) {
    return true;
}

// The icon and image overloads write nothing; they exist because the interface leaves them pure
// virtual.
bool PdfGdi::DrawIcon(int, int, const SizedIcon&, const Brush&) {
    return true;
}
bool PdfGdi::DrawIcon(int, int, const SizedIcon&) {
    return true;
}
bool PdfGdi::DrawIconEx(int, int, HICON, int, int, UINT, HBRUSH, UINT) {
    return true;
}
bool PdfGdi::DrawIcon(int, int, const SizedIcon&, int, int, const Brush&) {
    return true;
}
bool PdfGdi::DrawIconEx(int, int, const SizedIcon&, int, int, UINT, HBRUSH, UINT) {
    return true;
}
bool PdfGdi::DrawIcon(int, int, HICON) {
    return true;
}
bool PdfGdi::DrawImage(HIMAGELIST, int, int, int) {
    return true;
}
bool PdfGdi::DrawImageEx(HIMAGELIST, int, int, int, int, int, COLORREF, COLORREF, UINT) {
    return true;
}
// No result to report here: a bitmap simply leaves no trace on the page.
void PdfGdi::DrawBitmapFit(const DDBitmap&, int, int, int, int) {}
void PdfGdi::DrawBitmap(const DDBitmap&, int, int) {}

} // namespace CG
