#pragma once
// The time-left text from a percent done and the seconds elapsed.
#include <cstddef>
#include <cstdint>

namespace Mt {

// Writes the status text into text (always zero-terminated, cut to size) and returns the percent
// to show: 0 while initializing or animating, 100 when nothing is left, else the percent (at
// most 99.9). animationCounter is the number of stars shown while the percent is still 0.
double TimeLeftText(double percent, double elapsedSeconds, int32_t& animationCounter, wchar_t* text,
                    size_t size);

} // namespace Mt
