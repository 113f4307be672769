#pragma once
// Shows the wait cursor while a long operation runs on the main thread; the previous cursor
// comes back when the object goes out of scope.
#include <windows.h>

namespace Win {

class HourGlassCursor {
public:
    HourGlassCursor() : previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) { ShowCursor(TRUE); }
    ~HourGlassCursor() {
        if (previous)
            SetCursor(previous);
        // Always: the constructor raised the display count in every case.
        ShowCursor(FALSE);
    }
    HourGlassCursor(const HourGlassCursor&) = delete;
    HourGlassCursor& operator=(const HourGlassCursor&) = delete;

private:
    HCURSOR previous;
};

} // namespace Win
