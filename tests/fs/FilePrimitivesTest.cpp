/*
 * Checks copying, comparing, deleting and whole-file reading against real files, and the long-path
 * form of a path as plain text. Most tests build their files in a temporary folder of their own,
 * run one operation and then look at both its answer and what is left on disk; the link test works
 * on a folder prepared beforehand on S:. The helpers ahead of the tests call Windows directly, so
 * attributes, times and paths past the plain limit are set and read without the functions under
 * test. Refusals are provoked with missing files, read-only files and files held open.
 */
#include "fs/FilePrimitives.h"
#include "tests/support/HeldFile.h"

#include "tests/support/TempDir.h"
#include "tests/support/UnixTime.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// Content that shows misplaced blocks. The term i * 7 alone repeats every 256 bytes; i / 251
// shifts it slowly. With seed 3, byte 0 is 3 and byte 256 is 3 + 1792 + 1, which is 4 as a char.
// Bytes 65536 apart differ by 5 or 6, so a 64 KB block written twice or in the wrong place cannot
// pass for the right one.
std::string Bytes(size_t size, char seed) {
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// A path whose attributes cannot be read counts as not read-only. INVALID_FILE_ATTRIBUTES has all
// bits set, so without the first test a missing file would look read-only.
bool IsReadOnly(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Sets the whole attribute word, so hidden, system or archive marks the file had are dropped.
bool MakeReadOnly(const std::wstring& path) {
    return SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

// The fields stand in the order GetFileTime and SetFileTime take them; lists in braces rely on it,
// with the modified time last.
struct FileTimes {
    FILETIME created, accessed, modified;
};

bool ReadTimes(const std::wstring& path, FileTimes& times) {
    // Access to the attributes is enough for the times, and as no content is read, looking at them
    // does not itself move the access time.
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BOOL ok = GetFileTime(h, &times.created, &times.accessed, &times.modified);
    CloseHandle(h);
    return ok != 0;
}

bool WriteTimes(const std::wstring& path, const FileTimes& times) {
    // The right to write attributes is what SetFileTime needs; the content is neither opened for
    // writing nor touched.
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BOOL ok = SetFileTime(h, &times.created, &times.accessed, &times.modified);
    CloseHandle(h);
    return ok != 0;
}

// Compares to the full 100-nanosecond step, so a time rounded on its way to the copy counts as
// different.
bool Same(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// A folder path nested past the plain path limit, created through the long-path prefix.
std::wstring MakeDeepFolder(const TempDir& dir) {
    std::wstring path = dir.Path();
    // Each pass adds a backslash and 40 letters, 41 characters, until the path has at least 300,
    // well past MAX_PATH (260). The levels are made one by one because CreateDirectoryW does not
    // create missing parents.
    while (path.size() < 300) {
        path += L"\\" + std::wstring(40, L'd');
        CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }
    // Returned without the prefix, so that a function given this path has to cope with its length
    // itself.
    return path;
}

bool WriteLongPathFile(const std::wstring& path, const std::string& content) {
    HANDLE h = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    ::WriteFile(h, content.data(), DWORD(content.size()), &written, nullptr);
    CloseHandle(h);
    // A short write counts as a failure too, not just a failed call: written stays below the
    // content's size.
    return written == content.size();
}

bool LongPathExists(const std::wstring& path) {
    return GetFileAttributesW((L"\\\\?\\" + path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(LongPath, PrefixesDrivePathsAndShares) {
    EXPECT_EQ(LongPath(L"C:\\Data\\a.txt"), L"\\\\?\\C:\\Data\\a.txt");
    // For a share, the two leading backslashes give way to the UNC form; putting the plain prefix
    // in front of them would not name the share.
    EXPECT_EQ(LongPath(L"\\\\server\\share\\a"), L"\\\\?\\UNC\\server\\share\\a");
    // A path that already has the prefix comes back unchanged, so applying LongPath twice does no
    // harm.
    EXPECT_EQ(LongPath(L"\\\\?\\C:\\x"), L"\\\\?\\C:\\x");
}

TEST(CopyFileWithTimes, CopiesContentAcrossBlockBoundaries) {
    TempDir dir;
    // Nothing at all, a single byte, then one byte below, exactly at and one byte above 64 KB.
    // 200000 is three blocks of 65536 and a remainder of 3392 bytes.
    for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537), size_t(200000)}) {
        SCOPED_TRACE(size);
        const std::string content = Bytes(size, char(size));
        ASSERT_TRUE(dir.WriteFile(L"src.bin", content));
        // An existing, longer destination is truncated to the source.
        ASSERT_TRUE(dir.WriteFile(L"dst.bin", std::string(size + 70000, 'x')));
        EXPECT_TRUE(CopyFileWithTimes((dir / L"src.bin").c_str(), (dir / L"dst.bin").c_str()));
        EXPECT_EQ(dir.ReadFile(L"dst.bin"), content);
    }
}

TEST(CopyFileWithTimes, DestinationCarriesTheSourceTimes) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"src.txt", "hello"));
    // Three different times, created, accessed and modified in that order, so that two of them
    // swapped by the copy would show.
    const FileTimes set = {FileTimeFromSeconds(1000000000), FileTimeFromSeconds(1200000000),
                           FileTimeFromSeconds(1100000000)};
    ASSERT_TRUE(WriteTimes(dir / L"src.txt", set));

    ASSERT_TRUE(CopyFileWithTimes((dir / L"src.txt").c_str(), (dir / L"sub.txt").c_str()));
    // Read after the copy: reading the content may have moved the source's access time.
    FileTimes source, copy;
    ASSERT_TRUE(ReadTimes(dir / L"src.txt", source));
    ASSERT_TRUE(ReadTimes(dir / L"sub.txt", copy));
    // Just the modified time is also held to the value set above; together with the next line this
    // shows that the copy left the source's own write time alone.
    EXPECT_TRUE(Same(copy.modified, set.modified));
    EXPECT_TRUE(Same(copy.modified, source.modified));
    EXPECT_TRUE(Same(copy.accessed, source.accessed));
    EXPECT_TRUE(Same(copy.created, source.created));
}

TEST(CopyFileWithTimes, OverwritesAReadOnlyDestination) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"src.txt", "new"));
    ASSERT_TRUE(dir.WriteFile(L"dst.txt", "old content"));
    ASSERT_TRUE(MakeReadOnly(dir / L"dst.txt"));
    EXPECT_TRUE(CopyFileWithTimes((dir / L"src.txt").c_str(), (dir / L"dst.txt").c_str()));
    EXPECT_EQ(dir.ReadFile(L"dst.txt"), "new");
    // The read-only mark belonged to the file that was replaced and must not pass to the new one,
    // whose source is writable.
    EXPECT_FALSE(IsReadOnly(dir / L"dst.txt"));
}

