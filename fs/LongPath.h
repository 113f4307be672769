#pragma once
#include <string>

// "\\?\" in front of an absolute path, so that attribute changes and deletions accept paths
// beyond the plain limit. A share path "\\server\share" becomes "\\?\UNC\server\share"; a path
// that already has the prefix is kept.
std::wstring LongPath(const wchar_t* path);
