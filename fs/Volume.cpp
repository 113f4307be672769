/*
 * Queries volumes into DriveInfo records and matches saved records against them. Queries by letter
 * or by path end in QueryVolume, which changes the record only on success. Callers clear the
 * record first, so a failed query leaves an empty file system name, and IsAvailableRecord relies
 * on that.
 */
#include "fs/Volume.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

namespace {
// Bounds both texts of a record, so fileSystem needs at least as many characters as volumeLabel.
constexpr size_t TEXT_UNITS = sizeof(DriveInfo::volumeLabel) / sizeof(wchar_t);

// An empty card reader or DVD drive would otherwise pop up a "no disk" box for each query.
class QuietDriveErrors {
public:
    // The mode belongs to the thread; the destructor puts the previous one back on every way out
    // of the query.
    QuietDriveErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous); }
    ~QuietDriveErrors() { SetThreadErrorMode(previous, nullptr); }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

private:
    DWORD previous = 0;
};

bool IsDriveLetter(wchar_t letter) {
    return (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
}
} // namespace

DriveInfo ClearedDrive(wchar_t letter) {
    DriveInfo drive = {};
    drive.letter = letter;
    return drive;
}

namespace {
// Fills the record's texts and numbers from the volume whose root is given.
bool QueryVolume(const wchar_t* root, DriveInfo& drive) {
    // Works on a copy, which keeps the letter and leaves the caller's record untouched when the
    // query fails.
    DriveInfo answer = drive;
    QuietDriveErrors quiet;
    DWORD serial = 0, maxComponent = 0, flags = 0;
    if (!GetVolumeInformationW(root, answer.volumeLabel, TEXT_UNITS, &serial, &maxComponent, &flags,
                               answer.fileSystem, TEXT_UNITS))
        return false;
    answer.serialNumber = serial;
    answer.maxComponentLength = maxComponent;
    answer.fileSystemFlags = flags;
    TerminateDriveTexts(answer);
    drive = answer;
    return true;
}
} // namespace

bool QueryDrive(DriveInfo& drive) {
    // Drops everything but the letter, so values of an earlier query cannot outlast a failed one.
    drive = ClearedDrive(drive.letter);
    if (!IsDriveLetter(drive.letter))
        return false;
    const wchar_t root[] = {drive.letter, L':', L'\\', 0};
    return QueryVolume(root, drive);
}

bool QueryVolumeOf(const wchar_t* path, DriveInfo& drive) {
    drive = ClearedDrive(FOLDER_LETTER);
    if (!path || !path[0])
        return false;
    if (IsDriveLetter(path[0]) && path[1] == L':') {
        // Gives "c:\x" the letter C, matching the capitals of the drive list.
        drive.letter = wchar_t(towupper(path[0]));
        return QueryDrive(drive);
    }
    // Paths without a leading drive letter keep FOLDER_LETTER; the system finds the root of their
    // volume.
    wchar_t root[MAX_PATH + 1] = {};
    return GetVolumePathNameW(path, root, MAX_PATH) && QueryVolume(root, drive);
}

bool KeepsTwoSecondTimes(const DriveInfo& drive) {
    // Compared without regard to case; a cleared record matches none of these and gives false.
    for (const wchar_t* name : {L"FAT", L"FAT12", L"FAT16", L"FAT32", L"exFAT"})
        if (_wcsicmp(drive.fileSystem, name) == 0)
            return true;
    return false;
}

void RebuildDriveList(std::vector<DriveInfo>& drives) {
    drives.clear();
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        DriveInfo drive = ClearedDrive(letter);
        // The result is ignored on purpose: a failed drive keeps its place, so the list always has
        // 24 records, with C at index 0 and Z at 23.
        QueryDrive(drive);
        drives.push_back(drive);
    }
}

bool DriveAvailable(wchar_t letter) {
    DriveInfo drive = ClearedDrive(letter);
    return QueryDrive(drive);
}

bool SideAvailable(const DriveInfo& side) {
    return side.letter == FOLDER_LETTER || DriveAvailable(side.letter);
}

int FindSavedDrive(const DriveInfo& saved, const std::vector<DriveInfo>& drives) {
    if (saved.letter == FOLDER_LETTER)
        return -1;
    // An empty label skips this search, even if a serial number would match.
    if (saved.volumeLabel[0] != 0) {
        for (size_t i = 0; i < drives.size(); ++i) {
            if (drives[i].serialNumber == saved.serialNumber &&
                wcsncmp(drives[i].volumeLabel, saved.volumeLabel, TEXT_UNITS) == 0)
                return static_cast<int>(i);
        }
    }
    // The drive found here may be a different one that took over the letter;
    // OtherDriveOfSavedLabel tells when it bears the same label.
    for (size_t i = 0; i < drives.size(); ++i) {
        if (drives[i].letter == saved.letter)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

std::wstring SerialText(uint32_t serial) {
    wchar_t text[16];
    // Two groups of four hex digits: 0x1111AAAA becomes "1111-AAAA".
    swprintf(text, 16, L"%04X-%04X", unsigned(serial >> 16), unsigned(serial & 0xFFFF));
    return text;
}

} // namespace

std::wstring OtherDriveOfSavedLabel(const DriveInfo& saved, const DriveInfo& found) {
    if (saved.letter == FOLDER_LETTER || saved.volumeLabel[0] == 0 || !IsAvailableRecord(found) ||
        found.serialNumber == saved.serialNumber ||
        wcsncmp(found.volumeLabel, saved.volumeLabel, TEXT_UNITS) != 0)
        return std::wstring();
    // The length is bounded because a saved label may fill its array without a terminator.
    const std::wstring label(saved.volumeLabel, wcsnlen(saved.volumeLabel, TEXT_UNITS));
    return L"The saved drive " + label + L" (" + SerialText(saved.serialNumber) + L") is not plugged in; " +
           std::wstring(1, found.letter) + L": is another drive named " + label + L" (" +
           SerialText(found.serialNumber) + L").";
}

void TerminateDriveTexts(DriveInfo& drive) {
    drive.volumeLabel[TEXT_UNITS - 1] = 0;
    drive.fileSystem[TEXT_UNITS - 1] = 0;
}
