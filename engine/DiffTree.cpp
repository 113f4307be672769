#include "engine/DiffTree.h"

#include <cwchar>

namespace {
inline wchar_t FoldAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c;
}
} // namespace

DiffNameKey::DiffNameKey(const wchar_t* text) {
    int length = 0;
    if (text)
        for (; length < NAME_SIZE - 1 && text[length]; ++length)
            name[length] = text[length];
    name[length] = 0;
}

int DiffNameKey::Compare(const wchar_t* a, const wchar_t* b) {
    for (int i = 0; i < NAME_SIZE; ++i) {
        const wchar_t x = FoldAscii(a[i]);
        const wchar_t y = FoldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

void DiffRecord::Reset() {
    flags = 0;
    state = FILE_UNRESOLVED;
    icon = 0;
    depth = 0;
    folderIndex = -1;
    sizeLeft = 0;
    sizeRight = 0;
    timeLeft = 0;
    timeRight = 0;
    files.clear();
    folders.clear();
}

void DiffRecord::TakeOtherSide(bool toLeft) {
    if (toLeft) {
        flags |= ON_LEFT;
        timeLeft = timeRight;
        sizeLeft = sizeRight;
    } else {
        flags |= ON_RIGHT;
        timeRight = timeLeft;
        sizeRight = sizeLeft;
    }
}
