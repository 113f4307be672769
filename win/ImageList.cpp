#include "win/ImageList.h"

namespace Win {

HIMAGELIST ImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    Destroy();
    handle = ImageList_Create(cx, cy, flags, initial, grow);
    return handle;
}

int ImageList::AddIcon(HICON icon) {
    if (!handle)
        return -1;
    return ImageList_ReplaceIcon(handle, -1, icon);
}

void ImageList::Destroy() {
    if (handle)
        ImageList_Destroy(handle);
    handle = nullptr;
}

} // namespace Win
