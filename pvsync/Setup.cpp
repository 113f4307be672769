#include "pvsync/Setup.h"

#include "engine/RootFolder.h"
#include "fs/Volume.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

namespace {

bool IsDriveLetter(wchar_t letter) {
    const wchar_t upper = wchar_t(towupper(letter));
    return upper >= L'A' && upper <= L'Z';
}

// Finds the side's saved drive in the current list and takes its record, as choosing it in the
// window's drive chooser does.
std::wstring FindSide(DriveInfo& side, const std::vector<DriveInfo>& drives, bool writing, bool anySerial,
                      std::vector<std::wstring>& notes) {
    if (side.letter == FOLDER_LETTER)
        return std::wstring();
    const int index = FindSavedDrive(side, drives);
    if (index < 0)
        return DriveNotAvailable(side.letter);
    const DriveInfo& found = drives[size_t(index)];
    if (!DriveAvailable(found.letter))
        return DriveNotAvailable(found.letter);
    // Unattended, nobody sees which drive the letter gave: a sync never writes to a drive of
    // another name than the saved one.
    if (writing && side.volumeLabel[0] && _wcsicmp(found.volumeLabel, side.volumeLabel) != 0)
        return DriveRoot(found.letter) + L" is not the saved drive \"" + side.volumeLabel +
               L"\": nothing is written to another drive";
    // The saved drive is not plugged in and another of its name is (a second stick, a rotated
    // backup drive): said, and written to only when the command line says so.
    const std::wstring other = OtherDriveOfSavedLabel(side, found);
    if (!other.empty()) {
        if (writing && !anySerial)
            return other + L" Nothing is written to it without --any-serial";
        notes.push_back(other);
    } else if (side.volumeLabel[0] && (wcscmp(found.volumeLabel, side.volumeLabel) != 0 ||
                                       found.serialNumber != side.serialNumber)) {
        notes.push_back(DriveRoot(found.letter) + L" was taken by its letter: no drive has the label \"" +
                        side.volumeLabel + L"\" and the serial number of the setup");
    }
    side = found;
    return std::wstring();
}

// The message for a side that cannot be compared: comparing against it would plan to delete or
// copy everything.
std::wstring SideMessage(const SideCheck& check) {
    switch (check.trouble) {
    case SideTrouble::NONE:
        return std::wstring();
    case SideTrouble::NO_DRIVE:
        return DriveNotAvailable(check.letter);
    case SideTrouble::NO_PATH:
        return std::wstring(L"The ") + (check.left ? L"left" : L"right") + L" side has no folder";
    case SideTrouble::MISSING:
    case SideTrouble::NOT_A_FOLDER:
        break;
    case SideTrouble::UNREADABLE:
        return UnreadableRootText(check.root.c_str(), check.error);
    }
    return ShownRoot(check.root.c_str()) + L" is not available";
}

} // namespace

std::wstring DriveRoot(wchar_t letter) {
    const wchar_t shown = IsDriveLetter(letter) ? wchar_t(towupper(letter)) : L'?';
    return std::wstring(1, shown) + L":\\";
}

std::wstring DriveNotAvailable(wchar_t letter) {
    return DriveRoot(letter) + L" is not available";
}

std::wstring OpenSetup(DiffEngine& engine, DiffJob& job, const wchar_t* path, bool writing, bool anySerial,
                       std::vector<std::wstring>& notes) {
    std::wstring message = engine.Load(path);
    if (!message.empty())
        return message;
    RebuildDriveList(engine.drives);
    for (DriveInfo* side : {&engine.settings.leftDrive, &engine.settings.rightDrive}) {
        message = FindSide(*side, engine.drives, writing, anySerial, notes);
        if (!message.empty())
            return message;
    }
    // With a sync, a drive side whose folder is not there yet (the first backup onto a new drive)
    // is taken as empty, as long as the other side is there.
    return SideMessage(job.PrepareSides(writing));
}
