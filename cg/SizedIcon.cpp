#include "cg/SizedIcon.h"

#include <utility>

SizedIcon::SizedIcon(SizedIcon&& other) noexcept
    : width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)),
      icon(std::exchange(other.icon, nullptr)) {}

SizedIcon& SizedIcon::operator=(SizedIcon&& other) noexcept {
    if (this != &other) {
        Destroy();
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        icon = std::exchange(other.icon, nullptr);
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
    icon = handle;
    width = handle ? cx : 0;
    height = handle ? cy : 0;
}

void SizedIcon::Destroy() {
    if (icon)
        DestroyIcon(icon);
    icon = nullptr;
    width = 0;
    height = 0;
}
