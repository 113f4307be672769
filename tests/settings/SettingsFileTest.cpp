// The .pvn file, written and read in real files of a temporary folder.
#include "settings/SettingsFile.h"

#include "settings/File.h"

#include "tests/settings/CustomSettings.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>

namespace {
// Offsets of the fixed fields in the file.
constexpr size_t CONTENT = 4, LEFT_PATH = 5, RIGHT_PATH = 1029, LEFT_DRIVE = 2053, RIGHT_DRIVE = 3107,
                 INCLUDE_FILE = 4161, EXCLUDE_FILE = 4421;

// Each field of the file, in file order, with a test of whether two settings agree on it.
struct Field {
    const char* name;
    std::function<bool(const Settings&, const Settings&)> same;
};
// The order matters: the test of cut files takes an index here for the position in the file, so a
// new field goes in at its place there. The version has no entry because Settings does not hold
// it.
const Field FIELDS[] = {
    {"compareContent",
     [](const Settings& a, const Settings& b) { return a.compareContent == b.compareContent; }},
    {"filterLeft", [](const Settings& a, const Settings& b) { return wcscmp(a.leftPath, b.leftPath) == 0; }},
    {"filterRight",
     [](const Settings& a, const Settings& b) { return wcscmp(a.rightPath, b.rightPath) == 0; }},
    {"driveLeft",
     [](const Settings& a, const Settings& b) {
         // All bytes of the record count, also those behind a text's terminator, so two records
         // with equal texts but different leftovers differ.
         return memcmp(&a.leftDrive, &b.leftDrive, sizeof(DriveInfo)) == 0;
     }},
    {"driveRight",
     [](const Settings& a, const Settings& b) {
         return memcmp(&a.rightDrive, &b.rightDrive, sizeof(DriveInfo)) == 0;
     }},
    {"includeFile",
     [](const Settings& a, const Settings& b) { return wcscmp(a.includeFile, b.includeFile) == 0; }},
    {"excludeFile", [](const Settings& a, const Settings& b) { return a.excludeFile == b.excludeFile; }},
    {"excludeExtension",
     [](const Settings& a, const Settings& b) { return a.excludeExtension == b.excludeExtension; }},
    {"includeMainFolder",
     [](const Settings& a, const Settings& b) {
         return wcscmp(a.includeMainFolder, b.includeMainFolder) == 0;
     }},
    {"excludeMainFolder",
     [](const Settings& a, const Settings& b) { return a.excludeMainFolder == b.excludeMainFolder; }},
    {"includeFolder",
     [](const Settings& a, const Settings& b) { return wcscmp(a.includeFolder, b.includeFolder) == 0; }},
    {"excludeFolder",
     [](const Settings& a, const Settings& b) { return a.excludeFolder == b.excludeFolder; }},
};
constexpr size_t FIELD_COUNT = sizeof FIELDS / sizeof FIELDS[0];

// Two bytes a unit, as wchar_t has on Windows, in memory order and without a terminator. The
// length is passed along because the bytes themselves contain zeros.
std::string Wide(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}
std::string U32(uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}
// A fixed field: the text and zeros up to its size in bytes.
std::string Fixed(const std::wstring& text, size_t bytes) {
    std::string field = Wide(text);
    // For L"Photos" and 1024 bytes, 12 bytes of text are followed by 1012 zeros. A text longer
    // than the field would be cut here without a word.
    field.resize(bytes, '\0');
    return field;
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Declared before path, whose initializer uses it: members are built in the order of their
    // declaration.
    TempDir dir;
    std::wstring path = dir / L"setup.pvn";

    std::string SavedBytes(const Settings& s) {
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_EQ(L"", WriteSettingsFile(s, path.c_str()));
        return dir.ReadFile(L"setup.pvn");
    }
    // Loads the bytes into settings that held another setup before.
    std::wstring LoadBytes(const std::string& bytes, Settings& into) {
        EXPECT_TRUE(dir.WriteFile(L"setup.pvn", bytes));
        // Without this a reader that forgot to reset the settings would go unnoticed, since fresh
        // settings hold the defaults already.
        into = Custom();
        return ReadSettingsFile(into, path.c_str());
    }
};
} // namespace

