// The scan's enumeration must list exactly what the system's find functions list: every name,
// attribute, size and time, whatever the folder, the form of its path or the number of entries.
#include "fs/FindFiles.h"
#include "tests/support/HeldFile.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnixTime.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using Listing = std::set<std::tuple<std::wstring, DWORD, uint64_t, int64_t>>;

// What the plain find functions list, or nothing when they cannot.
bool ListByFind(const std::wstring& pattern, Listing& listing) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    // A pattern that matches nothing ends here too, so a true answer means at least one entry.
    if (find == INVALID_HANDLE_VALUE)
        return false;
    do {
        // The high half is widened before the shift, or it would be lost. For the 5 GB file it is
        // 1 and the low half 1073741824, together 5368709120.
        listing.emplace(data.cFileName, data.dwFileAttributes,
                        (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                        SecondsFromFileTime(data.ftLastWriteTime));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

// The set merges equal entries, so count tells the caller how many were really handed out.
bool ListByFindFiles(const std::wstring& pattern, Listing& listing, int& count) {
    FindFiles find;
    count = 0;
    if (!find.First(pattern.c_str()))
        return false;
    // First has already filled the entry, so it is taken before Next is asked; a plain while loop
    // on Next would lose it.
    do {
        listing.emplace(find.entry.name, find.entry.attrib, find.entry.size, find.entry.time_write);
        ++count;
    } while (find.Next());
    return true;
}

} // namespace

TEST(FindFiles, ListsWhatTheFindFunctionsList) {
    TempDir dir;
    // Ordinary entries of every kind.
    ASSERT_TRUE(dir.WriteFile(L"kinds\\plain.txt", "hello"));
    ASSERT_TRUE(dir.WriteFile(L"kinds\\hidden.dat", std::string(70000, 'h')));
    ASSERT_TRUE(SetFileAttributesW((dir / L"kinds\\hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(dir.WriteFile(L"kinds\\readonly", ""));
    ASSERT_TRUE(SetFileAttributesW((dir / L"kinds\\readonly").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(dir.SetWriteTime(L"kinds\\plain.txt", 1000000000));
    // One day and one second before the epoch, 1969-12-30 23:59:59 UTC: a time must come through
    // as a negative number.
    ASSERT_TRUE(dir.SetWriteTime(L"kinds\\readonly", -86401)); // before 1970
    ASSERT_TRUE(dir.MakeFolder(L"kinds\\sub folder"));
    // 255 characters is the longest name a single entry can have on NTFS.
    ASSERT_TRUE(dir.WriteFile(L"kinds\\" + std::wstring(255, L'n'), "x"));
    ASSERT_TRUE(dir.WriteFile(L"kinds\\\u00dcbung \u65e5\u672c.txt", "unicode"));
    // Over 4 GB, so the size needs more than its low 32 bits.
    ASSERT_TRUE(MakeSparseFile(dir / L"kinds\\five-gigabytes.bin", 5ull << 30));
    // More entries, with long names, than one batch of the listing holds.
    for (int i = 0; i < 1200; ++i)
        ASSERT_TRUE(dir.WriteFile(L"many\\" + std::wstring(240, L'm') + std::to_wstring(i), ""));
    ASSERT_TRUE(dir.MakeFolder(L"empty"));
    // A folder past the plain path limit.
    std::wstring deep = dir.Path();
    // Grows by 41 characters a level until it is at least 280 long. Each parent must exist before
    // its child can be made.
    while (deep.size() < MAX_PATH + 20) {
        deep += L"\\" + std::wstring(40, L'd');
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
    }
    ASSERT_TRUE(WriteBytes(L"\\\\?\\" + deep + L"\\deep.txt", "deep"));

    const struct {
        const wchar_t* what;
        std::wstring pattern;
        // Guards against both listings being short in the same way, which would still compare
        // equal. "kinds" holds seven entries, nine with the dots; two of them end in .txt; "many"
        // has 1200 and the dots. A drive's root has no dot entries, hence just 1.
        int least; // entries at least, "." and ".." included
    } cases[] = {
        {L"every kind", dir / L"kinds\\*", 9},
        {L"*.*", dir / L"kinds\\*.*", 9},
        {L"a narrower pattern", dir / L"kinds\\*.txt", 2},
        {L"several batches", dir / L"many\\*", 1202},
        {L"an empty folder", dir / L"empty\\*", 2},
        {L"long-path prefix", L"\\\\?\\" + (dir / L"kinds\\*"), 9},
        {L"past the plain limit", L"\\\\?\\" + deep + L"\\*", 3},
        {L"a drive's root", L"S:\\*", 1},
        {L"folder links", L"S:\\links\\inner\\*", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Listing expected, listed;
        ASSERT_TRUE(ListByFind(c.pattern, expected));
        int count = 0;
        ASSERT_TRUE(ListByFindFiles(c.pattern, listed, count));
        EXPECT_EQ(listed, expected);
        // Nothing listed twice.
        EXPECT_EQ(size_t(count), listed.size());
        EXPECT_GE(count, c.least);
    }
}

TEST(FindFiles, WhatCannotBeListedIsNotStarted) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"file.txt", "x"));
    // Three of these folders cannot be opened as such; in the other, "*.nothing", the folder is
    // readable but no name matches. First answers false to all alike.
    for (const std::wstring& pattern : {dir / L"missing\\*", dir / L"file.txt\\*", dir / L"*.nothing",
                                        std::wstring(L"\\\\?\\") + (dir / L"missing\\*")}) {
        SCOPED_TRACE(pattern);
        FindFiles find;
        EXPECT_FALSE(find.First(pattern.c_str()));
        // Next must be harmless after a First that failed.
        EXPECT_FALSE(find.Next());
    }
    // A listing that was started and closed ends; a new one on the same object starts afresh.
    FindFiles find;
    ASSERT_TRUE(find.First((dir / L"*").c_str()));
    find.Close();
    EXPECT_FALSE(find.Next());
    Listing listed;
    ASSERT_TRUE(find.First((dir / L"*").c_str()));
    do
        listed.emplace(find.entry.name, 0, 0, 0);
    while (find.Next());
    // ".", ".." and file.txt. The other fields are zeros, so the names alone tell the entries
    // apart.
    EXPECT_EQ(listed.size(), 3u);
}

TEST(FindFiles, TellsAnEmptyListingFromOneThatFailed) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"file.txt", "x"));
    ASSERT_TRUE(dir.MakeFolder(L"empty"));
    ASSERT_TRUE(dir.MakeFolder(L"held"));
    ASSERT_TRUE(dir.WriteFile(L"held\\inside.txt", "x"));
    HeldFolder held(dir / L"held");
    ASSERT_TRUE(held.IsHeld());
    const struct {
        std::wstring pattern;
        // A pattern that matches nothing in a readable folder is no failure, although First
        // returns false for it just as for a missing folder; Failure is what tells them apart.
        bool fails;
    } cases[] = {
        {dir / L"empty\\*", false},
        {dir / L"*.nothing", false},
        {dir / L"missing\\*", true},
        {dir / L"file.txt\\*", true},
        {dir / L"held\\*", true},
        {dir / L"held\\*.*", true},
        {std::wstring(L"\\\\?\\") + (dir / L"held\\*"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        FindFiles find;
        bool listed = find.First(c.pattern.c_str());
        // Failure is read after the listing has run to its end, so an error between two entries
        // would count as well as one at the start.
        while (listed)
            listed = find.Next();
        EXPECT_EQ(find.Failure() != 0, c.fails) << find.Failure();
    }
    FindFiles find;
    EXPECT_FALSE(find.First((dir / L"held\\*").c_str()));
    EXPECT_EQ(find.Failure(), DWORD(ERROR_SHARING_VIOLATION));
    // Released, the same folder lists completely.
    held.Release();
    // The same object failed just before, so this also shows that a new First clears the old code.
    ASSERT_TRUE(find.First((dir / L"held\\*").c_str()));
    while (find.Next()) {
    }
    // Running out of entries is the normal end of a listing and must not be left as an error code.
    EXPECT_EQ(find.Failure(), 0u);
}
