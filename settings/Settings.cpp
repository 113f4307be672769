/*
 * Fills a Settings with its defaults and tells whether one still holds them; the two functions
 * spell out the same values separately, so a default changed in one must be changed in the other.
 */
#include "settings/Settings.h"

#include "fs/Volume.h"

#include <cwchar>

void Settings::Reset() {
    compareContent = false;
    // A zero in the first unit is enough to make the path empty; the units after it stay.
    leftPath[0] = 0;
    wcscpy(rightPath, L"Users");
    leftDrive = ClearedDrive(L'E');
    rightDrive = ClearedDrive(L'C');
    wcscpy(includeFile, L"*.*");
    excludeFile = L"desktop.ini#Thumbs.db";
    excludeExtension.clear();
    wcscpy(includeMainFolder, L"*");
    excludeMainFolder.clear();
    wcscpy(includeFolder, L"*");
    excludeFolder.clear();
}

bool Settings::IsDefault() const {
    return !compareContent && leftPath[0] == 0 && wcscmp(rightPath, L"Users") == 0 &&
           leftDrive.letter == L'E' && rightDrive.letter == L'C' && leftDrive.volumeLabel[0] == 0 &&
           leftDrive.fileSystem[0] == 0 && rightDrive.volumeLabel[0] == 0 && rightDrive.fileSystem[0] == 0 &&
           wcscmp(includeFile, L"*.*") == 0 && excludeExtension.empty() &&
           excludeFile == L"desktop.ini#Thumbs.db" && wcscmp(includeMainFolder, L"*") == 0 &&
           excludeMainFolder.empty() && wcscmp(includeFolder, L"*") == 0 && excludeFolder.empty();
}
