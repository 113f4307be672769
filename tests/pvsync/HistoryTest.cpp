// pvsync with the sync history of the two sides: deletions and edits since the last run decide
// "--direction both", the JSON tells which actions the history planned, and --no-history,
// the other directions and a damaged history plan as without it.
#include "tests/pvsync/PvsyncJson.h"
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// action, side, path, whether the history planned it, its reason
using Action = std::tuple<std::wstring, std::wstring, std::wstring, bool, std::wstring>;

std::set<Action> Actions(const JsonValue& json) {
    std::set<Action> actions;
    for (const JsonValue& item : json[L"actions"].items)
        actions.insert({item[L"action"].text, item[L"side"].text, item[L"path"].text,
                        item[L"history"].boolean, item[L"reason"].text});
    return actions;
}

std::vector<std::wstring> Strings(const JsonValue& array) {
    std::vector<std::wstring> texts;
    for (const JsonValue& item : array.items)
        texts.push_back(item.text);
    return texts;
}

// The history files of this test program's own user folder (TestMain sets %LOCALAPPDATA%).
std::set<std::wstring> HistoryFiles() {
    wchar_t local[MAX_PATH] = {};
    GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    const std::wstring folder = std::wstring(local) + L"\\PairVane\\History";
    std::set<std::wstring> files;
    for (const std::wstring& name : EntryNames(folder))
        files.insert(folder + L"\\" + name);
    return files;
}

TEST(PvsyncHistory, ADeletionIsFollowedOnlyWithAllowDeleteAndThenNothingIsLeftToDo) {
    SetupFixture f;
    f.File(L"L\\a", "a");
    f.File(L"R\\a", "a");
    f.File(L"L\\Sub\\b", "b");
    f.File(L"R\\Sub\\b", "b");
    const std::wstring setup = f.Save();
    ASSERT_EQ(0u, RunPvsync({setup}).exitCode);

    DeleteFileW((f.dir / L"L\\a").c_str());
    RemoveTree(f.dir / L"R\\Sub");
    const PvsyncResult plan = RunPvsync({setup, L"--json"});
    EXPECT_EQ(1u, plan.exitCode);
    const JsonValue json = Json(plan);
    EXPECT_TRUE(json[L"history"].boolean);
    const std::set<Action> expected = {
        {L"Delete file", L"Right", L"a", true, L"deleted on the left since the last sync"},
        {L"Delete folder", L"Left", L"Sub", true, L"deleted on the right since the last sync"},
        {L"Delete file", L"Left", L"Sub\\b", true, L"deleted on the right since the last sync"},
    };
    EXPECT_EQ(expected, Actions(json)) << Narrow(plan.out);

    const PvsyncResult list = RunPvsync({setup, L"--list"});
    EXPECT_NE(std::wstring::npos,
              list.out.find(L"Delete file           Right a  (deleted on the left since the last sync)\n"))
        << Narrow(list.out);

    EXPECT_EQ(3u, RunPvsync({setup, L"--sync"}).exitCode);
    EXPECT_TRUE(f.dir.Exists(L"R\\a"));
    // Every file of both sides goes: the deletion guard lets it go only at 100.
    EXPECT_EQ(6u, RunPvsync({setup, L"--sync", L"--allow-delete"}).exitCode);
    EXPECT_TRUE(f.dir.Exists(L"R\\a"));
    EXPECT_EQ(0u, RunPvsync({setup, L"--sync", L"--allow-delete", L"--max-delete", L"100"}).exitCode);
    EXPECT_FALSE(f.dir.Exists(L"R\\a"));
    EXPECT_FALSE(f.dir.Exists(L"L\\Sub"));
    const PvsyncResult after = RunPvsync({setup, L"--json"});
    EXPECT_EQ(0u, after.exitCode) << Narrow(after.out);
    EXPECT_TRUE(Json(after)[L"actions"].items.empty());
}

