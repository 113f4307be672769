// pvsync.exe run as its own process on real folders and the test drives: exit codes, the printed
// plan, JSON, the log, the drive search and the time tolerance.
#include "tests/pvsync/JsonParser.h"
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"
#include "tests/support/DatedFolders.h"
#include "tests/app/ProcessDriver.h"
#include "fs/SystemError.h"
#include "settings/UserPreferences.h"
#include "tests/support/HeldFile.h"
#include "tests/support/LocalAppDataScope.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

namespace {

// The comparison is exact, upper and lower case included, and an empty part is found in any text,
// so a check against an empty string would pass on every output.
bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

// Cuts at each newline and drops it; a carriage return stays at the end of its line. "a\n\nb\n"
// gives "a", "" and "b": blank lines in between are kept, while the newline at the very end adds
// no empty line, because start has then reached the size of the text.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        // A last line without its newline runs to the end of the text; start then becomes one more
        // than the size, which ends the loop.
        if (end == std::wstring::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Strips blanks only, not tabs or carriage returns. For "  ab " first is 2 and the last non-blank
// is at 3, so 3 - 2 + 1 = 2 characters are taken. A text of blanks alone returns early, since
// substr from npos would throw.
std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// The summary's rows as side/text -> count, read from the printed lines.
std::map<std::wstring, int> SummaryRows(const std::wstring& out) {
    // The side headings carry no counts themselves; they only set the side to which the indented
    // rows after them belong. "Left (...", then "  Copy files  4" gives the key "Left Copy files"
    // with the value 4.
    std::map<std::wstring, int> rows;
    std::wstring side;
    for (const std::wstring& line : Lines(out)) {
        if (line.compare(0, 6, L"Left (") == 0)
            side = L"Left";
        else if (line.compare(0, 7, L"Right (") == 0)
            side = L"Right";
        else if (line.compare(0, 2, L"  ") == 0 && Trimmed(line) != L"Nothing to change") {
            const std::wstring row = Trimmed(line);
            // The text of a row holds blanks itself, so the number is what follows the last one.
            // std::stoi throws on a row that ends in a word, so this reader fits only outputs
            // whose indented lines are counts, not those that also list skipped items.
            const size_t gap = row.find_last_of(L' ');
            std::wstring number = row.substr(gap + 1);
            // The counts are printed with thousands separators: std::stoi would stop at the comma
            // and read "1,234" as 1.
            number.erase(std::remove(number.begin(), number.end(), L','), number.end());
            rows[side + L" " + Trimmed(row.substr(0, gap))] = std::stoi(number);
        }
    }
    return rows;
}

using Action = std::tuple<std::wstring, std::wstring, std::wstring>; // action, side, path

// The --list lines: action in the first 22 columns, the side in the next 6, then the path.
std::set<Action> ListedActions(const std::wstring& out) {
    // A line counts as an action only when its first 22 columns, trimmed, are one of these names,
    // which sorts out the summary, the headings and the result line. A further kind of action must
    // be added here, or its lines are passed over in silence.
    const std::set<std::wstring> kinds = {L"Copy file",     L"Overwrite NEWER file", L"Delete file",
                                          L"Delete folder", L"Create folder",        L"Unresolved file"};
    std::set<Action> actions;
    // In "Copy file             Right a" the name and its padding fill columns 0 to 21, "Right "
    // columns 22 to 27, and the path starts at 28. The size must therefore be over 28 for a path
    // to be there, and the path is taken untrimmed, so blanks in a file name count.
    for (const std::wstring& line : Lines(out))
        if (line.size() > 28 && kinds.count(Trimmed(line.substr(0, 22))))
            actions.insert({Trimmed(line.substr(0, 22)), Trimmed(line.substr(22, 6)), line.substr(28)});
    return actions;
}

// Builds the same action, side and path triples as ListedActions, so a plan from the JSON can be
// held against an expected set written the same way. Being a set, it tells nothing of the order of
// the actions, nor of one that is listed twice.
std::set<Action> JsonActions(const JsonValue& array) {
    std::set<Action> actions;
    for (const JsonValue& item : array.items)
        actions.insert({item[L"action"].text, item[L"side"].text, item[L"path"].text});
    return actions;
}

// The checks are EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
// void. After a failure the caller therefore goes on with whatever value the parser left, and
// further failures may follow from the first one.
JsonValue ParseJson(const std::wstring& text) {
    JsonValue value;
    JsonParser parser;
    EXPECT_TRUE(parser.Parse(text, value)) << Narrow(text);
    EXPECT_EQ(JsonValue::OBJECT, value.kind);
    return value;
}

} // namespace

// Each row of the table gets a fixture of its own: make lays out files and settings, the setup is
// saved, pvsync runs, and check looks at the disk. The expected codes are 0 for nothing left to
// do, 1 for differences, 2 for a run that could not begin, 3 for a sync that needs --allow-delete,
// and 6 for one over the --max-delete limit.
TEST(PvsyncExit, CodesForEachOutcome) {
    using Make = std::function<void(SetupFixture&)>;
    using Check = std::function<void(SetupFixture&)>;
    struct Case {
        const char* what;
        // Runs before the setup is saved, so a change it makes to f.settings reaches the file that
        // pvsync reads.
        Make make;
        std::vector<std::wstring> args; // "SETUP" stands for the saved setup's path
        DWORD code;
        const wchar_t* err; // part of standard error, or null
        // Runs after pvsync has ended, and also when the exit code was wrong, since that is only
        // an EXPECT.
        Check check;
    };
    const Make nothing = [](SetupFixture&) {};
    const Check any = [](SetupFixture&) {};
    const Make leftOnly = [](SetupFixture& f) { f.File(L"L\\a", "a"); };
    // The same file serves several cases: a mirror to the right plans its deletion, a mirror to
    // the left its copy. As the only file of its side its deletion is 1 of 1, or 100 %, so
    // --allow-delete alone still ends in exit code 6 against the limit of 50, and only
    // --max-delete 100 lets it go.
    const Make rightOnly = [](SetupFixture& f) { f.File(L"R\\old", "old"); };
    // The cases for --versions-days try values just outside what the message allows, "from 1 to
    // 3650": 0, 3651 and "+5", which has a sign where digits are wanted. Options that take a value
    // are tried in both spellings, as "--direction right" and as "--direction=right".
    const std::vector<Case> cases = {
        {"no arguments", nothing, {}, 2, L"No setup file given", any},
        {"help", nothing, {L"--help"}, 0, nullptr, any},
        {"unknown option", nothing, {L"SETUP", L"--fast"}, 2, L"Unknown option \"--fast\"", any},
        {"unknown direction", nothing, {L"SETUP", L"--direction", L"up"}, 2, L"Unknown direction", any},
        {"direction without a value", nothing, {L"SETUP", L"--direction"}, 2, L"--direction needs", any},
        {"two setups", nothing, {L"SETUP", L"other.pvn"}, 2, L"Only one setup file", any},
        {"no days", nothing, {L"SETUP", L"--versions-days"}, 2, L"--versions-days needs a number", any},
        {"zero days", nothing, {L"SETUP", L"--versions-days=0"}, 2, L"--versions-days needs a number", any},
        {"too many days", nothing, {L"SETUP", L"--versions-days", L"3651"}, 2, L"from 1 to 3650", any},
        {"days not a number", nothing, {L"SETUP", L"--versions-days", L"+5"}, 2, L"from 1 to 3650", any},
        {"days and no versions",
         nothing,
         {L"SETUP", L"--versions-days", L"5", L"--no-versions"},
         2,
         L"cannot be given together",
         any},
        {"missing setup", nothing, {L"none.pvn"}, 2, L"none.pvn: The file couldn't be read", any},
        {"left drive not available",
         [](SetupFixture& f) { f.settings.leftDrive.letter = L'K'; },
         {L"SETUP"},
         2,
         L"K:\\ is not available",
         any},
        {"right drive not available",
         [](SetupFixture& f) { f.settings.rightDrive.letter = L'k'; },
         {L"SETUP"},
         2,
         L"K:\\ is not available",
         any},
        {"left folder gone",
         [](SetupFixture& f) { wcscat(f.settings.leftPath, L"\\gone"); },
         {L"SETUP", L"--sync", L"--direction", L"left", L"--allow-delete"},
         2,
         L"\\L\\gone is not available",
         any},
        {"a path with characters a command interpreter would act on is only a path",
         [](SetupFixture& f) {
             // A command interpreter would take the "&" as the end of one command and run "mkdir
             // owned", and would put the search path in place of %PATH%. Passed on as a plain
             // path, the name leads to the folder made here.
             const std::wstring odd = L"L & (mkdir owned) %PATH% ^x";
             f.File(odd + L"\\a", "a");
             wcscpy(f.settings.leftPath, (f.dir / odd).c_str());
         },
         {L"SETUP", L"--sync"},
         0,
         nullptr,
         [](SetupFixture& f) {
             // The copy shows that the odd name was found as the left side; the missing folder
             // "owned" alone would also be true of a run that did nothing.
             EXPECT_EQ("a", f.dir.ReadFile(L"R\\a"));
             EXPECT_FALSE(f.dir.Exists(L"owned"));
             // A relative path, so this looks in the working folder of the tests. RunPvsync hands
             // that folder on to pvsync, so a command run from there would have made "owned" in
             // it.
             EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"owned"));
         }},
        {"equal sides",
         [](SetupFixture& f) {
             f.File(L"L\\a", "a");
             f.File(L"R\\a", "a");
         },
         {L"SETUP"},
         0,
         nullptr,
         any},
        {"differences",
         leftOnly,
         {L"SETUP"},
         1,
         nullptr,
         [](SetupFixture& f) { EXPECT_FALSE(f.dir.Exists(L"R\\a")); }},
        {"unresolved only",
         [](SetupFixture& f) {
             // The two texts are 10 and 11 bytes long and have the same time. They differ, but
             // neither is newer, so the comparison has no direction to copy in and leaves the file
             // unresolved.
             f.File(L"L\\u", "ten bytes!");
             f.File(L"R\\u", "eleven byte");
         },
         {L"SETUP"},
         1,
         nullptr,
         any},
        {"copies synchronized",
         leftOnly,
         {L"SETUP", L"--sync"},
         0,
         nullptr,
         [](SetupFixture& f) { EXPECT_EQ("a", f.dir.ReadFile(L"R\\a")); }},
        {"nothing to synchronize", nothing, {L"SETUP", L"--sync"}, 0, nullptr, any},
        {"file deletion refused",
         rightOnly,
         {L"SETUP", L"--sync", L"--direction", L"right"},
         3,
         L"--allow-delete",
         [](SetupFixture& f) { EXPECT_EQ("old", f.dir.ReadFile(L"R\\old")); }},
        {"folder deletion refused",
         [](SetupFixture& f) {
             f.File(L"L\\a", "a");
             f.dir.MakeFolder(L"R\\Empty");
         },
         {L"SETUP", L"--sync", L"--direction=right"},
         3,
         L"--allow-delete",
         [](SetupFixture& f) {
             EXPECT_TRUE(f.dir.Exists(L"R\\Empty"));
             EXPECT_FALSE(f.dir.Exists(L"R\\a")); // refused as a whole: not even the copy
         }},
        {"overwrite of a newer file refused",
         [](SetupFixture& f) {
             // A mirror to the right would put the left file over one that is 60 seconds newer.
             // That loses work just as a deletion does, and the run asks for --allow-delete in the
             // same way and with the same exit code.
             f.File(L"L\\a", "older", T0);
             f.File(L"R\\a", "newer", T0 + 60);
         },
         {L"SETUP", L"--sync", L"--direction", L"right"},
         3,
         L"--allow-delete",
         [](SetupFixture& f) { EXPECT_EQ("newer", f.dir.ReadFile(L"R\\a")); }},
        {"deletion of every file of a side refused",
         rightOnly,
         {L"SETUP", L"--sync", L"--direction", L"right", L"--allow-delete"},
         6,
         L"The sync would delete 1 of 1 files on the right (100 %); more than --max-delete 50 allows. "
         L"Nothing was changed.",
         [](SetupFixture& f) { EXPECT_EQ("old", f.dir.ReadFile(L"R\\old")); }},
        {"deletion allowed",
         rightOnly,
         {L"SETUP", L"--sync", L"--direction", L"right", L"--allow-delete", L"--max-delete", L"100"},
         0,
         nullptr,
         [](SetupFixture& f) { EXPECT_FALSE(f.dir.Exists(L"R\\old")); }},
        {"left made like the right",
         rightOnly,
         {L"SETUP", L"--sync", L"--direction", L"left"},
         0,
         nullptr,
         [](SetupFixture& f) { EXPECT_EQ("old", f.dir.ReadFile(L"L\\old")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        c.make(f);
        const std::wstring setup = f.Save();
        // A setup that was not saved would make most cases fail with code 2 for the wrong reason.
        // As an ASSERT it ends the whole test, not only this case.
        ASSERT_EQ(L"", f.lastSaveMessage);
        std::vector<std::wstring> args;
        // The placeholders become full paths in the fixture's folder, because pvsync runs in the
        // build folder. The expected message for "none.pvn" still matches, since it is searched
        // for as a part of standard error and the full path ends in that name.
        for (const std::wstring& arg : c.args)
            args.push_back(arg == L"SETUP" ? setup : arg == L"none.pvn" ? f.dir / L"none.pvn" : arg);
        const PvsyncResult run = RunPvsync(args);
        // If the process could not be started, RunPvsync gives the code 0xFFFFFFFF, which no case
        // expects.
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.out) << Narrow(run.err);
        if (c.err) {
            EXPECT_TRUE(Contains(run.err, c.err)) << Narrow(run.err);
        }
        c.check(f);
    }
}

// Saves a good setup, then cuts it short or changes its first byte, and runs it with --sync while
// a file waits to be copied. The message must name the part at which reading stopped, and nothing
// may be copied on the strength of a setup that was read in part.
TEST(PvsyncExit, DamagedSetupGivesTheSettingsFileMessage) {
    struct Case {
        const char* what;
        // The lengths are tied to the layout of the setup file: a field added or resized ahead of
        // one of these cuts moves the cut into another part, and the expected message must change
        // with it.
        size_t keep; // bytes of a good setup that stay; 0 for the version case
        const wchar_t* message;
    } cases[] = {
        {"three bytes", 3, L"Unable to read version"},
        {"cut in the left drive", 2100, L"Unable to read drive information Left"},
        {"cut in the extension list", 4469, L"Unable to read excludeExtension"},
        {"other version", 0, L"The file is from a different version of Pair Vane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        f.File(L"L\\a", "a");
        const std::wstring setup = f.Save();
        std::string bytes = ReadBytes(setup);
        // Makes sure that the resize below really cuts: with a length beyond the end it would add
        // zero bytes instead. For the version case, where keep is 0, it makes sure that there is a
        // first byte to change.
        ASSERT_GT(bytes.size(), c.keep);
        if (c.keep)
            bytes.resize(c.keep);
        else
            bytes[0] = 2;
        ASSERT_TRUE(WriteBytes(setup, bytes));
        // Standard error carries the setup's path and the message in both forms; with --json the
        // result text must be the bare message, and standard output still one whole object.
        for (bool json : {false, true}) {
            const PvsyncResult run = RunPvsync(json ? std::vector<std::wstring>{setup, L"--sync", L"--json"}
                                                    : std::vector<std::wstring>{setup, L"--sync"});
            EXPECT_EQ(2u, run.exitCode);
            EXPECT_TRUE(Contains(run.err, setup + L": " + c.message)) << Narrow(run.err);
            if (json) {
                EXPECT_EQ(c.message, ParseJson(run.out)[L"result"].text);
            }
        }
        // L\a exists on the left alone, so a run that went on with a half-read setup would have
        // copied it here.
        EXPECT_FALSE(f.dir.Exists(L"R\\a"));
    }
}

// A comparison that plans nothing but leaves files unresolved has found differences (exit 1),
// whatever made them unresolved; one that finds the same files equal has nothing to do.
TEST(PvsyncExit, FilesLeftUnresolvedByAnEmptyPlanAreDifferences) {
    // The setup is run twice, for the text and for the JSON, neither time with --sync, so the
    // second run finds the same files as the first and must come to the same code.
    const struct {
        const char* what;
        // Goes into the setup as compareContent. "same size" and "SAME SIZE" are both 9 bytes with
        // the same time, so nothing but their content tells them apart.
        bool byContent;
        bool editedSinceEqual; // equal at a first run, then edited on both sides
        const char* left;
        const char* right;
        DWORD code;
    } cases[] = {
        {"same time, other size", false, false, "ten bytes!", "eleven byte", 1},
        {"same size and time, other content", true, false, "same size", "SAME SIZE", 1},
        {"edited on both sides since the last sync", false, true, "left edit", "right edit!", 1},
        {"equal content", true, false, "same size", "same size", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        f.settings.compareContent = c.byContent;
        const std::wstring setup = f.Save();
        // The first run finds the pair equal, and the program remembers that. Without it the right
        // file, later by 10 seconds, would simply be the newer one and be copied to the left; with
        // it, both are seen to have changed and neither wins.
        if (c.editedSinceEqual) {
            f.File(L"L\\u", "before");
            f.File(L"R\\u", "before");
            ASSERT_EQ(0u, RunPvsync({setup}).exitCode);
        }
        // The edits get times that differ from the first run and from each other, T0 + 10 and T0 +
        // 20. The other cases keep one time for both sides, so that size or content alone makes
        // the difference.
        f.File(L"L\\u", c.left, c.editedSinceEqual ? T0 + 10 : T0);
        f.File(L"R\\u", c.right, c.editedSinceEqual ? T0 + 20 : T0);
        const PvsyncResult text = RunPvsync({setup});
        EXPECT_EQ(c.code, text.exitCode) << Narrow(text.out) << Narrow(text.err);
        const PvsyncResult run = RunPvsync({setup, L"--json"});
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.err);
        const JsonValue json = ParseJson(run.out);
        EXPECT_TRUE(json[L"actions"].items.empty()) << Narrow(run.out);
        std::vector<std::wstring> unresolved;
        for (const JsonValue& item : json[L"unresolved"].items)
            unresolved.push_back(item.text);
        // The code decides what is expected: for 1 exactly the file "u", for 0 an empty list. The
        // actions are empty either way, so the exit code can come only from the unresolved files.
        EXPECT_EQ(c.code == 1 ? std::vector<std::wstring>{L"u"} : std::vector<std::wstring>{}, unresolved);
        EXPECT_EQ(c.code == 1 ? L"Differences found" : L"Nothing to do", json[L"result"].text);
        EXPECT_EQ(double(c.code), json[L"exitCode"].number);
    }
}

TEST(PvsyncOutput, SummaryAndListShowThePlan) {
    SetupFixture f;
    WriteMixedTrees(f);
    const PvsyncResult run = RunPvsync({f.Save(), L"--list"});
    ASSERT_EQ(1u, run.exitCode) << Narrow(run.err);
    // Compared as a whole set, so an action too many fails as well as a missing one. Files inside
    // a folder that is missing on the other side are listed beside the creation of that folder, as
    // with DirL and DirL\f1.
    const std::set<Action> expected = {
        {L"Copy file", L"Right", L"newerLeft"},     {L"Copy file", L"Left", L"newerRight"},
        {L"Copy file", L"Right", L"onlyLeft"},      {L"Copy file", L"Left", L"onlyRight"},
        {L"Copy file", L"Right", L"Both\\inner"},   {L"Copy file", L"Left", L"Both\\rightInner"},
        {L"Create folder", L"Right", L"DirL"},      {L"Copy file", L"Right", L"DirL\\f1"},
        {L"Create folder", L"Right", L"DirL\\sub"}, {L"Copy file", L"Right", L"DirL\\sub\\f2"},
        {L"Create folder", L"Left", L"DirR"},       {L"Copy file", L"Left", L"DirR\\f3"},
        {L"Create folder", L"Right", L"EmptyL"},    {L"Unresolved file", L"Both", L"unresolved"},
    };
    EXPECT_EQ(expected, ListedActions(run.out)) << Narrow(run.out);
    const std::map<std::wstring, int> counted = SummaryRows(run.out);
    // These counts follow from the set above: on the right, newerLeft, onlyLeft, Both\inner,
    // DirL\f1 and DirL\sub\f2 make 5 copies, and DirL, DirL\sub and EmptyL make 3 folders. A row
    // printed with a count of 0 would break the equality, and the unresolved file is told on a
    // line of its own.
    const std::map<std::wstring, int> expectedCounts = {
        {L"Left Copy files", 4},
        {L"Left Create folders", 1},
        {L"Right Copy files", 5},
        {L"Right Create folders", 3},
    };
    EXPECT_EQ(expectedCounts, counted) << Narrow(run.out);
    EXPECT_TRUE(Contains(run.out, L"Unresolved files (left alone): 1\n"));
    EXPECT_TRUE(Contains(run.out, L"Differences found\n"));
}

// The same trees go through four outcomes, with only the arguments and a held file changing. The
// checks on the paths, the counts and the list of actions are shared, so a script can read the
// object in the same way however the run ended.
TEST(PvsyncJson, OneObjectForEveryOutcome) {
    struct Case {
        const char* what;
        std::vector<std::wstring> args; // after the setup
        bool hold;                      // hold R\a open for the run
        DWORD code;
        const wchar_t* result; // start of the result text
    } cases[] = {
        {"plan", {L"--json"}, false, 1, L"Differences found"},
        {"sync with a failed copy", {L"--json", L"--sync"}, true, 4, L"Finished with failed items"},
        {"refused", {L"--json", L"--sync", L"--direction", L"right"}, false, 3, L"Sync refused"},
        {"done", {L"--json", L"--sync", L"--direction", L"right", L"--allow-delete"}, false, 0, L"Done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        // A name outside ASCII and a sub-folder: escapes of both kinds in the strings.
        const std::wstring name = L"\u00dcn\u00efcode \u2713.txt";
        // The left file is newer by 10 seconds, so it is a plain copy to the right in every case,
        // with or without a direction, and not an overwrite of a newer file.
        f.File(L"L\\a", "new", T0 + 10);
        f.File(L"R\\a", "old", T0);
        f.File(L"L\\Sub\\" + name, "u");
        f.File(L"R\\gone", "gone");
        const std::wstring setup = f.Save();
        PvsyncResult run;
        {
            // The file is held only while pvsync runs: the block ends before the checks, which
            // read R\a again. A pointer is used because only one of the cases holds the file at
            // all.
            std::unique_ptr<HeldFile> held;
            if (c.hold) {
                held.reset(new HeldFile(f.dir / L"R\\a"));
                ASSERT_TRUE(held->IsHeld());
            }
            std::vector<std::wstring> args = {setup};
            args.insert(args.end(), c.args.begin(), c.args.end());
            run = RunPvsync(args);
        }
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.err);
        const JsonValue json = ParseJson(run.out);
        EXPECT_EQ(setup, json[L"setup"].text);
        EXPECT_EQ(f.dir / L"L", json[L"left"].text);
        EXPECT_EQ(f.dir / L"R", json[L"right"].text);
        EXPECT_EQ(double(c.code), json[L"exitCode"].number);
        // A result of 0 from find means that the text starts with the expected words; what follows
        // them, such as the figures, is left open.
        EXPECT_EQ(0u, json[L"result"].text.find(c.result)) << Narrow(json[L"result"].text);
        EXPECT_TRUE(json[L"compared"].boolean);
        const JsonValue& counts = json[L"counts"];
        // The JSON gives a number for each of these kinds on both sides, zero included, whereas
        // the text summary prints rows only for what is planned.
        for (const wchar_t* side : {L"left", L"right"})
            for (const wchar_t* text : {L"Copy files", L"Overwrite NEWER files", L"Delete files",
                                        L"Delete folders", L"Create folders"})
                EXPECT_EQ(JsonValue::NUMBER, counts[side][text].kind) << Narrow(side) << " " << Narrow(text);
        // Told from the number of arguments: the mirror cases have four or more, the others one or
        // two. A new case with three arguments but no direction would be taken for a mirror here.
        const bool right = c.args.size() > 2;
        // The counts describe the plan and not what was done: the refused run still counts its
        // deletion, and the run with the held file still counts 2 copies on the right although one
        // of them failed.
        EXPECT_EQ(right ? 1 : 0, counts[L"right"][L"Delete files"].number);
        EXPECT_EQ(right ? 0 : 1, counts[L"left"][L"Copy files"].number);
        EXPECT_EQ(2, counts[L"right"][L"Copy files"].number);
        EXPECT_EQ(1, counts[L"right"][L"Create folders"].number);

        std::set<Action> plan = {
            {L"Copy file", L"Right", L"a"},
            {L"Create folder", L"Right", L"Sub"},
            {L"Copy file", L"Right", L"Sub\\" + name},
        };
        // The file on the right alone is the one action that depends on the direction: a mirror to
        // the right deletes it, while a sync both ways copies it to the left.
        plan.insert(right ? Action{L"Delete file", L"Right", L"gone"}
                          : Action{L"Copy file", L"Left", L"gone"});
        std::set<Action> failed;
        for (const JsonValue& item : json[L"failed"].items) {
            failed.insert({item[L"action"].text, item[L"side"].text, item[L"path"].text});
            EXPECT_FALSE(item[L"error"].text.empty());
            // The item must carry the real reason for its failure; this general sentence would
            // mean that the reason was lost on the way to the output.
            EXPECT_NE(L"The action could not be done", item[L"error"].text);
            // The same item, with the same text, on standard error.
            EXPECT_TRUE(Contains(run.err, L"Failed: ")) << Narrow(run.err);
            EXPECT_TRUE(Contains(run.err, L"a: " + item[L"error"].text)) << Narrow(run.err);
        }
        const std::set<Action> actions = JsonActions(json[L"actions"]);
        // After a sync the "actions" are those that were done, so the failed copy of "a" is
        // missing from them and stands under "failed" instead. The rest of the plan is still
        // carried out, so one held file does not stop the run.
        if (c.code == 4) {
            EXPECT_EQ(std::set<Action>({{L"Copy file", L"Right", L"a"}}), failed);
            std::set<Action> done = plan;
            done.erase({L"Copy file", L"Right", L"a"});
            EXPECT_EQ(done, actions);
            EXPECT_EQ("old", f.dir.ReadFile(L"R\\a"));
            EXPECT_EQ("u", f.dir.ReadFile(L"R\\Sub\\" + name));
        } else {
            EXPECT_TRUE(failed.empty());
            // Without a sync, or refused, the plan; after the sync, all of it done.
            EXPECT_EQ(plan, actions);
        }
        EXPECT_TRUE(json[L"notDone"].items.empty());
    }
}

namespace {

// A folder of its own on a test drive (tests run side by side on the same drives).
class DriveFolder {
public:
    // Tells success through made, since a constructor cannot use ASSERT; a test has to check it
    // before it uses the folder.
    DriveFolder(wchar_t letter, const wchar_t* name) {
        relative = std::wstring(name) + L"_" + std::to_wstring(GetCurrentProcessId());
        path = std::wstring(1, letter) + L":\\" + relative;
        // A run that was killed may have left a folder under the same process id. CreateDirectoryW
        // fails on a folder that exists, and old files in it would show up as differences.
        RemoveTree(path);
        made = CreateDirectoryW(path.c_str(), nullptr) != 0;
    }
    ~DriveFolder() { RemoveTree(path); }
    // Not copied, because the destructor of one copy would remove the folder that the other still
    // uses.
    DriveFolder(const DriveFolder&) = delete;
    DriveFolder& operator=(const DriveFolder&) = delete;
    std::wstring relative; // the path on the drive, as a setup keeps it
    std::wstring path;
    bool made = false;
};

// The fields not set here stay zero. The messages print the serial number as two groups of four
// hex digits: 0x1234 appears as "0000-1234" and 0x1111AAAA as "1111-AAAA".
DriveInfo SavedDrive(wchar_t letter, const wchar_t* label, uint32_t serial) {
    DriveInfo drive = {};
    drive.letter = letter;
    wcscpy(drive.volumeLabel, label);
    drive.serialNumber = serial;
    return drive;
}

} // namespace

// A file where a side's folder should be is no side: compared as an empty side it would have the
// other side deleted or copied whole. The run stops before the comparison, in every direction,
// also on a drive side with --sync, where a folder that is not there yet would be made.
TEST(PvsyncSides, AFileGivenAsASideStopsTheRunBeforeAnythingIsCompared) {
    const std::wstring onDrive = L"P:\\pvsync_file_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const struct {
        const char* what;
        // Read only when drive is false; the drive cases put the file on the right side.
        bool left;
        bool drive; // the right side is P: with the file's name as its folder
        std::vector<std::wstring> args;
    } cases[] = {
        {"the left side, compared", true, false, {}},
        {"the left side, the right made like it",
         true,
         false,
         {L"--sync", L"--direction", L"right", L"--allow-delete"}},
        {"the right side, the left made like it",
         false,
         false,
         {L"--sync", L"--direction", L"left", L"--allow-delete"}},
        {"the right side, both made equal", false, false, {L"--sync", L"--json"}},
        {"the folder of a drive side, compared", false, true, {}},
        {"the folder of a drive side, synchronized", false, true, {L"--sync"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        f.File(L"L\\a", "a");
        f.File(L"R\\r", "r");
        std::wstring file = f.dir / L"file.txt";
        if (c.drive) {
            file = onDrive;
            f.settings.rightDrive = SavedDrive(L'P', L"BACKUP", 0x1234);
            // Drops the "P:\" in front, because a setup keeps the drive apart from the path on it:
            // "P:\pvsync_file_12.txt" becomes "pvsync_file_12.txt".
            wcscpy(f.settings.rightPath, file.substr(3).c_str());
        } else {
            wcscpy(c.left ? f.settings.leftPath : f.settings.rightPath, file.c_str());
        }
        // Written with content, so that the check after the run can tell an untouched file from
        // one that was replaced or emptied.
        ASSERT_TRUE(WriteBytes(file, "a file, not a folder"));
        std::vector<std::wstring> args{f.Save()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PvsyncResult run = RunPvsync(args);
        EXPECT_EQ(2u, run.exitCode) << Narrow(run.out) << Narrow(run.err);
        EXPECT_TRUE(Contains(run.err, file + L" is not available")) << Narrow(run.err);
        EXPECT_EQ("a file, not a folder", ReadBytes(file));
        // Each side still has its one file and nothing else. A copy would have added an entry, and
        // a mirror of a side taken as empty would have removed one.
        EXPECT_EQ((std::vector<std::wstring>{L"a"}), EntryNames(f.dir / L"L"));
        EXPECT_EQ((std::vector<std::wstring>{L"r"}), EntryNames(f.dir / L"R"));
        // The file on P: lies outside the fixture's folder, so it is removed here; the two drive
        // cases also use the same path.
        DeleteFileW(file.c_str());
    }
}

// Both drives bear the same label, so only the serial number tells them apart. Every case runs a
// real sync, and the place where the file "a" turns up shows which drive was chosen.
TEST(PvsyncDrives, ADriveSavedUnderAnotherLetterIsFoundByLabelAndSerial) {
    // The test drives: P: BACKUP 0x1234, Q: BACKUP 0x5678.
    DriveFolder onQ(L'Q', L"pvsync_q");
    DriveFolder onP(L'P', L"pvsync_p");
    ASSERT_TRUE(onQ.made && onP.made);
    struct Case {
        const char* what;
        // Label and serial number go before the letter: a setup saved as P: with the serial 0x5678
        // is taken to Q:, where that drive is now, and not to the other BACKUP at P:. The letter
        // decides when no label was saved.
        DriveInfo saved;
        DWORD code;
        const wchar_t* root;  // the right side used, null when none
        const wchar_t* error; // part of standard error, or null
        std::vector<std::wstring> options;
    } cases[] = {
        {"saved as G:", SavedDrive(L'G', L"BACKUP", 0x5678), 0, L"Q:", nullptr, {}},
        {"saved as P:, the serial tells", SavedDrive(L'P', L"BACKUP", 0x5678), 0, L"Q:", nullptr, {}},
        {"no label: by letter", SavedDrive(L'Q', L"", 0), 0, L"Q:", nullptr, {}},
        // The saved drive is not plugged in; another of its name is at its letter: not written to
        // unless the command line says so.
        {"no such serial: by letter",
         SavedDrive(L'P', L"BACKUP", 0x1111AAAA),
         2,
         nullptr,
         L"The saved drive BACKUP (1111-AAAA) is not plugged in; P: is another drive named BACKUP "
         L"(0000-1234). Nothing is written to it without --any-serial",
         {}},
        {"no such serial, --any-serial",
         SavedDrive(L'P', L"BACKUP", 0x1111AAAA),
         0,
         L"P:",
         L"Note: The saved drive BACKUP (1111-AAAA) is not plugged in; P: is another drive named BACKUP "
         L"(0000-1234).\n",
         {L"--any-serial"}},
        {"no such serial, letter unmapped",
         SavedDrive(L'K', L"BACKUP", 0x9999),
         2,
         nullptr,
         L"K:\\ is not available",
         {}},
        // Another drive at the saved letter is never written to by an unattended sync.
        {"another drive at the letter",
         SavedDrive(L'P', L"HOLIDAY", 0x9999),
         2,
         nullptr,
         L"P:\\ is not the saved drive \"HOLIDAY\"",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        f.File(L"L\\a", "a");
        f.settings.rightDrive = c.saved;
        wcscpy(f.settings.rightPath, onQ.relative.c_str());
        // Only the first letter of c.root counts here. The two folders have different names on
        // their drives, so the path in the setup must be switched along with the drive that is
        // expected.
        const std::wstring root = c.root && c.root[0] == L'P' ? onP.path : onQ.path;
        if (c.root && c.root[0] == L'P')
            wcscpy(f.settings.rightPath, onP.relative.c_str());
        std::vector<std::wstring> args = {f.Save(), L"--sync", L"--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const PvsyncResult run = RunPvsync(args);
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.err);
        if (c.error) {
            EXPECT_TRUE(Contains(run.err, c.error)) << Narrow(run.err);
        }
        const JsonValue json = ParseJson(run.out);
        if (c.root) {
            EXPECT_EQ(root, json[L"right"].text);
            // Read from the expected drive, so a file written to the other one would not pass. It
            // is removed afterwards, because a later case would otherwise find both sides equal
            // and pass without having written anything.
            EXPECT_EQ("a", ReadBytes(root + L"\\a"));
            DeleteFileW((root + L"\\a").c_str());
        } else {
            // Here the run stopped at the search for the drive, before it looked at any file.
            EXPECT_FALSE(json[L"compared"].boolean);
        }
    }
}

// R: has no label. A setup whose drive had one finds R: only by its letter: a comparison runs
// with the note and says there are differences; a sync writes nothing to a drive without the
// saved name, neither side.
TEST(PvsyncDrives, ALabelledDriveFoundAtALetterWithoutLabelIsComparedButNeverWritten) {
    DriveFolder onR(L'R', L"pvsync_r");
    ASSERT_TRUE(onR.made);
    // With this file on R: and "a" on the left there is something to copy in both directions, so a
    // sync that went through would leave a trace on either side.
    ASSERT_TRUE(WriteBytes(onR.path + L"\\only on R", "r"));
    struct Case {
        const char* what;
        std::vector<std::wstring> options;
        DWORD code;
        const wchar_t* error; // part of standard error
        bool compared;
    } cases[] = {
        {"compared", {}, 1, L"R:\\ was taken by its letter", true},
        {"synchronized", {L"--sync", L"--allow-delete"}, 2, L"R:\\ is not the saved drive \"BACKUP\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        f.File(L"L\\a", "a");
        // The test drives named BACKUP have other serial numbers, so the search by label and
        // serial finds nothing and only the letter is left.
        f.settings.rightDrive = SavedDrive(L'R', L"BACKUP", 0x9999);
        wcscpy(f.settings.rightPath, onR.relative.c_str());
        std::vector<std::wstring> arguments = {f.Save(), L"--json"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const PvsyncResult run = RunPvsync(arguments);
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.err);
        EXPECT_TRUE(Contains(run.err, c.error)) << Narrow(run.err);
        EXPECT_EQ(c.compared, ParseJson(run.out)[L"compared"].boolean) << Narrow(run.out);
        // Nothing written on either side.
        EXPECT_EQ(EntryNames(onR.path), std::vector<std::wstring>{L"only on R"});
        EXPECT_EQ(EntryNames(f.dir / L"L"), std::vector<std::wstring>{L"a"});
    }
}

// Two seconds count as equal with the option, whichever side is later, and three do not. The cases
// without it, at 2 and at 1 second, show that the plain comparison forgives nothing. The content
// is the same throughout, so the time alone decides.
TEST(PvsyncFatTimes, TimesTwoSecondsApartCountAsEqualOnlyWhenAsked) {
    struct Case {
        int64_t apart;
        bool fatTimes;
        DWORD code;
    } cases[] = {{2, false, 1}, {2, true, 0}, {-2, true, 0}, {3, true, 1}, {1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.apart) + (c.fatTimes ? " with --fat-times" : ""));
        SetupFixture f;
        f.File(L"L\\a", "same", T0 + c.apart);
        f.File(L"R\\a", "same", T0);
        std::vector<std::wstring> args = {f.Save()};
        if (c.fatTimes)
            args.push_back(L"--fat-times");
        EXPECT_EQ(c.code, RunPvsync(args).exitCode);
    }
}

// Three runs write to one log: a comparison that finds a difference, a sync whose copy fails, and
// one that succeeds. Their order matters, because each needs the file to be still uncopied when it
// starts.
TEST(PvsyncLog, EachRunAppendsOneDatedEntry) {
    SetupFixture f;
    f.File(L"L\\a", "a");
    const std::wstring setup = f.Save();
    const std::wstring log = f.dir / L"runs.log";
    EXPECT_EQ(1u, RunPvsync({setup, L"--log", log}).exitCode);
    {
        // Released at the end of the block, so that the next run can make the copy that failed
        // here.
        HeldFile held(f.dir / L"L\\a"); // its copy fails
        ASSERT_TRUE(held.IsHeld());
        EXPECT_EQ(4u, RunPvsync({setup, L"--sync", L"--log", log}).exitCode);
    }
    EXPECT_EQ(0u, RunPvsync({setup, L"--sync", L"--log=" + log, L"--json"}).exitCode);
    const std::string bytes = ReadBytes(log);
    // The log starts with the three-byte UTF-8 mark. A run that appends must not write it again,
    // as it would then stand in the middle of the text; the second search starts at 3, just past
    // the first mark.
    ASSERT_EQ(0u, bytes.find("\xEF\xBB\xBF")); // one mark, at the start
    EXPECT_EQ(std::string::npos, bytes.find("\xEF\xBB\xBF", 3));
    const std::wstring text = FromUtf8(bytes.substr(3));
    std::vector<std::wstring> entries;
    // An entry is recognized by its first line, the only one that is not indented. The log ends
    // its lines with "\r\n" and Lines cuts only at the "\n", so a blank line arrives here as "\r".
    for (const std::wstring& line : Lines(text))
        if (!line.empty() && line[0] != L' ' && line != L"\r")
            entries.push_back(line);
    ASSERT_EQ(3u, entries.size()) << Narrow(text);
    // Only the year is held against the clock. The rest of the stamp is checked by its separators:
    // in "YYYY-MM-DD HH:MM:SS" the first "-" is at index 4 and the first ":" at index 13.
    SYSTEMTIME now;
    GetLocalTime(&now);
    for (const std::wstring& entry : entries) {
        // "YYYY-MM-DD HH:MM:SS  setup"
        EXPECT_EQ(std::to_wstring(now.wYear), entry.substr(0, 4));
        EXPECT_EQ(L'-', entry[4]);
        EXPECT_EQ(L':', entry[13]);
        EXPECT_TRUE(Contains(entry, L"  " + setup)) << Narrow(entry);
    }
    EXPECT_TRUE(Contains(text, L"Result: Differences found (exit code 1)\r\n"));
    EXPECT_TRUE(Contains(text, L"  Failed: Copy file             Right a: "));
    EXPECT_TRUE(Contains(text, L"Result: Done: 1 of 1 actions done (exit code 0)\r\n"));
    EXPECT_TRUE(Contains(text, L"Copy files"));
}

namespace {

// The dated folders of a side's kept versions.
std::vector<std::wstring> DatedFolders(const std::wstring& side) {
    return EntryNames(side + L"\\PairVane Versions");
}

// Makes the name of a dated folder as a run on that day would have made it, so that a test can
// have kept versions of a chosen age without waiting.
std::wstring StampDaysAgo(int days) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
    // FILETIME counts in steps of 100 nanoseconds, so a day is 86400 * 10000000 = 864000000000 of
    // them. That does not fit in 32 bits, which is why the two halves are joined into one 64-bit
    // number first.
    ticks.QuadPart -= ULONGLONG(days) * 86400ULL * 10000000ULL;
    const FILETIME then{ticks.LowPart, ticks.HighPart};
    FILETIME local;
    // FileTimeToSystemTime converts no time zone, so without this step the stamp would be in UTC
    // and, near midnight, could name another day.
    FileTimeToLocalFileTime(&then, &local);
    SYSTEMTIME stamp;
    FileTimeToSystemTime(&local, &stamp);
    return VersionStamp(stamp);
}

} // namespace

// What a sync deletes or replaces is kept as the user chose in the window, unless the command
// line says otherwise; the JSON, the log and the printed lines name the run's dated folder.
TEST(PvsyncVersions, KeptAsTheUserChoseOrAsTheCommandLineSays) {
    // Declared ahead of the scope that points to it, so it is destroyed after it: the folder is
    // still there until the scope has ended.
    TempDir appData;
    LocalAppDataScope scope(appData.Path()); // pvsync reads the preferences of this user
    struct Case {
        const char* what;
        // The last two cases set it against their option: days on the command line keep versions
        // although the preference says no, and --no-versions drops them although it says yes.
        bool preferenceKeeps;
        std::vector<std::wstring> args;
        bool kept;
        // The period the JSON reports. It stays at 30 where no days are given, also when nothing
        // is kept.
        int32_t days;
    } cases[] = {
        {"as the user chose: kept", true, {}, true, 30},
        {"as the user chose: for good", false, {}, false, 30},
        {"days given", false, {L"--versions-days", L"5"}, true, 5},
        {"for good", true, {L"--no-versions"}, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserPreferences preferences;
        preferences.keepVersions = c.preferenceKeeps;
        ASSERT_TRUE(SaveUserPreferences(preferences));
        SetupFixture f;
        // One file that is replaced and one that is deleted, the two ways in which a sync takes
        // something away. One deletion among the right's two files is 50 %, which the default
        // --max-delete still lets through.
        f.File(L"L\\a", "new", T0 + 10);
        f.File(L"R\\a", "old", T0);
        f.File(L"R\\gone", "gone");
        // Kept 10 days ago: older than 5 days, not older than 30.
        const std::wstring earlier = StampDaysAgo(10);
        ASSERT_FALSE(MarkedDatedFolder(f.dir / L"R", earlier).empty());
        f.File(L"R\\PairVane Versions\\" + earlier + L"\\earlier", "earlier");
        const std::wstring setup = f.Save();
        const std::wstring log = f.dir / L"runs.log";
        std::vector<std::wstring> args = {setup,    L"--sync", L"--direction", L"right", L"--allow-delete",
                                          L"--log", log};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // args stays without --json, because the second half of the loop runs it again for the
        // plain output.
        std::vector<std::wstring> jsonArgs = args;
        jsonArgs.push_back(L"--json");

        const PvsyncResult run = RunPvsync(jsonArgs);
        ASSERT_EQ(0u, run.exitCode) << Narrow(run.err);
        EXPECT_EQ("new", f.dir.ReadFile(L"R\\a"));
        EXPECT_FALSE(f.dir.Exists(L"R\\gone"));
        const JsonValue versions = ParseJson(run.out)[L"versions"];
        EXPECT_EQ(c.kept, versions[L"keep"].boolean);
        EXPECT_EQ(double(c.days), versions[L"days"].number);
        EXPECT_EQ(L"", versions[L"left"].text);
        const std::wstring right = f.dir / L"R";
        std::vector<std::wstring> dated = DatedFolders(right);
        // The names begin with the year and go down to smaller units, so sorting them sorts by
        // age: the first is the oldest, the last the one of the latest run.
        std::sort(dated.begin(), dated.end());
        // The earlier version is pruned by the 5-day period only.
        EXPECT_EQ(c.days == 30, !dated.empty() && dated[0] == earlier);
        // When nothing is kept, the run makes no dated folder and names none; only the one from
        // ten days ago may remain. The checks below need a folder of this run, so the case ends
        // here.
        if (!c.kept) {
            EXPECT_EQ(L"", versions[L"right"].text);
            EXPECT_EQ(size_t(c.days == 30 ? 1 : 0), dated.size());
            continue;
        }
        const std::wstring folder = versions[L"right"].text;
        // The JSON gives the full path of the folder this run made, not merely the folder that
        // holds all the kept versions.
        ASSERT_EQ(right + L"\\PairVane Versions\\" + dated.back(), folder);
        EXPECT_EQ("old", ReadBytes(folder + L"\\a"));
        EXPECT_EQ("gone", ReadBytes(folder + L"\\gone"));
        const std::wstring logText = FromUtf8(ReadBytes(log));
        EXPECT_TRUE(Contains(logText, L"  Kept in " + folder + L"\r\n")) << Narrow(logText);
        EXPECT_TRUE(Contains(logText, L"  Kept in PairVane Versions: deleted and replaced files, for " +
                                          std::to_wstring(c.days) + L" days\r\n"))
            << Narrow(logText);

        // The plain output says the same: before the sync, how long; after it, where.
        f.File(L"R\\gone", "gone again");
        // Relies on "--sync" being second in the list built above, right after the setup. It is
        // put back at the same place for the last run; without it the run only shows the plan, and
        // the file written just now stays.
        args.erase(args.begin() + 1); // no --sync
        const PvsyncResult plan = RunPvsync(args);
        EXPECT_TRUE(Contains(plan.out, L"Kept in PairVane Versions: deleted and replaced files, for "))
            << Narrow(plan.out);
        args.insert(args.begin() + 1, L"--sync");
        const PvsyncResult again = RunPvsync(args);
        EXPECT_EQ(0u, again.exitCode);
        // Read again, because the second sync made a dated folder of its own, which is now the
        // last one.
        dated = DatedFolders(right);
        std::sort(dated.begin(), dated.end());
        EXPECT_TRUE(
            Contains(again.out, L"Kept in " + right + L"\\PairVane Versions\\" + dated.back() + L"\n"))
            << Narrow(again.out);
        EXPECT_EQ("gone again", ReadBytes(right + L"\\PairVane Versions\\" + dated.back() + L"\\gone"));
    }
}

// A backup on T:, a real 512 KB disk, whose kept versions leave too little room: the sync is
// refused with the figures (exit 6) unless a shorter kept period lets the old versions go first.
TEST(PvsyncVersions, ASyncThatDoesNotFitIsRefusedUnlessTheKeptPeriodMakesRoom) {
    SmallDiskFolder disk(L"T:\\pvsync_space");
    if (!disk.Enter())
        GTEST_SKIP() << "T: is not a small disk here";
    const std::wstring right = disk / L"R";
    ASSERT_TRUE(CreateDirectoryW(right.c_str(), nullptr));
    // Ten days old, so it lies within a kept period of 30 days but beyond one of 5; that is the
    // only difference between the two runs below.
    const std::wstring old = MarkedDatedFolder(right, StampDaysAgo(10));
    ASSERT_FALSE(old.empty());
    // Fills the disk up to about 96 KB. The new file needs 160 KB, so it cannot fit beside the old
    // version, but does once that one is gone.
    ASSERT_TRUE(WriteBytes(old + L"\\old", PatternBytes(size_t(FreeBytes()) - 96 * 1024)));
    SetupFixture f;
    f.File(L"L\\new", PatternBytes(160 * 1024));
    wcscpy(f.settings.rightPath, right.c_str());
    const std::wstring setup = f.Save();

    const PvsyncResult refused =
        RunPvsync({setup, L"--sync", L"--direction", L"right", L"--versions-days", L"30"});
    EXPECT_EQ(6u, refused.exitCode) << Narrow(refused.err);
    EXPECT_TRUE(Contains(refused.err, L"Sync refused: The right side needs 160 KB but has "))
        << Narrow(refused.err);
    EXPECT_TRUE(Contains(refused.err, L"; its kept versions take ")) << Narrow(refused.err);
    // The refusal comes before any writing: not even a partial file is on the disk. The second run
    // therefore starts from the same state as the first.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((right + L"\\new").c_str()));

    const PvsyncResult done =
        RunPvsync({setup, L"--sync", L"--direction", L"right", L"--versions-days", L"5"});
    EXPECT_EQ(0u, done.exitCode) << Narrow(done.err) << Narrow(done.out);
    EXPECT_EQ(160u * 1024, ReadBytes(right + L"\\new").size());
}

TEST(PvsyncLog, ALogThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    SetupFixture f;
    f.File(L"L\\a", "a");
    // The log path given is a folder, which cannot be opened as a file. The run has a copy to make
    // and --sync to make it with, so the missing R\a shows that it stopped first.
    const PvsyncResult run = RunPvsync({f.Save(), L"--sync", L"--log", f.dir.Path()});
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_TRUE(Contains(run.err, L"Unable to write the log file")) << Narrow(run.err);
    EXPECT_FALSE(f.dir.Exists(L"R\\a"));
}

// A log on T:, a real 512 KB disk, that is full by the run's end: the entry is not written, and
// the run says so with the system's reason.
TEST(PvsyncLog, ALogOnAFullDiskTellsWhyItsEntryWasNotWritten) {
    SmallDiskFolder disk(L"T:\\pvsync_log");
    if (!disk.Enter())
        GTEST_SKIP() << "T: is not a small disk here";
    const std::wstring log = disk / L"run.log";
    // The log is made while there is still room, so the run can open it at the start and fails
    // only when it writes the entry at the end.
    ASSERT_TRUE(WriteBytes(log, ""));
    {
        Sys::UniqueFile filler(CreateFileW((disk / L"filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(filler.is_valid());
        const std::string block(4096, 'f');
        DWORD written = 0;
        // Writes blocks until one fails or comes out short, which means that the disk is full. The
        // handle closes with the block, but the file stays and goes on taking up the room.
        while (WriteFile(filler.get(), block.data(), DWORD(block.size()), &written, nullptr) &&
               written == block.size()) {
        }
    }
    SetupFixture f;
    f.File(L"L\\a", "a");
    const PvsyncResult run = RunPvsync({f.Save(), L"--log", log});
    // The code is still the one for the differences found. A log that cannot be opened stops the
    // run with code 2, but an entry lost at the end is only reported.
    EXPECT_EQ(1u, run.exitCode) << Narrow(run.err);
    EXPECT_TRUE(
        Contains(run.err, L"Unable to write the log file " + log + L": " + SystemErrorText(ERROR_DISK_FULL)))
        << Narrow(run.err);
}

// The console tells all: what a sync leaves unresolved, what the scan skipped, names that cannot be
// acted on, and names holding control characters, in the text, the JSON and the log.
std::vector<std::wstring> NoticeTexts(const JsonValue& array) {
    std::vector<std::wstring> texts;
    for (const JsonValue& item : array.items)
        texts.push_back(item[L"side"].text + L" " + item[L"path"].text + L": " + item[L"reason"].text);
    // Sorted, so that a check does not depend on the order in which the scan met the names. Unlike
    // a set, the list keeps repeats, so an item reported twice fails.
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(PvsyncTellsAll, ASyncThatLeavesUnresolvedFilesExitsWithDifferences) {
    struct Case {
        const char* what;
        bool alsoACopy;
        const wchar_t* result;
    } cases[] = {
        {"with a copy", true,
         L"Finished with unresolved files left alone: 1 of 1 actions done, 1 unresolved"},
        {"nothing else", false, L"Nothing to do but 1 unresolved left alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        f.File(L"L\\u", "ten bytes!");
        f.File(L"R\\u", "eleven byte");
        if (c.alsoACopy)
            f.File(L"L\\a", "a");
        const PvsyncResult run = RunPvsync({f.Save(), L"--sync", L"--json"});
        // Code 1 even when every action was done: the file "u" still differs between the sides,
        // and a code of 0 would tell a script that they are alike. "1 of 1 actions" counts only
        // the copy, since an unresolved file is not an action.
        EXPECT_EQ(1u, run.exitCode) << Narrow(run.err);
        const JsonValue json = ParseJson(run.out);
        EXPECT_EQ(c.result, json[L"result"].text);
        EXPECT_EQ(1.0, json[L"exitCode"].number);
        EXPECT_EQ("ten bytes!", f.dir.ReadFile(L"L\\u"));
        EXPECT_EQ("eleven byte", f.dir.ReadFile(L"R\\u"));
    }
}

TEST(PvsyncTellsAll, LinksTheScanSkippedAreCountedAndListedInTextJsonAndLog) {
    // S:\links: "inner\loop" leads back to S:\links, "elsewhere" to a folder outside it.
    if (GetFileAttributesW(L"S:\\links\\inner\\file.txt") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the link fixture on S: is made by tools/wine-env.sh";
    SetupFixture f;
    wcscpy(f.settings.leftPath, L"S:\\links");
    const std::wstring setup = f.Save();
    const std::wstring log = f.dir / L"runs.log";
    const PvsyncResult text = RunPvsync({setup, L"--log", log});
    EXPECT_EQ(1u, text.exitCode);
    EXPECT_TRUE(Contains(text.out, L"Skipped by the scan: 2\r\n") ||
                Contains(text.out, L"Skipped by the scan: 2\n"))
        << Narrow(text.out);
    // The printed lines pad the side to six columns, hence the two blanks after "Left". In the
    // JSON, side and path are separate values that NoticeTexts joins with one blank, which is why
    // the same notices look different further down.
    const std::wstring loop = L"Left  inner\\loop: link loop, leads back into a folder that holds it";
    const std::wstring elsewhere = L"Left  elsewhere: folder link, not followed";
    EXPECT_TRUE(Contains(text.out, L"  " + loop)) << Narrow(text.out);
    EXPECT_TRUE(Contains(text.out, L"  " + elsewhere)) << Narrow(text.out);
    const std::wstring logged = FromUtf8(ReadBytes(log));
    // The log indents these lines by four blanks where the console uses two.
    EXPECT_TRUE(Contains(logged, L"    " + loop)) << Narrow(logged);
    EXPECT_TRUE(Contains(logged, L"    " + elsewhere)) << Narrow(logged);

    const JsonValue json = ParseJson(RunPvsync({setup, L"--json"}).out);
    EXPECT_EQ(
        NoticeTexts(json[L"skipped"]),
        (std::vector<std::wstring>{L"Left elsewhere: folder link, not followed",
                                   L"Left inner\\loop: link loop, leads back into a folder that holds it"}));
}

// S:\names\pvsync: "Report.txt" and "report.txt" in one folder, "twin." and "twin " beside
// "twin", a folder "dd." and the folders "Docs" and "docs" (made by tools/wine-env.sh).
TEST(PvsyncTellsAll, NamesThatCannotBeActedOnAreReportedAndTheSyncDoesNotEndDone) {
    const std::wstring base = L"S:\\names\\pvsync";
    // Looks at the content and not only at whether the files exist, so the test also skips on a
    // fixture that an earlier run has changed.
    if (ReadBytes(base + L"\\L\\report.txt") != "newest" ||
        ReadBytes(base + L"\\R\\Report.txt") != "right 2021")
        GTEST_SKIP() << "the fixture S:\\names is made by tools/wine-env.sh for each test run";
    SetupFixture f;
    wcscpy(f.settings.leftPath, (base + L"\\L").c_str());
    wcscpy(f.settings.rightPath, (base + L"\\R").c_str());
    const PvsyncResult run = RunPvsync({f.Save(), L"--sync", L"--json"});
    EXPECT_EQ(1u, run.exitCode) << Narrow(run.err);
    const JsonValue json = ParseJson(run.out);
    EXPECT_EQ(NoticeTexts(json[L"unresolvedNames"]),
              (std::vector<std::wstring>{L"Left dd.: name ends in a dot or a space",
                                         L"Left docs: two names differ only in case",
                                         L"Left report.txt: two names differ only in case",
                                         L"Left twin : name ends in a dot or a space",
                                         L"Left twin.: name ends in a dot or a space"}));
    // With a start position of 0, rfind can match only at the very beginning, so this says that
    // the result does not start with "Done".
    EXPECT_NE(json[L"result"].text.rfind(L"Done", 0), 0u) << Narrow(json[L"result"].text);
    EXPECT_TRUE(json[L"failed"].items.empty());
    // The two files differ in name only by case, and each must keep its own content: a sync that
    // took one for the other would have written one over it.
    EXPECT_EQ("right 2021", ReadBytes(base + L"\\R\\Report.txt"));
    EXPECT_EQ("newest", ReadBytes(base + L"\\L\\report.txt"));
    EXPECT_EQ("plain", ReadBytes(base + L"\\R\\twin"));
    // The "\\?\" in front turns off the clean-up of paths in Windows, which drops a dot at the
    // end. Without it "twin." would be looked up as "twin", which does exist there.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\\\?\\S:\\names\\pvsync\\R\\twin."));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\\\?\\S:\\names\\pvsync\\R\\dd."));
}

// S:\linkwrite\pvsync: the right's "b" is a folder link out of the side, the left's a folder with
// files, one of which the right keeps in "a" (made by tools/wine-env.sh). A mirror sync neither
// makes, copies nor moves anything into the link, says why, and does not end "Done".
TEST(PvsyncTellsAll, ANameThatIsAFolderLinkOnTheTargetSideIsNeverWrittenThrough) {
    const std::wstring base = L"S:\\linkwrite\\pvsync";
    // Gives the attributes of the link itself and not of the folder it leads to, so the flag shows
    // that "b" is really a link. A plain folder in its place would make the test meaningless, and
    // it is skipped.
    const DWORD link = GetFileAttributesW((base + L"\\R\\b").c_str());
    if (link == INVALID_FILE_ATTRIBUTES || !(link & FILE_ATTRIBUTE_REPARSE_POINT) ||
        ReadBytes(base + L"\\L\\b\\x.bin") != "moved")
        GTEST_SKIP() << "the fixture S:\\linkwrite is made by tools/wine-env.sh for each test run";
    SetupFixture f;
    wcscpy(f.settings.leftPath, (base + L"\\L").c_str());
    wcscpy(f.settings.rightPath, (base + L"\\R").c_str());
    const std::wstring setup = f.Save();
    const PvsyncResult listed = RunPvsync({setup, L"--direction", L"right", L"--list"});
    EXPECT_TRUE(Contains(listed.out, L"  Right b: folder link, not followed\n")) << Narrow(listed.out);
    EXPECT_FALSE(Contains(listed.out, L"b\\")) << Narrow(listed.out);
    // Deletions are allowed without limit, so neither of these guards can end the run first; only
    // the rule about links keeps it out of "b".
    const PvsyncResult run = RunPvsync(
        {setup, L"--direction", L"right", L"--sync", L"--allow-delete", L"--max-delete", L"100", L"--json"});
    EXPECT_EQ(1u, run.exitCode) << Narrow(run.err);
    const JsonValue json = ParseJson(run.out);
    EXPECT_EQ(NoticeTexts(json[L"unresolvedNames"]),
              std::vector<std::wstring>{L"Right b: folder link, not followed"});
    EXPECT_TRUE(json[L"failed"].items.empty());
    // The folder outside the side still holds just its own file. Anything copied, moved or created
    // through the link would have appeared here.
    EXPECT_EQ(EntryNames(base + L"\\outside"), std::vector<std::wstring>{L"keep.txt"});
    EXPECT_EQ("moved", ReadBytes(base + L"\\L\\b\\x.bin"));
}

TEST(PvsyncTellsAll, ControlCharactersInNamesNeverReachTheTerminalRaw) {
    const std::wstring folder = L"S:\\names\\controls";
    if (EntryNames(folder).size() != 3)
        GTEST_SKIP() << "the fixture S:\\names is made by tools/wine-env.sh for each test run";
    SetupFixture f;
    wcscpy(f.settings.leftPath, folder.c_str());
    const std::wstring setup = f.Save();
    const std::wstring log = f.dir / L"runs.log";
    const PvsyncResult run = RunPvsync({setup, L"--list", L"--log", log});
    EXPECT_EQ(1u, run.exitCode);
    const std::wstring logged = FromUtf8(ReadBytes(log));
    // Standard output, standard error and the log are all read by people on a terminal, so the
    // same rule is checked for each.
    for (const std::wstring* text : {&run.out, &run.err, &logged}) {
        for (wchar_t c : *text) {
            // Line ends are allowed because the output needs them, and U+202E is named by itself
            // because it lies far above the control characters below 0x20. A newline inside a name
            // would slip through here; the check for "two<0A>lines" below covers that.
            EXPECT_FALSE((c < 0x20 && c != L'\n' && c != L'\r') || c == 0x202E) << int(c);
        }
    }
    EXPECT_TRUE(Contains(run.out, L"Copy file             Right bell<1B>[31mred\n")) << Narrow(run.out);
    EXPECT_TRUE(Contains(run.out, L"Copy file             Right two<0A>lines\n")) << Narrow(run.out);
    EXPECT_TRUE(Contains(run.out, L"Copy file             Right turn<U+202E>txt.exe\n")) << Narrow(run.out);
    // JSON keeps the name as it is, in its own escapes.
    const JsonValue json = ParseJson(RunPvsync({setup, L"--json"}).out);
    std::set<std::wstring> paths;
    for (const JsonValue& action : json[L"actions"].items)
        paths.insert(action[L"path"].text);
    // The parser has undone the escapes, so these are the real names. In the literals a hex escape
    // takes in every hex digit that follows; the "[" and the "t" after them end it at the right
    // place.
    EXPECT_EQ(paths, (std::set<std::wstring>{L"bell\x1b[31mred", L"two\nlines", L"turn\x202etxt.exe"}));
}

// The first backup onto a new drive: the saved folder on P: does not exist yet.
TEST(PvsyncTellsAll, AMissingFolderOnAnAvailableDriveIsMadeByASyncThatCopiesIntoIt) {
    // Two levels, neither of which exists at first, so the sync has to create the upper folder as
    // well as "Backup".
    const std::wstring relative = L"pvsync_new_" + std::to_wstring(GetCurrentProcessId()) + L"\\Backup";
    const std::wstring top = L"P:\\pvsync_new_" + std::to_wstring(GetCurrentProcessId());
    const std::wstring folder = L"P:\\" + relative;
    struct Case {
        const char* what;
        std::vector<std::wstring> args;
        DWORD code;
        bool made;
    } cases[] = {
        {"without --sync", {}, 2, false},
        {"a plan that would delete on the left",
         {L"--sync", L"--direction", L"left", L"--allow-delete"},
         2,
         false},
        {"a sync that copies into it", {L"--sync"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must start without the folder; one left by an earlier case would make it an
        // ordinary existing side.
        RemoveTree(top);
        SetupFixture f;
        f.File(L"L\\a", "a");
        f.settings.rightDrive = SavedDrive(L'P', L"BACKUP", 0x1234);
        wcscpy(f.settings.rightPath, relative.c_str());
        std::vector<std::wstring> args{f.Save()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PvsyncResult run = RunPvsync(args);
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.err);
        EXPECT_EQ("a", f.dir.ReadFile(L"L\\a"));
        // For the cases that make nothing the expected text is empty, which is what ReadBytes
        // gives here for a file that is not there.
        EXPECT_EQ(c.made ? "a" : "", ReadBytes(folder + L"\\a"));
        if (c.made) {
            EXPECT_TRUE(Contains(run.err, L"Note: Created " + folder + L", which did not exist yet"))
                << Narrow(run.err);
        } else {
            EXPECT_TRUE(Contains(run.err, folder + L" is not available")) << Narrow(run.err);
            // Not even the upper folder may be left behind by a run that stopped. In the mirror to
            // the left, a new and empty right side would have meant deleting the left's file.
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(top.c_str()));
        }
    }
    RemoveTree(top);
}

// A file edited by another program while a long copy runs is left as it is: the console lists it
// among the failed items and the run ends with exit code 4.
TEST(PvsyncTellsAll, AFileChangedDuringTheSyncIsAFailedItem) {
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring changerPath(program, length);
    changerPath = changerPath.substr(0, changerPath.find_last_of(L'\\') + 1) + L"pv_filechanger.exe";
    // Whether the other program notices the large copy in time depends on the speed of the
    // machine, so a miss is no failure but leads to a new attempt with new folders.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        SetupFixture f;
        // 64 MB, so that the copy lasts long enough for the other program to act while later.txt
        // is still waiting for its turn.
        f.File(L"L\\big.bin", std::string(64 * 1024 * 1024, 'b'), T0 + 60);
        f.File(L"L\\later.txt", "left, newer", T0 + 60);
        f.File(L"R\\later.txt", "right, older", T0);
        const std::wstring setup = f.Save();
        const std::wstring R = f.dir / L"R";
        ProcessDriver changer;
        ASSERT_TRUE(changer.Start(L"\"" + changerPath + L"\" done \"" + (f.dir / L"ready") +
                                  L"\" wait-for \"" + R + L"\" big.bin. write \"" + R +
                                  L"\\later.txt\" \"edited during the sync\" " + std::to_wstring(T0 + 9000)));
        // The sync starts only once the other program has reported that it is ready; started
        // earlier, the copy could be over before anyone watches for it.
        ASSERT_TRUE(ProcessDriver::WaitFor([&] { return f.dir.Exists(L"ready"); }));
        const PvsyncResult run = RunPvsync({setup, L"--sync", L"--json"});
        if (WaitForSingleObject(changer.process, 10000) != WAIT_OBJECT_0)
            continue; // the copy ended before the other program saw it
        EXPECT_EQ(4u, run.exitCode) << Narrow(run.err);
        EXPECT_EQ("edited during the sync", f.dir.ReadFile(L"R\\later.txt"));
        const JsonValue json = ParseJson(run.out);
        // The large copy itself must succeed; only the file that was edited is among the failed
        // items, and its edited text stays.
        ASSERT_EQ(1u, json[L"failed"].items.size()) << Narrow(run.out);
        EXPECT_EQ(L"later.txt", json[L"failed"].items[0][L"path"].text);
        EXPECT_EQ(L"changed since the comparison", json[L"failed"].items[0][L"error"].text);
        EXPECT_TRUE(
            Contains(run.err, L"Failed: Copy file             Right later.txt: changed since the comparison"))
            << Narrow(run.err);
        // One attempt in which the edit fell into the copy is enough; the failure after the loop
        // is reached only when all five missed it.
        return;
    }
    FAIL() << "every large copy ended before the other program saw it";
}

// Reads the program's file as bytes and walks its PE headers to the import table, without loading
// it, and holds the names of the imported DLLs against a fixed list.
TEST(PvsyncProgram, ImportsOnlyFromSystemLibraries) {
    const std::string image = ReadBytes(L"pvsync.exe");
    ASSERT_GT(image.size(), 1024u);
    // Takes an offset in the file. The addresses in the headers are relative to the loaded image
    // and must go through fileOffset first.
    auto at = [&](size_t offset) { return reinterpret_cast<const char*>(image.data()) + offset; };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0));
    // Reads the headers in their 32-bit form, so it fits a 32-bit pvsync.exe; in a 64-bit one the
    // fields after the file header lie elsewhere.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(at(size_t(dos->e_lfanew)));
    ASSERT_EQ(IMAGE_NT_SIGNATURE, nt->Signature);
    EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_CUI, nt->OptionalHeader.Subsystem);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    // Finds the section that holds the address and moves it from its place in memory to its place
    // in the file. With a section at 0x5000 in memory and 0x3400 in the file, the address 0x5010
    // becomes 0x5010 - 0x5000 + 0x3400 = 0x3410.
    auto fileOffset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i)
            if (rva >= sections[i].VirtualAddress &&
                rva < sections[i].VirtualAddress + sections[i].Misc.VirtualSize)
                return rva - sections[i].VirtualAddress + sections[i].PointerToRawData;
        // Stands for "in no section". It cannot be mistaken for a place in the import table, since
        // the file starts with its DOS header.
        return 0;
    };
    const DWORD importRva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    ASSERT_NE(0u, fileOffset(importRva));
    // A library outside this list fails the test, for example a compiler's own run-time DLL, which
    // a computer that runs pvsync need not have.
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll",
                                          "advapi32.dll"};
    std::set<std::string> imported;
    // The table gives no count of its entries; it ends with one that is all zero, so a name of 0
    // stops the loop.
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(fileOffset(importRva)));
         entry->Name != 0; ++entry) {
        std::string name = at(fileOffset(entry->Name));
        // The case of a DLL's name in the import table varies, and the list above is in lower
        // case. The cast is needed because tolower is undefined for a negative char.
        for (char& ch : name)
            ch = char(tolower(static_cast<unsigned char>(ch)));
        imported.insert(name);
    }
    // With no names at all the loop below would check nothing and pass, so a table that was read
    // wrongly has to fail here.
    EXPECT_FALSE(imported.empty());
    for (const std::string& name : imported)
        EXPECT_TRUE(system.count(name)) << name;
}
