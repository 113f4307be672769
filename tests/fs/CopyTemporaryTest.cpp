// The temporary file a copy writes beside its destination: a name the scan can tell from the
// user's files, within the plain path limit whenever the destination is, and gone after the copy.
#include "fs/CopyJournal.h"
#include "fs/FilePrimitives.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const uint64_t TOKEN = 0x00c0ffee00c0ffee;

TEST(CopyTemporary, NamesOfTemporaryCopiesAreToldFromTheUsersFiles) {
    const struct {
        const wchar_t* name;
        bool temporary;
    } cases[] = {
        {L"Report.docx.~pv0123456789abcdef", true},
        {L"Report.docx.~pv0123456789abcdef-7", true},
        {L"a.~pv0123456789abcdef-999", true},
        {L"~pv0123456789abcdef", true},
        {L"~pv0123456789abcdef-12", true},
        // The names of an earlier form, and near misses, are the user's.
        {L"Report.docx.~pvcopy", false},
        {L"~pvcopy7", false},
        {L"Report.docx", false},
        {L"a~pv0123456789abcdef", false},
        {L"a.~pv0123456789abcdef-1000", false},
        {L"a.~pv0123456789ABCDEF", false},
        {L"a.~pv0123456789abcde", false},
        {L"a.~pv0000000000000000", false},
        {L"a.~pv0123456789abcdef.txt", false},
        {L"a.~pv0123456789abcdef-", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCopyTemporaryName(c.name), c.temporary) << c.name;
}

std::wstring NameOf(const std::wstring& path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\'));
}

TEST(CopyTemporary, TheTemporaryStaysBesideItsDestinationAndWithinTheLimits) {
    const std::wstring folder = L"C:\\Data\\Photos";
    const struct {
        const char* what;
        std::wstring destination;
    } cases[] = {
        {"a short path", folder + L"\\Trip.jpg"},
        {"a path at the plain limit", folder + L"\\" + std::wstring(MAX_PATH - 1 - folder.size() - 1, L'n')},
        {"a path just below it", folder + L"\\" + std::wstring(MAX_PATH - 8 - folder.size(), L'n')},
        {"a name of 250 characters", folder + L"\\" + std::wstring(250, L'n')},
        {"a long name in a short path", L"D:\\" + std::wstring(253, L'n')},
    };
    for (const auto& c : cases) {
        for (int number : {0, 1, 999}) {
            for (bool shortForm : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", number " + std::to_string(number) +
                             (shortForm ? ", short form" : ""));
                const std::wstring path = CopyTemporaryPath(c.destination, TOKEN, number, shortForm);
                EXPECT_EQ(FolderOf(path), FolderOf(c.destination));
                EXPECT_TRUE(IsCopyTemporaryName(NameOf(path).c_str()));
                EXPECT_NE(path, c.destination);
                EXPECT_LE(NameOf(path).size(), 255u);
                // Within the plain limit whenever the destination is (and its name is no shorter
                // than the short form).
                if (c.destination.size() < MAX_PATH && NameOf(c.destination).size() >= 23) {
                    EXPECT_LT(path.size(), size_t(MAX_PATH));
                }
            }
        }
    }
    // Where there is room the temporary carries the destination's name, so that a leftover says
    // what it was.
    EXPECT_EQ(CopyTemporaryPath(folder + L"\\Trip.jpg", TOKEN, 0, false),
              folder + L"\\Trip.jpg.~pv00c0ffee00c0ffee");
    EXPECT_EQ(CopyTemporaryPath(folder + L"\\Trip.jpg", TOKEN, 2, false),
              folder + L"\\Trip.jpg.~pv00c0ffee00c0ffee-2");
    EXPECT_EQ(CopyTemporaryPath(folder + L"\\Trip.jpg", TOKEN, 2, true), folder + L"\\~pv00c0ffee00c0ffee-2");
    EXPECT_EQ(CopyTemporaryToken(NameOf(CopyTemporaryPath(folder + L"\\a", TOKEN, 5, true)).c_str()), TOKEN);
    // Different numbers give different names, in both forms.
    EXPECT_NE(CopyTemporaryPath(folder + L"\\a", TOKEN, 0, false),
              CopyTemporaryPath(folder + L"\\a", TOKEN, 1, false));
    EXPECT_NE(CopyTemporaryPath(folder + L"\\a", TOKEN, 0, true),
              CopyTemporaryPath(folder + L"\\a", TOKEN, 1, true));
}

