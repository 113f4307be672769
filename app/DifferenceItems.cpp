// Opening one row's entry, with the shell or the text viewer, and the questions before deleting it
// and before a copy replaces an entry of the other kind.
#include "app/Difference.h"

#include "app/FileTypes.h"
#include "app/TextDlg.h"
#include "settings/UserPreferences.h"

#include <shellapi.h>

namespace {
void OpenWithShell(HWND owner, const std::wstring& path) {
    // Whatever the shell answers or shows is its own business.
    ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOW);
}
} // namespace

void Difference::OpenItem(int row, bool leftSide, bool allowViewer) {
    const DiffNode* found = model.At(row);
    if (!found)
        return;
    const DiffNode& node = *found;
    const DiffRecord& entry = node.second;
    // A side without a root path has nothing to open.
    const bool onLeft = entry.Has(DiffFlag::ON_LEFT) && engine.HasRoot(true);
    // Presence and root are both required before EntryPath is called, so a path is built only for
    // a side that has one.
    const bool onRight = entry.Has(DiffFlag::ON_RIGHT) && engine.HasRoot(false);
    const std::wstring leftPath = onLeft ? engine.EntryPath(node, true) : std::wstring();
    const std::wstring rightPath = onRight ? engine.EntryPath(node, false) : std::wstring();

    // The viewer needs both files, so a text file on one side falls through to the shell; leftSide
    // plays no part here.
    if (!entry.IsFolder() && allowViewer && onLeft && onRight && IsTextType(ExtensionOf(node.first.name))) {
        TextDlg viewer;
        viewer.title = node.first.name;
        viewer.leftPath = leftPath;
        viewer.rightPath = rightPath;
        viewer.BeginDialog(hwnd);
        return;
    }
    // There is no fallback to the other side: asking for the left of an entry found only on the
    // right opens nothing.
    if (leftSide && onLeft)
        OpenWithShell(hwnd, leftPath);
    else if (!leftSide && onRight)
        OpenWithShell(hwnd, rightPath);
}

// Builds the path from the root and folderPaths. With root D:\Work and folder path docs\old, the
// folder itself reads D:\Work\docs\old, while a file a.txt in it reads D:\Work\docs\old\a.txt,
// because a folder's path already ends with its own name.
std::wstring Difference::DeleteQuestion(const DiffNode& node, const wchar_t* rootPath) const {
    const DiffRecord& entry = node.second;
    std::wstring question = entry.IsFolder() ? L"Are you sure you want to delete the folder?"
                                             : L"Are you sure you want to delete the file?";
    question += L"\r\n\r\n";
    question += rootPath;
    question += L"\\";
    // The negative test must come first, as the cast would turn -1 into a huge number. An index
    // outside folderPaths counts as directly under the root, which keeps the lookups below in
    // range.
    const bool underRoot = entry.folderIndex < 0 || size_t(entry.folderIndex) >= engine.folderPaths.size();
    if (entry.IsFolder()) {
        question += underRoot ? std::wstring(node.first.name) : engine.folderPaths[size_t(entry.folderIndex)];
        // A folder goes whole, with what the filters keep out of the tree: say where it goes.
        question += engine.keepVersions
                        ? L"\r\n\r\nThe folder is kept in PairVane Versions for " +
                              KeptPeriodText(engine.versionDays) + L"."
                        : std::wstring(L"\r\n\r\nThe folder is deleted for good: versions are not kept.");
    } else {
        if (!underRoot)
            question += engine.folderPaths[size_t(entry.folderIndex)] + L"\\";
        question += node.first.name;
    }
    return question;
}

bool Difference::ConfirmDelete(int row, const wchar_t* rootPath) {
    const DiffNode* node = model.At(row);
    // A row without a node answers false, so the caller gets no consent for an entry that is not
    // there.
    if (!node)
        return false;
    const std::wstring question = DeleteQuestion(*node, rootPath);
    // The message box disables its owner while it is open, so the parent window is preferred and
    // the grid serves only when there is none.
    HWND owner = parentHwnd ? parentHwnd : hwnd;
    return ::MessageBoxW(owner, question.c_str(), L"PairVane", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The kind of the replaced entry decides the wording. A folder is in the way of the file itself; a
// file is in the way of a folder on the path, as when docs\a.txt is copied to a side where docs is
// a file.
std::wstring Difference::ReplaceQuestion(const DiffNode& replaced, bool toLeft) const {
    const bool folder = replaced.second.IsFolder();
    const std::wstring side = toLeft ? L"left" : L"right";
    std::wstring question =
        folder ? L"A folder of the file's name stands on the " + side +
                     L". Do you want to replace the folder, with everything in it, by the file?"
               : L"A file of the name of a folder on the file's path stands on the " + side +
                     L". Do you want to replace that file by the folder?";
    question += L"\r\n\r\n";
    question += engine.EntryPath(replaced, toLeft);
    const wchar_t* kind = folder ? L"The folder" : L"The file";
    // The wstring around kind is needed: two plain wide literals or pointers cannot be joined with
    // +.
    question += engine.keepVersions
                    ? L"\r\n\r\n" + std::wstring(kind) + L" is kept in PairVane Versions for " +
                          KeptPeriodText(engine.versionDays) + L"."
                    : L"\r\n\r\n" + std::wstring(kind) + L" is deleted for good: versions are not kept.";
    return question;
}

bool Difference::ConfirmReplace(int row, bool toLeft) {
    DiffNode* node = model.At(row);
    const DiffNode* replaced = node ? engine.ReplacedByCopy(*node, toLeft) : nullptr;
    // No node and nothing in the way both answer true without a question, unlike ConfirmDelete,
    // where a missing node means no.
    if (!replaced)
        return true;
    const std::wstring question = ReplaceQuestion(*replaced, toLeft);
    HWND owner = parentHwnd ? parentHwnd : hwnd;
    return ::MessageBoxW(owner, question.c_str(), L"PairVane", MB_YESNO | MB_ICONWARNING) == IDYES;
}