TEST(CopyFileWithTimes, FailuresKeepTheDestination) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"src.txt", "new"));
    ASSERT_TRUE(dir.WriteFile(L"dst.txt", "old"));
    // Missing source.
    EXPECT_FALSE(CopyFileWithTimes((dir / L"missing.txt").c_str(), (dir / L"dst.txt").c_str()));
    EXPECT_EQ(dir.ReadFile(L"dst.txt"), "old");
    // A file copied onto itself must not be truncated.
    EXPECT_FALSE(CopyFileWithTimes((dir / L"src.txt").c_str(), (dir / L"src.txt").c_str()));
    EXPECT_EQ(dir.ReadFile(L"src.txt"), "new");
    // A destination held by another program.
    {
        // The hold ends with this block, before the content is read back, so that the reading does
        // not meet the held file.
        HeldFile held(dir / L"dst.txt");
        ASSERT_TRUE(held.IsHeld());
        EXPECT_FALSE(CopyFileWithTimes((dir / L"src.txt").c_str(), (dir / L"dst.txt").c_str()));
    }
    EXPECT_EQ(dir.ReadFile(L"dst.txt"), "old");
    // A destination in a folder that does not exist.
    EXPECT_FALSE(CopyFileWithTimes((dir / L"src.txt").c_str(), (dir / L"nowhere\\dst.txt").c_str()));
}

