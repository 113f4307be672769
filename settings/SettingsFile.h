#pragma once
// The .pvn settings file: version 1, then the settings in a fixed little-endian layout.
// Both operations return the message to show, or an empty text on success.
#include "settings/Settings.h"

#include <string>

// Writes the settings to the file at path. The file is written under a temporary name beside it
// and put in place only when complete, so a failed save leaves an older file as it was.
std::wstring WriteSettingsFile(const Settings& settings, const wchar_t* path);

// Resets the settings, then reads the file into them. After a failure the fields read before it
// hold the file's values and the rest their defaults.
std::wstring ReadSettingsFile(Settings& settings, const wchar_t* path);

// The longest "#" list a file may hold, in UTF-16 units: far beyond any real list, and it keeps a
// damaged or hostile count from asking for a huge allocation.
constexpr size_t MAX_LIST_UNITS = 1 << 20;

// Size of a file whose four lists are empty.
constexpr long long EMPTY_LISTS_FILE_SIZE = 4957;
