#pragma once
// The record every message handler receives, and the framework's own window messages.
#include <windows.h>

namespace Win {

// One Win32 message as a handler sees it; the handler sets result, which the window or dialog
// procedure returns.
struct WindowMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Sent by every wrapper to its parent right after its window exists (wParam: the wrapper).
const UINT RegisterChildMessage = WM_USER + 14;

// How one edge of a child follows its parent when the parent is resized.
enum class AnchorMode : int {
    FREE = 0,   // the control keeps its width or height
    SIDE = 1,   // left/top edges stay; right/bottom edges move by the full change
    CENTRE = 2, // the edge moves by half the change
};

} // namespace Win

using Win::WindowMessage;
