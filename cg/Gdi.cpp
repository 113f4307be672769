/*
 * Wraps a device context for drawing and undoes its own changes at the end. Selections and
 * settings record the earlier value at their first change, and Release puts those values back
 * before it gives up the device context in the way releaseMode tells. A selected Font and its Gdi
 * point at each other, so whichever goes first can clear the other's pointer. Pens and brushes are
 * only remembered here.
 */
#include "cg/Gdi.h"

#include "cg/Brush.h"
#include "cg/Font.h"
#include "cg/Pen.h"
#include "cg/Region.h"
#include "base/Units.h"

// Construction, release and the settings that release puts back.

namespace CG {

Gdi::Gdi(HWND window) : hwnd(window) {
    hdc = BeginPaint(window, &paint);
    // Mode 2 makes Release call EndPaint, mode 1 ReleaseDC; any other value leaves the device
    // context to whoever supplied it.
    releaseMode = 2;
}

Gdi::Gdi(const PAINTSTRUCT& paintInfo) : hdc(paintInfo.hdc), paint(paintInfo) {}

Gdi::Gdi(HDC dc, const RECT& paintRect) : hdc(dc) {
    paint.hdc = dc;
    paint.rcPaint = paintRect;
}

// Takes over a device context got from the window: Release hands it back with ReleaseDC, so the
// caller must not.
Gdi::Gdi(HWND window, HDC windowDc, const RECT& paintRect) : hdc(windowDc), hwnd(window) {
    paint.hdc = windowDc;
    paint.rcPaint = paintRect;
    releaseMode = 1;
}

Gdi::~Gdi() {
    Release();
}

// Also run by the destructor. The flags, savedState and releaseMode are cleared on the way, so a
// second call does not restore or end the painting again.
void Gdi::Release() {
    graphics = nullptr;
    // The saved state goes back first: it holds the objects and colours selected before the mapping
    // change, and restoring it after the initial objects would put those objects back in.
    if (savedState != 0) {
        RestoreDC(hdc, savedState);
        savedState = 0;
    }
    currentBrush = nullptr;
    PutBack(initialBrush);
    currentPen = nullptr;
    PutBack(initialPen);
    // Clears the Font's pointer to this Gdi; a later Font::Reset would otherwise call ForgetFont
    // on an object that is gone.
    UnlinkCurrentFont();
    PutBack(initialFont);
    if (hdc) {
        if (changed & TEXT_COLOR)
            ::SetTextColor(hdc, initialTextColor);
        if (changed & BK_COLOR)
            ::SetBkColor(hdc, initialBkColor);
        if (changed & BK_MODE)
            ::SetBkMode(hdc, initialBkMode);
        if (changed & TEXT_ALIGN)
            ::SetTextAlign(hdc, initialTextAlign);
    }
    changed = 0;
    if (transformSet) {
        // The identity goes in first because GDI refuses to return to compatible mode while
        // another world transform is set.
        XFORM identity = {1, 0, 0, 1, 0, 0};
        ::SetWorldTransform(hdc, &identity);
        SetGraphicsMode(hdc, GM_COMPATIBLE);
        transformSet = false;
    }
    // Comes last, as all the restoring above still needs the device context.
    if (releaseMode == 1)
        ReleaseDC(hwnd, hdc);
    else if (releaseMode == 2)
        EndPaint(hwnd, &paint);
    releaseMode = 0;
}

int Gdi::SetMapMode(int mode) {
    // Saved only before the first change, so Release returns to the state before any mapping
    // change. Origins and extents set afterwards are undone with it.
    if (savedState == 0)
        savedState = SaveDC(hdc);
    return ::SetMapMode(hdc, mode);
}

bool Gdi::SetWorldTransform(const XFORM& transform) {
    SetGraphicsMode(hdc, GM_ADVANCED);
    // Set even if the transform below fails, because the graphics mode has already changed and
    // Release must take it back.
    transformSet = true;
    return ::SetWorldTransform(hdc, &transform) != 0;
}

int Gdi::GetDeviceCaps(int index) {
    return ::GetDeviceCaps(hdc, index);
}

double Gdi::GetPixelsPerCm() {
    // The neutral reading keeps a transform set through this Gdi out of the result: 96 pixels per
    // inch give about 37.8 per centimetre.
    return NeutralLogPixelsY(hdc) / 2.54;
}

double Gdi::GetPixelsPerPoint() {
    return NeutralLogPixelsY(hdc) / 72.0;
}

bool Gdi::MoveTo(int x, int y) {
    return MoveToEx(hdc, x, y, nullptr) != 0;
}

bool Gdi::LineTo(int x, int y) {
    return ::LineTo(hdc, x, y) != 0;
}

bool Gdi::Line(int x1, int y1, int x2, int y2) {
    return MoveToEx(hdc, x1, y1, nullptr) && ::LineTo(hdc, x2, y2);
}

void Gdi::RestoreState(int state) {
    // RestoreDC also discards every state saved after the given one, so nested states are restored
    // from the innermost outwards.
    RestoreDC(hdc, state);
}

int Gdi::SaveState() {
    return SaveDC(hdc);
}

int Gdi::Rectangle(const RECT& rect) {
    return ::Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
}

int Gdi::Rectangle(int left, int top, int right, int bottom) {
    return ::Rectangle(hdc, left, top, right, bottom);
}

// Selections. The first selection of each kind records what the device context held before.

HBRUSH Gdi::PutBrush(HBRUSH brush) {
    return Put(brush, initialBrush);
}

HPEN Gdi::PutPen(HPEN pen) {
    return Put(pen, initialPen);
}

HFONT Gdi::PutFont(HFONT font) {
    return Put(font, initialFont);
}

// Cuts the link on both sides but leaves the font selected in the device context; the callers
// replace it right after.
void Gdi::UnlinkCurrentFont() {
    if (currentFont)
        currentFont->linkedGdi = nullptr;
    currentFont = nullptr;
}

// Called by Font::Unselect before the font's handle is deleted. The Font clears its own pointer,
// so only this side is cleared here.
void Gdi::ForgetFont() {
    PutBack(initialFont);
    currentFont = nullptr;
}

HBRUSH Gdi::SelectBrush(Brush& brush) {
    // Unlike Font, Brush holds no link back, so it must stay alive and keep its handle while it is
    // selected.
    currentBrush = &brush;
    return PutBrush(brush.GetHandle());
}

HPEN Gdi::SelectPen(Pen& pen) {
    currentPen = &pen;
    return PutPen(pen.GetHandle());
}

HFONT Gdi::SelectFont(Font& font) {
    // Selecting the same Font again keeps the link, yet still passes its handle to PutFont below.
    if (currentFont != &font) {
        UnlinkCurrentFont();
        // The link moves here; the other Gdi must not cut it at its own release.
        if (font.linkedGdi && font.linkedGdi != this)
            font.linkedGdi->currentFont = nullptr;
    }
    currentFont = &font;
    font.linkedGdi = this;
    return PutFont(font.GetHandle());
}

HFONT Gdi::SelectFontHandle(HFONT font) {
    // A plain handle has no Font to link. If the former link stayed, resetting that Font would put
    // the initial font in place of this one.
    UnlinkCurrentFont();
    return PutFont(font);
}

HPEN Gdi::SelectWhitePen() {
    return SelectPenHandle((HPEN)GetStockObject(WHITE_PEN));
}

HPEN Gdi::SelectBlackPen() {
    return SelectPenHandle((HPEN)GetStockObject(BLACK_PEN));
}

HPEN Gdi::SelectNullPen() {
    return SelectPenHandle((HPEN)GetStockObject(NULL_PEN));
}

HPEN Gdi::SelectPenHandle(HPEN pen) {
    // A plain or stock pen belongs to no Pen object, so the remembered one is dropped.
    currentPen = nullptr;
    return PutPen(pen);
}

HBRUSH Gdi::SelectBrushHandle(HBRUSH brush) {
    currentBrush = nullptr;
    return PutBrush(brush);
}

HBRUSH Gdi::SelectWhiteBrush() {
    return SelectBrushHandle((HBRUSH)GetStockObject(WHITE_BRUSH));
}

HBRUSH Gdi::SelectDarkGrayBrush() {
    return SelectBrushHandle((HBRUSH)GetStockObject(DKGRAY_BRUSH));
}

HBRUSH Gdi::SelectNullBrush() {
    return SelectBrushHandle((HBRUSH)GetStockObject(NULL_BRUSH));
}

HBRUSH Gdi::SelectLightGrayBrush() {
    return SelectBrushHandle((HBRUSH)GetStockObject(LTGRAY_BRUSH));
}

HBRUSH Gdi::SelectGrayBrush() {
    return SelectBrushHandle((HBRUSH)GetStockObject(GRAY_BRUSH));
}

HBRUSH Gdi::SelectBlackBrush() {
    return SelectBrushHandle((HBRUSH)GetStockObject(BLACK_BRUSH));
}

HBRUSH Gdi::SelectHollowBrush() {
    // GDI's hollow and null brushes are one stock object, so this selects the same brush as
    // SelectNullBrush.
    return SelectBrushHandle((HBRUSH)GetStockObject(NULL_BRUSH));
}

// Settings. The first change of each records the value from before it.

int Gdi::SetBkTransparent(bool transparent) {
    // The GDI call runs first, as an argument, and returns the previous mode; that value is what
    // Remember gets. The other setters follow the same pattern.
    return Remember(BK_MODE, initialBkMode, ::SetBkMode(hdc, transparent ? TRANSPARENT : OPAQUE));
}

int Gdi::GetBkMode() {
    return ::GetBkMode(hdc);
}

COLORREF Gdi::SetTextColor(COLORREF color) {
    return Remember(TEXT_COLOR, initialTextColor, ::SetTextColor(hdc, color));
}

COLORREF Gdi::GetTextColor() {
    return ::GetTextColor(hdc);
}

COLORREF Gdi::SetBkColor(COLORREF color) {
    return Remember(BK_COLOR, initialBkColor, ::SetBkColor(hdc, color));
}

COLORREF Gdi::GetBkColor() {
    return ::GetBkColor(hdc);
}

UINT Gdi::SetTextAlign(UINT flags) {
    return Remember(TEXT_ALIGN, initialTextAlign, ::SetTextAlign(hdc, flags));
}

UINT Gdi::GetTextAlign() {
    return ::GetTextAlign(hdc);
}

bool Gdi::NeedsPaint(const RECT& rect) {
    RECT common;
    // Rectangles that merely touch do not count: one ending at x = 10 and one starting there share
    // no pixel.
    return IntersectRect(&common, &rect, &paint.rcPaint) != 0;
}

RECT& Gdi::GetPaintRect() {
    // Returned by reference, so a caller that writes to it changes what NeedsPaint tests.
    return paint.rcPaint;
}

// Mapping, clipping and conversions.

bool Gdi::SetViewportExt(int cx, int cy, SIZE* previous) {
    // GDI heeds extents only in the isotropic and anisotropic modes, so SetMapMode comes first;
    // that call also saves the state that Release restores.
    return SetViewportExtEx(hdc, cx, cy, previous) != 0;
}

bool Gdi::GetViewportExt(SIZE& size) {
    return GetViewportExtEx(hdc, &size) != 0;
}

bool Gdi::SetWindowExt(int cx, int cy, SIZE* previous) {
    return SetWindowExtEx(hdc, cx, cy, previous) != 0;
}

bool Gdi::GetWindowExt(SIZE& size) {
    return GetWindowExtEx(hdc, &size) != 0;
}

bool Gdi::SetViewportOrg(int x, int y, POINT* previous) {
    return SetViewportOrgEx(hdc, x, y, previous) != 0;
}

bool Gdi::GetViewportOrg(POINT& origin) {
    return GetViewportOrgEx(hdc, &origin) != 0;
}

bool Gdi::SetWindowOrg(int x, int y, POINT* previous) {
    return SetWindowOrgEx(hdc, x, y, previous) != 0;
}

bool Gdi::GetWindowOrg(POINT& origin) {
    return GetWindowOrgEx(hdc, &origin) != 0;
}

int Gdi::SelectClipRegion(const Region& region) {
    // GDI selects a copy of the region, so the Region may change or go afterwards without
    // affecting the clipping.
    return SelectClipRgn(hdc, region.GetHandle());
}

void Gdi::RemoveClipRegion() {
    SelectClipRgn(hdc, nullptr);
}

bool Gdi::DeviceToLogical(RECT& rect) {
    // A RECT is laid out as two POINTs, left-top and right-bottom, which are converted separately.
    // Where the y axis points up, top comes out greater than bottom.
    return DPtoLP(hdc, (POINT*)&rect, 2) != 0;
}

bool Gdi::DeviceToLogical(POINT* points, int count) {
    return DPtoLP(hdc, points, count) != 0;
}

bool Gdi::LogicalToDevice(RECT& rect) {
    return LPtoDP(hdc, (POINT*)&rect, 2) != 0;
}

bool Gdi::LogicalToDevice(POINT* points, int count) {
    return LPtoDP(hdc, points, count) != 0;
}

} // namespace CG
