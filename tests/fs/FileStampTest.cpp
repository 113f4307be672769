#include "fs/FileStamp.h"

#include "tests/support/TempDir.h"
#include "tests/support/UnixTime.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

bool SetTimes(const std::wstring& path, int64_t created, int64_t accessed, int64_t written) {
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME c = FileTimeFromSeconds(created), a = FileTimeFromSeconds(accessed),
                   w = FileTimeFromSeconds(written);
    const BOOL ok = SetFileTime(h, &c, &a, &w);
    CloseHandle(h);
    return ok != 0;
}

} // namespace

// The sync checks a source through its open handle and a destination by its path: both must
// read the same size and the last-write time, not one of the file's other times.
TEST(ReadFileStamp, AnOpenFileReadsAsItsPath) {
    TempDir dir;
    const std::string content(70000, 'x'); // more than one copy block
    ASSERT_TRUE(dir.WriteFile(L"a.bin", content));
    ASSERT_TRUE(SetTimes(dir / L"a.bin", 1000000000, 1200000000, 1100000000));

    FileStamp byPath;
    ASSERT_TRUE(ReadFileStamp((dir / L"a.bin").c_str(), byPath));
    EXPECT_TRUE(byPath.exists);
    EXPECT_EQ(byPath.size, content.size());
    EXPECT_EQ(byPath.time, 1100000000);

    HANDLE h = CreateFileW((dir / L"a.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FileStamp byHandle;
    EXPECT_TRUE(ReadFileStamp(h, byHandle));
    CloseHandle(h);
    EXPECT_TRUE(byHandle == byPath);
    EXPECT_EQ(byHandle.size, content.size());
    EXPECT_EQ(byHandle.time, 1100000000);
}

TEST(ReadFileStamp, MissingFolderAndClosedHandle) {
    TempDir dir;
    FileStamp stamp;
    stamp.exists = true;
    // Nothing there is a stamp that does not exist, not a failure.
    EXPECT_TRUE(ReadFileStamp((dir / L"none.txt").c_str(), stamp));
    EXPECT_FALSE(stamp.exists);
    EXPECT_TRUE(ReadFileStamp((dir / L"no folder\\none.txt").c_str(), stamp));
    EXPECT_FALSE(stamp.exists);
    // A folder in the file's place cannot be told.
    ASSERT_TRUE(CreateDirectoryW((dir / L"sub").c_str(), nullptr));
    EXPECT_FALSE(ReadFileStamp((dir / L"sub").c_str(), stamp));
    EXPECT_FALSE(stamp.exists);
    EXPECT_FALSE(ReadFileStamp(INVALID_HANDLE_VALUE, stamp));
    EXPECT_FALSE(stamp.exists);
}
