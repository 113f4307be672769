// Explorer shows a program's version and icon from its resources: the program and its installer
// both carry the build's version and the program's icon.
#include "base/Version.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// A string of the file's version information (English, Unicode block); empty when missing.
std::wstring VersionString(const wchar_t* file, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0)
        return L"";
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data()))
        return L"";
    // The translation entry names the language and code page under which the strings are filed.
    // The pointer leads into data and is usable only as long as that buffer lives.
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < sizeof(Translation))
        return L"";
    wchar_t path[128];
    // Both numbers go in as four hex digits with leading zeros: language 0x0409 and code page 1200
    // give the block 040904b0.
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
             name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &length) || !value)
        return L"";
    // The value lies inside data, so it is copied into the returned string before the buffer is
    // freed.
    return value;
}

// Reads the binary version block, which is separate from the strings and can differ from them. On
// failure the result is all zeros, which cannot be told from a real version 0.0.0.0.
VS_FIXEDFILEINFO FixedInfo(const wchar_t* file) {
    VS_FIXEDFILEINFO info = {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    std::vector<char> data(size ? size : 1);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (size && GetFileVersionInfoW(file, 0, size, data.data()) &&
        VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        info = *fixed;
    return info;
}

} // namespace

TEST(VersionInfo, TheProgramAndItsInstallerCarryTheBuildsVersionAndTheProgramsIcon) {
    for (const wchar_t* file : {L"PairVane.exe", L"PairVane-" PV_VERSION_WTEXT L"-setup.exe"}) {
        SCOPED_TRACE(wcscmp(file, L"PairVane.exe") == 0 ? "the program" : "the installer");
        // Both names are relative, so the test must run in the folder that holds the two files; a
        // missing one ends the test here and not in a row of empty strings.
        ASSERT_NE(GetFileAttributesW(file), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(VersionString(file, L"ProductName"), L"PairVane");
        EXPECT_EQ(VersionString(file, L"ProductVersion"), PV_VERSION_WTEXT);
        EXPECT_EQ(VersionString(file, L"CompanyName"), L"The PairVane project");
        const VS_FIXEDFILEINFO fixed = FixedInfo(file);
        // The major number is the high word and the minor the low one: version 3.7 would be
        // 0x00030007. The two lower parts are expected to be zero.
        EXPECT_EQ(fixed.dwFileVersionMS, DWORD(MAKELONG(PV_VERSION_MINOR, PV_VERSION_MAJOR)));
        EXPECT_EQ(fixed.dwFileVersionLS, 0u);
        HICON large = nullptr;
        EXPECT_GE(ExtractIconExW(file, 0, &large, nullptr, 1), 1u);
        // An extracted icon belongs to the caller and has to be destroyed.
        if (large)
            DestroyIcon(large);
    }
    EXPECT_EQ(VersionString(L"PairVane.exe", L"OriginalFilename"), L"PairVane.exe");
}
