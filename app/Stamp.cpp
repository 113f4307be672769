#include "app/Stamp.h"

#include <cstdio>
#include <ctime>

namespace {
const wchar_t* const weekdays[7] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
const wchar_t* const months[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                   L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
} // namespace

bool LocalStampText(int64_t t, wchar_t (&text)[STAMP_SIZE]) {
    text[0] = 0;
    __time64_t value = t;
    tm local = {};
    // The run time refuses times before 1970 and far in the future; such a date shows as empty.
    if (_localtime64_s(&local, &value) != 0)
        return false;
    if (local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11)
        return false;
    // English names whatever the locale, so that the date texts can be taken apart by position.
    _snwprintf(text, STAMP_SIZE - 1, L"%ls %ls %02d %02d:%02d:%02d %04d", weekdays[local.tm_wday],
               months[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
               local.tm_year + 1900);
    text[STAMP_SIZE - 1] = 0;
    return true;
}

const wchar_t* MonthAbbreviation(int month) {
    return month >= 0 && month < 12 ? months[month] : L"";
}

int64_t CurrentTimeSeconds() {
    return _time64(nullptr);
}