TEST_F(SettingsFileTest, EverySettingComesBackAsSaved) {
    const Settings saved = Custom();
    ASSERT_EQ(L"", WriteSettingsFile(saved, path.c_str()));
    Settings loaded;
    ASSERT_EQ(L"", ReadSettingsFile(loaded, path.c_str()));
    for (const Field& f : FIELDS)
        EXPECT_TRUE(f.same(saved, loaded)) << f.name;
    // The longest path that still has its terminator inside the field: 511 units and a zero are
    // 512 units, or 1024 bytes.
    EXPECT_EQ(511u, wcslen(loaded.leftPath));

    // Saving again over the file replaces it, and leaves nothing else in the folder.
    Settings other;
    other.compareContent = false;
    ASSERT_EQ(L"", WriteSettingsFile(other, path.c_str()));
    ASSERT_EQ(L"", ReadSettingsFile(loaded, path.c_str()));
    EXPECT_TRUE(loaded.IsDefault());
    EXPECT_FALSE(dir.Exists(L"~pv0"));
}

TEST_F(SettingsFileTest, FixedFieldsKeepTheirFirstUnits) {
    // stored is the length put in memory, kept the length that comes back. A path has 1024 bytes
    // in the file, so 512 units, and a pattern 260 bytes, so 130 units. Of 140 units the last 10
    // are dropped, and the save still reports success. At 512 and 130 the text fills its field,
    // with no room for a terminator in the file.
    struct {
        const char* name;
        wchar_t* (*field)(Settings&);
        size_t stored, kept;
    } table[] = {
        {"path 512", [](Settings& s) { return s.leftPath; }, 512, 512},
        {"path 600", [](Settings& s) { return s.rightPath; }, 600, 512},
        {"path 1023", [](Settings& s) { return s.leftPath; }, 1023, 512},
        {"includeFile 130", [](Settings& s) { return s.includeFile; }, 130, 130},
        {"includeFile 140", [](Settings& s) { return s.includeFile; }, 140, 130},
        {"includeMainFolder 259", [](Settings& s) { return s.includeMainFolder; }, 259, 130},
        {"includeFolder 140", [](Settings& s) { return s.includeFolder; }, 140, 130},
    };
    for (const auto& t : table) {
        Settings s;
        std::wstring text;
        for (size_t i = 0; i < t.stored; ++i)
            text += wchar_t(L'a' + i % 26);
        wcscpy(t.field(s), text.c_str());
        ASSERT_EQ(L"", WriteSettingsFile(s, path.c_str())) << t.name;
        // The default excludeFile, desktop.ini#Thumbs.db, has 21 units and the other lists are
        // empty, so the size is 4957 + 42 = 4999 bytes however long the fixed text is.
        EXPECT_EQ(EMPTY_LISTS_FILE_SIZE + 2 * 21, (long long)dir.ReadFile(L"setup.pvn").size()) << t.name;
        Settings loaded;
        ASSERT_EQ(L"", ReadSettingsFile(loaded, path.c_str())) << t.name;
        // Building the wstring stops at the first zero, so this also needs the reader to have put
        // a terminator right behind the kept units.
        EXPECT_EQ(text.substr(0, t.kept), std::wstring(t.field(loaded))) << t.name;
    }
}

