#pragma once
// A name given another case in its own folder ("Report.txt" becoming "report.txt"), and the case a
// folder stores a name in.
#include "fs/SystemError.h"

#include <string>

// The name of the entry at the path as its folder lists it, in the case it is stored in; empty
// when nothing is there.
std::wstring StoredName(const std::wstring& path);

// Renames the entry at from to to, the same path in another case, by way of a name of its own:
// some file systems take a rename to the same name in another case for a rename onto itself and
// leave it as it was. On a failure the entry keeps its old name.
SystemResult RenameCase(const std::wstring& from, const std::wstring& to);
