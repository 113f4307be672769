// Copies onto T:, a real 512 KB disk: a copy that runs out of room must leave the destination
// folder exactly as it was.
#include "fs/FilePrimitives.h"

#include "tests/support/TempDir.h"

#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

const wchar_t* const FOLDER = L"T:\\fs_full";

// Every file of the folder with its size, a digest of its content and its attributes.
std::map<std::wstring, std::string> Listing(const std::wstring& folder) {
    std::map<std::wstring, std::string> files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            const std::string content = ReadBytes(folder + L"\\" + name);
            files[name] = std::to_string(content.size()) + " bytes, digest " +
                          std::to_string(std::hash<std::string>()(content)) + ", attributes " +
                          std::to_string(found.dwFileAttributes);
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return files;
}

class FullDiskCopy : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsSmallDisk())
            GTEST_SKIP() << "T: is not a small disk here";
        ASSERT_TRUE(disk.Enter());
        ASSERT_TRUE(source.WriteFile(L"large.bin", PatternBytes(700 * 1024)));
    }
    void TearDown() override { disk.Leave(); }
    std::wstring OnDisk(const wchar_t* name) const { return std::wstring(FOLDER) + L"\\" + name; }

    TempDir source;
    SmallDiskFolder disk{FOLDER};
};

} // namespace

TEST_F(FullDiskCopy, AFailedCopyLeavesTheFolderAsItWas) {
    // A user's file that happens to look like a temporary name must survive too.
    ASSERT_TRUE(WriteBytes(OnDisk(L"~pvcopy0"), "not ours"));
    ASSERT_TRUE(WriteBytes(OnDisk(L"old.txt"), "the old content"));
    ASSERT_TRUE(WriteBytes(OnDisk(L"readonly.txt"), "kept read-only"));
    ASSERT_TRUE(SetFileAttributesW(OnDisk(L"readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    const auto before = Listing(FOLDER);
    const unsigned long long freeBefore = FreeBytes();

    for (const wchar_t* destination : {L"old.txt", L"readonly.txt", L"new.txt"}) {
        SCOPED_TRACE(destination);
        EXPECT_FALSE(CopyFileWithTimes((source / L"large.bin").c_str(), OnDisk(destination).c_str()));
        EXPECT_EQ(before, Listing(FOLDER));
        // Nothing half-written is left holding the room.
        EXPECT_EQ(freeBefore, FreeBytes());
    }
}
