#pragma once
// Sys::File: a binary file channel that owns one file handle. The caller opens the file with
// CreateFileW and hands the handle over; the object closes it.
#include "base/UniqueHandle.h"
#include "settings/SysInterfaces.h"

#include <windows.h>

namespace Sys {

class File final : public IStorer, public IChannel, public ITextWriterA, public ITextWriterW {
public:
    File() = default;
    explicit File(HANDLE handle) : handle(handle) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&&) noexcept = default;
    File& operator=(File&&) noexcept = default;

    int Read(void* buffer, int byteCount) override;
    int Write(const void* buffer, int byteCount) override;
    bool WriteText(const char* text) override;
    bool WriteText(const wchar_t* text) override;

    // Reads one byte: true when exactly one byte came, and then value is whether it is non-zero.
    bool ReadBool(bool& value);
    // Bytes from the file pointer to the end of the file; -1 when that cannot be told.
    long long Remaining() const;

    bool IsOpen() const { return handle.is_valid(); }
    HANDLE Handle() const { return handle.get(); }
    void Close() { handle.reset(); }
    // Gives up ownership: the caller closes the handle.
    HANDLE Release() { return handle.release(); }

private:
    UniqueFile handle;
};

} // namespace Sys
