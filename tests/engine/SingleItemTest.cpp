/*
 * Runs the engine's copy and delete commands for single rows against two sides on disk, then
 * checks both the disk and the comparison tree. A test writes files under L and R, calls Compare
 * to build the tree, looks up a row there and hands it, or its folder index and name, to the
 * engine. Compare has to come after the files are written, because the commands work on the tree's
 * rows; a test that changes a file later does so to make the tree stale. Failed commands must
 * leave tree and disk as they were, so those tests check both after the refusal.
 */
#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Base write time. Tests add offsets to it, such as 100 or 3600, to give the two sides times that
// differ by a known amount.
const int64_t T = 1500000000;

// One copy of a single file, run by the parameterised test below. Paths in files carry their side,
// while file and folders are relative to both sides: L"A\\B\\f" with toLeft false is read from
// L\A\B\f and written to R\A\B\f.
struct CopyCase {
    const char* name;
    std::vector<const wchar_t*> files; // "L\..." or "R\...", content is the path itself
    const wchar_t* file;               // the row to copy
    bool toLeft;
    std::vector<const wchar_t*> folders; // folders on the path, all on both sides afterwards
};

class SingleCopyTest : public ::testing::TestWithParam<CopyCase> {};

// Drops the two characters of the side prefix and narrows the rest, so L"R\\A\\x" gives "A\x". The
// same relative path therefore has the same text on both sides, and a file listed on both counts
// as equal content. The path must have at least those two characters and hold plain ASCII.
std::string Content(const wchar_t* path) {
    std::string text;
    for (const wchar_t* p = path + 2; *p; ++p)
        text += char(*p);
    return text;
}

