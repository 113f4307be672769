#pragma once
// An icon that owns its handle and knows the size it was loaded at (0 means not given).
#include "base/GdiHandles.h"

#include <windows.h>

class SizedIcon {
public:
    SizedIcon() = default;
    SizedIcon(const SizedIcon&) = delete;
    SizedIcon& operator=(const SizedIcon&) = delete;
    SizedIcon(SizedIcon&& other) noexcept;
    SizedIcon& operator=(SizedIcon&& other) noexcept;

    // Loads icon resource id of the module (the program when null) at cx x cy; an entry that fails
    // to load is left empty.
    bool Load(int id, int cx, int cy, HINSTANCE module = nullptr);
    // Takes ownership of an icon drawn at cx x cy.
    void Attach(HICON handle, int cx, int cy);
    void Destroy();

    HICON GetHandle() const { return icon.get(); }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

private:
    int width = 0;
    int height = 0;
    Sys::UniqueIcon icon;
};
