/*
 * Loads or takes over an icon and keeps its size in step with the handle: wherever the icon is
 * dropped or moved away, the size goes to 0 with it.
 */
#include "cg/SizedIcon.h"

#include <utility>

SizedIcon::SizedIcon(SizedIcon&& other) noexcept
    : width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)),
      icon(std::move(other.icon)) {}

SizedIcon& SizedIcon::operator=(SizedIcon&& other) noexcept {
    // Without this test, moving an icon onto itself would destroy it first.
    if (this != &other) {
        Destroy();
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        icon = std::move(other.icon);
    }
    return *this;
}

bool SizedIcon::Load(int id, int cx, int cy, HINSTANCE module) {
    Destroy();
    HICON loaded = (HICON)LoadImageW(module ? module : GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                     IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR);
    if (!loaded)
        return false;
    Attach(loaded, cx, cy);
    return true;
}

void SizedIcon::Attach(HICON handle, int cx, int cy) {
    Destroy();
    icon.reset(handle);
    // A null handle gets size 0, whatever cx and cy say.
    width = handle ? cx : 0;
    height = handle ? cy : 0;
}

void SizedIcon::Destroy() {
    icon.reset();
    width = 0;
    height = 0;
}
