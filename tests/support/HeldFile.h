#pragma once
// Holds a file open with no sharing, as another program in the middle of its work would.
#include <windows.h>

#include <string>

class HeldFile {
public:
    explicit HeldFile(const std::wstring& path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                             nullptr)) {}
    ~HeldFile() {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsHeld() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};