TEST(CompareFileContents, AnswersEqualDifferentOrNotComparable) {
    TempDir dir;
    // 150000 bytes are two blocks of 65536 and a last, partly filled one of 18928.
    const std::string big = Bytes(150000, 3);
    std::string bigLastByte = big;
    // One flipped bit in the last byte: the size stays equal, so the answer has to come from the
    // content, read to its very end.
    bigLastByte.back() ^= 1;
    std::string bigSecondBlock = big;
    // Index 65536 is the first byte of the second 64 KB block, which a comparison that stops after
    // one block would miss.
    bigSecondBlock[65536] ^= 1;
    // Large enough to be read in larger blocks, filling its last one.
    const std::string large = Bytes(524288, 5);
    std::string largeLastByte = large;
    largeLastByte.back() ^= 1;
    std::string largeSecondBlock = large;
    // 524288 is twice 262144, so this is the first byte of the second half.
    largeSecondBlock[262144] ^= 1;
    ASSERT_TRUE(dir.WriteFile(L"empty1", ""));
    ASSERT_TRUE(dir.WriteFile(L"empty2", ""));
    ASSERT_TRUE(dir.WriteFile(L"five", "12345"));
    ASSERT_TRUE(dir.WriteFile(L"six", "123456"));
    ASSERT_TRUE(dir.WriteFile(L"fiveB", "12346"));
    ASSERT_TRUE(dir.WriteFile(L"big", big));
    ASSERT_TRUE(dir.WriteFile(L"bigCopy", big));
    ASSERT_TRUE(dir.WriteFile(L"bigLast", bigLastByte));
    ASSERT_TRUE(dir.WriteFile(L"bigSecond", bigSecondBlock));
    ASSERT_TRUE(dir.WriteFile(L"large", large));
    ASSERT_TRUE(dir.WriteFile(L"largeCopy", large));
    ASSERT_TRUE(dir.WriteFile(L"largeLast", largeLastByte));
    ASSERT_TRUE(dir.WriteFile(L"largeSecond", largeSecondBlock));

    const struct {
        const wchar_t* first;
        const wchar_t* second;
        // 1 for equal, 0 for different, -1 when the two could not be compared. A missing file is
        // tried on either side, and "five" against itself needs the same file open twice at once.
        int expected;
    } cases[] = {
        {L"five", L"five", 1},       {L"empty1", L"empty2", 1},   {L"big", L"bigCopy", 1},
        {L"five", L"six", 0},        {L"five", L"fiveB", 0},      {L"big", L"bigLast", 0},
        {L"big", L"bigSecond", 0},   {L"missing", L"five", -1},   {L"five", L"missing", -1},
        {L"large", L"largeCopy", 1}, {L"large", L"largeLast", 0}, {L"large", L"largeSecond", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.first) + L" " + c.second);
        EXPECT_EQ(CompareFileContents((dir / c.first).c_str(), (dir / c.second).c_str()), c.expected);
    }
}

TEST(CompareFileContents, AFileHeldAgainstReadingIsNotComparable) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"a", "same"));
    ASSERT_TRUE(dir.WriteFile(L"b", "same"));
    HeldFile held(dir / L"b");
    ASSERT_TRUE(held.IsHeld());
    // The contents are the same, so the hold alone decides the answer. A 0 here would report a
    // difference that nobody has read.
    EXPECT_EQ(CompareFileContents((dir / L"a").c_str(), (dir / L"b").c_str()), -1);
}

TEST(DeleteOneFile, DeletesPlainReadOnlyAndLongPaths) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"plain.txt", "x"));
    ASSERT_TRUE(dir.WriteFile(L"locked.txt", "x"));
    // Windows refuses to delete a read-only file, so DeleteOneFile has to deal with the mark
    // first.
    ASSERT_TRUE(MakeReadOnly(dir / L"locked.txt"));
    EXPECT_TRUE(DeleteOneFile((dir / L"plain.txt").c_str()));
    EXPECT_TRUE(DeleteOneFile((dir / L"locked.txt").c_str()));
    EXPECT_FALSE(dir.Exists(L"plain.txt"));
    EXPECT_FALSE(dir.Exists(L"locked.txt"));
    EXPECT_FALSE(DeleteOneFile((dir / L"missing.txt").c_str()));

    const std::wstring deep = MakeDeepFolder(dir) + L"\\far.txt";
    ASSERT_TRUE(WriteLongPathFile(deep, "x"));
    // The path goes in without the long-path prefix, though the file was written and is looked for
    // with it.
    EXPECT_TRUE(DeleteOneFile(deep.c_str()));
    EXPECT_FALSE(LongPathExists(deep));
}

TEST(DeleteFolderTree, RemovesEverythingReadOnlyAndHiddenIncluded) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"tree\\a.txt", "a"));
    ASSERT_TRUE(dir.WriteFile(L"tree\\desktop.ini", "a"));
    ASSERT_TRUE(dir.WriteFile(L"tree\\sub\\b.txt", "b"));
    // A folder with no files in it, two levels below "sub", must go as well, or its parents could
    // not be removed.
    ASSERT_TRUE(dir.MakeFolder(L"tree\\sub\\empty\\deeper"));
    ASSERT_TRUE(MakeReadOnly(dir / L"tree\\a.txt"));
    ASSERT_TRUE(MakeReadOnly(dir / L"tree\\sub\\b.txt"));
    // Hidden and system entries must be found by the delete, or "tree" would not be empty at the
    // end.
    ASSERT_TRUE(SetFileAttributesW((dir / L"tree\\desktop.ini").c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_TRUE(DeleteFolderTree((dir / L"tree").c_str()));
    EXPECT_FALSE(dir.Exists(L"tree"));
}

TEST(DeleteFolderTree, AHeldFileStaysWithItsFolders) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"tree\\free.txt", "a"));
    ASSERT_TRUE(dir.WriteFile(L"tree\\other\\free.txt", "a"));
    ASSERT_TRUE(dir.WriteFile(L"tree\\busy\\held.txt", "b"));
    {
        HeldFile held(dir / L"tree\\busy\\held.txt");
        ASSERT_TRUE(held.IsHeld());
        EXPECT_FALSE(DeleteFolderTree((dir / L"tree").c_str()));
    }
    // The free files lie beside and outside the busy folder, so whichever entry is met first, they
    // are gone only if the delete goes on after the refusal.
    EXPECT_TRUE(dir.Exists(L"tree\\busy\\held.txt"));
    EXPECT_FALSE(dir.Exists(L"tree\\free.txt"));
    EXPECT_FALSE(dir.Exists(L"tree\\other"));
}

