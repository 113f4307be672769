// Hundreds of damaged copies of real settings files opened the way the Open command opens a file:
// cut at and around every field boundary, list counts near 2^32, bytes overwritten at random.
// Each open returns with a message the file format knows or with the file's setup shown, and the
// window stays usable afterwards.
#include "base/Version.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"
#include "tests/settings/CustomSettings.h"

#include "fs/Volume.h"
#include "settings/SettingsFile.h"

#include <psapi.h>

#include <cstring>
#include <random>
#include <set>

namespace {
const std::set<std::wstring> READ_MESSAGES = {
    L"The file couldn't be read",
    L"Unable to read version",
    L"The file is from a different version of Pair Vane",
    L"Unable to read compareContent",
    L"Unable to read filterLeft",
    L"Unable to read filterRight",
    L"Unable to read drive information Left",
    L"Unable to read driveinformation Right",
    L"Unable to read includeFile",
    L"Unable to read excludeFile",
    L"Unable to read excludeExtension",
    L"Unable to read includeMainFolder",
    L"Unable to read excludeMainFolder",
    L"Unable to read includeFolder",
    L"Unable to read excludeFolder",
};

SIZE_T PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}

// Offsets where each field of the file starts, and its end; lists is where the counts are.
void FieldBounds(const Settings& s, std::vector<size_t>& bounds, std::vector<size_t>& lists) {
    bounds = {0, 4, 5, 1029, 2053, 3107, 4161, 4421};
    auto list = [&](const std::wstring& items) {
        lists.push_back(bounds.back());
        bounds.push_back(bounds.back() + 4 + 2 * items.size());
    };
    auto pattern = [&] { bounds.push_back(bounds.back() + 260); };
    list(s.excludeFile);
    list(s.excludeExtension);
    pattern();
    list(s.excludeMainFolder);
    pattern();
    list(s.excludeFolder);
}

// Setups as users save them: drives found by label, a folder side, long and empty lists.
std::vector<Settings> Seeds() {
    Settings drives = Custom();
    drives.leftDrive = ClearedDrive(L'P');
    QueryDrive(drives.leftDrive);
    drives.rightDrive = ClearedDrive(L'Q');
    QueryDrive(drives.rightDrive);
    Settings folders;
    folders.leftDrive = folders.rightDrive = ClearedDrive(FOLDER_LETTER);
    wcscpy(folders.leftPath, L"C:\\Users\\Photos \u00e9t\u00e9");
    wcscpy(folders.rightPath, L"D:\\Backup");
    folders.excludeExtension = L"tmp#bak#~";
    Settings defaults;
    return {drives, folders, defaults};
}

class SettingsFuzzTest : public MainWindowFixture {
protected:
    TempDir dir;
    std::wstring path = dir / L"fuzz.pvn";
};
} // namespace

TEST_F(SettingsFuzzTest, DamagedFilesOpenWithAKnownMessageAndLeaveTheWindowUsable) {
    std::vector<std::string> damaged;
    std::mt19937 random(20241221);
    for (const Settings& seed : Seeds()) {
        ASSERT_EQ(L"", WriteSettingsFile(seed, path.c_str()));
        const std::string bytes = dir.ReadFile(L"fuzz.pvn");
        std::vector<size_t> bounds, lists;
        FieldBounds(seed, bounds, lists);
        ASSERT_EQ(bounds.back(), bytes.size());
        for (size_t bound : bounds)
            for (size_t cut : {bound - 1, bound, bound + 1})
                if (cut <= bytes.size())
                    damaged.push_back(bytes.substr(0, cut));
        for (size_t at : lists)
            for (uint32_t count : {0xffffffffu, 0xfffffffeu, 0x80000000u, 0x7fffffffu, 0x3fffffffu,
                                   uint32_t(MAX_LIST_UNITS + 1), uint32_t(bytes.size())}) {
                std::string file = bytes;
                memcpy(&file[at], &count, 4);
                damaged.push_back(file);
            }
        for (int i = 0; i < 60; ++i) {
            std::string file = bytes;
            int flips = 1 + int(random() % 8);
            for (int f = 0; f < flips; ++f)
                file[random() % file.size()] = char(random() % 256);
            damaged.push_back(file);
        }
    }
    ASSERT_GT(damaged.size(), 300u);

    ModalAnswers answers;
    answers.Always(L"PairVane", ModalAnswers::Press(IDOK));
    const SIZE_T memoryBefore = PeakMemory();
    int failures = 0;
    for (size_t i = 0; i < damaged.size(); ++i) {
        ASSERT_TRUE(dir.WriteFile(L"fuzz.pvn", damaged[i]));
        const size_t boxes = answers.seen.size();
        window.OpenSettings(path.c_str());
        ASSERT_LE(answers.seen.size(), boxes + 1) << "file " << i;
        const bool failed = answers.seen.size() == boxes + 1;
        if (failed) {
            ++failures;
            const ModalAnswers::Seen& box = answers.seen.back();
            ASSERT_TRUE(box.expected) << "file " << i << ": " << box.caption;
            ASSERT_EQ(READ_MESSAGES.count(box.text), 1u) << "file " << i << ": " << box.text;
        }
        ASSERT_EQ(Title(), failed ? PV_PROGRAM_TITLE : L"fuzz") << "file " << i;
        // The controls show what was loaded.
        ASSERT_EQ(window.leftPath.GetText(), window.difference.engine.settings.leftPath) << "file " << i;
        ASSERT_EQ(window.rightPath.GetText(), window.difference.engine.settings.rightPath) << "file " << i;
        for (Win::DropDownList* chooser : {&window.leftDrive, &window.rightDrive}) {
            int index = chooser->GetSelectedIndex();
            ASSERT_TRUE(index >= 0 && index <= FOLDER_INDEX) << "file " << i;
        }
        ASSERT_FALSE(window.HasUnsavedChanges()) << "file " << i;
        ASSERT_FALSE(SyncEnabled()) << "file " << i;
    }
    // Most damage is found; a byte changed inside a text is just another setup.
    EXPECT_GT(failures, 200);
    // Less than before is no growth: the difference of the two is not taken unsigned.
    EXPECT_LT(PeakMemory(), memoryBefore + (SIZE_T(64) << 20));

    // Still a working window: a new setup compares two folders.
    Command(ID_NEW);
    TwoFolders f;
    ASSERT_TRUE(f.left.WriteFile(L"only left.txt", "x"));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    EXPECT_EQ(RowNames(), std::vector<std::wstring>{L"only left.txt"});
    EXPECT_TRUE(SyncEnabled());
}
