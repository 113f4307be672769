// pvsync's way back: --list-versions shows the runs kept on both sides, --undo-last puts the
// sides back as before the last sync of the setup (and refuses what it cannot do), --restore puts
// chosen kept files back, moving aside what stands there now.
#include "tests/pvsync/PvsyncJson.h"
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using Picture = std::map<std::wstring, std::string>;

// The planned actions of a --json run: action, side and path.
std::set<std::wstring> Plan(const PvsyncResult& run) {
    // A set ignores the order in which the run listed its actions, so two plans are equal when
    // they hold the same action, side and path entries.
    std::set<std::wstring> actions;
    const JsonValue json = Json(run);
    for (const JsonValue& item : json[L"actions"].items)
        actions.insert(item[L"action"].text + L" " + item[L"side"].text + L" " + item[L"path"].text);
    return actions;
}

// A mirror to the right that deletes three files, replaces two and adds one.
std::wstring WriteMirror(SetupFixture& f) {
    // The first test expects "added 1, replaced 2, deleted 3" in the run's listing, so adding or
    // dropping a file here changes that text and the JSON numbers.
    f.File(L"L\\same.txt", "same");
    f.File(L"R\\same.txt", "same");
    // "new a" and "old a" are both five bytes long, so size does not tell them apart: the 60
    // seconds do.
    f.File(L"L\\a.txt", "new a", T0 + 60);
    f.File(L"R\\a.txt", "old a", T0);
    f.File(L"L\\Sub\\b.txt", "new b", T0 + 60);
    f.File(L"R\\Sub\\b.txt", "old b", T0);
    f.File(L"L\\added.txt", "added");
    f.File(L"R\\gone1.txt", "gone 1");
    f.File(L"R\\Sub\\gone2.txt", "gone 2");
    f.File(L"R\\Sub\\gone3.txt", "gone 3");
    return f.Save();
}

// The name of the one dated folder on the right.
std::wstring DatedName(SetupFixture& f) {
    const std::vector<std::wstring> names = EntryNames(f.dir / L"R\\PairVane Versions");
    // None or several dated folders give an empty name, so call this after a single sync and
    // before an undo or a restore, which can keep files of their own.
    return names.size() == 1 ? names[0] : std::wstring();
}

} // namespace

TEST(PvsyncUndo, AMirrorIsListedUndoneAndPlannedAgainAndNotUndoneTwice) {
    SetupFixture f;
    const std::wstring setup = WriteMirror(f);
    // Taken before the sync, while the right has no versions folder; that is why the later
    // comparisons leave that folder out.
    const Picture before = TreePicture(f.dir / L"R");
    // Without --sync this only plans; the result is kept to compare with the plan made after the
    // undo.
    const PvsyncResult planned = RunPvsync({setup, L"--direction", L"right", L"--json"});
    ASSERT_EQ(0u, RunPvsync({setup, L"--direction", L"right", L"--sync", L"--allow-delete"}).exitCode);

    const PvsyncResult list = RunPvsync({setup, L"--list-versions"});
    EXPECT_EQ(0u, list.exitCode);
    EXPECT_NE(std::wstring::npos,
              list.out.find(L"Right  " + DatedName(f) + L"  " + (f.dir / L"L") + L" <-> " + (f.dir / L"R") +
                            L"  added 1, replaced 2, deleted 3, moved 0"))
        << Narrow(list.out);
    // The list is copied out because the parsed document is a temporary that ends with this
    // statement.
    const JsonValue runs = Json(RunPvsync({setup, L"--list-versions", L"--json"}))[L"runs"];
    ASSERT_EQ(1u, runs.items.size());
    EXPECT_EQ(L"right", runs.items[0][L"side"].text);
    EXPECT_EQ(L"good", runs.items[0][L"record"].text);
    EXPECT_EQ(3.0, runs.items[0][L"deleted"].number);
    EXPECT_FALSE(runs.items[0][L"undone"].boolean);

    const PvsyncResult undo = RunPvsync({setup, L"--undo-last"});
    EXPECT_EQ(0u, undo.exitCode) << Narrow(undo.out) << Narrow(undo.err);
    EXPECT_NE(std::wstring::npos, undo.out.find(L"was undone.")) << Narrow(undo.out);
    // The pictures hold folders, contents and times in whole seconds, so a file brought back with
    // a new write time would fail here too.
    EXPECT_EQ(before, WithoutVersions(f.dir / L"R"));
    // The same plan again shows that the undo left the two sides differing just as they did before
    // the sync.
    EXPECT_EQ(Plan(planned), Plan(RunPvsync({setup, L"--direction", L"right", L"--json"})));
    const PvsyncResult listed = RunPvsync({setup, L"--list-versions"});
    EXPECT_NE(std::wstring::npos,
              listed.out.find(L"no record (kept by a single-entry command, an undo or a restore)"))
        << Narrow(listed.out);

    // A second undo must not step back further or redo the sync: it is refused with code 3 and the
    // right side keeps its state.
    const PvsyncResult again = RunPvsync({setup, L"--undo-last"});
    EXPECT_EQ(3u, again.exitCode);
    EXPECT_NE(std::wstring::npos, again.err.find(L"was undone already")) << Narrow(again.err);
    EXPECT_EQ(before, WithoutVersions(f.dir / L"R"));
}

TEST(PvsyncUndo, ASyncWithoutVersionsIsNotUndone) {
    SetupFixture f;
    const std::wstring setup = WriteMirror(f);
    ASSERT_EQ(0u, RunPvsync({setup, L"--direction", L"right", L"--sync", L"--allow-delete", L"--no-versions"})
                      .exitCode);
    // The whole tree is compared here, not the one without versions, so a versions folder made by
    // the refused undo would show up as a difference.
    const Picture after = TreePicture(f.dir / L"R");
    const PvsyncResult undo = RunPvsync({setup, L"--undo-last"});
    EXPECT_EQ(3u, undo.exitCode);
    EXPECT_NE(std::wstring::npos, undo.err.find(L"it kept no versions")) << Narrow(undo.err);
    EXPECT_EQ(after, TreePicture(f.dir / L"R"));
}

