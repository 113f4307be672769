#pragma once
// A drive letter with nothing behind it, for the sides and choosers that must show a drive as
// unavailable.
#include <windows.h>

// The first letter from D: on with no drive behind it; 0 when every letter has one.
inline wchar_t MissingDriveLetter() {
    for (wchar_t letter = L'D'; letter <= L'Z'; ++letter) {
        const wchar_t root[] = {letter, L':', L'\\', 0};
        if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR)
            return letter;
    }
    return 0;
}
