#pragma once
// Volume information of the drives C to Z: the drive list, availability, and finding a saved drive
// again when Windows has given it another letter.
#include "fs/DriveInfo.h"

#include <string>
#include <vector>

// A record of the letter with the texts empty and the numbers 0.
DriveInfo ClearedDrive(wchar_t letter);

// Fills the record's label, file system and numbers from the volume of "X:\" (X its letter).
// False when the volume cannot be queried; the record then keeps its cleared fields.
bool QueryDrive(DriveInfo& drive);

// The record of the volume a path lies on: of its drive letter when it has one, else (a share)
// with the letter FOLDER_LETTER. False when the volume cannot be queried.
bool QueryVolumeOf(const wchar_t* path, DriveInfo& drive);

// The volume keeps last-write times in 2-second steps by its reported file system: FAT of any
// width, or exFAT.
bool KeepsTwoSecondTimes(const DriveInfo& drive);

// Empties the list and appends one record per letter C to Z, whether its query worked or not.
void RebuildDriveList(std::vector<DriveInfo>& drives);

// True when the volume of "X:\" can be queried.
bool DriveAvailable(wchar_t letter);
// A record of the drive list whose volume answered: one that did not keeps an empty file system.
inline bool IsAvailableRecord(const DriveInfo& drive) {
    return drive.fileSystem[0] != 0;
}

// A side is usable when it is a folder (checked by the scan) or its drive is available.
bool SideAvailable(const DriveInfo& side);

// Index in the list of the saved drive: by label and serial when the saved label is not empty,
// else (or without such a match) by letter; -1 when none fits.
int FindSavedDrive(const DriveInfo& saved, const std::vector<DriveInfo>& drives);

// The saved drive is not plugged in, and the drive at its letter (found, which FindSavedDrive gave)
// has its label but another serial number: "The saved drive BACKUP (1111-AAAA) is not plugged in;
// P: is another drive named BACKUP (2222-BBBB)." Empty in every other case.
std::wstring OtherDriveOfSavedLabel(const DriveInfo& saved, const DriveInfo& found);

// A record read from a file may lack its terminators; this puts them back.
void TerminateDriveTexts(DriveInfo& drive);