TEST(PvsyncUndo, ARestorePutsKeptFilesBackAndMovesWhatStandsThereAside) {
    SetupFixture f;
    const std::wstring setup = WriteMirror(f);
    ASSERT_EQ(0u, RunPvsync({setup, L"--direction", L"right", L"--sync", L"--allow-delete"}).exitCode);
    // Read before the restore, which moves "new a" aside into a folder of its own.
    const std::wstring stamp = DatedName(f);

    // The two paths cover both cases: a.txt was replaced, so a newer file stands in its place,
    // while gone2.txt was deleted and its place is free.
    const PvsyncResult restore = RunPvsync({setup, L"--restore", stamp, L"a.txt", L"Sub\\gone2.txt"});
    EXPECT_EQ(0u, restore.exitCode) << Narrow(restore.err);
    EXPECT_EQ("old a", f.dir.ReadFile(L"R\\a.txt"));
    EXPECT_EQ("gone 2", f.dir.ReadFile(L"R\\Sub\\gone2.txt"));
    const size_t aside = restore.out.find(L"Moved aside into ");
    ASSERT_NE(std::wstring::npos, aside) << Narrow(restore.out);
    // "Moved aside into " is 17 characters long, so the folder is the rest of that line: with the
    // phrase at 100 and the line end at 150 it is the 33 characters from 117.
    const std::wstring asideFolder =
        restore.out.substr(aside + 17, restore.out.find(L'\n', aside) - aside - 17);
    EXPECT_EQ("new a", ReadBytes(asideFolder + L"\\a.txt"));

    struct Case {
        std::vector<std::wstring> args;
        DWORD exitCode;
        const wchar_t* says;
    };
    // Each element names Case because the loop takes the list's type from its elements. The second
    // stamp is well formed but matches no run, while "yesterday" cannot be read as a date at all.
    for (const Case& c : {Case{{L"--restore", stamp, L"nothing.txt"}, 4, L"nothing.txt: not kept in"},
                          Case{{L"--restore", L"2001-01-01 000000"}, 2, L"No run of 2001-01-01 000000"},
                          Case{{L"--restore", L"yesterday"}, 2, L"--restore needs the date"},
                          Case{{L"--restore", stamp, L"--sync"}, 2, L"cannot be given together"}}) {
        std::vector<std::wstring> args = {setup};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PvsyncResult run = RunPvsync(args);
        EXPECT_EQ(c.exitCode, run.exitCode) << Narrow(c.says);
        EXPECT_NE(std::wstring::npos, run.err.find(c.says)) << Narrow(run.err);
    }
    // The refused calls left the restored file alone; a sync started by the last one would have
    // copied the newer "new a" over it.
    EXPECT_EQ("old a", f.dir.ReadFile(L"R\\a.txt"));
}

// A name the mirror gave the left's case gets its old case back from --undo-last.
TEST(PvsyncUndo, ACaseRenameIsUndone) {
    SetupFixture f;
    // Content and time are equal, so the case of the name is the only difference between the
    // sides.
    f.File(L"L\\Report.txt", "same");
    f.File(L"R\\report.txt", "same");
    const std::wstring setup = f.Save();
    ASSERT_EQ(0u, RunPvsync({setup, L"--direction", L"right", L"--sync"}).exitCode);
    // The map compares names exactly, whereas opening the file would normally succeed in either
    // case on Windows and prove nothing.
    ASSERT_EQ(1u, WithoutVersions(f.dir / L"R").count(L"Report.txt"));
    const PvsyncResult undo = RunPvsync({setup, L"--undo-last"});
    EXPECT_EQ(0u, undo.exitCode) << Narrow(undo.out) << Narrow(undo.err);
    const Picture after = WithoutVersions(f.dir / L"R");
    EXPECT_EQ(1u, after.count(L"report.txt"));
    EXPECT_EQ(0u, after.count(L"Report.txt"));
}

// A sync that replaced a file by a folder of its name: the undo puts the file back in its place.
TEST(PvsyncUndo, AFileReplacedByAFolderOfItsNameComesBack) {
    SetupFixture f;
    f.File(L"L\\same.txt", "same");
    f.File(L"R\\same.txt", "same");
    // One name is a file on the right and a folder on the left. The two cannot exist side by side,
    // so the file has to go before the folder is made, and the undo has to clear the folder before
    // the file returns.
    f.File(L"R\\doc", "original");
    f.File(L"L\\doc\\in.txt", "inside");
    const std::wstring setup = f.Save();
    const Picture before = TreePicture(f.dir / L"R");
    ASSERT_EQ(0u, RunPvsync({setup, L"--direction", L"right", L"--sync", L"--allow-delete", L"--max-delete",
                             L"100"})
                      .exitCode);
    ASSERT_EQ("inside", f.dir.ReadFile(L"R\\doc\\in.txt"));

    const PvsyncResult undo = RunPvsync({setup, L"--undo-last"});
    EXPECT_EQ(0u, undo.exitCode) << Narrow(undo.out) << Narrow(undo.err);
    // The folder standing where the file was is the sync's own work, so the undo must not report
    // it as a later change.
    EXPECT_FALSE(undo.out.find(L"changed since the sync") != std::wstring::npos) << Narrow(undo.out);
    // In the earlier picture doc is a file with its content and time, so a folder left under that
    // name would not match.
    EXPECT_EQ(before, WithoutVersions(f.dir / L"R"));
}
