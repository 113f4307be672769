/*
 * Keeps a list of child pointers without nulls or duplicates, passes size changes on to them, and
 * undoes the link from a window to its object in GWLP_USERDATA. Both unlinking functions compare
 * that slot first, so a window bound to another object is left alone.
 */
#include "win/ChildList.h"

#include <algorithm>

namespace Win {

void AddChild(std::vector<Module*>& children, Module* child) {
    if (child && std::find(children.begin(), children.end(), child) == children.end())
        children.push_back(child);
}

void FitChildren(const std::vector<Module*>& children, SIZE designSize, int width, int height) {
    if (children.empty() || designSize.cx <= 0 || designSize.cy <= 0 || width <= 0 || height <= 0)
        return;
    for (Module* child : children)
        child->FitToParent(designSize.cx, designSize.cy, width, height);
}

bool IsControlDrawItem(LPARAM lParam) {
    const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // A null lParam and owner-drawn menu items give false.
    return item &&
           (item->CtlType == ODT_LISTBOX || item->CtlType == ODT_COMBOBOX || item->CtlType == ODT_BUTTON);
}

void UnbindWindow(HWND hwnd, const Module* object) {
    if (GetWindowLongPtrW(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(object))
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
}

void ReleaseDestroyedWindow(HWND hwnd, Module* object) {
    if (GetWindowLongPtrW(hwnd, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(object))
        return;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // The object may already hold a newer window, whose handle must survive the end of the old
    // one.
    if (object->hwnd == hwnd)
        object->hwnd = nullptr;
}

} // namespace Win
