#pragma once
// Owners of the window framework's own handles: image lists of the common controls, and menus
// (see base/UniqueHandle.h for the owner itself).
#include "base/UniqueHandle.h"

#include <windows.h>
#include <commctrl.h>

namespace Sys {

struct ImageListTraits : NullHandleTraits<HIMAGELIST> {
    static void Close(Type handle) noexcept { ImageList_Destroy(handle); }
};

struct MenuTraits : NullHandleTraits<HMENU> {
    static void Close(Type handle) noexcept { DestroyMenu(handle); }
};

using UniqueImageList = UniqueHandle<ImageListTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;

} // namespace Sys
