#pragma once
// The setup of a comparison: the two sides, the method and the seven filters. Saved in .pvn files.
#include "fs/DriveInfo.h"

#include <string>

struct Settings {
    bool compareContent = false;  // false: by modified time
    wchar_t leftPath[1024] = {};  // path on the left drive, or the full folder path (letter '0')
    wchar_t rightPath[1024] = {}; // same for the right
    DriveInfo leftDrive = {};
    DriveInfo rightDrive = {};
    wchar_t includeFile[260] = {};       // one wildcard pattern
    std::wstring excludeFile;            // "#" list of exact file names
    std::wstring excludeExtension;       // "#" list of extensions without the dot
    wchar_t includeMainFolder[260] = {}; // pattern for folders directly under a root
    std::wstring excludeMainFolder;      // "#" list of names directly under a root
    wchar_t includeFolder[260] = {};     // pattern for deeper folders
    std::wstring excludeFolder;          // "#" list of deeper folder names

    Settings() { Reset(); }
    // The defaults: drive E against the folder "Users" on drive C, by modified time,
    // "desktop.ini" and "Thumbs.db" excluded. The drive records are cleared to their letters, so
    // that no label of an earlier setup makes a drive other than E or C be found for them.
    void Reset();
    // True when the settings still are the defaults, so that closing need not ask to save them.
    bool IsDefault() const;
};
