#pragma once
// Holds a file open with no sharing, as another program in the middle of its work would.
#include "base/UniqueHandle.h"

#include <windows.h>

#include <string>

class HeldFile {
public:
    explicit HeldFile(const std::wstring& path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                             nullptr)) {}
    bool IsHeld() const { return handle.is_valid(); }

private:
    Sys::UniqueFile handle;
};
