#include "settings/Settings.h"

#include <cwchar>

void Settings::Reset() {
    compareContent = false;
    leftPath[0] = 0;
    wcscpy(rightPath, L"Users");
    leftDrive.letter = L'E';
    rightDrive.letter = L'C';
    wcscpy(includeFile, L"*.*");
    excludeFile = L"desktop.ini#Thumbs.db";
    excludeExtension.clear();
    wcscpy(includeMainFolder, L"*");
    excludeMainFolder.clear();
    wcscpy(includeFolder, L"*");
    excludeFolder.clear();
}
