#pragma once
// Two real folders of every kind of difference a comparison tells: equal, newer on either side,
// on one side only, the same size and time with other bytes, nested folders on one side only, a
// text changed in a few lines and a binary file of other bytes, with roots of a length asked for.
#include "tests/support/TempDir.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace MixedFolders {

constexpr int64_t T0 = 1500000000;

// A folder side whose path has exactly the length asked for (at least 4), under C:\ (the prefix's
// own drive, so that the shortest roots can be had): "C:\" + padding + side letter, or with a
// folder of its own around it when there is room. Test programs that run at the same time use
// side letters and padding of their own.
inline std::wstring RootOfLength(size_t length, wchar_t side, wchar_t pad) {
    if (length <= 5)
        return L"C:\\" + std::wstring(length - 4, pad) + side;
    return L"C:\\" + std::wstring(length - 5, pad) + L"\\" + side;
}

// The file with its folders made first, and its last-write time.
inline bool Write(const std::wstring& path, const std::string& content, int64_t time) {
    const size_t slash = path.find_last_of(L'\\');
    for (size_t at = 3; at < slash; ++at)
        if (path[at] == L'\\')
            CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    return WriteBytes(path, content) && SetWriteTimeOf(path, time);
}

inline std::string Lines(int count, int changedEvery) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text +=
            "line " + std::to_string(i) + (changedEvery && i % changedEvery == 0 ? " changed" : "") + "\n";
    return text;
}

// The right side's only tree is rightonlydir\DEEP\INNER\d.txt, its inner names given.
inline bool Make(const std::wstring& left, const std::wstring& right, const std::wstring& deep,
                 const std::wstring& inner) {
    bool ok = true;
    auto both = [&](const std::wstring& name, const std::string& l, int64_t tl, const std::string& r,
                    int64_t tr) {
        ok = Write(left + L"\\" + name, l, tl) && ok;
        ok = Write(right + L"\\" + name, r, tr) && ok;
    };
    both(L"same.txt", "same", T0, "same", T0);
    both(L"newer-left.txt", "left is newer", T0 + 100, "left was older", T0);
    both(L"newer-right.txt", "right was older", T0, "right is newer", T0 + 100);
    ok = Write(left + L"\\left-only.txt", "left only", T0) && ok;
    ok = Write(right + L"\\right-only.txt", "right only", T0) && ok;
    both(L"samesize.dat", "AAAAAAAA", T0, "BBBBBBBB", T0);
    both(L"sub\\a.txt", "a old", T0, "a new", T0 + 50);
    both(L"sub\\inner\\b.txt", "b", T0, "b", T0);
    ok = Write(left + L"\\leftonlydir\\x\\f1.txt", "f1", T0) && ok;
    ok = Write(left + L"\\leftonlydir\\f2.txt", "f2", T0) && ok;
    ok = Write(right + L"\\rightonlydir\\" + deep + L"\\" + inner + L"\\d.txt", "d", T0) && ok;
    both(L"notes.txt", Lines(300, 0), T0, Lines(300, 97), T0 + 200);
    both(L"photo.jpg", std::string(3000, '\x11'), T0 + 300, std::string(3000, '\x22'), T0);
    return ok;
}

} // namespace MixedFolders
