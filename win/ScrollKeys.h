#pragma once
// The keys that scroll a view, as the scroll-bar request each one stands for.
#include <windows.h>

namespace Win {

// Page Up, Page Down, Home, End and the up and down arrows scroll vertically (WM_VSCROLL), the
// left and right arrows a page horizontally (WM_HSCROLL); false for any other key.
bool ScrollRequestOfKey(WPARAM key, UINT& scrollMessage, int& code);

} // namespace Win