TEST_F(SettingsFileTest, EmptyListsGiveTheFixedLayout) {
    Settings s = Custom();
    wcscpy(s.leftPath, L"Photos");
    s.excludeFile.clear();
    s.excludeExtension.clear();
    s.excludeMainFolder.clear();
    s.excludeFolder.clear();
    const std::string bytes = SavedBytes(s);
    ASSERT_EQ(size_t(EMPTY_LISTS_FILE_SIZE), bytes.size());

    // The file holds the drive record as it lies in memory, 1054 bytes (3107 - 2053), so a change
    // to the layout of DriveInfo changes the file format.
    const std::string leftDrive(reinterpret_cast<const char*>(&s.leftDrive), sizeof(DriveInfo));
    const std::string rightDrive(reinterpret_cast<const char*>(&s.rightDrive), sizeof(DriveInfo));
    // The rows adjoin: each offset is the one before plus the length of its content, as in 4161 +
    // 260 = 4421, and the last ends at 4953 + 4 = 4957, the size of the whole file. No byte goes
    // unchecked.
    struct {
        const char* field;
        size_t offset;
        std::string content;
    } table[] = {
        {"version", 0, U32(1)},
        {"compareContent", CONTENT, "\x01"},
        {"filterLeft", LEFT_PATH, Fixed(L"Photos", 1024)},
        {"filterRight", RIGHT_PATH, Fixed(s.rightPath, 1024)},
        {"drive information Left", LEFT_DRIVE, leftDrive},
        {"drive information Right", RIGHT_DRIVE, rightDrive},
        {"includeFile", INCLUDE_FILE, Fixed(L"F*.txt", 260)},
        {"excludeFile", EXCLUDE_FILE, U32(0)},
        {"excludeExtension", 4425, U32(0)},
        {"includeMainFolder", 4429, Fixed(L"Doc*", 260)},
        {"excludeMainFolder", 4689, U32(0)},
        {"includeFolder", 4693, Fixed(L"?x*", 260)},
        {"excludeFolder", 4953, U32(0)},
    };
    for (const auto& t : table)
        EXPECT_EQ(t.content, bytes.substr(t.offset, t.content.size())) << t.field;
    // The drive letter is a UTF-16 unit, low byte first. The serial follows the letter and two
    // texts of 260 units: 2 + 2 * 520 = 1042.
    EXPECT_EQ('F', bytes[LEFT_DRIVE]);
    EXPECT_EQ(0, bytes[LEFT_DRIVE + 1]);
    EXPECT_EQ(0x34, bytes[LEFT_DRIVE + 1042]); // serial, little-endian
    EXPECT_EQ(0x12, bytes[LEFT_DRIVE + 1043]);
}

TEST_F(SettingsFileTest, ListsAreCountedUnitsWithoutTerminator) {
    Settings s;
    s.excludeFile = L"a#b";
    s.excludeExtension = L"";
    s.excludeMainFolder = L"\u0416";
    s.excludeFolder = L"#";
    const std::string bytes = SavedBytes(s);
    const std::string lists = U32(3) + Wide(L"a#b") + U32(0);
    EXPECT_EQ(lists, bytes.substr(EXCLUDE_FILE, lists.size()));
    // This is where the count of excludeMainFolder lies: 4421 + 14 for the two lists + 260 for
    // includeMainFolder = 4695.
    const size_t mainFolder = EXCLUDE_FILE + lists.size() + 260;
    // substr runs to the end of the file, so anything written behind the last list would fail this
    // too.
    EXPECT_EQ(U32(1) + Wide(L"\u0416") + Fixed(L"*", 260) + U32(1) + Wide(L"#"), bytes.substr(mainFolder));
}

