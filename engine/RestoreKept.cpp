// Putting chosen kept files and folders back where they were, and listing what a dated folder
// keeps.
#include "engine/UndoSync.h"
#include "fs/FilePrimitives.h"
#include "fs/FindFiles.h"
#include "fs/KeptVersions.h"
#include "fs/SystemError.h"
#include "fs/WholeFile.h"

#include <windows.h>

#include <algorithm>

namespace {

// Appends paths relative to the dated folder, each folder directly before its own content: "a",
// "a\b.txt", "c.txt". The recursion passes the growing relative path down and writes to the same
// list. A folder whose search cannot start adds nothing below itself.
void ListEntries(const std::wstring& dated, const std::wstring& relative, std::vector<std::wstring>& out) {
    std::vector<std::wstring> names;
    std::vector<bool> folders;
    {
        // The search object lives only in this block, so the recursion below does not stack one
        // for each level.
        FindFiles find;
        const std::wstring folder = relative.empty() ? dated : dated + L"\\" + relative;
        if (!find.First((LongPath(folder.c_str()) + L"\\*").c_str()))
            return;
        do {
            // The record of the run is no kept entry.
            if (find.IsDotEntry() || (relative.empty() && IsVersionsFolderName(find.entry.name)))
                continue;
            names.push_back(find.entry.name);
            // A link is listed as an entry but not entered, so the walk cannot leave the dated
            // folder or run in a circle through it.
            folders.push_back(find.IsFolder() && !find.IsLink());
        } while (find.Next());
    }
    // Positions are sorted instead of the names, because names[i] and folders[i] must stay a pair.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return names[a] < names[b]; });
    for (size_t i : order) {
        const std::wstring path = relative.empty() ? names[i] : relative + L"\\" + names[i];
        out.push_back(path);
        if (folders[i])
            ListEntries(dated, path, out);
    }
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(LongPath(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The chosen paths without those inside another chosen one (a folder brings its content along).
std::vector<std::wstring> Outermost(std::vector<std::wstring> paths) {
    std::sort(paths.begin(), paths.end());
    std::vector<std::wstring> out;
    for (const std::wstring& path : paths)
        if (out.empty() || path.compare(0, out.back().size() + 1, out.back() + L"\\") != 0)
            out.push_back(path);
    return out;
}

} // namespace

std::vector<std::wstring> KeptEntries(const std::wstring& datedFolder) {
    std::vector<std::wstring> entries;
    ListEntries(datedFolder, std::wstring(), entries);
    return entries;
}

// Each path is handled on its own: a failure is recorded with its reason and the loop goes on with
// the next. Entries are moved, not copied, so what is restored is no longer in the dated folder.
RestoreResult RestoreKept(const std::wstring& root, const std::wstring& datedName,
                          const std::vector<std::wstring>& paths) {
    RestoreResult result;
    const std::wstring dated = root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + datedName;
    std::vector<std::wstring> chosen;
    if (paths.empty()) {
        // Top-level entries are enough, since moving a folder brings its content: "docs" is taken,
        // "docs\a.txt" is not.
        for (const std::wstring& entry : KeptEntries(dated))
            if (entry.find(L'\\') == std::wstring::npos)
                chosen.push_back(entry);
    } else {
        chosen = Outermost(paths);
    }
    // One keeper serves the whole call, so a single folder can be reported in the result for all
    // that was set aside.
    VersionKeeper aside(root, VersionStampNow());
    for (const std::wstring& path : chosen) {
        const std::wstring source = dated + L"\\" + path;
        const std::wstring target = root + L"\\" + path;
        // Checked before the disk is touched. Without a backslash, find gives npos and substr the
        // whole path, so a bare versions folder name is refused too.
        if (!IsPlainRelativePath(path) || IsVersionsFolderName(path.substr(0, path.find(L'\\')).c_str())) {
            result.failures.push_back(path + L": not a path inside the kept folder");
            continue;
        }
        // Must come before the step that sets the target aside, or an entry would be displaced
        // with nothing to replace it.
        if (!Exists(source)) {
            result.failures.push_back(path + L": not kept in " + datedName);
            continue;
        }
        // What stands there now goes aside first: nothing is lost.
        const bool inTheWay = Exists(target);
        if (const SystemResult kept = inTheWay ? aside.Keep(path) : Succeeded(); !kept) {
            result.failures.push_back(path + L": " + SystemErrorText(kept.error));
            continue;
        }
        const size_t end = path.rfind(L'\\');
        // For "docs\old\a.txt" this makes "docs\old" under the root; a top-level entry needs only
        // the root itself.
        const WholeFile::FolderResult parent =
            end == std::wstring::npos ? WholeFile::FolderResult{true, 0}
                                      : WholeFile::MakeFolderWithParents(root + L"\\" + path.substr(0, end));
        if (!parent.made) {
            result.failures.push_back(path + L": " + SystemErrorText(parent.error));
            if (inTheWay)
                aside.PutBack(path);
            continue;
        }
        // Without flags the move does not replace an existing file, so a target that appeared
        // since the check makes it fail instead of being overwritten.
        if (const SystemResult moved = CallResult(
                MoveFileExW(LongPath(source.c_str()).c_str(), LongPath(target.c_str()).c_str(), 0));
            !moved) {
            result.failures.push_back(path + L": " + SystemErrorText(moved.error));
            if (inTheWay)
                aside.PutBack(path);
            continue;
        }
        result.restored.push_back(path);
    }
    result.aside = aside.DatedFolder();
    return result;
}
