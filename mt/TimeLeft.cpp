#include "mt/TimeLeft.h"

#include <cstdio>
#include <cwchar>

namespace Mt {
namespace {

constexpr int32_t MAX_STARS = 22;

void Write(wchar_t* text, size_t size, const wchar_t* format, long long a, long long b = 0) {
    if (size == 0)
        return;
    int n = swprintf(text, size, format, a, b);
    if (n < 0) // cut to fit: swprintf leaves no guaranteed terminator when the text is too long
        text[size - 1] = L'\0';
}

// Whole seconds of a double, kept inside the range of the integer so that a clock reading that
// failed cannot make the conversion undefined.
long long Truncate(double seconds) {
    const double limit = 9.0e18;
    if (!(seconds < limit))
        return seconds != seconds ? 0 : static_cast<long long>(limit);
    if (seconds < -limit)
        return -static_cast<long long>(limit);
    return static_cast<long long>(seconds);
}

} // namespace

double TimeLeftText(double percent, double elapsedSeconds, int32_t& animationCounter, wchar_t* text,
                    size_t size) {
    if (size == 0 || text == nullptr)
        return 0;
    text[0] = L'\0';
    if (elapsedSeconds == 0) {
        Write(text, size, L"Initializing...", 0);
        return 0;
    }
    if (percent == 0) {
        if (++animationCounter > MAX_STARS)
            animationCounter = 0;
        size_t stars = static_cast<size_t>(animationCounter);
        if (stars > 63)
            stars = 63;
        if (stars > size - 1)
            stars = size - 1;
        for (size_t i = 0; i < stars; ++i)
            text[i] = L'*';
        text[stars] = L'\0';
        return 0;
    }
    if (percent > 100)
        percent = 99.9;
    // A clock set back (by hand, or an hour at the end of summer time) or a failed reading of
    // the current time: there is no estimate to give, only the progress.
    if (elapsedSeconds < 0)
        return percent;

    long long left = Truncate((100 - percent) * elapsedSeconds / percent);
    long long hours = left / 3600;
    long long rest = left - hours * 3600;
    long long minutes = rest / 60;
    long long seconds = rest - minutes * 60;
    long long days = hours / 24;
    long long hourPart = hours - days * 24;

    if (left == 0)
        return 100;
    if (left < 60) {
        Write(text, size, L"Time left: %lld seconds", left);
    } else if (left < 3600) {
        long long rounded = minutes + (seconds > 5 ? 1 : 0);
        if (rounded == 1)
            Write(text, size, L"Time left: 1 minute", 0);
        else
            Write(text, size, L"Time left: %lld minutes", rounded);
    } else if (left < 86400) {
        if (hours == 1)
            Write(text, size, minutes == 1 ? L"Time left: %lld hr+%lld min" : L"Time left: %lld hr+%lld mins",
                  hours, minutes);
        else
            Write(text, size,
                  minutes == 1 ? L"Time left: %lld hrs+%lld min" : L"Time left: %lld hrs+%lld mins", hours,
                  minutes);
    } else if (days == 1) {
        Write(text, size, hourPart == 1 ? L"Time left: %lld day+%lld hr" : L"Time left: %lld day+%lld hrs",
              days, hourPart);
    } else {
        Write(text, size, hourPart == 1 ? L"Time left: %lld days+%lld hr" : L"Time left: %lld days+%lld hrs",
              days, hourPart);
    }
    return percent;
}

} // namespace Mt
