#pragma once
// Entry times as calendar text: "Www Mmm dd hh:mm:ss yyyy" in local time.
#include <cstdint>

constexpr int STAMP_SIZE = 32;

// Writes the 24-character form of t (seconds since 1970) into text; an empty text when the time
// cannot be converted. Returns whether it could.
bool LocalStampText(int64_t t, wchar_t (&text)[STAMP_SIZE]);

// The English three-letter name of month 0 (January) to 11, as the stamps write it.
const wchar_t* MonthAbbreviation(int month);

// Seconds since 1970 now, as the C run time reports them.
int64_t CurrentTimeSeconds();
