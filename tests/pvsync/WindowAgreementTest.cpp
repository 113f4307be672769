// pvsync and the window on the same setup and the same trees: pvsync's counts are the Sync
// Summary's, and its sync leaves the same trees as the window's "Synchronize".
#include "engine/SyncCounts.h"
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/pvsync/JsonParser.h"
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"

#include <commctrl.h>

#include <array>
#include <set>

namespace {

using Counts = std::array<int, SyncCounts::COUNT>;

enum : int { LEFT_LIST = 1000, RIGHT_LIST = 1003 };

// The Sync Summary's rows read back into the ten counters: each row's list, picture and count
// name one counter.
Counts ReadSummary(HWND dialog) {
    Counts counts = {};
    for (int id : {LEFT_LIST, RIGHT_LIST}) {
        HWND list = GetDlgItem(dialog, id);
        const int rows = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            wchar_t text[64] = {};
            LVITEMW item = {};
            item.mask = LVIF_IMAGE | LVIF_TEXT;
            item.iItem = row;
            item.iSubItem = 1;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
            std::wstring number = text;
            number.erase(std::remove(number.begin(), number.end(), L','), number.end());
            item.iSubItem = 0;
            item.mask = LVIF_IMAGE;
            SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            // Pictures: 0 to 3 the copies (to the left, overwrite on the left, to the right,
            // overwrite on the right), 4 file deletions, 5 folder deletions, 6 folder creations.
            const bool left = id == LEFT_LIST;
            const int byImage[7] = {
                SyncCounts::COPY_TO_LEFT,
                SyncCounts::OVERWRITE_NEWER_LEFT,
                SyncCounts::COPY_TO_RIGHT,
                SyncCounts::OVERWRITE_NEWER_RIGHT,
                left ? SyncCounts::DELETE_FILE_LEFT : SyncCounts::DELETE_FILE_RIGHT,
                left ? SyncCounts::DELETE_FOLDER_LEFT : SyncCounts::DELETE_FOLDER_RIGHT,
                left ? SyncCounts::CREATE_FOLDER_LEFT : SyncCounts::CREATE_FOLDER_RIGHT,
            };
            if (item.iImage >= 0 && item.iImage < 7)
                counts[size_t(byImage[item.iImage])] += std::stoi(number);
        }
    }
    return counts;
}

Counts FromTree(const SyncCounts& counts) {
    Counts out = {};
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        out[size_t(i)] = counts[i];
    return out;
}

// pvsync's JSON counts in the same order.
Counts FromJson(const JsonValue& json) {
    const JsonValue& left = json[L"counts"][L"left"];
    const JsonValue& right = json[L"counts"][L"right"];
    Counts counts = {};
    counts[SyncCounts::CREATE_FOLDER_LEFT] = int(left[L"Create folders"].number);
    counts[SyncCounts::CREATE_FOLDER_RIGHT] = int(right[L"Create folders"].number);
    counts[SyncCounts::DELETE_FOLDER_LEFT] = int(left[L"Delete folders"].number);
    counts[SyncCounts::DELETE_FOLDER_RIGHT] = int(right[L"Delete folders"].number);
    counts[SyncCounts::DELETE_FILE_LEFT] = int(left[L"Delete files"].number);
    counts[SyncCounts::DELETE_FILE_RIGHT] = int(right[L"Delete files"].number);
    counts[SyncCounts::COPY_TO_LEFT] = int(left[L"Copy files"].number);
    counts[SyncCounts::OVERWRITE_NEWER_LEFT] = int(left[L"Overwrite NEWER files"].number);
    counts[SyncCounts::COPY_TO_RIGHT] = int(right[L"Copy files"].number);
    counts[SyncCounts::OVERWRITE_NEWER_RIGHT] = int(right[L"Overwrite NEWER files"].number);
    return counts;
}

using WindowAgreement = MainWindowFixture;

} // namespace

TEST_F(WindowAgreement, SameCountsAsTheSyncSummaryAndSameTreesAfterTheSync) {
    struct Case {
        int command;
        const wchar_t* direction;
        bool byContent;
        bool summaryShown; // the plan deletes or overwrites newer files
    } cases[] = {
        {ID_BOTH_EQUAL, L"both", false, false},
        {ID_RIGHT_LIKE_LEFT, L"right", false, true},
        {ID_LEFT_LIKE_RIGHT, L"left", false, true},
        {ID_LEFT_LIKE_RIGHT, L"left", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction, c.direction + wcslen(c.direction)) +
                     (c.byContent ? " by content" : ""));
        SetupFixture byWindow, byPvsync;
        WriteMixedTrees(byWindow);
        WriteMixedTrees(byPvsync);
        // By content the unresolved file differs at the same time: the right one wins.
        byPvsync.settings.compareContent = c.byContent;
        const std::wstring setup = byPvsync.Save();

        UseFolders(byWindow.dir / L"L", byWindow.dir / L"R");
        Command(c.byContent ? ID_COMPARE_CONTENT : ID_COMPARE_TIME);
        ASSERT_TRUE(Compare(c.command));
        const Counts tree = FromTree(CountPlannedActions(window.difference.engine.root));
        Counts summary = {};
        DialogAnswerer answerer(L"Sync Summary", L"Continue",
                                [&](HWND dialog) { summary = ReadSummary(dialog); });
        answerer.Arm();
        Command(ID_SYNCHRONIZE);
        Pump();
        ASSERT_TRUE(WaitForJobEnd());
        EXPECT_EQ(c.summaryShown ? 1 : 0, answerer.shown);
        // Without a summary the window goes on with the counts it would have shown.
        if (!answerer.shown)
            summary = tree;
        EXPECT_EQ(tree, summary);

        JsonValue json;
        const PvsyncResult plan = RunPvsync({setup, L"--json", L"--direction", c.direction});
        EXPECT_EQ(1u, plan.exitCode);
        ASSERT_TRUE(JsonParser().Parse(plan.out, json));
        EXPECT_EQ(summary, FromJson(json));

        const PvsyncResult sync =
            RunPvsync({setup, L"--sync", L"--allow-delete", L"--direction", c.direction});
        // By time the file of the same time and another size stays unresolved, which a sync
        // that leaves it says with exit code 1.
        EXPECT_EQ(c.byContent ? 0u : 1u, sync.exitCode);
        EXPECT_EQ(TreePicture(byWindow.dir / L"L"), TreePicture(byPvsync.dir / L"L"));
        EXPECT_EQ(TreePicture(byWindow.dir / L"R"), TreePicture(byPvsync.dir / L"R"));
        // Both did the work: the left-only file went to the right, or away from the left.
        EXPECT_EQ(c.command != ID_LEFT_LIKE_RIGHT, byPvsync.dir.Exists(L"R\\onlyLeft"));
        EXPECT_EQ(c.command != ID_LEFT_LIKE_RIGHT, byPvsync.dir.Exists(L"L\\onlyLeft"));
    }
}