TEST_F(SettingsFileTest, ACutFileLoadsTheFieldsBeforeTheCut) {
    const Settings saved = Custom();
    const std::string bytes = SavedBytes(saved);
    const size_t extensionList = EXCLUDE_FILE + 4 + 2 * saved.excludeFile.size();
    const size_t mainFolder = extensionList + 4 + 2 * saved.excludeExtension.size();
    const size_t mainFolderList = mainFolder + 260;
    const size_t folder = mainFolderList + 4 + 2 * saved.excludeMainFolder.size();
    const size_t folderList = folder + 260;
    // loaded is also the index in FIELDS of the field that was cut. With LEFT_DRIVE + 1053 bytes
    // the left drive lacks its last byte: fields 0 to 2 hold the file's values, driveLeft at index
    // 3 and those behind it the defaults. The cuts fall between fields, inside a count, just
    // behind one and within a unit of text.
    struct {
        size_t length; // bytes left of the file
        size_t loaded; // fields 2 to 13 that hold the file's values
        const wchar_t* message;
    } table[] = {
        {0, 0, L"Unable to read version"},
        {3, 0, L"Unable to read version"},
        {CONTENT, 0, L"Unable to read compareContent"},
        {LEFT_PATH + 1023, 1, L"Unable to read filterLeft"},
        {RIGHT_PATH, 2, L"Unable to read filterRight"},
        {LEFT_DRIVE + 1053, 3, L"Unable to read drive information Left"},
        {RIGHT_DRIVE + 2, 4, L"Unable to read driveinformation Right"},
        {INCLUDE_FILE + 259, 5, L"Unable to read includeFile"},
        {EXCLUDE_FILE + 3, 6, L"Unable to read excludeFile"},
        {EXCLUDE_FILE + 5, 6, L"Unable to read excludeFile"},
        {extensionList + 4, 7, L"Unable to read excludeExtension"},
        {extensionList + 7, 7, L"Unable to read excludeExtension"},
        {mainFolder + 100, 8, L"Unable to read includeMainFolder"},
        {mainFolderList, 9, L"Unable to read excludeMainFolder"},
        {folder + 259, 10, L"Unable to read includeFolder"},
        {folderList + 4 + 2 * saved.excludeFolder.size() - 1, 11, L"Unable to read excludeFolder"},
        {bytes.size(), 12, L""},
    };
    for (const auto& t : table) {
        Settings loaded;
        EXPECT_EQ(t.message, LoadBytes(bytes.substr(0, t.length), loaded)) << t.length;
        const Settings defaults;
        for (size_t f = 0; f < FIELD_COUNT; ++f) {
            // The cut field itself belongs to the defaults, so a half-read value must not stay in
            // the settings.
            const Settings& expected = f < t.loaded ? saved : defaults;
            EXPECT_TRUE(FIELDS[f].same(expected, loaded)) << FIELDS[f].name << " after a cut at " << t.length;
        }
    }
}

TEST_F(SettingsFileTest, AnotherVersionLoadsNothing) {
    std::string bytes = SavedBytes(Custom());
    // 0x01000000 is version 1 with its bytes reversed. The rest of the file stays valid, so the
    // version alone causes the refusal.
    for (uint32_t version : {0u, 2u, 0xffffffffu, 0x01000000u}) {
        Settings loaded;
        EXPECT_EQ(L"The file is from a different version of Pair Vane",
                  LoadBytes(U32(version) + bytes.substr(4), loaded))
            << version;
        EXPECT_TRUE(loaded.IsDefault()) << version;
    }
}

TEST_F(SettingsFileTest, ListCountsBeyondTheFileFailThatList) {
    const Settings saved = Custom();
    const std::string bytes = SavedBytes(saved);
    const size_t lastList = bytes.size() - 4 - 2 * saved.excludeFolder.size();
    const uint32_t exactRest = uint32_t(saved.excludeFolder.size());
    // Counts are in units, so the size in bytes is twice as large: 0x80000001 doubled is
    // 0x100000002, which 32 bits would cut to a harmless-looking 2. exactRest + 1 asks for just 2
    // bytes beyond the end, and exactRest is the untouched count, which must still load.
    struct {
        size_t countAt;
        uint32_t count;
        const wchar_t* message;
    } table[] = {
        {EXCLUDE_FILE, 0xffffffffu, L"Unable to read excludeFile"},
        {EXCLUDE_FILE, 0x80000001u, L"Unable to read excludeFile"},
        {EXCLUDE_FILE, uint32_t(bytes.size()), L"Unable to read excludeFile"},
        {lastList, 0xfffffffeu, L"Unable to read excludeFolder"},
        {lastList, exactRest + 1, L"Unable to read excludeFolder"},
        {lastList, exactRest, L""},
    };
    for (const auto& t : table) {
        std::string damaged = bytes;
        damaged.replace(t.countAt, 4, U32(t.count));
        Settings loaded;
        EXPECT_EQ(t.message, LoadBytes(damaged, loaded)) << t.count;
    }
}

