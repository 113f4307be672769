// A planned move whose two places lie on different volumes of one side: the rename is refused, and
// the sync makes the copy and the deletion it stands for instead. The scan does not enter a folder
// that is another volume (it lists as a link), so the side changes under the plan: after the
// comparison the test puts S:\twovolumes\box, whose "dest" tools/run-tests mounts as a file system
// of its own, in place of the side S:\twovolumes\side, with the same entries.
#include "engine/SyncCounts.h"

#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int64_t T = 1500000000;
const std::wstring BASE = L"S:\\twovolumes\\";
const std::wstring SIDE = BASE + L"side";
const std::wstring BOX = BASE + L"box";
const std::wstring SEEN = BASE + L"seen";

bool Missing(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Empties a folder; a folder that is another volume stays, emptied.
void Empty(const std::wstring& folder) {
    for (const std::wstring& name : EntryNames(folder)) {
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            Empty(path);
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(path);
        else
            DeleteFileW(path.c_str());
    }
}

// A file with its folders, content and time.
bool Put(const std::wstring& path, const std::string& content) {
    for (size_t at = path.find(L'\\', BASE.size()); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    return WriteBytes(path, content) && SetWriteTimeOf(path, T);
}

class CrossVolumeMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Restore();
        Empty(SIDE);
        Empty(BOX);
        ASSERT_TRUE(Put(BOX + L"\\probe", "p"));
        const bool moved = MoveFileExW((BOX + L"\\probe").c_str(), (BOX + L"\\dest\\probe").c_str(), 0) != 0;
        const DWORD error = moved ? ERROR_SUCCESS : GetLastError();
        Empty(BOX);
        if (error != ERROR_NOT_SAME_DEVICE)
            GTEST_SKIP()
                << "S:\\twovolumes\\box\\dest is not another volume (tools/run-tests mounts it as root)";
        wcscpy(sides.engine.settings.rightPath, SIDE.c_str());
    }
    void TearDown() override {
        Restore();
        Empty(SIDE);
        Empty(BOX);
    }

    // The right side's entries, in the side and, for the swap, in the box.
    void Right(const std::wstring& relative, const std::string& content) {
        ASSERT_TRUE(Put(SIDE + L"\\" + relative, content));
        ASSERT_TRUE(Put(BOX + L"\\" + relative, content));
    }
    // The box takes the side's place, the side goes aside.
    void Swap() {
        ASSERT_TRUE(MoveFileExW(SIDE.c_str(), SEEN.c_str(), 0));
        ASSERT_TRUE(MoveFileExW(BOX.c_str(), SIDE.c_str(), 0));
    }
    static void Restore() {
        if (Missing(SEEN))
            return;
        MoveFileExW(SIDE.c_str(), BOX.c_str(), 0);
        MoveFileExW(SEEN.c_str(), SIDE.c_str(), 0);
    }

    EngineSides sides;
};

// A file moved into the folder that is another volume: copied there, its old place into kept
// versions, and a note says so.
TEST_F(CrossVolumeMoveTest, AFileMovedToAnotherVolumeIsCopiedAndItsOldPlaceDeleted) {
    const std::string big(50000, 'b');
    sides.File(L"L\\dest\\big.bin", big, T);
    sides.File(L"L\\dest\\keep.txt", "k", T);
    Right(L"dest\\keep.txt", "k");
    Right(L"big.bin", big);
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    ASSERT_EQ(DiffState::FILE_MOVE_TO_RIGHT, sides.State(L"dest\\big.bin"));
    Swap();
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty()) << testing::PrintToString(sides.report.FailureTexts());
    EXPECT_EQ(big, ReadBytes(SIDE + L"\\dest\\big.bin"));
    EXPECT_TRUE(Missing(SIDE + L"\\big.bin"));
    EXPECT_EQ(big, ReadBytes(sides.engine.KeptVersionsFolder(false) + L"\\big.bin"));
    EXPECT_EQ(
        std::vector<std::wstring>{L"1 move on the right was made as a copy and a deletion: the old and the "
                                  L"new place lie on different volumes."},
        sides.report.notes);
    EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(L"dest\\big.bin"));
    EXPECT_EQ(nullptr, sides.Node(L"big.bin"));
}

// A folder renamed into it: made there, each file copied and its old place deleted, the old folder
// removed once empty.
TEST_F(CrossVolumeMoveTest, AFolderRenamedAcrossVolumesIsMadeFileByFile) {
    sides.File(L"L\\dest\\keep.txt", "k", T);
    Right(L"dest\\keep.txt", "k");
    for (const wchar_t* name : {L"Album\\a.jpg", L"Album\\Trip\\b.jpg"}) {
        // Of two sizes: two equal files would stay copies and deletions.
        const std::string photo(wcslen(name), 'p');
        sides.File(std::wstring(L"L\\dest\\") + name, photo, T);
        Right(name, photo);
    }
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    ASSERT_EQ(DiffState::FOLDER_RENAME_RIGHT, sides.State(L"dest\\Album", true));
    Swap();
    sides.Sync();
    EXPECT_TRUE(sides.report.failures.empty()) << testing::PrintToString(sides.report.FailureTexts());
    EXPECT_EQ(std::string(11, 'p'), ReadBytes(SIDE + L"\\dest\\Album\\a.jpg"));
    EXPECT_EQ(std::string(16, 'p'), ReadBytes(SIDE + L"\\dest\\Album\\Trip\\b.jpg"));
    EXPECT_TRUE(Missing(SIDE + L"\\Album"));
    EXPECT_EQ(
        std::vector<std::wstring>{L"2 moves on the right were made as a copy and a deletion: the old and the "
                                  L"new place lie on different volumes."},
        sides.report.notes);
    EXPECT_EQ(0, CountSyncItems(sides.engine.root));
}

} // namespace
