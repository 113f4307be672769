// The sides of a job: each drive plugged in and each root a folder that can be listed, before
// anything is compared.
#include "engine/DiffJob.h"

#include "engine/RootFolder.h"
#include "fs/Volume.h"

DiffJob::DiffJob(DiffEngine& engine) : engine(engine) {}

SideCheck DiffJob::PrepareSides(bool missingDriveFolder) {
    // Marks of an earlier preparation must not carry over: the checks before a sync rely on them.
    missing[0] = missing[1] = false;
    // Left first: with both drives missing only the left side is named.
    for (bool left : {true, false}) {
        const DriveInfo& drive = left ? engine.settings.leftDrive : engine.settings.rightDrive;
        // A folder side has no drive letter to look up, so its first test is CheckRoot.
        if (drive.letter != FOLDER_LETTER && !DriveAvailable(drive.letter)) {
            SideCheck check;
            check.trouble = SideTrouble::NO_DRIVE;
            check.left = left;
            check.letter = drive.letter;
            return check;
        }
    }
    // Comes after the drive check, so an unplugged drive leaves the earlier roots and tree as they
    // were, and before CheckRoot, which reads both roots even when it checks one side. It also
    // clears the tree, so a root that fails below leaves no old plan behind.
    engine.PrepareComparison();
    for (bool left : {true, false}) {
        const SideCheck check = CheckRoot(left, missingDriveFolder);
        if (!check.Passed())
            return check;
    }
    return SideCheck();
}

SideCheck DiffJob::CheckRoot(bool left, bool missingDriveFolder) {
    SideCheck check;
    check.left = left;
    check.root = left ? engine.leftRoot : engine.rightRoot;
    const wchar_t* other = left ? engine.rightRoot : engine.leftRoot;
    const bool driveSide =
        (left ? engine.settings.leftDrive : engine.settings.rightDrive).letter != FOLDER_LETTER;
    switch (CheckRootFolder(check.root.c_str())) {
    case RootFolder::FOLDER:
        break;
    case RootFolder::NO_PATH:
        check.trouble = SideTrouble::NO_PATH;
        break;
    case RootFolder::MISSING:
        // A missing folder on a drive passes only if the other root is a folder now: left
        // "E:\Backup" absent and right present sets missing[0] and leaves trouble at NONE. With
        // both absent the left fails as MISSING, since two missing roots leave nothing to copy
        // from.
        missing[left ? 0 : 1] =
            missingDriveFolder && driveSide && CheckRootFolder(other) == RootFolder::FOLDER;
        if (!missing[left ? 0 : 1])
            check.trouble = SideTrouble::MISSING;
        break;
    case RootFolder::NOT_A_FOLDER:
        check.trouble = SideTrouble::NOT_A_FOLDER;
        break;
    case RootFolder::UNREADABLE:
        check.trouble = SideTrouble::UNREADABLE;
        check.error = RootListingError(check.root.c_str());
        break;
    }
    return check;
}
