#pragma once
// What a row of the comparison view looks like, decided from the node alone: the text colour and
// the size text. The painting itself is Difference::PaintCell (DifferencePaint.cpp).
#include "engine/DiffTree.h"

#include <windows.h>

#include <cstdint>

// Room for a size text: ten digits, three separators and the terminator.
constexpr int SIZE_TEXT_SIZE = 16;

// Colour of both sides of a row: red for deletions and overwrites of newer files, black for copies,
// green for a temporarily excluded entry, grey for what stays as it is.
COLORREF RowTextColor(const DiffRecord& node);

// Sizes up to 999,999,999 with thousands separators, larger ones as plain digits; the value is the
// node's unsigned 32-bit size, so sizes of 2 GiB and more stay positive.
void FormatSizeText(uint32_t size, wchar_t (&text)[SIZE_TEXT_SIZE]);
