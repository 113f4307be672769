// The guard against a sync that would empty a side: the share of a side's files a plan deletes,
// and a side emptied since the last sync that "Make Both Sides Equal" would follow. Real folders,
// real comparisons.
#include "engine/MassDeletion.h"
#include "tests/engine/EngineSides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int64_t T = 1500000000;

struct File {
    const wchar_t* path; // "L\..." or "R\..."
    int64_t time;
};

struct GuardCase {
    const char* name;
    SyncDirection direction;
    std::vector<File> files;
    int32_t maxPercent;
    bool refused;
    const wchar_t* text; // when refused
    const wchar_t* folders;
};

} // namespace

TEST(MassDeletion, RefusesAPlanThatDeletesMoreThanTheShareAllowed) {
    const std::vector<File> threeOfFour = {
        {L"L\\docs\\a.txt", T}, {L"R\\docs\\a.txt", T}, {L"R\\docs\\b.txt", T},
        {L"R\\docs\\c.txt", T}, {L"R\\pics\\d.jpg", T},
    };
    const std::vector<File> twoOfFour = {
        {L"L\\a.txt", T}, {L"L\\b.txt", T}, {L"R\\a.txt", T},
        {L"R\\b.txt", T}, {L"R\\c.txt", T}, {L"R\\d.txt", T},
    };
    const std::vector<File> allOfTwo = {{L"R\\a.txt", T}, {L"R\\b.txt", T}};
    // Newer files on the left overwrite the right's: replaced, not deleted.
    const std::vector<File> overwrites = {{L"L\\a.txt", T + 60}, {L"R\\a.txt", T}};
    const GuardCase cases[] = {
        {"three of four", SyncDirection::RIGHT_LIKE_LEFT, threeOfFour, 50, true,
         L"The sync would delete 3 of 4 files on the right (75 %)", L"docs (2), pics (1)"},
        {"three of four, 75 allowed", SyncDirection::RIGHT_LIKE_LEFT, threeOfFour, 75, false, L"", L""},
        {"three of four, 74 allowed", SyncDirection::RIGHT_LIKE_LEFT, threeOfFour, 74, true,
         L"The sync would delete 3 of 4 files on the right (75 %)", L"docs (2), pics (1)"},
        {"two of four", SyncDirection::RIGHT_LIKE_LEFT, twoOfFour, 50, false, L"", L""},
        {"two of four, none allowed", SyncDirection::RIGHT_LIKE_LEFT, twoOfFour, 0, true,
         L"The sync would delete 2 of 4 files on the right (50 %)", L"(top level) (2)"},
        {"every file of the left",
         SyncDirection::LEFT_LIKE_RIGHT,
         {{L"L\\a.txt", T}, {L"L\\b.txt", T}},
         99,
         true,
         L"The sync would delete 2 of 2 files on the left (100 %)",
         L"(top level) (2)"},
        {"every file, 100 allowed", SyncDirection::RIGHT_LIKE_LEFT, allOfTwo, 100, false, L"", L""},
        {"overwrites", SyncDirection::RIGHT_LIKE_LEFT, overwrites, 0, false, L"", L""},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSides sides;
        for (const File& file : c.files)
            sides.File(file.path, "x", file.time);
        sides.Compare(c.direction);
        MassDeletion found;
        ASSERT_EQ(FindMassDeletion(sides.engine, c.maxPercent, found), c.refused);
        if (!c.refused)
            continue;
        EXPECT_EQ(MassDeletionText(found), c.text);
        EXPECT_EQ(MassDeletionFolders(found), c.folders);
        EXPECT_FALSE(found.followsEmptySide);
    }
}

// "Make Both Sides Equal" with the history, after the left was emptied: the right would lose the
// files the history knew, a small share of what it holds now, and only 100 allows that.
TEST(MassDeletion, ASideEmptiedSinceTheLastSyncIsNotFollowed) {
    EngineSides sides;
    sides.engine.history.folder = sides.dir / L"History";
    for (const wchar_t* name : {L"\\a.txt", L"\\b.txt"}) {
        sides.File(std::wstring(L"L") + name, "x", T);
        sides.File(std::wstring(L"R") + name, "x", T);
    }
    sides.Compare(SyncDirection::BOTH_EQUAL);
    for (const wchar_t* name : {L"L\\a.txt", L"L\\b.txt"})
        ASSERT_TRUE(DeleteFileW((sides.dir / name).c_str()));
    for (int i = 0; i < 8; ++i)
        sides.File(L"R\\new" + std::to_wstring(i) + L".txt", "x", T);
    sides.Compare(SyncDirection::BOTH_EQUAL);
    ASSERT_EQ(sides.State(L"a.txt"), DiffState::FILE_DELETE_RIGHT);
    MassDeletion found;
    ASSERT_TRUE(FindMassDeletion(sides.engine, 90, found));
    EXPECT_TRUE(found.followsEmptySide);
    EXPECT_EQ(MassDeletionText(found), L"The sync would delete 2 of 10 files on the right (20 %): the left "
                                       L"side holds no file now but held files at the last sync");
    EXPECT_FALSE(FindMassDeletion(sides.engine, 100, found));
}
