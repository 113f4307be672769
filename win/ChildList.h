#pragma once
// What the framework's windows and dialogs share: the children they collect from
// RegisterChildMessage, their anchor re-layout, and the binding between window and object.
#include "win/Module.h"

#include <vector>

namespace Win {

// Appends the child once: a wrapper that gets a new window registers again.
void AddChild(std::vector<Module*>& children, Module* child);

// FitToParent on every child in registration order; nothing unless the list is not empty and the
// design size and the current size are all greater than 0.
void FitChildren(const std::vector<Module*>& children, SIZE designSize, int width, int height);

// WM_DRAWITEM of a list box, combo box or button: one that the control's owner may draw.
bool IsControlDrawItem(LPARAM lParam);

// Clears the window's link to the object, if it still points to it, so that no message reaches an
// object that is going away.
void UnbindWindow(HWND hwnd, const Module* object);

// On WM_NCDESTROY: the window is gone, so the object still bound to it is free for a new one.
void ReleaseDestroyedWindow(HWND hwnd, Module* object);

} // namespace Win
