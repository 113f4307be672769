/*
 * Measures and draws text with the font and settings in force on hdc. The output methods treat
 * missing or empty text as nothing to do, except the one that takes a count, which passes its
 * arguments straight on. TextOutEllipsis shortens a string until it fits and then draws it.
 * LayoutLines draws nothing: it fills records whose offsets the caller adds to its own origin, so
 * the same font has to be selected when they are drawn.
 */
#include "cg/Gdi.h"

#include "cg/TextExtent.h"

#include <algorithm>
#include <cwchar>
#include <new>

// Text output, measuring, cutting to a width and breaking into lines.

namespace CG {

// Counts the whole string, embedded nulls included, whereas the pointer version stops at the first
// null.
bool Gdi::GetTextExtent(const std::wstring& text, SIZE& size) {
    return GetTextExtentPoint32W(hdc, text.c_str(), (int)text.size(), &size) != 0;
}

bool Gdi::GetTextExtent(const wchar_t* text, SIZE& size) {
    if (!text)
        text = L"";
    return GetTextExtentPoint32W(hdc, text, (int)wcslen(text), &size) != 0;
}

int Gdi::GetTextWidth(const wchar_t* text) {
    SIZE size;
    // size is set only when the measuring succeeds, so it is not read otherwise.
    return GetTextExtent(text, size) ? size.cx : 0;
}

bool Gdi::GetTextMetrics(TEXTMETRICW& metrics) {
    return ::GetTextMetricsW(hdc, &metrics) != 0;
}

// The added 1 puts an odd spare pixel on the left and top: text 31 wide in a rectangle from 0 to
// 100 starts at 35. Text larger than the rectangle sticks out on both sides.
void Gdi::TextOutCentered(const RECT& rect, const wchar_t* text) {
    if (!text)
        return;
    int length = (int)wcslen(text);
    SIZE size = {};
    GetTextExtentPoint32W(hdc, text, length, &size);
    SetTextAlign(0); // records the alignment in force, for release
    UINT previous = ::SetTextAlign(hdc, TA_LEFT);
    ::TextOutW(hdc, (rect.left + rect.right - size.cx + 1) / 2, (rect.top + rect.bottom - size.cy + 1) / 2,
               text, length);
    ::SetTextAlign(hdc, previous);
}

bool Gdi::TextOut(int x, int y, const wchar_t* characters, int count) {
    return ::TextOutW(hdc, x, y, characters, count) != 0;
}

bool Gdi::TextOut(int x, int y, const std::wstring& text) {
    if (text.empty())
        return true;
    return ::TextOutW(hdc, x, y, text.c_str(), (int)text.size()) != 0;
}

bool Gdi::TextOut(int x, int y, const wchar_t* text) {
    if (!text || !*text)
        return true;
    return ::TextOutW(hdc, x, y, text, (int)wcslen(text)) != 0;
}

bool Gdi::TextOutEllipsis(int x, int y, const wchar_t* text, int width, bool centred) {
    if (width <= 0)
        return false;
    if (!text || !*text)
        return true;
    std::wstring buffer;
    try {
        // Leaves room for the dots, so the cutting loop, which runs outside the try, does not have
        // to allocate.
        buffer.reserve(wcslen(text) + 6);
        buffer = text;
    } catch (const std::bad_alloc&) {
        return false; // painting goes on without this text
    }
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(hdc, &metrics);
    // Without metrics a one-pixel average keeps the arithmetic defined.
    int average = std::max(1, (int)metrics.tmAveCharWidth);
    width = std::max(width, 2 * average);

    SIZE size = {};
    GetTextExtentPoint32W(hdc, buffer.c_str(), (int)buffer.size(), &size);
    // At least one character stays before the "...", also in the narrowest width.
    int cut = std::max(1, std::min((int)buffer.size(), width / average - 2));
    // One and a half average characters stay free. With an average of 8 and a width of 100 the
    // limit is 88 and the first cut keeps at most 10 characters.
    int limit = width - average / 2 - average;
    while (size.cx > limit && cut > 0) {
        // Drops the dots of the previous round together with one more character. The last round
        // keeps one character and is drawn whatever its width.
        buffer.resize(cut);
        buffer += L"...";
        GetTextExtentPoint32W(hdc, buffer.c_str(), (int)buffer.size(), &size);
        --cut;
    }
    // This is a left edge, so it counts on left alignment being in force.
    int left = centred ? x + (width - size.cx) / 2 : x;
    ::TextOutW(hdc, left, y, buffer.c_str(), (int)buffer.size());
    return true;
}

int Gdi::LayoutLines(const wchar_t* text, int width, int alignment, std::vector<TextLine>& lines) {
    if (!text)
        text = L"";
    const size_t n = wcslen(text);
    TextExtent extent(hdc);
    auto skipSpaces = [&](size_t at) {
        while (at < n && text[at] == L' ')
            ++at;
        return at;
    };

    int count = 0;
    int y = 0;
    size_t pos = skipSpaces(0);
    // The body runs once even for empty text, which gives one empty record.
    do {
        const size_t start = pos;
        size_t lineEnd = start;
        size_t scan = start;
        int words = 0;
        bool ended = false;
        for (;;) {
            const wchar_t* found = wcschr(text + scan, L' ');
            size_t space = found ? (size_t)(found - text) : n;
            if (space >= n || space == n - 1) {
                ended = true;
                break;
            }
            // Measured from the start of the line, inner spaces included; a piece exactly as wide
            // as width already counts as too wide.
            if (extent.Width(text + start, space - start) >= width) {
                if (words == 0)
                    lineEnd = space; // a word wider than the width stands alone
                break;
            }
            lineEnd = space;
            ++words;
            scan = skipSpaces(space + 1);
        }
        size_t next = ended ? n : lineEnd;
        if (ended)
            lineEnd = n;
        while (lineEnd > start && text[lineEnd - 1] == L' ')
            --lineEnd;
        // A line that breaks early holds at least one word, so pos moves forward each round and
        // the loop ends.
        pos = skipSpaces(next);
        const bool last = pos >= n;

        TextLine line;
        line.text.assign(text + start, lineEnd - start);
        SIZE size = {};
        GetTextExtentPoint32W(hdc, line.text.c_str(), (int)line.text.size(), &size);
        line.y = y;
        switch (alignment) {
        case 1:
            line.x = width - size.cx;
            break;
        case 2:
            line.x = (width - size.cx) / 2;
            break;
        case 3:
            // The gaps between the words taken; a line without gaps has nothing to spread.
            if (!last && words > 1) {
                // Three words measuring 80 with their spaces, in a width of 100, leave 20 to
                // spread over 2 gaps. A run of several spaces counts as one gap.
                line.extra = width - size.cx;
                line.gaps = words - 1;
            }
            break;
        default:
            break;
        }
        y += size.cy;
        lines.push_back(std::move(line));
        ++count;
    } while (pos < n);
    return count;
}

} // namespace CG