TEST(PvsyncHistory, EditsOnBothSidesAreLeftAloneAndNamed) {
    SetupFixture f;
    f.File(L"L\\a", "a");
    f.File(L"R\\a", "a");
    f.File(L"L\\b", "b");
    f.File(L"R\\b", "b");
    const std::wstring setup = f.Save();
    ASSERT_EQ(0u, RunPvsync({setup}).exitCode);

    f.File(L"L\\a", "left edit", T0 + 10);
    f.File(L"R\\a", "right edit", T0 + 20);
    f.File(L"L\\b", "older edit", T0 - 100); // older than the right's, and still the one to keep
    const PvsyncResult run = RunPvsync({setup, L"--json", L"--sync", L"--allow-delete"});
    // The file edited on both sides is left unresolved, which the exit code tells.
    EXPECT_EQ(1u, run.exitCode) << Narrow(run.out);
    const JsonValue json = Json(run);
    EXPECT_EQ(std::vector<std::wstring>{L"a"}, Strings(json[L"editedOnBothSides"]));
    EXPECT_EQ(std::vector<std::wstring>{L"a"}, Strings(json[L"unresolved"]));
    const std::set<Action> done = {
        {L"Overwrite NEWER file", L"Right", L"b", true, L"changed on the left since the last sync"}};
    EXPECT_EQ(done, Actions(json));
    EXPECT_EQ("left edit", f.dir.ReadFile(L"L\\a"));
    EXPECT_EQ("right edit", f.dir.ReadFile(L"R\\a"));
    EXPECT_EQ("older edit", f.dir.ReadFile(L"R\\b"));

    const PvsyncResult summary = RunPvsync({setup, L"--list"});
    EXPECT_NE(std::wstring::npos, summary.out.find(L"Of them edited on both sides since the last sync: 1\n"));
    EXPECT_NE(
        std::wstring::npos,
        summary.out.find(L"Unresolved file       Both  a  (changed on both sides since the last sync)\n"))
        << Narrow(summary.out);
}

