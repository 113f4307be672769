// Saving a setup onto T:, a real 512 KB disk filled until only a few pages are left: the message
// names the field that no longer fitted, and the older file at that path is kept as it was.
#include "settings/SettingsFile.h"

#include "tests/support/TempDir.h"

#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <memory>
#include <set>
#include <string>

namespace {

const wchar_t* const FOLDER = L"T:\\settings_full";
// The disk hands out room in pages of this size.
const unsigned long long PAGE = 4096;

std::set<std::wstring> Names(const std::wstring& folder) {
    const std::vector<std::wstring> names = EntryNames(folder);
    return {names.begin(), names.end()};
}

// Where the room runs out. The file holds 4421 bytes of fixed fields (the 4096th byte lies in
// the right drive record), then the lists, each a 4-byte count and 2 bytes a unit, with the two
// 260-byte folder patterns between them. Lengths of the lists are in units.
struct Case {
    const char* name;
    unsigned long long pagesLeft;
    size_t excludeFile, excludeExtension, excludeMainFolder, excludeFolder;
    const wchar_t* message;
};

const Case CASES[] = {
    {"NoRoomAtAll", 0, 0, 0, 0, 0, L"Unable to write version"},
    {"OnePage", 1, 0, 0, 0, 0, L"Unable to write drive informationRight"},
    // With two pages the 8192nd byte is placed in each later field in turn.
    {"ExcludeFile", 2, 2000, 0, 0, 0, L"Unable to write excludeFile"},
    {"ExcludeExtension", 2, 0, 2000, 0, 0, L"Unable to write excludeExtension"},
    {"IncludeMainFolder", 2, 1800, 0, 0, 0, L"Unable to write includeMainFolder"},
    {"ExcludeMainFolder", 2, 0, 0, 2000, 0, L"Unable to write excludeMainFolder"},
    {"IncludeFolder", 2, 0, 0, 1700, 0, L"Unable to write includeFolder"},
    {"ExcludeFolder", 2, 0, 0, 0, 2000, L"Unable to write excludeFolder"},
    {"EnoughRoom", 3, 0, 0, 0, 2000, L""},
};

class SettingsFullDisk : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!IsSmallDisk())
            GTEST_SKIP() << "T: is not a small disk here";
        ASSERT_TRUE(disk.Enter());
    }
    void TearDown() override { disk.Leave(); }
    std::wstring OnDisk(const wchar_t* name) const { return std::wstring(FOLDER) + L"\\" + name; }

    // Fills the disk until exactly that many pages are free.
    void LeavePages(unsigned long long pages) {
        const unsigned long long free = FreeBytes();
        ASSERT_GE(free, pages * PAGE);
        ASSERT_TRUE(WriteBytes(OnDisk(L"filler"), std::string(size_t(free - pages * PAGE), 'f')));
        ASSERT_EQ(pages * PAGE, FreeBytes());
    }

    SmallDiskFolder disk{FOLDER};
};

} // namespace

TEST_P(SettingsFullDisk, NamesTheFieldThatDidNotFitAndKeepsTheOlderFile) {
    const Case& c = GetParam();
    const std::wstring path = OnDisk(L"setup.pvn");
    Settings older;
    wcscpy(older.rightPath, L"D:\\the older setup");
    ASSERT_EQ(L"", WriteSettingsFile(older, path.c_str()));
    const std::string olderBytes = ReadBytes(path);

    Settings newer;
    newer.excludeFile = std::wstring(c.excludeFile, L'f');
    newer.excludeExtension = std::wstring(c.excludeExtension, L'e');
    newer.excludeMainFolder = std::wstring(c.excludeMainFolder, L'm');
    newer.excludeFolder = std::wstring(c.excludeFolder, L'd');
    LeavePages(c.pagesLeft);

    EXPECT_EQ(c.message, WriteSettingsFile(newer, path.c_str()));
    const std::set<std::wstring> files = {L"filler", L"setup.pvn"};
    EXPECT_EQ(files, Names(FOLDER));
    if (*c.message) {
        EXPECT_EQ(olderBytes, ReadBytes(path));
        // The partly written file gave its room back.
        EXPECT_EQ(c.pagesLeft * PAGE, FreeBytes());
    } else {
        Settings read;
        EXPECT_EQ(L"", ReadSettingsFile(read, path.c_str()));
        EXPECT_EQ(newer.excludeFolder, read.excludeFolder);
        EXPECT_STREQ(newer.rightPath, read.rightPath);
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SettingsFullDisk, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });
