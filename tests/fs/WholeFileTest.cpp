/*
 * Runs the whole-file helpers against real folders and compares the reported outcome and system
 * error with what is then on disk. Writing is checked from both sides: the target holds either the
 * complete new content or the untouched old content, and the folder listing shows that no
 * temporary file stays behind. Reading is checked for its size limit and for telling a missing
 * file from one that cannot be opened. The full-disk case needs a small disk at T: and is skipped
 * without it.
 */
#include "fs/WholeFile.h"

#include "tests/support/HeldFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

using WholeFile::ReadOutcome;
using WholeFile::WriteOutcome;

TEST(WholeFileWrite, ReplacesTheTargetAndLeavesNothingBeside) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"keep.txt", "old content"));
    const WholeFile::WriteResult written = WholeFile::WriteReplacing(dir / L"keep.txt", L"~pvtest", "new");
    EXPECT_EQ(written.outcome, WriteOutcome::Written);
    EXPECT_EQ(written.error, 0u);
    EXPECT_EQ(dir.ReadFile(L"keep.txt"), "new");
    EXPECT_EQ(EntryNames(dir.Path()), std::vector<std::wstring>{L"keep.txt"});
}

// The failures share one folder and one target, so the listing at the end covers the leftovers of
// them all.
TEST(WholeFileWrite, EachFailureLeavesTheTargetAsItWasAndSaysWhy) {
    TempDir dir;
    // No folder to write beside: nothing is made.
    const WholeFile::WriteResult nowhere = WholeFile::WriteReplacing(dir / L"gone\\x.txt", L"~pvtest", "new");
    EXPECT_EQ(nowhere.outcome, WriteOutcome::NoFileBeside);
    EXPECT_EQ(nowhere.error, DWORD(ERROR_PATH_NOT_FOUND));

    // A writer that fails: its partial file goes, the target stays.
    ASSERT_TRUE(dir.WriteFile(L"keep.txt", "old content"));
    // The writer reports failure by returning false, and the code it put in error has to reach the
    // caller unchanged. By then four bytes are already written, so there is a partial file to
    // remove.
    const WholeFile::WriteResult refused =
        WholeFile::WriteReplacing(dir / L"keep.txt", L"~pvtest", [](HANDLE file, DWORD& error) {
            DWORD put = 0;
            WriteFile(file, "half", 4, &put, nullptr);
            error = ERROR_INVALID_DATA;
            return false;
        });
    EXPECT_EQ(refused.outcome, WriteOutcome::NotWritten);
    EXPECT_EQ(refused.error, DWORD(ERROR_INVALID_DATA));
    EXPECT_EQ(dir.ReadFile(L"keep.txt"), "old content");

    // A target held open without sharing cannot be replaced.
    {
        // The inner block closes this handle before the target is read again below; while it is
        // held, that read would fail too.
        HeldFile held(dir / L"keep.txt");
        const WholeFile::WriteResult blocked =
            WholeFile::WriteReplacing(dir / L"keep.txt", L"~pvtest", "new");
        // The new content could be written beside the target and only the last step failed, hence
        // NotRenamed and not NotWritten.
        EXPECT_EQ(blocked.outcome, WriteOutcome::NotRenamed);
        EXPECT_NE(blocked.error, 0u);
    }
    EXPECT_EQ(dir.ReadFile(L"keep.txt"), "old content");
    EXPECT_EQ(EntryNames(dir.Path()), std::vector<std::wstring>{L"keep.txt"});
}

TEST(WholeFileWrite, AFullDiskKeepsTheOldFile) {
    SmallDiskFolder folder(L"T:\\WholeFileTest");
    if (!folder.Enter())
        GTEST_SKIP() << "T: is not the small test disk";
    ASSERT_TRUE(WriteBytes(folder / L"keep.bin", "old content"));
    // Free space is measured after keep.bin is written, so the content is 64 KB more than the disk
    // can still take.
    const std::string tooLarge(size_t(FreeBytes()) + 64 * 1024, 'x');
    const WholeFile::WriteResult written =
        WholeFile::WriteReplacing(folder / L"keep.bin", L"~pvtest", tooLarge);
    EXPECT_EQ(written.outcome, WriteOutcome::NotWritten);
    EXPECT_NE(written.error, 0u);
    EXPECT_EQ(ReadBytes(folder / L"keep.bin"), "old content");
    EXPECT_EQ(EntryNames(L"T:\\WholeFileTest").size(), 1u);
}

TEST(WholeFileRead, TellsEachOutcome) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"full.txt", "content"));
    ASSERT_TRUE(dir.WriteFile(L"empty.txt", ""));
    ASSERT_TRUE(dir.MakeFolder(L"folder"));
    struct Case {
        const wchar_t* name;
        uint64_t limit;
        ReadOutcome outcome;
        const char* bytes;
    };
    // The limit is inclusive: "content" has 7 bytes, so it is read at limit 7 and too large at
    // limit 6.
    const Case cases[] = {
        {L"full.txt", 100, ReadOutcome::Read, "content"},
        {L"full.txt", 7, ReadOutcome::Read, "content"},
        {L"full.txt", 6, ReadOutcome::TooLarge, ""},
        {L"empty.txt", 100, ReadOutcome::Read, ""},
        {L"missing.txt", 100, ReadOutcome::Missing, ""},
        {L"gone\\missing.txt", 100, ReadOutcome::Missing, ""},
        {L"folder", 100, ReadOutcome::Unopened, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.name, c.name + wcslen(c.name)) << " limit " << c.limit);
        // Starting with text in the buffer shows that each failure empties it, so a caller never
        // takes old bytes for the file's.
        std::string bytes = "left over";
        const WholeFile::ReadResult read = WholeFile::ReadSmallFile(dir / c.name, c.limit, bytes);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(bytes, c.bytes);
        // TooLarge is a decision of the reader and not a failed system call, so it carries no
        // error code.
        EXPECT_EQ(read.error != 0, c.outcome == ReadOutcome::Missing || c.outcome == ReadOutcome::Unopened);
    }
    HeldFile held(dir / L"full.txt");
    std::string bytes;
    EXPECT_EQ(WholeFile::ReadSmallFile(dir / L"full.txt", 100, bytes).outcome, ReadOutcome::Unopened);
    // The NUL device can be opened, but it is no file on a disk and gets an outcome of its own.
    EXPECT_EQ(WholeFile::ReadSmallFile(L"\\\\.\\NUL", 100, bytes).outcome, ReadOutcome::NotADisk);
}

TEST(WholeFileFolders, MakesEveryMissingParentAndRefusesAFileInTheWay) {
    TempDir dir;
    EXPECT_TRUE(WholeFile::MakeFolderWithParents(dir / L"a\\b\\c").made);
    EXPECT_TRUE(dir.Exists(L"a\\b\\c"));
    EXPECT_TRUE(WholeFile::MakeFolderWithParents(dir / L"a\\b\\c").made) << "a folder already there";
    ASSERT_TRUE(dir.WriteFile(L"a\\file", "x"));
    const WholeFile::FolderResult blocked = WholeFile::MakeFolderWithParents(dir / L"a\\file\\d");
    EXPECT_FALSE(blocked.made);
    EXPECT_NE(blocked.error, 0u);
    // Windows reports "already exists" for a file as well as for a folder of that name, so the
    // helper has to tell them apart: only a folder counts as made.
    EXPECT_FALSE(WholeFile::MakeFolder(dir / L"a\\file").made);
    EXPECT_EQ(dir.ReadFile(L"a\\file"), "x");
}

} // namespace
