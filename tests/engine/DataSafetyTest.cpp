// Set-ups that users meet every day and that must never cost them a file: names that differ only
// in the case of a letter beyond ASCII, sides typed with "/" or doubled separators, and sizes of
// 4 GB and more. Real folders and real syncs on the worker thread.
#include "engine/DiffEngine.h"
#include "tests/engine/EngineSides.h"
#include "tests/support/SparseFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const int64_t OLDER = 1500000000;
const int64_t NEWER = 1500000600;

// What the sides hold after a sync: the newer content must be on both, the folders still there.
struct CaseCase {
    SyncDirection direction;
    bool newerOnLeft; // the side whose content the direction keeps
};

const CaseCase CASE_CASES[] = {
    {SyncDirection::BOTH_EQUAL, false},
    {SyncDirection::BOTH_EQUAL, true},
    {SyncDirection::LEFT_LIKE_RIGHT, false},
    {SyncDirection::RIGHT_LIKE_LEFT, true},
};

std::string DirectionName(SyncDirection direction, bool newerOnLeft) {
    const char* names[] = {"both sides equal", "left like right", "right like left"};
    return std::string(names[static_cast<int>(direction)]) +
           (newerOnLeft ? ", newer on the left" : ", newer on the right");
}

// A file on both sides whose names differ only in "Ä" and "ä": one entry, and the newer content
// wins in every direction.
TEST(NonAsciiCase, AFileNamedWithOtherCapitalsIsOneEntryAndKeepsTheNewerContent) {
    for (const CaseCase& c : CASE_CASES) {
        SCOPED_TRACE(DirectionName(c.direction, c.newerOnLeft));
        EngineSides sides;
        sides.File(L"L\\\u00c4rger.txt", c.newerOnLeft ? "newer" : "older", c.newerOnLeft ? NEWER : OLDER);
        sides.File(L"R\\\u00e4rger.txt", c.newerOnLeft ? "older" : "newer", c.newerOnLeft ? OLDER : NEWER);
        sides.Compare(c.direction);
        ASSERT_EQ(sides.engine.root.files.size(), 1u);
        const DiffRecord& file = sides.engine.root.files.begin()->second;
        EXPECT_TRUE(file.Has(DiffFlag::ON_LEFT) && file.Has(DiffFlag::ON_RIGHT));
        sides.Sync();
        EXPECT_EQ(sides.State(L"\u00e4rger.txt"), DiffState::FILE_EQUAL);
        EXPECT_EQ(sides.dir.ReadFile(L"L\\\u00c4rger.txt"), "newer");
        EXPECT_EQ(sides.dir.ReadFile(L"R\\\u00e4rger.txt"), "newer");
    }
}

// A folder "Übung" on the left and "übung" on the right is one folder present on both sides: it
// is neither created nor deleted (one way it is renamed to the source's case), and its files take
// the newer content.
TEST(NonAsciiCase, AFolderNamedWithOtherCapitalsIsNeverDeletedAsAWhole) {
    for (const CaseCase& c : CASE_CASES) {
        SCOPED_TRACE(DirectionName(c.direction, c.newerOnLeft));
        EngineSides sides;
        sides.File(L"L\\\u00dcbung\\Notizen.txt", c.newerOnLeft ? "newer" : "older",
                   c.newerOnLeft ? NEWER : OLDER);
        sides.File(L"R\\\u00fcbung\\notizen.TXT", c.newerOnLeft ? "older" : "newer",
                   c.newerOnLeft ? OLDER : NEWER);
        sides.File(L"L\\\u00dcbung\\Same.txt", "same");
        sides.File(L"R\\\u00fcbung\\Same.txt", "same");
        sides.Compare(c.direction);
        ASSERT_EQ(sides.engine.root.folders.size(), 1u);
        // One way, the target's folder takes the source's case: a rename, never a creation.
        const int one = c.direction == SyncDirection::LEFT_LIKE_RIGHT   ? DiffState::FOLDER_RENAME_LEFT
                        : c.direction == SyncDirection::RIGHT_LIKE_LEFT ? DiffState::FOLDER_RENAME_RIGHT
                                                                        : DiffState::FOLDER_BOTH;
        EXPECT_EQ(sides.State(L"\u00fcbung", true), one);
        SyncCounts counts;
        CountPlannedActions(sides.engine.root, counts);
        EXPECT_EQ(counts.counts[2] + counts.counts[3], 0) << "no folder to delete";
        sides.Sync();
        for (const wchar_t* side : {L"L\\\u00dcbung", L"R\\\u00fcbung"}) {
            const std::wstring folder = side;
            EXPECT_EQ(sides.dir.ReadFile(folder + L"\\Notizen.txt"), "newer");
            EXPECT_EQ(sides.dir.ReadFile(folder + L"\\Same.txt"), "same");
        }
    }
}

// The key order is the order of the view: a total order that folds the capitals of other
// alphabets too, and that keeps ASCII as before.
TEST(NonAsciiCase, NamesSortAsTheFileSystemComparesThem) {
    DiffTree map;
    for (const wchar_t* name :
         {L"\u00fcbung", L"zeta", L"\u00dcBUNG", L"Alpha", L"\u0416\u0443\u043a", L"alpha",
          L"\u0436\u0443\u043a", L"_x", L"[y", L"\u00c4rger", L"\u00e4rger", L"beta"})
        map[DiffNameKey(name)];
    std::wstring order;
    for (const DiffNode& node : map)
        order += std::wstring(node.first.name) + L" ";
    EXPECT_EQ(order, L"Alpha beta zeta [y _x \u00c4rger \u00fcbung \u0416\u0443\u043a ");
}

