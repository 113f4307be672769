/*
 * Keeps at most one image list: Create replaces the one held, and AddIcon returns -1 until a list
 * exists.
 */
#include "win/ImageList.h"

namespace Win {

HIMAGELIST ImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    Destroy();
    handle.reset(ImageList_Create(cx, cy, flags, initial, grow));
    return handle.get();
}

int ImageList::AddIcon(HICON icon) {
    if (!handle)
        return -1;
    return ImageList_ReplaceIcon(handle.get(), -1, icon);
}

void ImageList::Destroy() {
    handle.reset();
}

} // namespace Win
