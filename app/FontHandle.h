#pragma once
// Owns one font handle made by the "Arial" font functions and deletes it.
#include <windows.h>

class FontHandle {
public:
    FontHandle() = default;
    ~FontHandle() { Reset(); }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;

    // The functions that make fonts replace the handle they are given.
    HFONT& Ref() { return handle; }
    HFONT Get() const { return handle; }
    void Reset() {
        if (handle)
            DeleteObject(handle);
        handle = nullptr;
    }

private:
    HFONT handle = nullptr;
};
