// Moves in the main window: a file moved, a folder renamed and a name's case changed on the left
// show as "Move file" and "Rename folder" rows, each with a tip naming the old place, and
// "Synchronize" makes them on the right at once, without the Sync Summary, keeping the moved
// entries' identity.
#include "engine/SyncActions.h"
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FileIdentity.h"

#include <algorithm>
#include <string>
#include <vector>

using MoveWindowTest = MainWindowFixture;

TEST_F(MoveWindowTest, MovesAreShownWithTheirOldPlaceAndMadeWithoutAQuestion) {
    TwoFolders f;
    const std::string big(200000, 'm');
    for (TempDir* side : {&f.left, &f.right}) {
        ASSERT_TRUE(side->WriteFile(L"a\\stay", "s"));
        ASSERT_TRUE(side->WriteFile(L"b\\keep", "k"));
    }
    ASSERT_TRUE(f.left.WriteFile(L"b\\big.bin", big));
    ASSERT_TRUE(f.right.WriteFile(L"a\\big.bin", big));
    ASSERT_TRUE(f.left.WriteFile(L"New\\photo.jpg", "jpeg"));
    ASSERT_TRUE(f.right.WriteFile(L"Old\\photo.jpg", "jpeg"));
    ASSERT_TRUE(f.left.WriteFile(L"Notes.txt", "notes"));
    ASSERT_TRUE(f.right.WriteFile(L"notes.txt", "notes"));
    const int64_t time = WriteTimeOf(f.left / L"b\\big.bin");
    ASSERT_TRUE(SetWriteTimeOf(f.right / L"a\\big.bin", time));
    ASSERT_TRUE(SetWriteTimeOf(f.left / L"New\\photo.jpg", time));
    ASSERT_TRUE(SetWriteTimeOf(f.right / L"Old\\photo.jpg", time));
    ASSERT_TRUE(SetWriteTimeOf(f.left / L"Notes.txt", time));
    ASSERT_TRUE(SetWriteTimeOf(f.right / L"notes.txt", time));
    // The files both sides hold are equal whatever second each side's was written in.
    for (TempDir* side : {&f.left, &f.right}) {
        ASSERT_TRUE(SetWriteTimeOf(*side / L"a\\stay", time));
        ASSERT_TRUE(SetWriteTimeOf(*side / L"b\\keep", time));
    }
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_RIGHT_LIKE_LEFT));
    Difference& view = window.difference;
    view.OpenAllFolders();

    struct Shown {
        const wchar_t* name;
        int state;
        const wchar_t* tip;
    } shown[] = {
        {L"big.bin", DiffState::FILE_MOVE_TO_RIGHT, L"Moved on the right from a\\big.bin"},
        {L"big.bin", DiffState::FILE_MOVED_AWAY_RIGHT, L"Moved on the right to b\\big.bin"},
        {L"New", DiffState::FOLDER_RENAME_RIGHT, L"Renamed on the right from Old"},
        {L"Old", DiffState::FOLDER_RENAMED_AWAY_RIGHT, L"Renamed on the right to New"},
        {L"Notes.txt", DiffState::FILE_MOVE_TO_RIGHT, L"Renamed on the right from notes.txt"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(testing::PrintToString(s.tip));
        int row = -1;
        for (size_t i = 0; i < view.model.rows.size(); ++i)
            if (std::wstring(view.model.rows[i]->first.name) == s.name &&
                view.model.rows[i]->second.state == s.state)
                row = int(i);
        ASSERT_GE(row, 0);
        view.SelectRow(row);
        view.EnsureSelectionVisible();
        const POINT point = {2, (row - view.GetVerticalPosition()) * view.rowHeight + view.rowHeight / 2};
        EXPECT_EQ(s.tip, view.HistoryTipAt(point));
        if (s.state == DiffState::FILE_MOVE_TO_RIGHT && std::wstring(s.name) == L"Notes.txt") {
            // The row shows the case each side has, and what the right's name becomes.
            EXPECT_EQ(L"Notes.txt", view.ShownName(*view.model.rows[size_t(row)], true));
            EXPECT_EQ(L"renamed: notes.txt \u2192 Notes.txt",
                      view.ShownName(*view.model.rows[size_t(row)], false));
        }
    }
    const SyncCounts counts = CountPlannedActions(view.engine.root);
    EXPECT_EQ(2, counts[SyncCounts::MOVE_FILE_RIGHT]);
    EXPECT_EQ(1, counts[SyncCounts::RENAME_FOLDER_RIGHT]);

    const FileIdentity file = IdentityOf(f.right / L"a\\big.bin");
    const FileIdentity folder = IdentityOf(f.right / L"Old");
    DialogAnswerer answerer(L"Sync Summary", L"Cancel");
    answerer.Arm();
    Command(ID_SYNCHRONIZE);
    Pump();
    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_EQ(0, answerer.shown);
    EXPECT_TRUE(file == IdentityOf(f.right / L"b\\big.bin"));
    EXPECT_TRUE(folder == IdentityOf(f.right / L"New"));
    EXPECT_FALSE(f.right.Exists(L"a\\big.bin"));
    EXPECT_FALSE(f.right.Exists(L"Old"));
    const std::vector<std::wstring> names = EntryNames(f.right.Path());
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), L"Notes.txt"));
}
