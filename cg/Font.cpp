/*
 * Makes fonts, reads their descriptions, and keeps a Font in step with the Gdi it is selected
 * into. The face-name forms of Create and CreateRotated start from Reset, which detaches the font
 * before deleting it, while the LOGFONTW form keeps the link and swaps handles. The free functions
 * work on plain handles and know of no Gdi.
 */
#include "cg/Font.h"

#include "cg/Gdi.h"
#include "base/Units.h"

#include <cwchar>

namespace CG {

namespace {

void CopyFaceName(LOGFONTW& font, const wchar_t* faceName) {
    font.lfFaceName[0] = 0;
    if (faceName)
        wcsncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name fills the count, so the last place is always set.
    // A null name leaves the face empty and the choice to GDI.
    font.lfFaceName[LF_FACESIZE - 1] = 0;
}

} // namespace

Font::Font() {
    SetDefaultDescription();
}

Font::~Font() {
    Reset();
}

void Font::SetDefaultDescription() {
    logFont = LOGFONTW{};
    logFont.lfWeight = FW_NORMAL;
    logFont.lfQuality = CLEARTYPE_NATURAL_QUALITY;
    logFont.lfPitchAndFamily = VARIABLE_PITCH;
}

void Font::Unselect() {
    // ForgetFont clears only the Gdi's side of the link; this side is cleared below.
    if (linkedGdi)
        linkedGdi->ForgetFont();
    linkedGdi = nullptr;
}

void Font::Reset() {
    // Must precede the deletion, since GDI does not delete a font that is still selected.
    Unselect();
    handle.reset();
    SetDefaultDescription();
}

HFONT Font::Create(const wchar_t* faceName, int height, bool bold) {
    Reset();
    // A negative lfHeight asks for character height; a positive one would mean cell height, which
    // includes internal leading.
    logFont.lfHeight = -height;
    logFont.lfWeight = bold ? FW_BOLD : FW_DONTCARE;
    CopyFaceName(logFont, faceName);
    handle.reset(CreateFontIndirectW(&logFont));
    return handle.get();
}

HFONT Font::CreateRotated(const wchar_t* faceName, int height, int angle) {
    Reset();
    logFont.lfWeight = FW_DONTCARE;
    logFont.lfHeight = -height;
    logFont.lfEscapement = angle;
    // Both angles are equal because compatible graphics mode cannot turn characters separately
    // from their line.
    logFont.lfOrientation = angle;
    CopyFaceName(logFont, faceName);
    handle.reset(CreateFontIndirectW(&logFont));
    return handle.get();
}

HFONT Font::Create(const LOGFONTW& description) {
    // The old font may still be in the Gdi's device context: swap the new one in before deleting it,
    // or, when there is no new one, put the initial font back first.
    Sys::UniqueFont old(handle.release());
    // Reset is not used here: it would cut the link, and would wipe description if the caller
    // passed this font's own GetDescription().
    logFont = description;
    logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    handle.reset(CreateFontIndirectW(&logFont));
    if (linkedGdi) {
        if (handle)
            linkedGdi->PutFont(handle.get());
        else
            Unselect();
    }
    return handle.get();
}

} // namespace CG

namespace {

LOGFONTW ArialDescription(int height) {
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = CLEARTYPE_NATURAL_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    wcscpy(font.lfFaceName, L"Arial");
    return font;
}

} // namespace

HFONT CreateArialFontCm(HFONT& font, double heightCm) {
    return CreateArialFont(font, CmToPixels(heightCm));
}

HFONT CreateArialFont(HFONT& font, int height) {
    if (font)
        DeleteObject(font);
    LOGFONTW description = ArialDescription(-height);
    description.lfWeight = FW_DONTCARE;
    font = CreateFontIndirectW(&description);
    return font;
}

HFONT CreateArialFontCm(Sys::UniqueFont& font, double heightCm) {
    return CreateArialFont(font, CmToPixels(heightCm));
}

HFONT CreateArialFont(Sys::UniqueFont& font, int height) {
    // Ownership is given up first because the plain overload deletes the old handle; the owner
    // would otherwise delete it a second time.
    HFONT made = font.release();
    CreateArialFont(made, height);
    font.reset(made);
    return made;
}

bool GetFontDescription(HFONT font, LOGFONTW& description) {
    if (!font) {
        description = ArialDescription(-12);
        return true;
    }
    return GetObjectW(font, sizeof(LOGFONTW), &description) != 0;
}

// Fills description even when it returns false, which ExportPdf and ExportEmf rely on, as they
// ignore the result.
bool GetLogFont(HFONT font, LOGFONTW& description) {
    if (font && GetObjectW(font, sizeof(LOGFONTW), &description) != 0)
        return true;
    description = ArialDescription(-12);
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = 0;
    return false;
}
