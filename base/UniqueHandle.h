#pragma once
// The one owner of every system handle: Sys::UniqueHandle<Traits> holds at most one handle and
// releases it exactly once, when it is reset, replaced or goes out of scope. It can be moved but
// not copied, so a handle always has exactly one owner.
//
// A traits class tells the kind of handle:
//   using Type = ...;                  the handle type
//   static Type Invalid();             the value that means "no handle"
//   static bool IsValid(Type handle);  whether a value is a handle to release
//   static void Close(Type handle);    releases a valid handle
//
// Header only: a kind's release function is referred to only where that kind is used, so this
// header adds no library to what includes it. The kernel's handles, memory and registry keys are
// here; the drawing system's objects are in base/GdiHandles.h, image lists and menus in
// win/Handles.h.
#include <windows.h>

#include <utility>

namespace Sys {

template <typename Traits> class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept : handle(Traits::Invalid()) {}
    // Takes ownership of handle (an invalid value makes an empty owner).
    explicit UniqueHandle(Type handle) noexcept : handle(handle) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    // The handle, still owned here (the invalid value when empty).
    Type get() const noexcept { return handle; }
    bool is_valid() const noexcept { return Traits::IsValid(handle); }
    explicit operator bool() const noexcept { return is_valid(); }

    // Releases the handle held, unless it is the one given, and takes ownership of the new one.
    void reset(Type owned = Traits::Invalid()) noexcept {
        Type old = std::exchange(handle, owned);
        if (old != owned && Traits::IsValid(old))
            Traits::Close(old);
    }
    // Gives the handle up without releasing it: the caller owns it from now on.
    Type release() noexcept { return std::exchange(handle, Traits::Invalid()); }
    void swap(UniqueHandle& other) noexcept { std::swap(handle, other.handle); }

private:
    Type handle;
};

// Handles whose empty value is null.
template <typename T> struct NullHandleTraits {
    using Type = T;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type handle) noexcept { return handle != nullptr; }
};

// A kernel object that CreateFileW and its kind give: INVALID_HANDLE_VALUE when none. Null is
// never a handle either, so an owner given null releases nothing.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type handle) noexcept { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
    static void Close(Type handle) noexcept { CloseHandle(handle); }
};

// A kernel object whose functions give null when none: threads, events, mappings.
struct KernelHandleTraits : NullHandleTraits<HANDLE> {
    static void Close(Type handle) noexcept { CloseHandle(handle); }
};

// A search of FindFirstFileW.
struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type handle) noexcept { return handle != INVALID_HANDLE_VALUE; }
    static void Close(Type handle) noexcept { FindClose(handle); }
};

// Memory of GlobalAlloc; it must be unlocked before it goes.
struct GlobalMemoryTraits : NullHandleTraits<HGLOBAL> {
    static void Close(Type handle) noexcept { GlobalFree(handle); }
};

// Memory of LocalAlloc, and the buffers the system allocates that way (FormatMessageW).
struct LocalMemoryTraits : NullHandleTraits<HLOCAL> {
    static void Close(Type handle) noexcept { LocalFree(handle); }
};

// A key of the registry that RegOpenKeyExW or RegCreateKeyExW opened.
struct RegistryKeyTraits : NullHandleTraits<HKEY> {
    static void Close(Type handle) noexcept { RegCloseKey(handle); }
};

using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFind = UniqueHandle<FindHandleTraits>;
using UniqueGlobal = UniqueHandle<GlobalMemoryTraits>;
using UniqueLocal = UniqueHandle<LocalMemoryTraits>;
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;

} // namespace Sys
