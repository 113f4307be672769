#pragma once
// Physical lengths to pixels, the standard icon sizes, integers with thousands separators, and
// sizes in bytes for messages.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// LOGPIXELSY of a device context read in a neutral state (no world transform, origin at zero), so
// that no transform of the painting code can affect it.
int NeutralLogPixelsY(HDC dc);
// Logical pixels per inch of the display (vertical), computed once for the process.
int GetDisplayDpi();
// A length in centimetres as display pixels, rounded half up.
int CmToPixels(double cm);

// The standard icon sizes, ascending; the table that callers pass to NearestSize.
extern const int StandardIconSizes[10];
// The table entry nearest to target; on equal distance the later (larger) entry wins.
int NearestSize(const int table[10], int target);
// The icon size of the windows: the standard size nearest to 0.42333 cm (16 at 96 dpi).
int StandardIconSize();

// Writes value with "," between groups of three digits, cut to fit the buffer (size in characters).
void FormatThousands(int value, wchar_t* buffer, size_t size);

// A size for a message: "900 bytes", "12.5 KB", "300 MB", "1.2 GB" (units of 1024).
std::wstring ByteSizeText(uint64_t bytes);
