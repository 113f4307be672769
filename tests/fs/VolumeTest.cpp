// The drives of the test prefix: P: BACKUP 0x1234, Q: BACKUP 0x5678, R: no label 0xabcd,
// S: DATA 0x0badf00d; C: is the prefix's own drive; F: and G: are not mapped.
#include "fs/Volume.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {
// Builds a drive record as a test wants it remembered; what is not given here stays as
// ClearedDrive left it. wcsncpy pads a short label with zeros but adds no terminator to one of 259
// characters or more.
DriveInfo Saved(wchar_t letter, const wchar_t* label, uint32_t serial) {
    DriveInfo drive = ClearedDrive(letter);
    wcsncpy(drive.volumeLabel, label, 259);
    drive.serialNumber = serial;
    return drive;
}

// Turns the index from FindSavedDrive into a letter, so that tables can name drives. A negative
// index means no match and becomes '-', which is no drive letter; at() throws on an index past the
// end instead of reading beyond the list.
wchar_t LetterAt(const std::vector<DriveInfo>& drives, int index) {
    return index < 0 ? L'-' : drives.at(index).letter;
}
} // namespace

TEST(DriveList, HoldsLettersCToZWithWhatTheVolumesReport) {
    // The list starts with three records for X, so a rebuild that appended instead of replacing
    // would give 27 entries and not 24.
    std::vector<DriveInfo> drives(3, ClearedDrive(L'X'));
    RebuildDriveList(drives);
    // The checks below index the list without testing its size, so a wrong size has to end the
    // test here.
    ASSERT_EQ(24u, drives.size());
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(L'C' + i, drives[i].letter);

    struct Expected {
        wchar_t letter;
        const wchar_t* label;
        uint32_t serial;
        bool hasFileSystem;
    } table[] = {
        {L'P', L"BACKUP", 0x1234, true},   {L'Q', L"BACKUP", 0x5678, true}, {L'R', L"", 0xabcd, true},
        {L'S', L"DATA", 0x0badf00d, true}, {L'F', L"", 0, false},           {L'G', L"", 0, false},
    };
    for (const Expected& e : table) {
        // The position follows from the letter alone, whether or not a drive is there: P is entry
        // 13, as C is entry 0.
        const DriveInfo& d = drives[e.letter - L'C'];
        EXPECT_STREQ(e.label, d.volumeLabel) << char(e.letter);
        EXPECT_EQ(e.serial, d.serialNumber) << char(e.letter);
        EXPECT_EQ(e.hasFileSystem, d.fileSystem[0] != 0) << char(e.letter);
    }
    // A letter without a drive is listed with every number cleared.
    EXPECT_EQ(0u, drives[L'F' - L'C'].maxComponentLength);
    EXPECT_EQ(0u, drives[L'F' - L'C'].fileSystemFlags);
    EXPECT_STREQ(L"NTFS", drives[0].fileSystem);
    EXPECT_NE(0u, drives[0].maxComponentLength);
}

// The record begins with a label, file system, serial and flags from an earlier drive. A failed
// query must wipe them and keep the letter, or a missing drive would go on showing the old one's
// details.
TEST(DriveList, QueryOfAMissingDriveClearsAStaleRecord) {
    DriveInfo drive = Saved(L'G', L"OLD", 77);
    wcscpy(drive.fileSystem, L"FAT32");
    drive.fileSystemFlags = 5;
    EXPECT_FALSE(QueryDrive(drive));
    EXPECT_EQ(L'G', drive.letter);
    EXPECT_STREQ(L"", drive.volumeLabel);
    EXPECT_STREQ(L"", drive.fileSystem);
    EXPECT_EQ(0u, drive.serialNumber);
    EXPECT_EQ(0u, drive.fileSystemFlags);
}

TEST(DriveAvailability, AnswersForMappedAndMissingLetters) {
    struct {
        wchar_t letter;
        bool available;
    } table[] = {{L'C', true},  {L'P', true},  {L'R', true},           {L'S', true},
                 {L'F', false}, {L'G', false}, {FOLDER_LETTER, false}, {0, false}};
    // The letter is printed as a number because the table also holds 0, which has no visible
    // character.
    for (const auto& t : table)
        EXPECT_EQ(t.available, DriveAvailable(t.letter)) << int(t.letter);
}

TEST(DriveAvailability, FolderSideIsNeverTestedAsADrive) {
    // "0:\" is no volume; a folder side must pass without being asked about.
    EXPECT_TRUE(SideAvailable(ClearedDrive(FOLDER_LETTER)));
    EXPECT_TRUE(SideAvailable(ClearedDrive(L'P')));
    EXPECT_FALSE(SideAvailable(ClearedDrive(L'G')));
}

