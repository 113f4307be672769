// Settings files that are not what they claim: devices and pipes given as the file, and lists
// whose counts ask for more than any real list holds.
#include "settings/SettingsFile.h"

#include "settings/File.h"

#include "tests/settings/CustomSettings.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {
constexpr size_t EXCLUDE_FILE = 4421; // offset of the first list's count

SIZE_T PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}
} // namespace

TEST(SettingsFileInput, DevicesAndPipesAreNotRead) {
    // A pipe whose other end never writes: reading it would wait for ever.
    const wchar_t* pipeName = L"\\\\.\\pipe\\pairvane-settings-test";
    Sys::File server(CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                      0, nullptr));
    ASSERT_TRUE(server.IsOpen());
    for (const wchar_t* path : {L"NUL", L"\\\\.\\NUL", pipeName}) {
        Settings loaded = Custom();
        EXPECT_EQ(L"The file couldn't be read", ReadSettingsFile(loaded, path)) << path;
        EXPECT_TRUE(loaded.IsDefault()) << path;
    }
}

TEST(SettingsFileInput, ListsAreLimitedBothWays) {
    TempDir dir;
    const std::wstring path = dir / L"lists.pvn";
    Settings longest;
    longest.excludeFolder.assign(MAX_LIST_UNITS, L'x');
    ASSERT_EQ(L"", WriteSettingsFile(longest, path.c_str()));
    Settings loaded;
    ASSERT_EQ(L"", ReadSettingsFile(loaded, path.c_str()));
    EXPECT_EQ(loaded.excludeFolder.size(), MAX_LIST_UNITS);

    // A file with one more, its data all there, as another program could write it: refused on
    // reading for its count alone.
    {
        Settings atLimit;
        atLimit.excludeFile.assign(MAX_LIST_UNITS, L'x');
        ASSERT_EQ(L"", WriteSettingsFile(atLimit, path.c_str()));
        std::string bytes = dir.ReadFile(L"lists.pvn");
        uint32_t count = 0;
        memcpy(&count, &bytes[EXCLUDE_FILE], 4);
        ASSERT_EQ(count, MAX_LIST_UNITS);
        ++count;
        memcpy(&bytes[EXCLUDE_FILE], &count, 4);
        bytes.insert(EXCLUDE_FILE + 4 + 2 * MAX_LIST_UNITS, std::string("x\0", 2));
        ASSERT_TRUE(dir.WriteFile(L"lists.pvn", bytes));
        Settings overLimit = Custom();
        EXPECT_EQ(L"Unable to read excludeFile", ReadSettingsFile(overLimit, path.c_str()));
        EXPECT_EQ(overLimit.excludeFile, L"desktop.ini#Thumbs.db");
    }
    ASSERT_EQ(L"", WriteSettingsFile(longest, path.c_str()));

    // One more would be written but never read back: it is not written, and the older file stays.
    const std::string older = dir.ReadFile(L"lists.pvn");
    Settings tooLong;
    tooLong.excludeFile.assign(MAX_LIST_UNITS + 1, L'x');
    EXPECT_EQ(L"Unable to write excludeFile", WriteSettingsFile(tooLong, path.c_str()));
    EXPECT_TRUE(older == dir.ReadFile(L"lists.pvn"));
}

TEST(SettingsFileInput, AHugeFileWithAHugeCountAllocatesNothingLarge) {
    TempDir dir;
    const std::wstring path = dir / L"huge.pvn";
    ASSERT_EQ(L"", WriteSettingsFile(Settings(), path.c_str()));
    std::string bytes = dir.ReadFile(L"huge.pvn");
    // Room in the file for the count's 2 GB: the file is 3 GB, nearly all of it a hole.
    const uint32_t count = 0x3fffffff;
    memcpy(&bytes[EXCLUDE_FILE], &count, 4);
    ASSERT_TRUE(dir.WriteFile(L"huge.pvn", bytes));
    {
        Sys::File file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size;
        size.QuadPart = 3LL << 30;
        ASSERT_TRUE(SetFilePointerEx(file.Handle(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.Handle()));
    }
    const SIZE_T before = PeakMemory();
    Settings loaded = Custom();
    EXPECT_EQ(L"Unable to read excludeFile", ReadSettingsFile(loaded, path.c_str()));
    EXPECT_EQ(loaded.excludeFile, L"desktop.ini#Thumbs.db");
    EXPECT_LT(PeakMemory() - before, SIZE_T(64) << 20);
}