TEST(DeleteFolderTree, AMissingFolderIsNotRemoved) {
    TempDir dir;
    // That the folder is absent afterwards is not enough for success: nothing was removed, so the
    // answer is a failure.
    EXPECT_FALSE(DeleteFolderTree((dir / L"missing").c_str()));
}

namespace {
bool IsFolderLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Both bits are needed: a link to a file has the reparse bit without the directory bit, and a
    // plain folder the reverse. A missing path is no link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace

// The test set-up makes S:\linkdelete anew for every run with real links (Wine makes none
// itself): "tree\out" points to "outside", "tree\sub\loop" back to "tree". A delete that
// follows a link, also one it is given as the folder, removes "outside\keep.txt", or goes round
// the loop. Windows removes a link with RemoveDirectoryW; Wine cannot remove one at all, so there
// the links stay behind and the delete must say that it failed.
TEST(DeleteFolderTree, LinkedFoldersLoseOnlyTheLink) {
    const std::wstring base = L"S:\\linkdelete";
    ASSERT_TRUE(IsFolderLink(base + L"\\tree\\out") && IsFolderLink(base + L"\\tree\\sub\\loop"))
        << "S:\\linkdelete with its folder links is missing: run the tests with tools/run-tests";
    // Given the link itself, as a folder that became a link since it was listed.
    DeleteFolderTree((base + L"\\tree\\out").c_str());
    // The answer to the call above is not judged, since it depends on whether the system can
    // remove links; the file behind the link must survive either way.
    EXPECT_EQ(ReadBytes(base + L"\\outside\\keep.txt"), "precious");
    const bool deleted = DeleteFolderTree((base + L"\\tree").c_str()).ok;
    EXPECT_EQ(ReadBytes(base + L"\\outside\\keep.txt"), "precious");
    // The answer must match the disk: true with "tree" gone, false with it still there. Either
    // pair passes, a mixed one does not.
    EXPECT_EQ(deleted, GetFileAttributesW((base + L"\\tree").c_str()) == INVALID_FILE_ATTRIBUTES);
    // Ordinary files go in both cases, so a link that cannot be removed must not stop the rest of
    // the delete.
    EXPECT_EQ(GetFileAttributesW((base + L"\\tree\\a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW((base + L"\\tree\\sub\\b.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ReadWholeFile, ReadsContentOrReportsFailure) {
    TempDir dir;
    const std::string content = Bytes(100000, 9);
    ASSERT_TRUE(dir.WriteFile(L"full", content));
    ASSERT_TRUE(dir.WriteFile(L"empty", ""));
    // The old text shows that the string is replaced: by the content on success, by nothing for an
    // empty file and also after a failure.
    std::string read = "stale";
    EXPECT_TRUE(ReadWholeFile((dir / L"full").c_str(), read));
    EXPECT_EQ(read, content);
    read = "stale";
    EXPECT_TRUE(ReadWholeFile((dir / L"empty").c_str(), read));
    EXPECT_TRUE(read.empty());
    read = "stale";
    EXPECT_FALSE(ReadWholeFile((dir / L"missing").c_str(), read));
    EXPECT_TRUE(read.empty());
}

TEST(ReadWholeFile, AFileTooLargeForMemoryIsAFailureNotACrash) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"huge", ""));
    {
        // A sparse 3 GB file: no disk space is used.
        HANDLE h = CreateFileW((dir / L"huge").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        // 3221225472 bytes. The LL matters, as this does not fit in a signed 32-bit int.
        size.QuadPart = 3LL << 30;
        const bool sized = SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h);
        // Closed before the skip and before the reading: the handle shares nothing, so while it is
        // open ReadWholeFile would be refused for that and not for the size.
        CloseHandle(h);
        if (!sized)
            GTEST_SKIP() << "no room for a large sparse file here";
    }
    std::string read = "stale";
    EXPECT_FALSE(ReadWholeFile((dir / L"huge").c_str(), read));
    EXPECT_TRUE(read.empty());
}
