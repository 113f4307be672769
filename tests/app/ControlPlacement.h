#pragma once
// Where a dialog's controls stand, what they look like and which font they use, read from the
// real windows of a dialog that is showing.
#include "base/Units.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

// A control's place in the dialog's client area, in centimetres.
struct PlacedCm {
    int id;
    double x, y, width, height;
};

// The control stands where its centimetres put it, to the pixel, moved right by shift and made
// wider by grow pixels.
inline ::testing::AssertionResult StandsAt(HWND dialog, const PlacedCm& place, int shift = 0, int grow = 0) {
    HWND control = GetDlgItem(dialog, place.id);
    if (!control)
        return ::testing::AssertionFailure() << "no control " << place.id;
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    const RECT wanted = {CmToPixels(place.x) + shift, CmToPixels(place.y),
                         CmToPixels(place.x) + shift + CmToPixels(place.width) + grow,
                         CmToPixels(place.y) + CmToPixels(place.height)};
    if (EqualRect(&rect, &wanted))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "control " << place.id << " at (" << rect.left << ", " << rect.top << ", " << rect.right << ", "
           << rect.bottom << "), wanted (" << wanted.left << ", " << wanted.top << ", " << wanted.right
           << ", " << wanted.bottom << ")";
}

// The dialog's client area is the size its centimetres give, within one dialog unit (the
// template is in dialog units), made wider by extraWidth and taller by extraHeight pixels.
inline ::testing::AssertionResult ClientSizeIsCm(HWND dialog, double widthCm, double heightCm,
                                                 int extraWidth = 0, int extraHeight = 0) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    RECT unit = {0, 0, 1, 1};
    MapDialogRect(dialog, &unit);
    const int dx = std::abs(int(client.right) - CmToPixels(widthCm) - extraWidth);
    const int dy = std::abs(int(client.bottom) - CmToPixels(heightCm) - extraHeight);
    if (dx <= unit.right + 1 && dy <= unit.bottom + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "client " << client.right << " x " << client.bottom << ", wanted "
           << CmToPixels(widthCm) + extraWidth << " x " << CmToPixels(heightCm) + extraHeight;
}

