#pragma once
// Names compared the way Windows file systems compare them: code unit by code unit after the
// system's upper-case mapping, so "Ärger.txt" and "ärger.txt" are one name, as are "a.txt" and
// "A.TXT". It is a total order, and the order in which the view lists entries.
#include <cstddef>
#include <string>

// Negative, 0 or positive for the first lengthA units of a against the first lengthB of b.
int CompareNames(const wchar_t* a, size_t lengthA, const wchar_t* b, size_t lengthB);
// Both texts terminated, each read at most up to limit units.
int CompareNames(const wchar_t* a, const wchar_t* b, size_t limit);
// The two are one name (or one path) to the file system.
inline bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareNames(a.c_str(), a.length(), b.c_str(), b.length()) == 0;
}
