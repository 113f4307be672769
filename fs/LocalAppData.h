#pragma once
// The program's own folder among the user's local application data: %LOCALAPPDATA%\PairVane,
// where what the program keeps for one user (preferences, journals, history) lives.
#include <string>

// The full path of %LOCALAPPDATA%\PairVane, or of %LOCALAPPDATA%\PairVane\sub when sub is not
// empty (sub may name nested folders with "\"), created with its parents when missing. Empty
// when the variable is not set or is not an absolute path, or when a folder cannot be created.
std::wstring LocalAppDataFolder(const wchar_t* sub = L"");
