/*
 * Loads icon resources into an image list, each at the index its id has in the given vector.
 */
#include "app/IconImages.h"

#include "cg/SizedIcon.h"
#include "win/Module.h"

HIMAGELIST FillIconImages(Win::ImageList& images, const std::vector<int>& ids, int size) {
    HIMAGELIST handle = images.Create(size, size, ILC_COLOR32 | ILC_MASK, int(ids.size()), 4);
    if (!handle)
        return nullptr;
    // The slots must exist before the loop, since ImageList_ReplaceIcon is given an existing
    // index.
    ImageList_SetImageCount(handle, UINT(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        SizedIcon icon;
        if (icon.Load(ids[i], size, size, Win::GetModuleInstance()))
            ImageList_ReplaceIcon(handle, int(i), icon.GetHandle());
    }
    return handle;
}
