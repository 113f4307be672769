// How the user hears of a side without the room its sync needs.
#include "engine/SideSpace.h"

#include "base/Units.h"

std::wstring SpaceText(const SideSpace& space, bool left) {
    std::wstring text = std::wstring(left ? L"The left side" : L"The right side") + L" needs " +
                        ByteSizeText(space.needed) + L" but has " + ByteSizeText(space.freeBytes) + L" free";
    if (space.pruned > 0)
        text += L" (" + ByteSizeText(space.pruned) + L" more once expired versions go)";
    return text + L"; its kept versions take " + ByteSizeText(space.kept) + L".";
}
