/*
 * Picks a row's text colour and writes its size text without keeping any state. RowTextColor sends
 * folders and files to separate rules, and in each the first test that matches wins, so the order
 * of the tests is the order of importance.
 */
#include "app/DifferencePaintRules.h"

#include "base/Units.h"
#include "engine/SyncActions.h"

#include <cstdio>

namespace {
const COLORREF UNRESOLVED_COLOR = RGB(255, 0, 50);
const COLORREF WARNING_COLOR = RGB(255, 0, 0);
const COLORREF COPY_COLOR = RGB(0, 0, 0);
const COLORREF EXCLUDED_COLOR = RGB(30, 120, 30);
const COLORREF EMPTY_FOLDER_COLOR = RGB(190, 190, 190);
const COLORREF UNCHANGED_COLOR = RGB(190, 190, 200);

COLORREF FolderColor(const DiffRecord& node) {
    if (node.state == DiffState::FOLDER_NONE)
        return UNRESOLVED_COLOR;
    if (node.Has(DiffFlag::EXCLUDED))
        return EXCLUDED_COLOR;
    // Warning is tested before copy, so a folder carrying both flags shows red.
    if (node.Has(DiffFlag::HAS_WARNING))
        return WARNING_COLOR;
    if (node.Has(DiffFlag::HAS_COPY))
        return COPY_COLOR;
    if (node.Has(DiffFlag::EMPTY_FOLDER))
        return EMPTY_FOLDER_COLOR;
    return UNCHANGED_COLOR;
}

COLORREF FileColor(const DiffRecord& node) {
    // An unresolved file keeps its warning colour even when excluded: it still needs a look.
    if (node.state == DiffState::FILE_UNRESOLVED)
        return UNRESOLVED_COLOR;
    if (node.Has(DiffFlag::EXCLUDED))
        return EXCLUDED_COLOR;
    const SyncAction* action = FindSyncAction(node.state);
    // A state without a sync action changes nothing, hence the grey.
    if (!action)
        return UNCHANGED_COLOR;
    return action->warning ? WARNING_COLOR : COPY_COLOR;
}
} // namespace

COLORREF RowTextColor(const DiffRecord& node) {
    return node.IsFolder() ? FolderColor(node) : FileColor(node);
}

void FormatSizeText(uint64_t size, wchar_t (&text)[SIZE_TEXT_SIZE]) {
    // The limit keeps the cast to int within range.
    if (size <= 999999999u)
        FormatThousands(int(size), text, SIZE_TEXT_SIZE);
    else
        _snwprintf(text, SIZE_TEXT_SIZE - 1, L"%llu", (unsigned long long)size);
    // _snwprintf writes no terminator when the text fills the count it was given.
    text[SIZE_TEXT_SIZE - 1] = 0;
}