// --- Sides typed with "/" or a doubled "\" ----------------------------------------------------

bool MakeFolders(const std::wstring& folder) {
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const size_t end = folder.find_last_of(L'\\');
    return (end == std::wstring::npos || MakeFolders(folder.substr(0, end))) &&
           CreateDirectoryW(folder.c_str(), nullptr);
}

// A file at a full path, its folders made first, with its last-write time (seconds since 1970).
void PutFile(const std::wstring& path, const std::string& content, int64_t time = OLDER) {
    ASSERT_TRUE(MakeFolders(path.substr(0, path.find_last_of(L'\\'))));
    ASSERT_TRUE(WriteBytes(path, content));
    ASSERT_TRUE(SetWriteTimeOf(path, time));
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Everything a sync does on the side it writes to: create a folder and copy into it, overwrite
// an older file, delete a file and delete a folder tree.
void PutWork(const std::wstring& target, const std::wstring& source) {
    PutFile(source + L"\\New\\n.txt", "new file");
    PutFile(source + L"\\same.txt", "newer", NEWER);
    PutFile(target + L"\\same.txt", "older", OLDER);
    PutFile(target + L"\\extra.txt", "extra");
    PutFile(target + L"\\Old\\Deeper\\o.txt", "old");
}

void ExpectWorkDone(EngineSides& sides, SyncDirection direction, const std::wstring& target) {
    EXPECT_EQ(ReadBytes(target + L"\\New\\n.txt"), "new file");
    EXPECT_EQ(ReadBytes(target + L"\\same.txt"), "newer");
    EXPECT_FALSE(Exists(target + L"\\extra.txt"));
    EXPECT_FALSE(Exists(target + L"\\Old"));
    // Every planned action was done, so nothing is left in its planned state ...
    SyncCounts counts;
    CountPlannedActions(sides.engine.root, counts);
    for (int counter : counts.counts)
        EXPECT_EQ(counter, 0);
    // ... and a new comparison finds the sides equal.
    sides.Compare(direction);
    EXPECT_EQ(CountSyncItems(sides.engine.root), 0);
}

std::wstring WithSlashes(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

TEST(TypedRootPath, AFolderSideTypedWithSlashesIsWrittenAsAPlainOne) {
    EngineSides sides;
    PutWork(sides.dir / L"L", sides.dir / L"R");
    wcscpy(sides.engine.settings.leftPath, (WithSlashes(sides.dir / L"L") + L"/").c_str());
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    EXPECT_EQ(std::wstring(sides.engine.leftRoot), sides.dir / L"L");
    sides.Sync();
    ExpectWorkDone(sides, SyncDirection::LEFT_LIKE_RIGHT, sides.dir / L"L");
}

TEST(TypedRootPath, ADriveSideWhosePathStartsWithASeparatorIsWrittenAsAPlainOne) {
    EngineSides sides;
    const std::wstring sub = L"pvtyped_" + std::to_wstring(GetCurrentProcessId());
    const std::wstring onDrive = L"P:\\" + sub;
    RemoveTree(onDrive);
    PutWork(onDrive + L"\\R", sides.dir / L"L");
    sides.engine.settings.rightDrive.letter = L'P';
    // As typed in the path box: "P:" and "\pvtyped_n\\R".
    wcscpy(sides.engine.settings.rightPath, (L"\\" + sub + L"\\\\R").c_str());
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    EXPECT_EQ(std::wstring(sides.engine.rightRoot), onDrive + L"\\R");
    sides.Sync();
    ExpectWorkDone(sides, SyncDirection::RIGHT_LIKE_LEFT, onDrive + L"\\R");
    RemoveTree(onDrive);
}

// --- Sizes of 4 GB and more --------------------------------------------------------------------

const uint64_t GB = 1024ull * 1024 * 1024;

TEST(LargeSizes, FilesWhoseSizesDifferByFourGigabytesAreDifferent) {
    EngineSides sides;
    ASSERT_TRUE(MakeSparseFile(sides.dir / L"L\\video.mkv", int64_t(5 * GB)));
    ASSERT_TRUE(MakeSparseFile(sides.dir / L"R\\video.mkv", int64_t(1 * GB)));
    ASSERT_TRUE(sides.dir.SetWriteTime(L"L\\video.mkv", OLDER));
    ASSERT_TRUE(sides.dir.SetWriteTime(L"R\\video.mkv", OLDER));
    for (SyncDirection direction :
         {SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT, SyncDirection::RIGHT_LIKE_LEFT}) {
        SCOPED_TRACE(static_cast<int>(direction));
        sides.Compare(direction);
        const DiffRecord* file = sides.Node(L"video.mkv");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->sizeLeft, 5 * GB);
        EXPECT_EQ(file->sizeRight, 1 * GB);
        EXPECT_EQ(file->state, DiffState::FILE_UNRESOLVED);
        EXPECT_EQ(sides.engine.largestSize, 5 * GB);
    }
}

} // namespace
