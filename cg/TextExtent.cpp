/*
 * Fills a table of 256 widths once from the selected font, so that Width only adds up entries. The
 * constructor prefers widths read at the design size and falls back to the font's own.
 */
#include "cg/TextExtent.h"

#include "base/GdiHandles.h"

#include <cstdlib>

namespace CG {

TextExtent::TextExtent(HDC dc) {
    HFONT selected = (HFONT)GetCurrentObject(dc, OBJ_FONT);
    LOGFONTW description = {};
    if (!selected || !GetObjectW(selected, sizeof(description), &description))
        return;
    OUTLINETEXTMETRICW outline = {};
    outline.otmSize = sizeof(outline);
    UINT em = GetOutlineTextMetricsW(dc, sizeof(outline), &outline) ? outline.otmEMSquare : 0;
    // Positive only when lfHeight is negative, a character height; a cell height takes the
    // fallback.
    int height = -description.lfHeight;
    INT raw[256] = {};

    if (em > 0 && height > 0) {
        // Read the widths at the design size, where they are exact, then scale them down.
        LOGFONTW design = description;
        design.lfWidth = 0;
        design.lfHeight = -(LONG)em;
        Sys::UniqueFont temporary(CreateFontIndirectW(&design));
        if (temporary) {
            int state = SaveDC(dc);
            SetMapMode(dc, MM_TEXT);
            HFONT initial = (HFONT)SelectObject(dc, temporary.get());
            bool read = GetCharWidthW(dc, 0, 255, raw) != 0;
            // A font must not be deleted while selected, so the initial one goes back before the
            // reset.
            SelectObject(dc, initial);
            RestoreDC(dc, state);
            temporary.reset();
            if (read) {
                // With em 2048 and height 16, a raw width of 1024 becomes 8.
                for (int i = 0; i < 256; ++i)
                    widths[i] = raw[i] * (double)height / em;
                lineHeight = height * 1.15;
                return;
            }
        }
    }

    // A font without outline metrics, or one given by cell height: its own widths as they are.
    if (GetCharWidthW(dc, 0, 255, raw))
        for (int i = 0; i < 256; ++i)
            widths[i] = raw[i];
    TEXTMETRICW metrics = {};
    // Without the internal leading, tmHeight is the character height, as used above.
    if (GetTextMetricsW(dc, &metrics))
        lineHeight = (metrics.tmHeight - metrics.tmInternalLeading) * 1.15;
}

double TextExtent::Width(const wchar_t* characters, size_t count) const {
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += widths[characters[i] & 0xFF];
    return sum;
}

} // namespace CG
