#include "engine/NameOrder.h"

#include <windows.h>

#include <cwchar>

namespace {

inline wchar_t FoldAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c;
}

// The system's own comparison of two tails; plain values should it ever fail.
int SystemCompare(const wchar_t* a, size_t lengthA, const wchar_t* b, size_t lengthB) {
    switch (CompareStringOrdinal(a, int(lengthA), b, int(lengthB), TRUE)) {
    case CSTR_LESS_THAN:
        return -1;
    case CSTR_EQUAL:
        return 0;
    case CSTR_GREATER_THAN:
        return 1;
    default:
        break;
    }
    const size_t n = lengthA < lengthB ? lengthA : lengthB;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
}

} // namespace

// ASCII letters fold to the same capitals in the system's table, so names are compared here
// until the first difference that involves another character; from there on the system decides.
// The result is the system's order for the whole names, at a fraction of the cost for the usual
// names of a large tree.
int CompareNames(const wchar_t* a, size_t lengthA, const wchar_t* b, size_t lengthB) {
    const size_t n = lengthA < lengthB ? lengthA : lengthB;
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = a[i];
        wchar_t y = b[i];
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return SystemCompare(a + i, lengthA - i, b + i, lengthB - i);
        x = FoldAscii(x);
        y = FoldAscii(y);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
}

int CompareNames(const wchar_t* a, const wchar_t* b, size_t limit) {
    for (size_t i = 0; i < limit; ++i) {
        wchar_t x = a[i];
        wchar_t y = b[i];
        if (x == y) {
            if (x == 0)
                return 0;
            continue;
        }
        if (x >= 0x80 || y >= 0x80)
            return SystemCompare(a + i, wcsnlen(a + i, limit - i), b + i, wcsnlen(b + i, limit - i));
        x = FoldAscii(x);
        y = FoldAscii(y);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
