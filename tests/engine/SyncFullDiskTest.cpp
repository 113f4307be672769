// A sync onto T:, a real 512 KB disk: a copy that does not fit keeps its plan and costs nothing
// on the disk, and the copies after it still go through.
#include "tests/engine/EngineSides.h"

#include "engine/SyncActions.h"

#include "fs/FilePrimitives.h"
#include "fs/KeptVersions.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnixTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

const wchar_t* const FOLDER = L"T:\\engine_full";
const int64_t T = 1500000000;

// Every file and folder below the folder, by relative path, with its size, a digest of its
// content, its attributes and, for a file, its last-write time (a folder's changes with what it
// holds).
void List(const std::wstring& folder, const std::wstring& relative,
          std::map<std::wstring, std::string>& entries) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        std::string& entry = entries[relative + name];
        entry = "attributes " + std::to_string(found.dwFileAttributes);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            List(path, relative + name + L"\\", entries);
        } else {
            const std::string content = ReadBytes(path);
            entry += ", written " + std::to_string(found.ftLastWriteTime.dwHighDateTime) + ":" +
                     std::to_string(found.ftLastWriteTime.dwLowDateTime) + ", " +
                     std::to_string(content.size()) + " bytes, digest " +
                     std::to_string(std::hash<std::string>()(content));
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

std::map<std::wstring, std::string> Listing(const std::wstring& folder) {
    std::map<std::wstring, std::string> entries;
    List(folder, L"", entries);
    return entries;
}

class SyncFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsSmallDisk())
            GTEST_SKIP() << "T: is not a small disk here";
        ASSERT_TRUE(disk.Enter());
        ASSERT_TRUE(CreateDirectoryW(Right().c_str(), nullptr));
        wcscpy(sides.engine.settings.rightPath, Right().c_str());
    }
    void TearDown() override { disk.Leave(); }
    static std::wstring Right() { return std::wstring(FOLDER) + L"\\R"; }
    // A file on the right side, on T:, with its last-write time.
    static bool RightFile(const wchar_t* name, const std::string& content, int64_t time) {
        HANDLE h = CreateFileW((Right() + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const FILETIME modified = FileTimeFromSeconds(time);
        const bool ok = WriteFile(h, content.data(), DWORD(content.size()), &written, nullptr) &&
                        written == content.size() && SetFileTime(h, nullptr, nullptr, &modified);
        CloseHandle(h);
        return ok;
    }

    EngineSides sides;
    SmallDiskFolder disk{FOLDER};
};

} // namespace

TEST_F(SyncFullDisk, CopiesThatDoNotFitKeepTheirPlanAndTheRestIsCopied) {
    const std::string large = PatternBytes(700 * 1024);
    sides.File(L"L\\large", large, T + 60);
    ASSERT_TRUE(RightFile(L"large", "the older large file", T));
    sides.File(L"L\\large new", large);
    sides.File(L"L\\same", "same", T);
    ASSERT_TRUE(RightFile(L"same", "same", T));
    // Sorted after the large ones, so it is copied after they have failed.
    sides.File(L"L\\small", "small", T);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    for (const wchar_t* name : {L"large", L"large new", L"small"})
        ASSERT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(name)) << name;
    const auto before = Listing(L"T:");

    sides.Sync();

    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"large"));
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"large new"));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"same"));
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"small"));
    EXPECT_EQ("small", ReadBytes(Right() + L"\\small"));
    auto after = Listing(L"T:");
    EXPECT_EQ(1u, after.erase(L"engine_full\\R\\small"));
    // The run's record of the copy it made.
    for (auto it = after.begin(); it != after.end();)
        it = it->first.compare(0, 31, L"engine_full\\R\\PairVane Versions") == 0 ? after.erase(it)
                                                                                 : std::next(it);
    EXPECT_EQ(before, after);
    // The failed copies are still listed as work to do.
    EXPECT_NE(nullptr, FindSyncAction(sides.State(L"large")));
    EXPECT_NE(nullptr, FindSyncAction(sides.State(L"large new")));
}

// The right side's kept versions fill the disk: the sync is told it lacks room before it starts,
// with what the versions take, and removing the oldest of them that PairVane made (not the
// user's folder of a stamp's name) makes the room; so does a shorter kept period.
TEST_F(SyncFullDisk, ASideWithoutRoomIsToldAndItsOldestKeptVersionsMakeRoom) {
    const std::wstring versions = Right() + L"\\PairVane Versions";
    ASSERT_TRUE(CreateDirectoryW(versions.c_str(), nullptr));
    SYSTEMTIME now;
    GetLocalTime(&now);
    SYSTEMTIME earlier = now;
    earlier.wYear = WORD(now.wYear - 1);
    std::wstring dated;
    ASSERT_EQ(DWORD(ERROR_SUCCESS),
              MakeDatedFolder(LongPath(versions.c_str()), VersionStamp(earlier), dated));
    ASSERT_TRUE(CreateDirectoryW((versions + L"\\2001-01-01 000000").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(versions + L"\\2001-01-01 000000\\mine", "the user's"));
    const size_t kept = size_t(FreeBytes()) - 96 * 1024;
    ASSERT_TRUE(WriteBytes(versions + L"\\" + dated + L"\\old", PatternBytes(kept)));
    sides.File(L"L\\new", PatternBytes(160 * 1024), T);
    sides.engine.versionDays = 3650;
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);

    SideSpace space = sides.engine.SpaceFor(false);
    EXPECT_TRUE(sides.engine.SpaceFor(true).Fits());
    ASSERT_FALSE(space.Fits());
    EXPECT_EQ(160u * 1024, space.needed);
    EXPECT_GE(space.kept, kept);
    EXPECT_EQ(0u, SpaceText(space, false).find(L"The right side needs 160 KB but has "));
    EXPECT_NE(std::wstring::npos, SpaceText(space, false).find(L"; its kept versions take "));

    // A kept period that lets the old folder go counts what the retention frees.
    sides.engine.versionDays = 30;
    EXPECT_TRUE(sides.engine.SpaceFor(false).Fits());
    sides.engine.versionDays = 3650;

    EXPECT_GE(sides.engine.RemoveOldestKeptVersions(false, space.needed - space.freeBytes), kept);
    EXPECT_EQ("the user's", ReadBytes(versions + L"\\2001-01-01 000000\\mine"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((versions + L"\\" + dated).c_str()));
    EXPECT_TRUE(sides.engine.SpaceFor(false).Fits());
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty());
    EXPECT_EQ(160u * 1024, ReadBytes(Right() + L"\\new").size());
}
