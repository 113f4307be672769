#pragma once
// What a row of the comparison view looks like, decided from the node alone: the text colour and
// the size text. The painting itself is Difference::PaintCell (DifferencePaint.cpp).
#include "engine/DiffTree.h"

#include <windows.h>

#include <cstdint>

// Room for a size text: the twenty digits of the largest 64-bit size and the terminator.
constexpr int SIZE_TEXT_SIZE = 24;

// Colour of both sides of a row: red for deletions and overwrites of newer files, black for copies,
// green for a temporarily excluded entry, grey for what stays as it is.
COLORREF RowTextColor(const DiffRecord& node);

// Sizes up to 999,999,999 with thousands separators, larger ones as plain digits (a 5 GB file is
// 5368709120).
void FormatSizeText(uint64_t size, wchar_t (&text)[SIZE_TEXT_SIZE]);