// The control's font: an "Arial" of that height in centimetres.
inline ::testing::AssertionResult HasArialFontCm(HWND control, double heightCm) {
    HFONT font = HFONT(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW description = {};
    if (!font || !GetObjectW(font, sizeof description, &description))
        return ::testing::AssertionFailure() << "no font";
    if (std::wstring(description.lfFaceName) == L"Arial" &&
        std::abs(description.lfHeight) == CmToPixels(heightCm))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "font height " << description.lfHeight << ", wanted " << CmToPixels(heightCm);
}

// Every bit of the wanted styles is set.
inline ::testing::AssertionResult HasStyles(HWND control, DWORD style, DWORD exStyle) {
    const DWORD hasStyle = DWORD(GetWindowLongPtrW(control, GWL_STYLE));
    const DWORD hasExStyle = DWORD(GetWindowLongPtrW(control, GWL_EXSTYLE));
    if ((hasStyle & style) == style && (hasExStyle & exStyle) == exStyle)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "style " << hasStyle << " extended " << hasExStyle
                                         << ", wanted " << style << " and " << exStyle;
}

// The rectangle of a child in its parent's client area.
inline RECT PlaceInDialog(HWND dialog, HWND control) {
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The width of a control's text in its own font.
inline int TextWidth(HWND control) {
    wchar_t text[256] = {};
    const int length = GetWindowTextW(control, text, 256);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, text, length, &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent.cx;
}

inline bool IsStatic(HWND control) {
    wchar_t kind[16] = {};
    GetClassNameW(control, kind, 16);
    return _wcsicmp(kind, L"Static") == 0;
}

// The part of a control a person sees: a text label only where its text is drawn (its empty
// rest shows the dialog behind it; a text wider than the label wraps or is cut inside it), any
// other control whole.
inline RECT VisiblePart(HWND dialog, HWND control) {
    RECT place = PlaceInDialog(dialog, control);
    if (!IsStatic(control))
        return place;
    const RECT whole = place;
    const int width = TextWidth(control);
    const LONG style = LONG(GetWindowLongPtrW(control, GWL_STYLE)) & SS_TYPEMASK;
    if (style == SS_CENTER) {
        const int middle = (place.left + place.right) / 2;
        place.left = middle - width / 2;
        place.right = place.left + width;
    } else if (style == SS_RIGHT) {
        place.left = place.right - width;
    } else {
        place.right = place.left + width;
    }
    IntersectRect(&place, &place, &whole);
    return place;
}

inline bool IsGroupBox(HWND control) {
    wchar_t kind[16] = {};
    GetClassNameW(control, kind, 16);
    return _wcsicmp(kind, L"Button") == 0 &&
           (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// What a person sees of a dialog's layout, whatever the numbers it was made from: every visible
// control lies inside the client area, and no two visible parts overlap unless one is a group
// box holding the other whole.
inline ::testing::AssertionResult LayoutIsSound(HWND dialog) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            controls.push_back(child);
    if (controls.empty())
        return ::testing::AssertionFailure() << "no visible control";
    for (HWND control : controls) {
        const RECT place = PlaceInDialog(dialog, control);
        RECT inside = {0, 0, 0, 0};
        IntersectRect(&inside, &place, &client);
        if (!EqualRect(&inside, &place))
            return ::testing::AssertionFailure()
                   << "control " << GetDlgCtrlID(control) << " reaches out of the " << client.right << " x "
                   << client.bottom << " client area";
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const RECT a = VisiblePart(dialog, controls[i]);
            const RECT b = VisiblePart(dialog, controls[j]);
            RECT common = {0, 0, 0, 0};
            if (!IntersectRect(&common, &a, &b))
                continue;
            const bool aHoldsB = IsGroupBox(controls[i]) && EqualRect(&common, &b);
            const bool bHoldsA = IsGroupBox(controls[j]) && EqualRect(&common, &a);
            if (!aHoldsB && !bHoldsA)
                return ::testing::AssertionFailure() << "controls " << GetDlgCtrlID(controls[i]) << " and "
                                                     << GetDlgCtrlID(controls[j]) << " overlap";
        }
    }
    return ::testing::AssertionSuccess();
}

// A label names the control beside it: its text on the same line just left of it, or just above
// it and starting where it starts or centred over it; and its text fits the label.
inline ::testing::AssertionResult LabelIsBeside(HWND dialog, int labelId, int boxId) {
    HWND label = GetDlgItem(dialog, labelId);
    HWND box = GetDlgItem(dialog, boxId);
    if (!label || !box)
        return ::testing::AssertionFailure() << "no control " << (label ? boxId : labelId);
    const RECT l = VisiblePart(dialog, label);
    const RECT b = PlaceInDialog(dialog, box);
    const int reach = CmToPixels(0.5);
    const bool sameLine =
        l.top < b.bottom && b.top < l.bottom && l.right <= b.left && b.left - l.right <= reach;
    // Above: starting where the box starts, or (a heading) centred over it.
    const bool aligned = std::abs(int(l.left - b.left)) <= reach ||
                         std::abs(int(l.left + l.right - b.left - b.right)) / 2 <= reach;
    const bool above = l.bottom <= b.top && b.top - l.bottom <= reach && aligned;
    if (!sameLine && !above)
        return ::testing::AssertionFailure() << "label " << labelId << " is not beside control " << boxId;
    const RECT whole = PlaceInDialog(dialog, label);
    if (TextWidth(label) > whole.right - whole.left)
        return ::testing::AssertionFailure()
               << "the text of label " << labelId << " needs " << TextWidth(label) << " pixels, it has "
               << (whole.right - whole.left);
    return ::testing::AssertionSuccess();
}
