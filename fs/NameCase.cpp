/*
 * Reads a name's stored case from a directory search, and changes case with two renames.
 */
#include "fs/NameCase.h"

#include "fs/FindFiles.h"
#include "fs/LongPath.h"

#include <windows.h>

std::wstring StoredName(const std::wstring& path) {
    FindFiles find;
    return find.First(LongPath(path.c_str()).c_str()) ? std::wstring(find.entry.name) : std::wstring();
}

SystemResult RenameCase(const std::wstring& from, const std::wstring& to) {
    // With no flags on the moves, an existing entry of this name makes the first one fail instead
    // of being replaced.
    const std::wstring between = LongPath((from + L".~pvcase").c_str());
    const std::wstring old = LongPath(from.c_str());
    const SystemResult aside = CallResult(MoveFileExW(old.c_str(), between.c_str(), 0));
    if (!aside)
        return aside;
    const SystemResult renamed = CallResult(MoveFileExW(between.c_str(), LongPath(to.c_str()).c_str(), 0));
    // The error to report is already captured in renamed, so the move back cannot overwrite it.
    if (!renamed)
        MoveFileExW(between.c_str(), old.c_str(), 0);
    return renamed;
}
