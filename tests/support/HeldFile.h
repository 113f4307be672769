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

// Holds a folder open with no sharing: no other open of it, a listing included, succeeds while
// it is held, as when another program has it open so.
class HeldFolder {
public:
    explicit HeldFolder(const std::wstring& path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    bool IsHeld() const { return handle.is_valid(); }
    void Release() { handle.reset(); }

private:
    Sys::UniqueFile handle;
};
