#include "engine/DiffTree.h"

#include "engine/NameOrder.h"

DiffNameKey::DiffNameKey(const wchar_t* text) {
    int length = 0;
    if (text)
        for (; length < NAME_SIZE - 1 && text[length]; ++length)
            name[length] = text[length];
    name[length] = 0;
}

int DiffNameKey::Compare(const wchar_t* a, const wchar_t* b) {
    return CompareNames(a, b, NAME_SIZE);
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
