// Sides that are one folder, or one inside the other: a backup folder inside its own source
// would otherwise receive a copy of itself at every sync, one level deeper each time, until the
// disk is full.
#include "engine/DiffEngine.h"
#include "engine/NameOrder.h"

#include <cwchar>

namespace {

// inner lies below outer: outer's text, "\" and more, compared as the file system does.
bool Inside(const wchar_t* outer, size_t outerLength, const wchar_t* inner, size_t innerLength) {
    return innerLength > outerLength + 1 && inner[outerLength] == L'\\' &&
           CompareNames(outer, outerLength, inner, outerLength) == 0;
}

} // namespace

void DiffEngine::FindNestedRoots() {
    sameFolder = false;
    nestedPath.clear();
    nestedParent.clear();
    nestedName.clear();
    if (!HasRoot(true) || !HasRoot(false))
        return;
    const size_t leftLength = wcslen(leftRoot);
    const size_t rightLength = wcslen(rightRoot);
    if (CompareNames(leftRoot, leftLength, rightRoot, rightLength) == 0) {
        sameFolder = true;
        return;
    }
    if (Inside(leftRoot, leftLength, rightRoot, rightLength)) {
        nestedInLeft = true;
        nestedPath = rightRoot + leftLength + 1;
    } else if (Inside(rightRoot, rightLength, leftRoot, leftLength)) {
        nestedInLeft = false;
        nestedPath = leftRoot + rightLength + 1;
    } else {
        return;
    }
    const size_t end = nestedPath.find_last_of(L'\\');
    if (end == std::wstring::npos) {
        nestedName = nestedPath;
    } else {
        nestedParent = nestedPath.substr(0, end);
        nestedName = nestedPath.substr(end + 1);
    }
}

bool DiffEngine::HoldsOtherRoot(const DiffRecord& folder, bool left) const {
    if (nestedPath.empty() || left != nestedInLeft || !HasOwnPath(folder))
        return false;
    const std::wstring& path = folderPaths[size_t(folder.folderIndex)];
    return Inside(path.c_str(), path.size(), nestedPath.c_str(), nestedPath.size());
}

bool DiffEngine::IsNestedRoot(const std::wstring& folderPath, const wchar_t* name) const {
    return !nestedName.empty() &&
           CompareNames(folderPath.c_str(), folderPath.size(), nestedParent.c_str(), nestedParent.size()) ==
               0 &&
           CompareNames(name, wcslen(name), nestedName.c_str(), nestedName.size()) == 0;
}