// Label and serial must both match for a drive to be found under another letter; otherwise the
// saved letter decides, and a letter not in the list gives no match. Saved as F with BACKUP and
// 0x5678, the drive is Q: P has the same label but serial 0x1234. With serial 0x9999 neither fits,
// so a record saved as S stays at S.
TEST(FindSavedDrive, FindsTheDriveAgainByLabelAndSerialElseByLetter) {
    std::vector<DriveInfo> drives;
    RebuildDriveList(drives);
    struct {
        const char* what;
        DriveInfo saved;
        wchar_t found;
    } table[] = {
        {"saved as F, now mounted as P", Saved(L'F', L"BACKUP", 0x1234), L'P'},
        {"same label, told apart by serial", Saved(L'F', L"BACKUP", 0x5678), L'Q'},
        {"label without the serial: the letter decides", Saved(L'S', L"BACKUP", 0x9999), L'S'},
        {"serial without the label: the letter decides", Saved(L'G', L"OTHER", 0x1234), L'G'},
        {"labels are compared exactly", Saved(L'F', L"backup", 0x1234), L'F'},
        {"empty label is matched by letter only", Saved(L'R', L"", 0xabcd), L'R'},
        {"empty label ignores a serial of another drive", Saved(L'P', L"", 0x5678), L'P'},
        {"a missing drive still has its letter in the list", Saved(L'G', L"", 0), L'G'},
        {"a folder side matches no drive", Saved(FOLDER_LETTER, L"", 0), L'-'},
        {"a letter outside C to Z matches nothing", Saved(L'A', L"", 0), L'-'},
    };
    for (const auto& t : table)
        EXPECT_EQ(t.found, LetterAt(drives, FindSavedDrive(t.saved, drives))) << t.what;
}

TEST(FindSavedDrive, UnterminatedLabelIsComparedWithinItsField) {
    std::vector<DriveInfo> drives;
    RebuildDriveList(drives);
    DriveInfo saved = ClearedDrive(L'S');
    // Every element is filled, leaving no terminator, so a comparison that relied on one would run
    // past the field. The serial is that of P but the label is not, so the letter S has to decide.
    for (wchar_t& c : saved.volumeLabel)
        c = L'B';
    saved.serialNumber = 0x1234;
    EXPECT_EQ(L'S', LetterAt(drives, FindSavedDrive(saved, drives)));
    TerminateDriveTexts(saved);
    // The cut falls on index 259, so 259 characters of the overlong label remain.
    EXPECT_EQ(259u, wcslen(saved.volumeLabel));
}

// Wine reports NTFS for every drive, so the file-system names come through records as a volume
// would report them.
TEST(TwoSecondTimes, TellsFatAndExFatFromTheReportedFileSystem) {
    // The names are matched without regard to case, as EXFAT shows, and beginning with FAT is not
    // enough: FATX is refused.
    struct {
        const wchar_t* fileSystem;
        bool twoSeconds;
    } table[] = {{L"FAT", true},   {L"FAT12", true}, {L"FAT16", true}, {L"FAT32", true},
                 {L"exFAT", true}, {L"EXFAT", true}, {L"NTFS", false}, {L"ReFS", false},
                 {L"UDF", false},  {L"", false},     {L"FATX", false}};
    for (const auto& t : table) {
        DriveInfo drive = ClearedDrive(L'E');
        wcscpy(drive.fileSystem, t.fileSystem);
        EXPECT_EQ(t.twoSeconds, KeepsTwoSecondTimes(drive)) << t.fileSystem;
    }
}

TEST(VolumeOfPath, AnswersForAFolderOnAMappedDriveAndNotForAMissingOne) {
    struct {
        const wchar_t* path;
        bool known;
        uint32_t serial;
    } table[] = {{L"P:\\some\\folder", true, 0x1234},
                 {L"s:\\links", true, 0x0badf00d},
                 {L"G:\\nothing", false, 0},
                 {L"", false, 0}};
    for (const auto& t : table) {
        // Every row starts from a stale record with serial 99, so the rows that expect 0 show that
        // a failed query clears the serial as well as returning false.
        DriveInfo drive = Saved(L'X', L"STALE", 99);
        EXPECT_EQ(t.known, QueryVolumeOf(t.path, drive)) << t.path;
        EXPECT_EQ(t.serial, drive.serialNumber) << t.path;
    }
}