// A destination whose name is as long as the plain limit allows, and one whose path ends right at
// it: the copy works and leaves only the destination.
TEST(CopyTemporary, CopiesToDestinationsAtThePlainLimitLeaveOnlyTheDestination) {
    TempDir dir;
    ASSERT_TRUE(dir.MakeFolder(L"to"));
    ASSERT_TRUE(dir.WriteFile(L"source.txt", "content"));
    const std::wstring to = dir / L"to";
    const size_t room = MAX_PATH - 1 - to.size() - 1;
    ASSERT_GT(room, 8u);
    for (const std::wstring& name : {std::wstring(room, L'n'), std::wstring(room - 4, L'm') + L".txt"}) {
        SCOPED_TRACE(name.size());
        const std::wstring destination = to + L"\\" + name;
        ASSERT_EQ(destination.size(), size_t(MAX_PATH - 1));
        EXPECT_TRUE(CopyFileWithTimes((dir / L"source.txt").c_str(), destination.c_str()));
        EXPECT_EQ(ReadBytes(destination), "content");
        EXPECT_EQ(EntryNames(to), std::vector<std::wstring>{name});
        EXPECT_TRUE(DeleteOneFile(destination.c_str()));
    }
}

// The copy puts its temporary in the destination's place by the system's own form of the path:
// every form a caller may spell the destination in must end in that one file, replaced, with the
// source's time and nothing left beside it.
TEST(CopyTemporary, CopiesReplaceTheDestinationWhicheverFormItsPathTakes) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"source.txt", "new content"));
    ASSERT_TRUE(dir.SetWriteTime(L"source.txt", 1300000000));
    ASSERT_TRUE(dir.MakeFolder(L"to"));
    std::wstring deep = dir.Path();
    while (deep.size() < MAX_PATH + 20) {
        deep += L"\\" + std::wstring(40, L'd');
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
    }
    std::wstring slashed = dir / L"to\\dst.txt";
    for (wchar_t& c : slashed)
        c = c == L'\\' ? L'/' : c;

    const struct {
        const wchar_t* form;
        std::wstring folder, destination;
    } cases[] = {
        {L"plain", dir / L"to", dir / L"to\\dst.txt"},
        {L"with /", dir / L"to", slashed},
        {L"relative", dir / L"to", L"to\\dst.txt"},
        {L"with . and ..", dir / L"to", dir / L"to\\.\\..\\to\\dst.txt"},
        {L"trailing dot", dir / L"to", dir / L"to\\dst.txt."},
        {L"long-path prefix", dir / L"to", L"\\\\?\\" + (dir / L"to\\dst.txt")},
        {L"past the plain limit", L"\\\\?\\" + deep, L"\\\\?\\" + deep + L"\\dst.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const std::wstring target = c.folder + L"\\dst.txt";
        ASSERT_TRUE(WriteBytes(target, "old"));
        wchar_t current[MAX_PATH];
        ASSERT_TRUE(GetCurrentDirectoryW(MAX_PATH, current));
        ASSERT_TRUE(SetCurrentDirectoryW(dir.Path().c_str()));
        const bool copied = CopyFileWithTimes((dir / L"source.txt").c_str(), c.destination.c_str()).ok;
        SetCurrentDirectoryW(current);
        EXPECT_TRUE(copied);
        EXPECT_EQ(ReadBytes(target), "new content");
        EXPECT_EQ(WriteTimeOf(target), 1300000000);
        EXPECT_EQ(EntryNames(c.folder), std::vector<std::wstring>{L"dst.txt"});
    }
}

} // namespace
