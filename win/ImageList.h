#pragma once
// An image list that owns its handle. Its owner still destroys it at the moment it chooses (after
// the controls that show it), and whatever is left goes with the object.
#include "win/Handles.h"

#include <windows.h>
#include <commctrl.h>

namespace Win {

class ImageList {
public:
    ImageList() = default;
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    // Destroys the list held, then makes a new one; null on failure.
    HIMAGELIST Create(int cx, int cy, UINT flags, int initial, int grow);
    // Appends the icon; its index, -1 on failure.
    int AddIcon(HICON icon);
    void Destroy();
    HIMAGELIST GetHandle() const { return handle.get(); }

private:
    Sys::UniqueImageList handle;
};

} // namespace Win