namespace {

// Equal trees first recorded by a comparison, then changed on either side in every way the
// history tells apart.
void WriteRecordedTrees(SetupFixture& f) {
    for (const wchar_t* name : {L"deletedRight", L"deletedLeft", L"editedLeft", L"olderOnRight",
                                L"editedBoth", L"same", L"Gone\\inside", L"Kept\\inside"}) {
        f.File(std::wstring(L"L\\") + name, "base");
        f.File(std::wstring(L"R\\") + name, "base");
    }
}

void ChangeRecordedTrees(SetupFixture& f) {
    DeleteFileW((f.dir / L"R\\deletedRight").c_str());
    DeleteFileW((f.dir / L"L\\deletedLeft").c_str());
    f.File(L"L\\editedLeft", "left edit", T0 + 60);
    f.File(L"R\\olderOnRight", "restored", T0 - 600);
    f.File(L"L\\editedBoth", "left edit", T0 + 10);
    f.File(L"R\\editedBoth", "right edit", T0 + 20);
    f.File(L"L\\new", "new");
    RemoveTree(f.dir / L"R\\Gone");
    RemoveTree(f.dir / L"L\\Kept");
    f.File(L"R\\Kept\\added", "added");
}

// Relative paths of the entries the history decided, from the tree.
void HistoryPaths(const DiffRecord& folder, const std::wstring& prefix, std::set<std::wstring>& paths) {
    for (const DiffTree* map : {&folder.files, &folder.folders})
        for (const DiffNode& node : *map) {
            const std::wstring path = prefix + node.first.name;
            if (node.second.Has(DiffFlag::BY_HISTORY))
                paths.insert(path);
            HistoryPaths(node.second, path + L"\\", paths);
        }
}

} // namespace

TEST_F(WindowAgreement, TheSyncHistoryPlansAndSynchronizesAlikeInBoth) {
    SetupFixture byWindow, byPvsync;
    WriteRecordedTrees(byWindow);
    WriteRecordedTrees(byPvsync);
    const std::wstring setup = byPvsync.Save();
    UseFolders(byWindow.dir / L"L", byWindow.dir / L"R");
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    ASSERT_EQ(0u, RunPvsync({setup}).exitCode);

    ChangeRecordedTrees(byWindow);
    ChangeRecordedTrees(byPvsync);
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    const Counts tree = FromTree(CountPlannedActions(window.difference.engine.root));
    std::set<std::wstring> byHistory;
    HistoryPaths(window.difference.engine.root, L"", byHistory);
    EXPECT_EQ(9u, byHistory.size());

    JsonValue json;
    const PvsyncResult plan = RunPvsync({setup, L"--json"});
    ASSERT_TRUE(JsonParser().Parse(plan.out, json));
    EXPECT_EQ(tree, FromJson(json));
    std::set<std::wstring> pvsyncHistory;
    for (const JsonValue& action : json[L"actions"].items)
        if (action[L"history"].boolean)
            pvsyncHistory.insert(action[L"path"].text);
    for (const JsonValue& path : json[L"editedOnBothSides"].items)
        pvsyncHistory.insert(path.text);
    EXPECT_EQ(byHistory, pvsyncHistory);

    DialogAnswerer answerer(L"Sync Summary", L"Continue");
    answerer.Arm();
    Command(ID_SYNCHRONIZE);
    Pump();
    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_EQ(1, answerer.shown);
    // The file edited on both sides stays unresolved: a difference left.
    EXPECT_EQ(1u, RunPvsync({setup, L"--sync", L"--allow-delete"}).exitCode);
    EXPECT_EQ(TreePicture(byWindow.dir / L"L"), TreePicture(byPvsync.dir / L"L"));
    EXPECT_EQ(TreePicture(byWindow.dir / L"R"), TreePicture(byPvsync.dir / L"R"));
    EXPECT_FALSE(byPvsync.dir.Exists(L"L\\Gone"));
    EXPECT_EQ("added", byPvsync.dir.ReadFile(L"L\\Kept\\added"));
    EXPECT_FALSE(byPvsync.dir.Exists(L"R\\Kept\\inside"));
}