TEST(PvsyncHistory, NoHistoryAndTheOtherDirectionsPlanAsWithoutIt) {
    SetupFixture f;
    f.File(L"L\\a", "a");
    f.File(L"R\\a", "a");
    const std::wstring setup = f.Save();
    ASSERT_EQ(0u, RunPvsync({setup, L"--no-history"}).exitCode);
    DeleteFileW((f.dir / L"L\\a").c_str());

    struct Case {
        std::vector<std::wstring> args;
        Action action;
    } cases[] = {
        {{L"--no-history"}, {L"Copy file", L"Left", L"a", false, L""}},
        {{L"--direction", L"right"}, {L"Delete file", L"Right", L"a", false, L""}},
        {{L"--direction", L"left"}, {L"Copy file", L"Left", L"a", false, L""}},
        // Kept up to date by the runs above, which did not use it.
        {{}, {L"Delete file", L"Right", L"a", true, L"deleted on the left since the last sync"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> args = {setup, L"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const JsonValue json = Json(RunPvsync(args));
        EXPECT_EQ(std::set<Action>{c.action}, Actions(json)) << Narrow(args.back());
        EXPECT_EQ(c.args.empty(), json[L"history"].boolean);
    }
}

TEST(PvsyncHistory, ADamagedHistoryPlansNoDeletionSaysSoAndIsMadeAnew) {
    SetupFixture f;
    f.File(L"L\\a", "a");
    f.File(L"R\\a", "a");
    const std::wstring setup = f.Save();
    const std::set<std::wstring> before = HistoryFiles();
    ASSERT_EQ(0u, RunPvsync({setup}).exitCode);
    std::set<std::wstring> made;
    for (const std::wstring& file : HistoryFiles())
        if (!before.count(file))
            made.insert(file);
    ASSERT_EQ(1u, made.size());
    const std::wstring history = *made.begin();
    std::string bytes = ReadBytes(history);
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(WriteBytes(history, bytes));

    DeleteFileW((f.dir / L"L\\a").c_str());
    const PvsyncResult run = RunPvsync({setup, L"--json", L"--sync", L"--allow-delete"});
    EXPECT_EQ(0u, run.exitCode);
    const JsonValue json = Json(run);
    EXPECT_EQ((std::set<Action>{{L"Copy file", L"Left", L"a", false, L""}}), Actions(json));
    EXPECT_FALSE(json[L"history"].boolean);
    const std::vector<std::wstring> notes = Strings(json[L"notes"]);
    ASSERT_EQ(1u, notes.size());
    EXPECT_NE(std::wstring::npos, notes[0].find(L"damaged")) << Narrow(notes[0]);
    EXPECT_NE(std::wstring::npos, run.err.find(L"Note: The sync history")) << Narrow(run.err);
    EXPECT_EQ("a", f.dir.ReadFile(L"L\\a"));

    // Replaced: the next deletion is followed again, without a note.
    DeleteFileW((f.dir / L"L\\a").c_str());
    const JsonValue next = Json(RunPvsync({setup, L"--json"}));
    EXPECT_TRUE(next[L"notes"].items.empty());
    EXPECT_EQ((std::set<Action>{
                  {L"Delete file", L"Right", L"a", true, L"deleted on the left since the last sync"}}),
              Actions(next));
}

TEST(PvsyncHistory, RelativeSidesAreTheFoldersTheyNameFromWhereTheRunStarts) {
    // One setup of "data" and "mirror" run from two working folders: two pairs with a history
    // each, and deletions that work under both.
    SetupFixture f;
    wcscpy(f.settings.leftPath, L"data");
    wcscpy(f.settings.rightPath, L"mirror");
    const std::wstring setup = f.Save();
    for (const wchar_t* work : {L"W1", L"W2"}) {
        ASSERT_TRUE(f.dir.MakeFolder(std::wstring(work) + L"\\data"));
        ASSERT_TRUE(f.dir.MakeFolder(std::wstring(work) + L"\\mirror"));
    }
    const std::wstring w1 = f.dir / L"W1", w2 = f.dir / L"W2";
    f.File(L"W1\\data\\a", "a");
    f.File(L"W1\\data\\b", "b");
    ASSERT_EQ(0u, RunPvsync({setup, L"--sync"}, w1.c_str()).exitCode);
    EXPECT_EQ("b", f.dir.ReadFile(L"W1\\mirror\\b"));

    // W2 never had a or b in its mirror: its "a" is new there, not deleted since a sync.
    f.File(L"W2\\data\\a", "a");
    const JsonValue plan = Json(RunPvsync({setup, L"--json"}, w2.c_str()));
    EXPECT_EQ((std::set<Action>{{L"Copy file", L"Right", L"a", false, L""}}), Actions(plan));
    EXPECT_FALSE(plan[L"history"].boolean);
    EXPECT_EQ(w2 + L"\\data", plan[L"left"].text);

    // A deletion under a relative side is done, and kept.
    DeleteFileW((f.dir / L"W1\\data\\b").c_str());
    const PvsyncResult run = RunPvsync({setup, L"--sync", L"--allow-delete", L"--json"}, w1.c_str());
    EXPECT_EQ(0u, run.exitCode) << Narrow(run.out);
    EXPECT_FALSE(f.dir.Exists(L"W1\\mirror\\b"));
    EXPECT_EQ("a", f.dir.ReadFile(L"W2\\data\\a"));
    EXPECT_FALSE(f.dir.Exists(L"W2\\mirror\\a"));
}

TEST(PvsyncHistory, TheJsonTellsWhetherAHistoryTookPartAndEachNoteComesOnce) {
    SetupFixture f;
    f.File(L"L\\a", "a");
    const std::wstring setup = f.Save();
    const std::set<std::wstring> before = HistoryFiles();
    // The first run has none; the second has the one the first made.
    for (bool had : {false, true}) {
        const JsonValue json = Json(RunPvsync({setup, L"--json"}));
        EXPECT_EQ(had, json[L"history"].boolean);
    }
    std::set<std::wstring> made;
    for (const std::wstring& file : HistoryFiles())
        if (!before.count(file))
            made.insert(file);
    ASSERT_EQ(1u, made.size());

    // A folder where the history file goes: not used, not saved, each said once.
    ASSERT_TRUE(DeleteFileW(made.begin()->c_str()));
    ASSERT_TRUE(CreateDirectoryW(made.begin()->c_str(), nullptr));
    const PvsyncResult run = RunPvsync({setup, L"--json", L"--sync"});
    EXPECT_EQ(0u, run.exitCode) << Narrow(run.err);
    const JsonValue json = Json(run);
    EXPECT_FALSE(json[L"history"].boolean);
    const std::vector<std::wstring> notes = Strings(json[L"notes"]);
    ASSERT_EQ(1u, notes.size()) << Narrow(run.out);
    const std::wstring saved = L"could not be saved";
    EXPECT_NE(std::wstring::npos, notes[0].find(saved)) << Narrow(notes[0]);
    EXPECT_EQ(notes[0].find(saved), notes[0].rfind(saved)) << Narrow(notes[0]);
    EXPECT_EQ(run.err.find(saved), run.err.rfind(saved)) << Narrow(run.err);
    RemoveDirectoryW(made.begin()->c_str());
}

} // namespace

// A file edited on one side and replaced by a folder of its name on the other: a change on both
// sides, left alone with the warning an edit on both sides gets, on every run.
TEST(PvsyncHistory, AFileEditedHereAndReplacedByAFolderThereIsLeftAlone) {
    SetupFixture f;
    f.File(L"L\\thing", "thing");
    f.File(L"R\\thing", "thing");
    const std::wstring setup = f.Save();
    ASSERT_EQ(0u, RunPvsync({setup}).exitCode);

    f.File(L"L\\thing", "edited", T0 + 10);
    DeleteFileW((f.dir / L"R\\thing").c_str());
    f.File(L"R\\thing\\in.txt", "in");
    for (int run = 0; run < 2; ++run) {
        const PvsyncResult sync = RunPvsync({setup, L"--json", L"--sync", L"--allow-delete"});
        EXPECT_EQ(1u, sync.exitCode) << Narrow(sync.out);
        const JsonValue json = Json(sync);
        EXPECT_EQ(std::vector<std::wstring>{L"thing"}, Strings(json[L"editedOnBothSides"]));
        EXPECT_TRUE(Actions(json).empty());
    }
    EXPECT_EQ("edited", f.dir.ReadFile(L"L\\thing"));
    EXPECT_EQ("in", f.dir.ReadFile(L"R\\thing\\in.txt"));
}

// A name whose case each side changed differently since the last sync is left alone at every run,
// not "Nothing to do" first and a rename by the next one.
TEST(PvsyncHistory, ACaseChangedDifferentlyOnBothSidesIsLeftAlone) {
    SetupFixture f;
    f.File(L"L\\Report.txt", "report");
    f.File(L"R\\Report.txt", "report");
    const std::wstring setup = f.Save();
    ASSERT_EQ(0u, RunPvsync({setup}).exitCode);
    // In two steps: Wine takes a rename to the same name in another case for one onto itself.
    for (const auto& side : {std::make_pair(L"L\\", L"REPORT.txt"), std::make_pair(L"R\\", L"report.txt")}) {
        ASSERT_TRUE(MoveFileW((f.dir / (std::wstring(side.first) + L"Report.txt")).c_str(),
                              (f.dir / (std::wstring(side.first) + L"x")).c_str()));
        ASSERT_TRUE(MoveFileW((f.dir / (std::wstring(side.first) + L"x")).c_str(),
                              (f.dir / (std::wstring(side.first) + side.second)).c_str()));
    }
    for (int run = 0; run < 2; ++run) {
        const PvsyncResult result = RunPvsync({setup, L"--list"});
        EXPECT_EQ(1u, result.exitCode) << Narrow(result.out);
        EXPECT_NE(
            std::wstring::npos,
            result.out.find(
                L"Unresolved file       Both  REPORT.txt  (changed on both sides since the last sync)\n"))
            << Narrow(result.out);
    }
    EXPECT_EQ(1u, RunPvsync({setup, L"--sync"}).exitCode);
    EXPECT_EQ(std::vector<std::wstring>{L"REPORT.txt"}, EntryNames(f.dir / L"L"));
    EXPECT_EQ(std::vector<std::wstring>{L"report.txt"}, EntryNames(f.dir / L"R"));
}
