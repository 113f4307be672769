// A name that one side holds as a link the scan does not follow, on real links of the test drive
// S: (a Linux link stands for a junction there): the entry is unresolved and reported, and
// nothing is created, copied, moved or deleted through the link, so nothing outside the side
// changes.
#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

bool IsLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(LinkedNames, NothingIsWrittenThroughAFolderLinkOnTheTargetSide) {
    for (const SyncDirection direction : {SyncDirection::RIGHT_LIKE_LEFT, SyncDirection::BOTH_EQUAL}) {
        const std::wstring base =
            std::wstring(L"S:\\linkwrite\\") + (direction == SyncDirection::BOTH_EQUAL ? L"both" : L"right");
        SCOPED_TRACE(testing::PrintToString(base));
        if (!IsLink(base + L"\\R\\b") ||
            GetFileAttributesW((base + L"\\L\\b\\x.bin").c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "the fixture S:\\linkwrite is made by tools/wine-env.sh for each test run";
        EngineSides sides;
        wcscpy(sides.engine.settings.leftPath, (base + L"\\L").c_str());
        wcscpy(sides.engine.settings.rightPath, (base + L"\\R").c_str());
        sides.Compare(direction);

        ASSERT_EQ(sides.engine.unsyncableNames.size(), 1u);
        const ScanNotice& notice = sides.engine.unsyncableNames[0];
        EXPECT_FALSE(notice.left);
        EXPECT_EQ(notice.path, L"b");
        EXPECT_STREQ(notice.reason, LINK_NOT_FOLLOWED);
        const DiffRecord* folder = sides.Node(L"b", true);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->state, DiffState::FOLDER_NONE);
        EXPECT_STREQ(NameProblemReason(*sides.engine.root.folders.find(L"b")), LINK_NOT_FOLLOWED);
        // Neither copied into it nor the target of a move out of "a".
        EXPECT_EQ(sides.Node(L"b\\x.bin"), nullptr);
        EXPECT_EQ(sides.Node(L"b\\new.txt"), nullptr);

        sides.Sync();
        EXPECT_EQ(sides.report.FailureTexts(), std::vector<std::wstring>{});
        EXPECT_EQ(EntryNames(base + L"\\outside"), std::vector<std::wstring>{L"keep.txt"});
        EXPECT_TRUE(IsLink(base + L"\\R\\b"));
        EXPECT_EQ(ReadBytes(base + L"\\L\\b\\x.bin"), "moved");

        // Every later comparison leaves the name alone again.
        sides.Compare(direction);
        EXPECT_EQ(sides.engine.unsyncableNames.size(), 1u);
        EXPECT_EQ(sides.Node(L"b\\new.txt"), nullptr);
    }
}

} // namespace
