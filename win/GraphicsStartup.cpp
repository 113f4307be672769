/*
 * Keeps the process-wide GDI+ token and pairs each successful startup with one shutdown.
 */
#include "win/GraphicsStartup.h"

#include <windows.h>
#include <gdiplus.h>

namespace Win {

namespace {
bool started = false;
ULONG_PTR token = 0;
} // namespace

void StartGraphics() {
    if (started)
        return;
    Gdiplus::GdiplusStartupInput input;
    // A failed start leaves the flag false, so a later call tries again.
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok)
        started = true;
}

void StopGraphics() {
    if (!started)
        return;
    Gdiplus::GdiplusShutdown(token);
    started = false;
    token = 0;
}

bool GraphicsStarted() {
    return started;
}

} // namespace Win
