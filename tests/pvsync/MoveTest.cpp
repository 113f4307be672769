// pvsync.exe with moves: a file moved and a folder renamed on the left are listed, in text and in
// JSON, as one move each on the right, and the sync makes them without --allow-delete, keeping
// the moved entries' identity.
#include "tests/pvsync/JsonParser.h"
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"
#include "tests/support/FileIdentity.h"
#include "tests/support/HeldFile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

namespace {

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

// The left moved big.bin from a to b and renamed folder Old to New since the right was made.
void WriteMovedTrees(SetupFixture& f) {
    const std::string big(300000, 'x');
    for (const wchar_t* side : {L"L\\", L"R\\"}) {
        f.File(std::wstring(side) + L"a\\stay", "s");
        f.File(std::wstring(side) + L"b\\keep", "k");
    }
    f.File(L"L\\b\\big.bin", big);
    f.File(L"R\\a\\big.bin", big);
    f.File(L"L\\New\\photo.jpg", "jpeg");
    f.File(L"R\\Old\\photo.jpg", "jpeg");
}

} // namespace

TEST(PvsyncMoves, ListedAsMovesAndMadeWithoutAllowDelete) {
    SetupFixture f;
    WriteMovedTrees(f);
    const std::wstring setup = f.Save();

    const PvsyncResult list = RunPvsync({setup, L"--direction", L"right", L"--list"});
    EXPECT_EQ(1u, list.exitCode) << Narrow(list.err);
    for (const wchar_t* line :
         {L"\nMove file             Right a\\big.bin -> b\\big.bin\n",
          L"\nRename folder         Right Old -> New\n", L"  Move files ", L"  Rename folders "})
        EXPECT_TRUE(Contains(list.out, line)) << Narrow(line) << "\n" << Narrow(list.out);
    for (const wchar_t* absent : {L"Copy file", L"Delete file", L"Delete folder", L"Create folder"})
        EXPECT_FALSE(Contains(list.out, absent)) << Narrow(absent) << "\n" << Narrow(list.out);

    const PvsyncResult json = RunPvsync({setup, L"--direction", L"right", L"--json"});
    JsonValue value;
    JsonParser parser;
    ASSERT_TRUE(parser.Parse(json.out, value)) << Narrow(json.out);
    std::map<std::wstring, std::wstring> moves; // action: from -> to
    for (const JsonValue& action : value[L"actions"].items) {
        EXPECT_EQ(L"Right", action[L"side"].text);
        moves[action[L"action"].text] = action[L"from"].text + L" -> " + action[L"to"].text;
    }
    const std::map<std::wstring, std::wstring> expected = {{L"move", L"a\\big.bin -> b\\big.bin"},
                                                           {L"rename", L"Old -> New"}};
    EXPECT_EQ(expected, moves);
    EXPECT_EQ(1, value[L"counts"][L"right"][L"Move files"].number);
    EXPECT_EQ(1, value[L"counts"][L"right"][L"Rename folders"].number);

    const FileIdentity file = IdentityOf(f.dir / L"R\\a\\big.bin");
    const FileIdentity folder = IdentityOf(f.dir / L"R\\Old");
    const PvsyncResult sync = RunPvsync({setup, L"--direction", L"right", L"--sync"});
    EXPECT_EQ(0u, sync.exitCode) << Narrow(sync.out) << Narrow(sync.err);
    EXPECT_TRUE(file == IdentityOf(f.dir / L"R\\b\\big.bin"));
    EXPECT_TRUE(folder == IdentityOf(f.dir / L"R\\New"));
    // Both sides alike, but for the record of the sync that the right keeps for its undo.
    std::map<std::wstring, std::string> right = TreePicture(f.dir / L"R");
    for (auto it = right.begin(); it != right.end();)
        it = it->first.compare(0, 17, L"PairVane Versions") == 0 ? right.erase(it) : std::next(it);
    EXPECT_EQ(TreePicture(f.dir / L"L"), right);
}

// Both ways a move pairs a deletion only the history planned: the list and the JSON say so. A
// sync that only copies keeps nothing, so it names no kept folder, though the dated folder holds
// the run's record.
TEST(PvsyncMoves, BothWaysAMoveIsTheHistorysAndACopyOnlySyncNamesNoKeptFolder) {
    SetupFixture f;
    f.File(L"L\\a\\big.bin", std::string(300000, 'x'));
    const std::wstring setup = f.Save();
    const PvsyncResult copied = RunPvsync({setup, L"--sync"});
    EXPECT_EQ(0u, copied.exitCode) << Narrow(copied.err);
    EXPECT_FALSE(Contains(copied.out, L"Kept in " + f.dir.Path())) << Narrow(copied.out);
    JsonValue value;
    ASSERT_TRUE(JsonParser().Parse(RunPvsync({setup, L"--json"}).out, value));
    EXPECT_EQ(L"", value[L"versions"][L"right"].text);

    ASSERT_TRUE(CreateDirectoryW((f.dir / L"L\\b").c_str(), nullptr));
    ASSERT_TRUE(MoveFileW((f.dir / L"L\\a\\big.bin").c_str(), (f.dir / L"L\\b\\big.bin").c_str()));
    const PvsyncResult list = RunPvsync({setup, L"--list"});
    EXPECT_TRUE(
        Contains(list.out, L"Right a\\big.bin -> b\\big.bin  (moved on the left since the last sync)\n"))
        << Narrow(list.out);
    ASSERT_TRUE(JsonParser().Parse(RunPvsync({setup, L"--json"}).out, value));
    bool seen = false;
    for (const JsonValue& action : value[L"actions"].items) {
        if (action[L"action"].text != L"move")
            continue;
        seen = true;
        EXPECT_TRUE(action[L"history"].boolean);
        EXPECT_EQ(L"moved on the left since the last sync", action[L"reason"].text);
    }
    EXPECT_TRUE(seen) << Narrow(list.out);
}

