/*
 * Builds one Settings value with fixed, recognisable contents for its paths, drives and filters.
 * Custom starts from the defaults and overwrites them, calling Drive for the record of either
 * side.
 */
#pragma once
// A setup in which every field differs from its default, shared by the settings tests.
#include "settings/Settings.h"

#include <cstdint>
#include <cwchar>
#include <string>

inline DriveInfo Drive(wchar_t letter, const wchar_t* label, const wchar_t* fileSystem, uint32_t serial) {
    DriveInfo d = {};
    d.letter = letter;
    // The copy has no length limit, so the label and file system name must fit their arrays.
    wcscpy(d.volumeLabel, label);
    wcscpy(d.fileSystem, fileSystem);
    d.serialNumber = serial;
    d.maxComponentLength = 255;
    d.fileSystemFlags = 0x00030006;
    return d;
}

inline Settings Custom() {
    Settings s;
    s.compareContent = true;
    // With its terminator this takes 512 characters, so leftPath must hold at least that many.
    wcscpy(s.leftPath, std::wstring(511, L'L').c_str());
    wcscpy(s.rightPath, L"D:\\Backup\\\u00c9t\u00e9");
    s.leftDrive = Drive(L'F', L"BACKUP", L"NTFS", 0x1234);
    s.rightDrive = Drive(L'0', L"", L"", 0);
    wcscpy(s.includeFile, L"F*.txt");
    s.excludeFile = L"a.txt#b.txt";
    s.excludeExtension = L"#tmp#bak";
    wcscpy(s.includeMainFolder, L"Doc*");
    s.excludeMainFolder = L"Old";
    wcscpy(s.includeFolder, L"?x*");
    s.excludeFolder = L"bin#obj";
    return s;
}
