#pragma once
// An image-list handle. The owner destroys the list (it may have handed it to a control that
// destroys it itself), so the destructor leaves it alone.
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
    HIMAGELIST GetHandle() const { return handle; }

private:
    HIMAGELIST handle = nullptr;
};

} // namespace Win
