/*
 * Splits text into lines or '#'-separated items and converts between wide and byte strings. The
 * splitters fill a container given by the caller and accept null, which they treat like empty
 * text.
 */
#include "base/Strings.h"

#include <windows.h>

#include <cwchar>

// An ending separator adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
void SplitLines(const wchar_t* text, std::vector<std::wstring>& lines) {
    lines.clear();
    if (!text || !*text)
        return;
    size_t cr = 0, lf = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == 13)
            ++cr;
        else if (*p == 10)
            ++lf;
    }
    if (cr == 0 && lf == 0) {
        lines.emplace_back(text);
        return;
    }
    // Carriage returns separate lines only where there is no line feed at all.
    const wchar_t separator = lf == 0 ? 13 : 10;
    std::wstring line;
    line.reserve(16384);
    for (const wchar_t* p = text; *p; ++p) {
        // With line feeds as separator, carriage returns are dropped wherever they stand, so
        // "\r\n" counts as one break.
        if (*p == separator) {
            lines.push_back(line);
            line.clear();
        } else if (*p != 13) {
            line.push_back(*p);
        }
    }
    if (!line.empty())
        lines.push_back(line);
}

namespace {
// "a##b#" yields "a", "" and "b": an empty item survives between separators but not at the end.
template <typename Add> void SplitHash(const wchar_t* text, Add add) {
    std::wstring item;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'#') {
            add(item);
            item.clear();
        } else {
            item.push_back(*p);
        }
    }
    if (!item.empty())
        add(item);
}
} // namespace

// Items are added behind those already in the list; only null or empty text clears it.
void SplitHashList(const wchar_t* text, std::vector<std::wstring>& list) {
    if (!text || !*text) {
        list.clear();
        return;
    }
    SplitHash(text, [&](const std::wstring& item) { list.push_back(item); });
}

void SplitHashSet(const wchar_t* text, std::set<std::wstring>& set) {
    if (!text || !*text) {
        set.clear();
        return;
    }
    SplitHash(text, [&](const std::wstring& item) { set.insert(item); });
}

// Keeps the low byte of each character, so text beyond U+00FF is not preserved: U+20AC becomes
// 0xAC. The result is the caller's own string.
std::string& ToNarrow(const wchar_t* text, std::string& out) {
    out.clear();
    if (!text)
        return out;
    for (const wchar_t* p = text; *p; ++p)
        out.push_back((char)(*p & 0xFF));
    return out;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty())
        return std::string();
    // The first call only measures. As the length is passed in, no terminator is counted or
    // written.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty())
        return std::wstring();
    // One malformed sequence makes the whole result empty, so a caller cannot tell bad bytes from
    // no bytes by the result alone.
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
    if (size <= 0)
        return std::wstring();
    std::wstring text(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), &text[0], size);
    return text;
}
