/*
 * Gives tree keys their own text blocks and resets a record or mirrors one side's time and size
 * onto the other.
 */
#include "engine/DiffTree.h"

#include "engine/NameOrder.h"

#include <cwchar>

const wchar_t DiffNameKey::EMPTY_NAME[1] = {0};

DiffNameKey::DiffNameKey(const wchar_t* text) : name(EMPTY_NAME) {
    size_t length = 0;
    // The limit is tested before the character is read, so 259 characters are kept and longer text
    // is cut.
    if (text)
        for (; length < size_t(NAME_SIZE - 1) && text[length]; ++length) {
        }
    if (length == 0)
        return;
    wchar_t* copy = new wchar_t[length + 1];
    wmemcpy(copy, text, length);
    copy[length] = 0;
    name = copy;
}

DiffNameKey::~DiffNameKey() {
    // Compared by address: empty and moved-from keys point at the shared array, which must not be
    // freed.
    if (name != EMPTY_NAME)
        delete[] name;
}

int DiffNameKey::Compare(const wchar_t* a, const wchar_t* b) {
    return CompareNames(a, b, NAME_SIZE);
}

void DiffRecord::Reset() {
    flags = 0;
    state = DiffState::FILE_UNRESOLVED;
    icon = 0;
    depth = 0;
    folderIndex = -1;
    sizeLeft = 0;
    sizeRight = 0;
    timeLeft = 0;
    timeRight = 0;
    // Frees the whole subtree below.
    files.clear();
    folders.clear();
}

void DiffRecord::TakeOtherSide(bool toLeft) {
    if (toLeft) {
        flags |= DiffFlag::ON_LEFT;
        timeLeft = timeRight;
        sizeLeft = sizeRight;
    } else {
        flags |= DiffFlag::ON_RIGHT;
        timeRight = timeLeft;
        sizeRight = sizeLeft;
    }
}