TEST_F(SettingsFileTest, ReadingToleratesOddButReadableContent) {
    std::string bytes = SavedBytes(Settings());
    bytes[CONTENT] = '\x80';                        // any non-zero byte means "by content"
    bytes.replace(LEFT_DRIVE + 2, 1040, 1040, 'A'); // label and file system without terminators
    bytes += "trailing bytes";                      // ignored
    Settings loaded;
    ASSERT_EQ(L"", LoadBytes(bytes, loaded));
    EXPECT_TRUE(loaded.compareContent);
    // The last of the 260 units has to come back as zero, at the cost of one character, so that
    // the texts can be used as strings. The bound of 260 keeps wcsnlen inside the array if it does
    // not.
    EXPECT_EQ(259u, wcsnlen(loaded.leftDrive.volumeLabel, 260));
    EXPECT_EQ(259u, wcsnlen(loaded.leftDrive.fileSystem, 260));
    EXPECT_STREQ(L"Users", loaded.rightPath);
}

TEST_F(SettingsFileTest, UnreadableFilesLeaveTheDefaults) {
    ASSERT_TRUE(dir.MakeFolder(L"folder.pvn"));
    ASSERT_TRUE(dir.WriteFile(L"locked.pvn", SavedBytes(Custom())));
    // Share mode 0 makes each other attempt to open the file fail for as long as this handle is
    // open.
    Sys::File lock(
        CreateFileW((dir / L"locked.pvn").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock.IsOpen());
    for (const std::wstring& p : {dir / L"missing.pvn", dir / L"no folder\\a.pvn", dir / L"folder.pvn",
                                  dir / L"locked.pvn", std::wstring()}) {
        Settings loaded = Custom();
        EXPECT_EQ(L"The file couldn't be read", ReadSettingsFile(loaded, p.c_str()));
        EXPECT_TRUE(loaded.IsDefault());
    }
    lock.Close();
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOlderFileAsItWas) {
    // SavedBytes leaves the default setup at path as well, so setup.pvn and readonly.pvn both
    // start with these bytes, while the failing saves try to put Custom's there.
    const std::string older = SavedBytes(Settings());
    ASSERT_TRUE(dir.WriteFile(L"readonly.pvn", older));
    ASSERT_TRUE(SetFileAttributesW((dir / L"readonly.pvn").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(dir.MakeFolder(L"folder.pvn"));
    Sys::File lock(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock.IsOpen());
    const std::wstring targets[] = {
        path,                      // held open by someone else
        dir / L"readonly.pvn",     // read-only
        dir / L"folder.pvn",       // a folder
        dir / L"no folder\\a.pvn", // in a folder that does not exist
        L"",
    };
    for (const std::wstring& target : targets)
        EXPECT_EQ(L"Unable to write file", WriteSettingsFile(Custom(), target.c_str())) << target.size();
    // The handle shares nothing, so setup.pvn could not be read back below while it is open.
    lock.Close();
    EXPECT_TRUE(older == dir.ReadFile(L"setup.pvn"));
    EXPECT_TRUE(older == dir.ReadFile(L"readonly.pvn"));
    EXPECT_FALSE(dir.Exists(L"~pv0"));
    EXPECT_FALSE(dir.Exists(L"~pv1"));
}

TEST_F(SettingsFileTest, TheTemporaryNameAvoidsExistingFiles) {
    ASSERT_TRUE(dir.WriteFile(L"~pv0", "someone's file"));
    ASSERT_EQ(L"", WriteSettingsFile(Custom(), path.c_str()));
    EXPECT_EQ("someone's file", dir.ReadFile(L"~pv0"));
    EXPECT_FALSE(dir.Exists(L"~pv1"));
    Settings loaded;
    EXPECT_EQ(L"", ReadSettingsFile(loaded, path.c_str()));
    // compareContent is true in Custom and false by default, so this one field tells that the new
    // setup was loaded.
    EXPECT_TRUE(FIELDS[0].same(Custom(), loaded));
}
