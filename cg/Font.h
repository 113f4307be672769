#pragma once
// A font that owns its handle, keeps its description and knows the one Gdi it is selected into,
// so that a device context never keeps a font that has been deleted.
#include "base/GdiHandles.h"

#include <windows.h>

namespace CG {

class Gdi;

class Font {
public:
    Font();
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Resets, then makes a font of that character height (device units); bold or any weight.
    HFONT Create(const wchar_t* faceName, int height, bool bold);
    // Resets, then makes a font turned by angle (tenths of a degree).
    HFONT CreateRotated(const wchar_t* faceName, int height, int angle);
    // Makes a font from a whole description; a font selected into a Gdi is swapped there at once.
    HFONT Create(const LOGFONTW& description);
    // Takes the font out of its Gdi (the initial font goes back), deletes it, empties the description.
    void Reset();

    HFONT GetHandle() const { return handle.get(); }
    const LOGFONTW& GetDescription() const { return logFont; }
    Gdi* GetLinkedGdi() const { return linkedGdi; }

private:
    friend class Gdi;
    void SetDefaultDescription();
    void Unselect();

    LOGFONTW logFont;
    Sys::UniqueFont handle;
    Gdi* linkedGdi = nullptr;
};

} // namespace CG

// Replaces font by an "Arial" font whose character height is heightCm on the display.
HFONT CreateArialFontCm(HFONT& font, double heightCm);
// Replaces font by an "Arial" font with a character height of height pixels.
HFONT CreateArialFont(HFONT& font, int height);
// The same for a font held by its owner.
HFONT CreateArialFontCm(Sys::UniqueFont& font, double heightCm);
HFONT CreateArialFont(Sys::UniqueFont& font, int height);
// The description of a font; with no handle, the default "Arial" description and true.
bool GetFontDescription(HFONT font, LOGFONTW& description);
// The description of a font; with no handle or when it cannot be read, an "Arial" default and false.
bool GetLogFont(HFONT font, LOGFONTW& description);
