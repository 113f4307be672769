// pvsync deletes nothing on a guess: a folder it could not read is reported and left alone on
// both sides, and a side root it cannot read is refused. The folders are held open without
// sharing, so the listings fail for real.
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
