#pragma once
// Where a dialog's controls stand, what they look like and which font they use, read from the
// real windows of a dialog that is showing.
#include "cg/Units.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>

// A control's place in the dialog's client area, in centimetres.
struct PlacedCm {
    int id;
    double x, y, width, height;
};

// The control stands where its centimetres put it, to the pixel.
inline ::testing::AssertionResult StandsAt(HWND dialog, const PlacedCm& place) {
    HWND control = GetDlgItem(dialog, place.id);
    if (!control)
        return ::testing::AssertionFailure() << "no control " << place.id;
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    const RECT wanted = {CmToPixels(place.x), CmToPixels(place.y),
                         CmToPixels(place.x) + CmToPixels(place.width),
                         CmToPixels(place.y) + CmToPixels(place.height)};
    if (EqualRect(&rect, &wanted))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "control " << place.id << " at (" << rect.left << ", " << rect.top << ", " << rect.right << ", "
           << rect.bottom << "), wanted (" << wanted.left << ", " << wanted.top << ", " << wanted.right
           << ", " << wanted.bottom << ")";
}

// The dialog's client area is the size its centimetres give, within one dialog unit (the
// template is in dialog units).
inline ::testing::AssertionResult ClientSizeIsCm(HWND dialog, double widthCm, double heightCm) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    RECT unit = {0, 0, 1, 1};
    MapDialogRect(dialog, &unit);
    const int dx = std::abs(int(client.right) - CmToPixels(widthCm));
    const int dy = std::abs(int(client.bottom) - CmToPixels(heightCm));
    if (dx <= unit.right + 1 && dy <= unit.bottom + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "client " << client.right << " x " << client.bottom << ", wanted "
                                         << CmToPixels(widthCm) << " x " << CmToPixels(heightCm);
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
