#pragma once
// Extensions of file names, as the filters and the file-type icons take them.
#include <cstddef>
#include <string>

// Longest extension kept, in characters.
constexpr size_t EXTENSION_LENGTH = 31;

// The characters after the last ".", A to Z folded to lower case, at most 31 of them; empty when
// the name has no "." or ends with one. Writes into ext (32 characters with the terminator) and
// returns its length.
inline size_t ExtensionOf(const wchar_t* name, wchar_t (&ext)[EXTENSION_LENGTH + 1]) {
    const wchar_t* dot = nullptr;
    for (const wchar_t* p = name; *p; ++p)
        if (*p == L'.')
            dot = p;
    size_t length = 0;
    if (dot) {
        for (const wchar_t* p = dot + 1; *p && length < EXTENSION_LENGTH; ++p)
            ext[length++] = (*p >= L'A' && *p <= L'Z') ? wchar_t(*p + 32) : *p;
    }
    ext[length] = 0;
    return length;
}

inline std::wstring ExtensionOf(const wchar_t* name) {
    wchar_t ext[EXTENSION_LENGTH + 1];
    size_t length = ExtensionOf(name, ext);
    return std::wstring(ext, length);
}
