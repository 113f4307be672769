// The line above the view tells what the tree leaves alone and what a job did beyond its plan:
// a name that cannot be acted on, a leftover of a copy cut short that the comparison removed, and
// after the sync a folder kept for the files the filters left out. Real folders, the real window.
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "fs/KeptVersions.h"
#include "tests/support/CopyJournalFile.h"

#include <cwchar>
#include <string>

class TreeNoticeTest : public MainWindowFixture {
protected:
    std::wstring Notice() { return window.leftStatus.IsVisible() ? window.leftStatus.GetText() : L""; }
};

TEST_F(TreeNoticeTest, TheLineAboveTheViewTellsWhatTheTreeLeavesAlone) {
    TempDir dir;
    ASSERT_TRUE(dir.MakeFolder(L"L") && dir.MakeFolder(L"R"));
    // A name a plain path does not reach: made through the long-path form.
    ASSERT_TRUE(WriteBytes(L"\\\\?\\" + (dir / L"L\\twin."), "dot"));
    ASSERT_TRUE(dir.WriteFile(L"R\\Only\\keep.psd", "excluded"));
    ASSERT_TRUE(dir.WriteFile(L"R\\Only\\a.txt", "listed"));
    ASSERT_TRUE(WriteCopyJournal(EndedCopyLine(0x00c0ffee00c0ffee)));
    ASSERT_TRUE(dir.WriteFile(L"R\\a.txt.~pv00c0ffee00c0ffee", "half"));
    window.difference.engine.settings.excludeExtension = L"psd";
    UseFolders(dir / L"L", dir / L"R");

    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    EXPECT_EQ(Notice(),
              L"1 entry left unresolved (name ends in a dot or a space); 1 temporary file of a copy cut "
              L"short removed.");
    EXPECT_FALSE(dir.Exists(L"R\\a.txt.~pv00c0ffee00c0ffee"));
    // The tip over the row says why.
    EXPECT_EQ(TipOfRow(L"twin."), L"Name ends in a dot or a space");

    DialogAnswerer answerer(L"Sync Summary", L"Continue");
    answerer.Arm();
    Command(ID_SYNCHRONIZE);
    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_EQ(Notice(),
              L"1 entry left unresolved (name ends in a dot or a space); 1 folder kept: it holds entries "
              L"the comparison did not list.");
    EXPECT_FALSE(dir.Exists(L"R\\Only\\a.txt"));
    EXPECT_EQ(dir.ReadFile(L"R\\Only\\keep.psd"), "excluded");
    EXPECT_EQ(ReadBytes(L"\\\\?\\" + (dir / L"L\\twin.")), "dot");
    EXPECT_EQ(GetFileAttributesW((L"\\\\?\\" + (dir / L"R\\twin.")).c_str()), INVALID_FILE_ATTRIBUTES);
}

// What a sync tells beyond the tree reaches the line too, before what the tree shows: here a dated
// folder past the kept period that the retention leaves in place, as PairVane did not make it. A
// folder kept for what the filters left out is counted once.
TEST_F(TreeNoticeTest, TheLineAboveTheViewTellsTheSyncsNotes) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"L\\new.txt", "new"));
    ASSERT_TRUE(dir.WriteFile(L"R\\PairVane Versions\\2001-01-01 000000\\user.txt", "the user's"));
    ASSERT_TRUE(dir.WriteFile(L"R\\Only\\keep.psd", "excluded"));
    ASSERT_TRUE(dir.WriteFile(L"R\\Only\\a.txt", "listed"));
    window.difference.engine.settings.excludeExtension = L"psd";
    window.difference.engine.keepVersions = true;
    window.difference.engine.versionDays = 30;
    UseFolders(dir / L"L", dir / L"R");

    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    DialogAnswerer answerer(L"Sync Summary", L"Continue");
    answerer.Arm();
    Command(ID_SYNCHRONIZE);
    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_EQ(dir.ReadFile(L"R\\new.txt"), "new");
    EXPECT_EQ(Notice(),
              std::wstring(L"Kept versions left in place on the right: PairVane Versions\\2001-01-01 "
                           L"000000 (") +
                  PRUNE_NOT_MARKED + L").  1 folder kept: it holds entries the comparison did not list.");
    EXPECT_EQ(dir.ReadFile(L"R\\PairVane Versions\\2001-01-01 000000\\user.txt"), "the user's");
}
