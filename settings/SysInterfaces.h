#pragma once
// The framework's channel interfaces that Sys::File implements. Their operations are declared in
// a fixed order; the destructors are protected so that no one deletes through an interface.

namespace Sys {

// Something that stores and gives back bytes.
class IStorer {
public:
    // One read or write of that many bytes: the bytes transferred, or -1 when the call failed.
    virtual int Read(void* buffer, int byteCount) = 0;
    virtual int Write(const void* buffer, int byteCount) = 0;

protected:
    ~IStorer() = default;
};

// A two-way byte channel.
class IChannel {
public:
    virtual int Read(void* buffer, int byteCount) = 0;
    virtual int Write(const void* buffer, int byteCount) = 0;

protected:
    ~IChannel() = default;
};

// Takes 8-bit text.
class ITextWriterA {
public:
    // True when all of the string's bytes were written; an empty string writes nothing.
    virtual bool WriteText(const char* text) = 0;

protected:
    ~ITextWriterA() = default;
};

// Takes UTF-16 text.
class ITextWriterW {
public:
    // True when all of the string's units (2 bytes each) were written; an empty string writes nothing.
    virtual bool WriteText(const wchar_t* text) = 0;

protected:
    ~ITextWriterW() = default;
};

} // namespace Sys