TEST_P(SingleCopyTest, CreatesTheFoldersOnItsPathAndCopies) {
    const CopyCase& c = GetParam();
    EngineSides sides;
    for (const wchar_t* f : c.files)
        sides.File(f, Content(f));
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // The row is looked up once and kept: the checks after the copy read the same record, so they
    // show that the engine updates it in place.
    DiffNode* node = sides.Entry(c.file);
    ASSERT_NE(nullptr, node) << c.name;
    DiffRecord* file = &node->second;
    EXPECT_TRUE(c.toLeft ? sides.engine.CopyFileToLeft(*node) : sides.engine.CopyFileToRight(*node))
        << c.name;

    std::wstring target = std::wstring(c.toLeft ? L"L\\" : L"R\\") + c.file;
    // The expected text is built from the source path. Content leaves out the side, so the
    // target's path would give the same text.
    EXPECT_EQ(Content((std::wstring(c.toLeft ? L"R\\" : L"L\\") + c.file).c_str()),
              sides.dir.ReadFile(target));
    EXPECT_EQ(DiffState::FILE_EQUAL, file->state);
    // Masked to the two side bits, so other flags that the record may carry don't decide the
    // result.
    EXPECT_EQ(DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT, file->flags & (DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT));
    EXPECT_EQ(file->timeLeft, file->timeRight);
    EXPECT_EQ(file->sizeLeft, file->sizeRight);
    // Folders that were missing on the target side must now be marked as present on both, in the
    // tree as well as on disk. The case directly under the root has none to check.
    for (const wchar_t* folder : c.folders) {
        DiffRecord* record = sides.Node(folder, true);
        ASSERT_NE(nullptr, record) << c.name;
        EXPECT_EQ(DiffState::FOLDER_BOTH, record->state) << c.name;
        EXPECT_EQ(DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT,
                  record->flags & (DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT))
            << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, SingleCopyTest,
                         ::testing::Values(CopyCase{"right-only file three folders deep",
                                                    {L"R\\A\\B\\C\\f.txt", L"R\\A\\other"},
                                                    L"A\\B\\C\\f.txt",
                                                    true,
                                                    {L"A", L"A\\B", L"A\\B\\C"}},
                                           CopyCase{"one folder missing on the right",
                                                    {L"L\\A\\B\\f", L"R\\A\\x", L"L\\A\\x"},
                                                    L"A\\B\\f",
                                                    false,
                                                    {L"A", L"A\\B"}},
                                           CopyCase{
                                               "directly under the root", {L"L\\top"}, L"top", false, {}}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "right-only file three folders deep" becomes
                             // right_only_file_three_folders_deep. The cast matters because
                             // isalnum is undefined for negative char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Copying into a folder that both sides have must not carry over the source folder's time.
TEST(SingleCopy, FolderAlreadyThereKeepsItsOwnTime) {
    EngineSides sides;
    sides.File(L"L\\A\\f", "f");
    sides.File(L"R\\A\\g", "g");
    sides.dir.SetWriteTime(L"L\\A", T);
    sides.dir.SetWriteTime(L"R\\A", T + 3600);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    DiffRecord* folder = sides.Node(L"A", true);
    // With equal times the check below would pass even if the copy overwrote the folder's time.
    ASSERT_NE(folder->timeLeft, folder->timeRight);
    // Saved before the copy, since the record itself is read again afterwards.
    int64_t rightTime = folder->timeRight;
    ASSERT_TRUE(sides.engine.CopyFileToRight(*sides.Entry(L"A\\f")));
    EXPECT_EQ(rightTime, folder->timeRight);
    EXPECT_EQ(DiffState::FOLDER_BOTH, folder->state);
}

TEST(SingleCopy, OverwritesAReadOnlyDestination) {
    EngineSides sides;
    sides.File(L"L\\ro", "newer on the left", T + 100);
    sides.File(L"R\\ro", "old", T);
    // Set only after the file is written, because a read-only file can't be opened for writing.
    SetFileAttributesW((sides.dir / L"R\\ro").c_str(), FILE_ATTRIBUTE_READONLY);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ASSERT_TRUE(sides.engine.CopyFileToRight(*sides.Entry(L"ro")));
    EXPECT_EQ("newer on the left", sides.dir.ReadFile(L"R\\ro"));
}

// A refused copy returns false and changes neither disk nor tree. Folder rows are refused in both
// directions, even where the folder is on the source side.
TEST(SingleCopy, DoesNothingWithoutAFileOnTheSourceSide) {
    EngineSides sides;
    sides.File(L"L\\Folder\\f", "f");
    sides.File(L"L\\lonely", "l");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    DiffNode* folder = sides.Entry(L"Folder", true);
    DiffNode* file = sides.Entry(L"lonely");
    ASSERT_NE(nullptr, folder);
    ASSERT_NE(nullptr, file);
    struct Case {
        DiffNode* node;
        bool toLeft;
    };
    // The lonely file is tried only to the left, where its source would be the right side, which
    // lacks it. To the right the copy would be a valid one.
    for (Case c : {Case{folder, true}, Case{folder, false}, Case{file, true}}) {
        EXPECT_FALSE(c.toLeft ? sides.engine.CopyFileToLeft(*c.node) : sides.engine.CopyFileToRight(*c.node))
            << c.node->first.name;
    }
    EXPECT_FALSE(sides.dir.Exists(L"R\\Folder"));
    EXPECT_FALSE(sides.dir.Exists(L"R\\lonely"));
    EXPECT_EQ(DiffState::FOLDER_CREATE_RIGHT, sides.State(L"Folder", true));
    EXPECT_EQ(DiffState::FILE_COPY_TO_RIGHT, sides.State(L"lonely"));
}

// The failed actions of a command, as "path: reason".
class FailureList : public IJobControl {
public:
    std::vector<std::wstring> texts;
    // Never asks the command to stop, so a failure collected here comes from the action itself and
    // not from a cancel.
    bool KeepRunning() override { return true; }
    void PublishProgress(int32_t, int32_t) override {}
    void ActionFailed(const FailedAction& failure) override {
        texts.push_back(failure.path + L": " + failure.reason);
    }
};

// A file in the way of a folder on the path that cannot be moved aside: nothing is made, the copy
// is not tried, and the folder's failure names the file.
TEST(SingleCopy, FailedFolderCreationKeepsTheMarkAndCopiesNothing) {
    EngineSides sides;
    sides.File(L"L\\x", "a file where the folder should go");
    sides.File(L"R\\x\\f", "f");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    FailureList failures;
    {
        // The hold lasts for the copy alone; the block ends it before L\x is read back below.
        HeldFile held(sides.dir / L"L\\x");
        ASSERT_TRUE(held.IsHeld());
        EXPECT_FALSE(sides.engine.CopyFileToLeft(*sides.Entry(L"x\\f"), &failures));
    }
    // Both rows keep the action that Compare gave them, so the folder and the file are still
    // pending.
    EXPECT_EQ(DiffState::FOLDER_MARK_LEFT, sides.State(L"x", true));
    EXPECT_EQ(DiffState::FILE_COPY_TO_LEFT, sides.State(L"x\\f"));
    EXPECT_EQ("a file where the folder should go", sides.dir.ReadFile(L"L\\x"));
    ASSERT_EQ(1u, failures.texts.size());
    // Only the start of the text is compared; the reason that follows the colon is left open.
    EXPECT_EQ(0u, failures.texts[0].find(L"x: the file of its name could not be moved aside: "))
        << testing::PrintToString(failures.texts[0]);
}

// A file copied where the other side has a folder of its name, or into a folder where the other
// side has a file of that folder's name: the old entry goes first, into the command's kept
// versions (or for good when none are kept), then the copy is made, in each direction.
TEST(SingleCopy, AnEntryOfTheOtherKindGoesFirst) {
    struct Case {
        const char* name;
        std::vector<const wchar_t*> files; // content is the path itself
        const wchar_t* file;               // the row to copy
        bool toLeft;
        bool keepVersions;
        // The ending is a marker for this test alone and is cut off before the lookup: L"a\\"
        // means the folder a, L"a" the file a.
        const wchar_t* replaced; // the entry of the other kind, a folder when it ends in "\\"
        // Null when versions are off, which also selects the check that no dated folder was made.
        const wchar_t* kept;     // what the dated folder holds afterwards, relative to it
    } cases[] = {
        {"a file over a folder, to the right",
         {L"L\\a", L"R\\a\\in.txt"},
         L"a",
         false,
         true,
         L"a\\",
         L"a\\in.txt"},
        {"a file over a folder, to the left",
         {L"R\\a", L"L\\a\\x\\in.txt"},
         L"a",
         true,
         true,
         L"a\\",
         L"a\\x\\in.txt"},
        {"a folder over a file, to the right",
         {L"L\\a\\b\\f", L"R\\a", L"R\\o", L"L\\o"},
         L"a\\b\\f",
         false,
         true,
         L"a",
         L"a"},
        {"a folder over a file, to the left",
         {L"R\\s\\a\\f", L"L\\s\\a", L"L\\s\\o", L"R\\s\\o"},
         L"s\\a\\f",
         true,
         true,
         L"s\\a",
         L"s\\a"},
        {"a file over a folder, versions off",
         {L"L\\a", L"R\\a\\in.txt"},
         L"a",
         false,
         false,
         L"a\\",
         nullptr},
        {"a folder over a file, versions off", {L"R\\a\\f", L"L\\a"}, L"a\\f", true, false, L"a", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSides sides;
        sides.engine.keepVersions = c.keepVersions;
        for (const wchar_t* f : c.files)
            sides.File(f, Content(f));
        sides.Compare(SyncDirection::BOTH_EQUAL);
        DiffNode* node = sides.Entry(c.file);
        ASSERT_NE(nullptr, node);
        std::wstring replaced = c.replaced;
        const bool folder = replaced.back() == L'\\';
        if (folder)
            replaced.pop_back();
        // Asked before the copy, while the old entry is still in the tree. The result must be that
        // very node, so addresses are compared; in the opposite direction nothing stands in the
        // way.
        const DiffNode* obstacle = sides.engine.ReplacedByCopy(*node, c.toLeft);
        ASSERT_NE(nullptr, obstacle);
        EXPECT_EQ(sides.Node(replaced, folder), &obstacle->second);
        EXPECT_EQ(nullptr, sides.engine.ReplacedByCopy(*node, !c.toLeft));

        FailureList failures;
        EXPECT_TRUE(c.toLeft ? sides.engine.CopyFileToLeft(*node, &failures)
                             : sides.engine.CopyFileToRight(*node, &failures));
        EXPECT_TRUE(failures.texts.empty()) << testing::PrintToString(failures.texts);
        const std::wstring source = std::wstring(c.toLeft ? L"R\\" : L"L\\") + c.file;
        EXPECT_EQ(Content(source.c_str()),
                  sides.dir.ReadFile(std::wstring(c.toLeft ? L"L\\" : L"R\\") + c.file));
        // The folder argument tells two rows of one name apart: after a file replaces folder a,
        // the folder row is gone while the file row a remains.
        EXPECT_EQ(nullptr, sides.Node(replaced, folder));
        EXPECT_EQ(DiffState::FILE_EQUAL, sides.State(c.file));
        const std::wstring dated = sides.engine.KeptVersionsFolder(c.toLeft);
        if (c.kept) {
            ASSERT_FALSE(dated.empty());
            const std::wstring keptFile = std::wstring(c.toLeft ? L"L\\" : L"R\\") + c.kept;
            EXPECT_EQ(Content(keptFile.c_str()), ReadBytes(dated + L"\\" + c.kept));
        } else {
            EXPECT_TRUE(dated.empty());
        }
        // The sides are equal now.
        sides.Compare(SyncDirection::BOTH_EQUAL);
        // A fresh comparison finds nothing left to do, so the tree's updated states agree with
        // what is on disk.
        EXPECT_EQ(0, CountSyncItems(sides.engine.root));
    }
}

// A file in the way that changed since the comparison stays, and so does everything else.
TEST(SingleCopy, AFileInTheWayThatChangedStays) {
    EngineSides sides;
    sides.File(L"L\\a\\f", "f");
    sides.File(L"R\\a", "seen");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // Written after Compare, so the tree still describes the old file. Both length (4 to 12
    // characters) and time differ from what was compared.
    sides.File(L"R\\a", "edited since", T + 60);
    FailureList failures;
    EXPECT_FALSE(sides.engine.CopyFileToRight(*sides.Entry(L"a\\f"), &failures));
    EXPECT_EQ(std::vector<std::wstring>{L"a: the file of its name changed since the comparison"},
              failures.texts);
    EXPECT_EQ("edited since", sides.dir.ReadFile(L"R\\a"));
    EXPECT_NE(nullptr, sides.Node(L"a"));
    // The refusal comes before anything is moved, so the right side has no kept versions folder
    // either.
    EXPECT_TRUE(sides.engine.KeptVersionsFolder(false).empty());
}

TEST(SingleDelete, FileOnOneSideLeavesTheOtherAndLeavesTheTree) {
    EngineSides sides;
    sides.File(L"L\\S\\both", "left", T + 1);
    sides.File(L"R\\S\\both", "right", T);
    sides.File(L"L\\top", "t");
    SetFileAttributesW((sides.dir / L"L\\top").c_str(), FILE_ATTRIBUTE_READONLY);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // Deletes name a file by its folder's index and its name; -1 stands for the root, as used
    // below.
    int32_t folderIndex = sides.Node(L"S", true)->folderIndex;
    ASSERT_NE(nullptr, sides.Node(L"S\\both"));

    EXPECT_TRUE(sides.engine.DeleteFileOnSide(folderIndex, true, L"both"));
    EXPECT_FALSE(sides.dir.Exists(L"L\\S\\both"));
    EXPECT_EQ("right", sides.dir.ReadFile(L"R\\S\\both"));
    // The row leaves the tree although the right side's file is still on disk.
    EXPECT_EQ(nullptr, sides.Node(L"S\\both"));

    // Read-only, directly under the root.
    EXPECT_TRUE(sides.engine.DeleteFileOnSide(-1, true, L"top"));
    EXPECT_FALSE(sides.dir.Exists(L"L\\top"));
    EXPECT_EQ(nullptr, sides.Node(L"top"));
}

// Windows finds README.TXT and Readme.txt as the same file, so a delete that went straight to the
// disk would succeed here. The name has to match the tree's row exactly, case included.
TEST(SingleDelete, FileIsFoundOnlyByItsExactName) {
    EngineSides sides;
    sides.File(L"L\\Readme.txt", "r");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    EXPECT_FALSE(sides.engine.DeleteFileOnSide(-1, true, L"README.TXT"));
    EXPECT_FALSE(sides.engine.DeleteFileOnSide(-1, true, L"missing"));
    EXPECT_TRUE(sides.dir.Exists(L"L\\Readme.txt"));
    EXPECT_NE(nullptr, sides.Node(L"Readme.txt"));
}

TEST(SingleDelete, LockedFileStaysInTheTree) {
    EngineSides sides;
    sides.File(L"R\\busy", "b");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    // Held until the test ends, so the delete fails and the row must stay to match the file on
    // disk.
    HeldFile held(sides.dir / L"R\\busy");
    ASSERT_TRUE(held.IsHeld());
    EXPECT_FALSE(sides.engine.DeleteFileOnSide(-1, false, L"busy"));
    EXPECT_NE(nullptr, sides.Node(L"busy"));
}

TEST(SingleDelete, FolderGoesWithTheFilesTheFiltersHid) {
    EngineSides sides;
    sides.File(L"R\\Keep\\k", "k");
    sides.File(L"L\\Old\\Inner\\a", "a");
    sides.File(L"L\\Old\\desktop.ini", "hidden by the default filter");
    sides.Compare(SyncDirection::LEFT_LIKE_RIGHT);
    // The filtered file has no row, so deleting only what the tree lists would leave L\Old behind
    // with desktop.ini in it.
    ASSERT_EQ(nullptr, sides.Node(L"Old\\desktop.ini"));

    // An inner folder first, then its parent.
    EXPECT_TRUE(sides.engine.DeleteFolderOnSide(sides.Node(L"Old\\Inner", true)->folderIndex, true));
    EXPECT_FALSE(sides.dir.Exists(L"L\\Old\\Inner"));
    EXPECT_EQ(nullptr, sides.Node(L"Old\\Inner", true));
    // The index is looked up again for this call, after the inner folder's delete has changed the
    // tree.
    EXPECT_TRUE(sides.engine.DeleteFolderOnSide(sides.Node(L"Old", true)->folderIndex, true));
    EXPECT_FALSE(sides.dir.Exists(L"L\\Old"));
    EXPECT_EQ(nullptr, sides.Node(L"Old", true));
    EXPECT_EQ("k", sides.dir.ReadFile(L"R\\Keep\\k"));

    // Unknown indexes, and the root's, delete nothing.
    for (int32_t index : {-1, 999})
        EXPECT_FALSE(sides.engine.DeleteFolderOnSide(index, false)) << index;
    // Those calls were aimed at the right side, so this file would be gone if -1 were taken as the
    // root.
    EXPECT_TRUE(sides.dir.Exists(L"R\\Keep\\k"));
}

} // namespace
