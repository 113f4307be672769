#pragma once
// Two real folders and a setup of them saved as a .pvn file by the same code as the window's
// "Save", plus a picture of a folder tree to compare trees with.
#include "fs/KeptVersions.h"
#include "settings/SettingsFile.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <map>
#include <string>

constexpr int64_t T0 = 1600000000;

class SetupFixture {
public:
    TempDir dir; // holds L, R and the setup files
    Settings settings;

    SetupFixture() {
        dir.MakeFolder(L"L");
        dir.MakeFolder(L"R");
        settings.leftDrive.letter = FOLDER_LETTER;
        settings.rightDrive.letter = FOLDER_LETTER;
        wcscpy(settings.leftPath, (dir / L"L").c_str());
        wcscpy(settings.rightPath, (dir / L"R").c_str());
    }

    // A file ("L\..." or "R\...") with its content and last-write time.
    void File(const std::wstring& path, const std::string& content, int64_t time = T0) {
        dir.WriteFile(path, content);
        dir.SetWriteTime(path, time);
    }

    // Saves the settings as a setup file in the folder; its full path.
    std::wstring Save(const std::wstring& name = L"setup.pvn") {
        const std::wstring path = dir / name;
        lastSaveMessage = WriteSettingsFile(settings, path.c_str());
        return path;
    }
    std::wstring lastSaveMessage;
};

// The folder is a dated folder of a versions folder.
inline bool IsDatedFolder(const std::wstring& folder) {
    const size_t end = folder.rfind(L'\\');
    const size_t parent =
        end == std::wstring::npos || end == 0 ? std::wstring::npos : folder.rfind(L'\\', end - 1);
    SYSTEMTIME stamp;
    return parent != std::wstring::npos && ParseVersionStamp(folder.substr(end + 1).c_str(), stamp) &&
           IsVersionsFolderName(folder.substr(parent + 1, end - parent - 1).c_str());
}

// Every entry below a folder by relative path: "folder" for a folder, else "file " with its
// content and last-write time in seconds. The dated folders of kept versions are shown as
// "<dated>", so that the trees of two runs compare whatever second each ran in, and the record of
// a run and the mark in its dated folder (its own "PairVane Versions") are left out: they differ
// from run to run and their tests read them themselves.
inline std::map<std::wstring, std::string>
TreePicture(const std::wstring& root, const std::wstring& relative = L"", const std::wstring& shown = L"") {
    std::map<std::wstring, std::string> picture;
    WIN32_FIND_DATAW found;
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return picture;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        SYSTEMTIME stamp;
        if (IsVersionsFolderName(name.c_str()) && IsDatedFolder(relative.empty() ? root : folder))
            continue;
        const std::wstring shownName =
            IsVersionsFolderName(relative.c_str()) && ParseVersionStamp(name.c_str(), stamp) ? L"<dated>"
                                                                                             : name;
        const std::wstring shownPath = shown.empty() ? shownName : shown + L"\\" + shownName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            picture[shownPath] = "folder";
            for (const auto& entry : TreePicture(root, path, shownPath))
                picture.insert(entry);
        } else {
            ULARGE_INTEGER time;
            time.LowPart = found.ftLastWriteTime.dwLowDateTime;
            time.HighPart = found.ftLastWriteTime.dwHighDateTime;
            picture[shownPath] =
                "file " + ReadBytes(root + L"\\" + path) + " " + std::to_string(time.QuadPart / 10000000);
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return picture;
}

// The picture of a side without its versions folder: the user's files alone.
inline std::map<std::wstring, std::string> WithoutVersions(const std::wstring& root) {
    std::map<std::wstring, std::string> picture = TreePicture(root);
    for (auto it = picture.begin(); it != picture.end();)
        it = it->first.compare(0, 17, VERSIONS_FOLDER_NAME) == 0 ? picture.erase(it) : std::next(it);
    return picture;
}

// Entries of every kind under L and R of the fixture: equal, newer on either side, on one side
// only, folder trees on one side, an empty folder, a shared folder with work inside, and a file
// left unresolved (same time, other size).
inline void WriteMixedTrees(SetupFixture& f) {
    f.File(L"L\\same", "same");
    f.File(L"R\\same", "same");
    f.File(L"L\\newerLeft", "new", T0 + 10);
    f.File(L"R\\newerLeft", "old", T0);
    f.File(L"L\\newerRight", "old", T0);
    f.File(L"R\\newerRight", "new", T0 + 10);
    f.File(L"L\\onlyLeft", "l");
    f.File(L"R\\onlyRight", "r");
    f.File(L"L\\DirL\\f1", "1");
    f.File(L"L\\DirL\\sub\\f2", "2");
    f.File(L"R\\DirR\\f3", "3");
    f.dir.MakeFolder(L"L\\EmptyL");
    f.File(L"L\\Both\\inner", "inner left", T0 + 5);
    f.File(L"R\\Both\\inner", "inner right", T0);
    f.File(L"R\\Both\\rightInner", "ri");
    f.File(L"L\\unresolved", "ten bytes!");
    f.File(L"R\\unresolved", "eleven byte");
}
