#pragma once
// A check that a file holds exactly some bytes, whose failure stays readable whatever the file
// holds: a file of gigabytes where a few bytes were expected is told by its size and its first
// bytes, never read whole into memory or into the failure message.
#include "base/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

// Printable ASCII as it is, every other byte as \xNN, at most limit bytes and then "...".
inline std::string ShownBytes(const std::string& bytes, size_t limit = 48) {
    std::string text = "\"";
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            text += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    text += bytes.size() > limit ? "\"..." : "\"";
    return text;
}

// Up to count bytes from the file's current position.
inline std::string ReadUpTo(HANDLE file, size_t count) {
    std::string bytes(count, '\0');
    DWORD got = 0;
    if (count == 0 || !::ReadFile(file, &bytes[0], DWORD(count), &got, nullptr))
        got = 0;
    bytes.resize(got);
    return bytes;
}

inline ::testing::AssertionResult HoldsContent(const std::wstring& path, const std::string& expected) {
    Sys::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    if (!file)
        return ::testing::AssertionFailure()
               << "the file cannot be opened (error " << GetLastError() << ") instead of holding "
               << expected.size() << " bytes " << ShownBytes(expected);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size))
        return ::testing::AssertionFailure()
               << "the file's size cannot be read (error " << GetLastError() << ")";
    if (uint64_t(size.QuadPart) != expected.size())
        return ::testing::AssertionFailure() << "the file holds " << size.QuadPart << " bytes starting "
                                             << ShownBytes(ReadUpTo(file.get(), 16)) << " instead of "
                                             << expected.size() << " bytes " << ShownBytes(expected);
    // As many bytes as expected: compared block by block, told by the first that differs.
    constexpr size_t BLOCK = 1 << 20;
    for (size_t at = 0; at < expected.size(); at += BLOCK) {
        const std::string block = ReadUpTo(file.get(), std::min(BLOCK, expected.size() - at));
        if (block.size() != std::min(BLOCK, expected.size() - at))
            return ::testing::AssertionFailure() << "the file cannot be read at byte " << at;
        if (expected.compare(at, block.size(), block) != 0) {
            size_t differs = 0;
            while (block[differs] == expected[at + differs])
                ++differs;
            return ::testing::AssertionFailure() << "the file differs from byte " << at + differs << ": "
                                                 << ShownBytes(block.substr(differs)) << " instead of "
                                                 << ShownBytes(expected.substr(at + differs));
        }
    }
    return ::testing::AssertionSuccess();
}
