#include "engine/FolderListing.h"

#include <cwchar>

void FolderListing::Read(const std::wstring& pattern) {
    entries.clear();
    names.clear();
    unlisted = !find.First(pattern.c_str());
    if (!unlisted) {
        do {
            const wchar_t* name = find.entry.name;
            entries.push_back({names.size(), find.entry.attrib, find.entry.time_write, find.entry.size});
            names.insert(names.end(), name, name + wcslen(name) + 1);
        } while (find.Next());
    }
    failure = find.Failure();
    find.Close();
}

void FolderListing::Release() {
    std::vector<Entry>().swap(entries);
    std::vector<wchar_t>().swap(names);
}
