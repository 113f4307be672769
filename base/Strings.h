#pragma once
// Splitting texts into lines and "#"-separated lists, narrowing wide text, and UTF-8.
#include <set>
#include <string>
#include <vector>

// Replaces lines by the text's lines (CR alone, LF, or CR LF); no trailing empty line.
void SplitLines(const wchar_t* text, std::vector<std::wstring>& lines);
// Appends the "#"-separated items (empty ones too, but none after a trailing "#").
// A null or empty text empties the list.
void SplitHashList(const wchar_t* text, std::vector<std::wstring>& list);
// The same rule, inserting into an ordered set.
void SplitHashSet(const wchar_t* text, std::set<std::wstring>& set);
// One byte per character, the low byte of its code; for text known to be ASCII.
std::string& ToNarrow(const wchar_t* text, std::string& out);
// Text as UTF-8; empty when the text is empty or cannot be converted.
std::string ToUtf8(const std::wstring& text);
// UTF-8 as text; empty when the bytes are not valid UTF-8, so that damaged input is never half read.
std::wstring FromUtf8(const std::string& bytes);
