#pragma once
// WM_PAINT through an off-screen bitmap, as the framework's drawn controls paint.
#include "cg/DDBitmap.h"
#include "cg/Gdi.h"

#include <functional>

namespace Win {

// Draws the paint rectangle on the bitmap and copies it to the window; straight onto the window
// when the bitmap is missing or smaller than the paint rectangle (it could not be made).
void PaintThroughBitmap(HWND hwnd, CG::DDBitmap& offscreen, const std::function<void(CG::Gdi&)>& draw);

} // namespace Win