// Moves that change a place's kind, a renamed folder that gained a file, a case rename on the
// left: each syncs in one run without --allow-delete where nothing is lost, and the listing names
// both ends.
TEST(PvsyncMoves, EveryKindOfMoveSyncsInOneRun) {
    const std::string big(300000, 'x');
    struct Case {
        const char* name;
        std::vector<std::pair<const wchar_t*, const std::string*>> files;
        const wchar_t* direction;
        std::vector<const wchar_t*> extra; // --allow-delete where the only file is deleted
        const wchar_t* listed;             // a line of the --list output
    };
    const std::string jpeg = "jpeg", added = "added", same = "same";
    const Case cases[] = {
        {"renamed folder that gained a file",
         {{L"L\\Pics\\p1.jpg", &big}, {L"L\\Pics\\new.txt", &added}, {L"R\\Photos\\p1.jpg", &big}},
         L"right",
         {},
         L"\nMove file             Right Photos\\p1.jpg -> Pics\\p1.jpg\n"},
        {"file into a new folder of its name",
         {{L"L\\Budget\\Budget", &big}, {L"R\\Budget", &big}},
         L"right",
         {L"--allow-delete", L"--max-delete", L"100"},
         L"\nCreate folder         Right Budget\n"},
        {"file out of a folder of its name",
         {{L"L\\Budget", &big}, {L"R\\Budget\\Budget", &big}},
         L"right",
         {L"--allow-delete", L"--max-delete", L"100"},
         L"\nDelete folder         Right Budget\n"},
        {"case renamed on the right, mirrored to the left",
         {{L"L\\rePort.txt", &same}, {L"R\\REPORT.TXT", &same}},
         L"left",
         {},
         L"\nMove file             Left  rePort.txt -> REPORT.TXT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupFixture f;
        for (const auto& file : c.files)
            f.File(file.first, *file.second);
        const std::wstring setup = f.Save();
        const PvsyncResult list = RunPvsync({setup, L"--direction", c.direction, L"--list"});
        EXPECT_TRUE(Contains(list.out, c.listed)) << Narrow(list.out);
        EXPECT_FALSE(Contains(list.out, L"Delete folder         Right Photos")) << Narrow(list.out);
        if (c.direction == std::wstring(L"left")) {
            JsonValue value;
            JsonParser parser;
            const PvsyncResult json = RunPvsync({setup, L"--direction", c.direction, L"--json"});
            ASSERT_TRUE(parser.Parse(json.out, value)) << Narrow(json.out);
            ASSERT_EQ(1u, value[L"actions"].items.size());
            EXPECT_EQ(L"rePort.txt", value[L"actions"].items[0][L"from"].text);
            EXPECT_EQ(L"REPORT.TXT", value[L"actions"].items[0][L"to"].text);
        }
        std::vector<std::wstring> args = {setup, L"--direction", c.direction, L"--sync"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const PvsyncResult sync = RunPvsync(args);
        EXPECT_EQ(0u, sync.exitCode) << Narrow(sync.out) << Narrow(sync.err);
        EXPECT_EQ(WithoutVersions(f.dir / L"L"), WithoutVersions(f.dir / L"R"));
        const PvsyncResult again = RunPvsync({setup, L"--direction", c.direction, L"--list"});
        EXPECT_EQ(0u, again.exitCode) << Narrow(again.out);
    }
}

// A case rename that cannot be made (another program holds the file) is one failed action, named
// by both of its names, and not also an action left undone.
TEST(PvsyncMoves, ACaseRenameThatFailsIsOneFailedActionWithBothNames) {
    SetupFixture f;
    f.File(L"L\\rePort.txt", "same");
    f.File(L"R\\REPORT.TXT", "same");
    const std::wstring setup = f.Save();
    const HeldFile held(f.dir / L"L\\rePort.txt");
    ASSERT_TRUE(held.IsHeld());

    const PvsyncResult sync = RunPvsync({setup, L"--direction", L"left", L"--sync", L"--json"});
    EXPECT_EQ(4u, sync.exitCode) << Narrow(sync.out) << Narrow(sync.err);
    EXPECT_TRUE(Contains(sync.err, L"Failed: Move file             Left  rePort.txt -> REPORT.TXT: "))
        << Narrow(sync.err);
    JsonValue value;
    JsonParser parser;
    ASSERT_TRUE(parser.Parse(sync.out, value)) << Narrow(sync.out);
    EXPECT_EQ(1u, value[L"failed"].items.size());
    EXPECT_TRUE(value[L"notDone"].items.empty()) << Narrow(sync.out);
}
