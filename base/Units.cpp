/*
 * Turns centimetres into display pixels, picks an icon size from a table, and writes integers and
 * byte counts as text. The length functions rest on GetDisplayDpi, which measures through
 * NeutralLogPixelsY on its first call and keeps the answer in displayDpi. The text functions share
 * no state.
 */
#include "base/Units.h"

#include "base/GdiHandles.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {
// Zero means not measured yet. GetDisplayDpi stores only positive values, so a failed measurement
// is kept as 96 and not tried again.
std::atomic<int> displayDpi{0};
}

int NeutralLogPixelsY(HDC dc) {
    int saved = SaveDC(dc);
    // ModifyWorldTransform works only in advanced graphics mode, so the mode comes first.
    // RestoreDC then takes back mode, transform and origin together.
    SetGraphicsMode(dc, GM_ADVANCED);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    int pixels = GetDeviceCaps(dc, LOGPIXELSY);
    RestoreDC(dc, saved);
    return pixels;
}

int GetDisplayDpi() {
    int cached = displayDpi.load();
    if (cached != 0)
        return cached;
    int dpi = 96;
    Sys::UniqueDc ic(CreateICW(L"DISPLAY", nullptr, nullptr, nullptr));
    if (ic) {
        dpi = NeutralLogPixelsY(ic.get());
        ic.reset();
        if (dpi <= 0)
            dpi = 96;
    }
    displayDpi.store(dpi);
    return dpi;
}

int CmToPixels(double cm) {
    // At 96 dpi, 0.42333 cm gives 15.9999, plus 0.5 is 16.4999, cut to 16.
    return (int)(GetDisplayDpi() * cm / 2.54 + 0.5);
}

const int StandardIconSizes[10] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

int NearestSize(const int table[10], int target) {
    int best = table[0];
    long long bestDistance = std::llabs((long long)table[0] - target);
    for (int i = 1; i < 10; ++i) {
        long long distance = std::llabs((long long)table[i] - target);
        // The "<=" lets the later entry win a tie: for 18, both 16 and 20 are 2 away and 20 is
        // taken.
        if (distance <= bestDistance) {
            best = table[i];
            bestDistance = distance;
        }
    }
    return best;
}

int StandardIconSize() {
    return NearestSize(StandardIconSizes, CmToPixels(0.42333));
}

void FormatThousands(int value, wchar_t* buffer, size_t size) {
    if (!buffer || size == 0)
        return;
    // The magnitude in 64 bits, so that the most negative value has one too.
    int64_t m = value < 0 ? -(int64_t)value : (int64_t)value;
    wchar_t text[48];
    if (m < 1000 || m >= 1000000000) {
        swprintf(text, 48, L"%d", value);
    } else if (m < 1000000) {
        // The leading group carries the sign and the others come from the magnitude, so -1234
        // gives -1 and 234, written "-1,234".
        swprintf(text, 48, L"%d,%03d", value / 1000, (int)(m % 1000));
    } else {
        swprintf(text, 48, L"%d,%03d,%03d", value / 1000000, (int)((m % 1000000) / 1000), (int)(m % 1000));
    }
    size_t n = wcslen(text);
    // Keeps room for the terminator: "1,234" in a buffer of 4 becomes "1,2".
    if (n >= size)
        n = size - 1;
    wmemcpy(buffer, text, n);
    buffer[n] = 0;
}

std::wstring ByteSizeText(uint64_t bytes) {
    if (bytes < 1024)
        return std::to_wstring(bytes) + (bytes == 1 ? L" byte" : L" bytes");
    const wchar_t* units[] = {L"KB", L"MB", L"GB", L"TB"};
    double value = double(bytes) / 1024;
    size_t unit = 0;
    // Stops at the last unit, so larger sizes stay in TB. 13107200 bytes start as 12800 KB and
    // become 12.5 MB after one turn.
    while (value >= 1024 && unit + 1 < sizeof units / sizeof units[0]) {
        value /= 1024;
        ++unit;
    }
    wchar_t text[32];
    // A tenth below 100, as "12.5 MB"; whole units from there.
    swprintf(text, 32, value < 100 ? L"%.1f %ls" : L"%.0f %ls", value, units[unit]);
    return text;
}
