// Removal of the temporary files that copies cut short left in the compared folders.
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"

void DiffEngine::RemoveStaleCopies(int32_t folderIndex, bool left) {
    if (staleCopies.empty())
        return;
    auto found = staleCopies.find({folderIndex, left});
    if (found == staleCopies.end())
        return;
    const bool known = folderIndex < 0 || size_t(folderIndex) < folderPaths.size();
    if (known && HasRoot(left))
        for (const std::wstring& name : found->second)
            DeleteOneFile((FolderPath(folderIndex, left) + L"\\" + name).c_str());
    staleCopies.erase(found);
}
