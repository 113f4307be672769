// pvsync deletes nothing on a guess: a folder it could not read is reported and left alone on
// both sides, a side root it cannot read is refused, and a plan that would delete most of a side
// (or follow a side emptied since the last sync) is refused with exit code 6 before anything is
// written. The folders are held open without sharing, so the listings fail for real.
#include "tests/pvsync/PvsyncJson.h"
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"
#include "tests/support/HeldFile.h"

#include <gtest/gtest.h>

namespace {

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

// Both sides hold docs\pub.txt and docs\private\a.txt, b.txt, equal.
void SyncedDocs(SetupFixture& f) {
    for (const wchar_t* side : {L"L", L"R"})
        for (const wchar_t* name : {L"\\docs\\pub.txt", L"\\docs\\private\\a.txt", L"\\docs\\private\\b.txt"})
            f.File(std::wstring(side) + name, "same");
}

} // namespace

TEST(PvsyncUnread, AFolderThatCannotBeReadIsReportedAndLeftAlone) {
    struct Case {
        const char* what;
        std::vector<std::wstring> args;
        DWORD code;
        const wchar_t* result;
    } cases[] = {
        {"comparison", {L"--direction", L"right"}, 1, L"Differences found; 1 folder could not be read"},
        {"mirror",
         {L"--direction", L"right", L"--sync", L"--allow-delete"},
         4,
         L"Nothing done; 1 folder could not be read"},
        {"both sides equal with the history",
         {L"--sync", L"--allow-delete"},
         4,
         L"Nothing done; 1 folder could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        SyncedDocs(f);
        const std::wstring setup = f.Save();
        // A first run keeps the history that the last case would follow.
        ASSERT_EQ(0u, RunPvsync({setup}).exitCode);
        HeldFolder held(f.dir / L"L\\docs\\private");
        ASSERT_TRUE(held.IsHeld());
        std::vector<std::wstring> args = {setup, L"--log", f.dir / L"run.log"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PvsyncResult text = RunPvsync(args);
        EXPECT_EQ(c.code, text.exitCode) << Narrow(text.out) << Narrow(text.err);
        EXPECT_TRUE(Contains(text.out, L"Could not read: docs\\private: ")) << Narrow(text.out);
        EXPECT_TRUE(Contains(text.out, std::wstring(c.result) + L"\n")) << Narrow(text.out);
        EXPECT_NE(std::string::npos, f.dir.ReadFile(L"run.log").find("Could not read: docs\\private: "));

        args.push_back(L"--json");
        const JsonValue json = Json(RunPvsync(args));
        ASSERT_EQ(json[L"unread"].items.size(), 1u);
        EXPECT_EQ(json[L"unread"].items[0][L"path"].text, L"docs\\private");
        EXPECT_EQ(json[L"unread"].items[0][L"side"].text, L"Left");
        EXPECT_FALSE(json[L"unread"].items[0][L"reason"].text.empty());
        EXPECT_EQ(json[L"result"].text, c.result);
        for (const wchar_t* file : {L"R\\docs\\private\\a.txt", L"R\\docs\\private\\b.txt"})
            EXPECT_EQ("same", f.dir.ReadFile(file)) << Narrow(file);
    }
}

TEST(PvsyncUnread, ASideThatCannotBeReadIsRefused) {
    SetupFixture f;
    f.File(L"R\\a.txt", "a");
    const std::wstring setup = f.Save();
    HeldFolder held(f.dir / L"L");
    ASSERT_TRUE(held.IsHeld());
    const PvsyncResult run = RunPvsync({setup, L"--direction", L"right", L"--sync", L"--allow-delete"});
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_TRUE(Contains(run.err, f.dir / L"L cannot be read: ")) << Narrow(run.err);
    EXPECT_EQ("a", f.dir.ReadFile(L"R\\a.txt"));
}

TEST(PvsyncMassDeletion, APlanThatEmptiesMostOfASideIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::wstring> args;
        DWORD code;
        const wchar_t* message; // on standard error
    } cases[] = {
        {"default share",
         {},
         6,
         L"The sync would delete 3 of 4 files on the right (75 %); more than --max-delete 50 allows. "
         L"Nothing was changed. Most of them in: docs (2), pics (1)."},
        {"a smaller share", {L"--max-delete", L"10"}, 6, L"more than --max-delete 10 allows"},
        {"allowed", {L"--max-delete", L"75"}, 0, nullptr},
        {"not a percentage", {L"--max-delete", L"101"}, 2, L"--max-delete needs a percentage from 0 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        f.File(L"L\\docs\\a.txt", "a");
        for (const wchar_t* name :
             {L"R\\docs\\a.txt", L"R\\docs\\b.txt", L"R\\docs\\c.txt", L"R\\pics\\d.jpg"})
            f.File(name, "a");
        std::vector<std::wstring> args = {f.Save(), L"--direction", L"right", L"--sync", L"--allow-delete"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PvsyncResult run = RunPvsync(args);
        EXPECT_EQ(c.code, run.exitCode) << Narrow(run.out) << Narrow(run.err);
        if (c.message) {
            EXPECT_TRUE(Contains(run.err, c.message)) << Narrow(run.err);
        }
        EXPECT_EQ(c.code != 0, f.dir.Exists(L"R\\docs\\b.txt"));
    }
}

// "Make Both Sides Equal" with the history after the left was emptied: the right loses only a
// fifth of its files, yet the run follows an empty side, which only --max-delete 100 allows.
TEST(PvsyncMassDeletion, ASideEmptiedSinceTheLastSyncIsNotFollowed) {
    SetupFixture f;
    for (const wchar_t* name : {L"\\a.txt", L"\\b.txt"}) {
        f.File(std::wstring(L"L") + name, "x");
        f.File(std::wstring(L"R") + name, "x");
    }
    const std::wstring setup = f.Save();
    ASSERT_EQ(0u, RunPvsync({setup}).exitCode);
    RemoveTree(f.dir / L"L");
    f.dir.MakeFolder(L"L");
    for (int i = 0; i < 8; ++i)
        f.File(L"R\\new" + std::to_wstring(i) + L".txt", "x");
    const PvsyncResult refused = RunPvsync({setup, L"--sync", L"--allow-delete", L"--max-delete", L"90"});
    EXPECT_EQ(6u, refused.exitCode) << Narrow(refused.out) << Narrow(refused.err);
    EXPECT_TRUE(Contains(refused.err,
                         L"the left side holds no file now but held files at the last sync; only "
                         L"--max-delete 100 allows that."))
        << Narrow(refused.err);
    EXPECT_TRUE(f.dir.Exists(L"R\\a.txt"));
    EXPECT_EQ(0u, RunPvsync({setup, L"--sync", L"--allow-delete", L"--max-delete", L"100"}).exitCode);
    EXPECT_FALSE(f.dir.Exists(L"R\\a.txt"));
    EXPECT_EQ("x", f.dir.ReadFile(L"L\\new0.txt"));
}
