// Whose tokens a comparison takes for ended copies, and whose it strikes from the copy journal:
// a token counts as a running copy only while the very program that listed it runs (its process
// id and its start time), and a comparison strikes the ended tokens of its own pair of sides only.
#include "base/UniqueHandle.h"
#include "fs/CopyJournal.h"
#include "tests/engine/EngineSides.h"
#include "tests/support/CopyJournalFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <set>
#include <string>

namespace {

uint64_t StartOf(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::set<uint64_t> ListedTokens() {
    std::set<uint64_t> tokens;
    for (const CopyJournalEntry& entry : ReadCopyJournal())
        tokens.insert(entry.token);
    return tokens;
}

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text)
        c = wchar_t(std::towupper(c));
    return text;
}

// The name a copy with this token gives the temporary file of "f.txt".
std::wstring TemporaryOf(uint64_t token) {
    return L"f.txt." + CopyTemporaryPath(L"f", token, 0, true);
}

// Another running program: this test program, started and held before it runs a line, and ended
// with the test.
class HeldProgram {
public:
    HeldProgram() {
        wchar_t program[MAX_PATH];
        if (!GetModuleFileNameW(nullptr, program, MAX_PATH))
            return;
        std::wstring line = L"\"" + std::wstring(program) + L"\" --gtest_list_tests";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                            &startup, &info))
            return;
        process.reset(info.hProcess);
        thread.reset(info.hThread);
        id = info.dwProcessId;
    }
    ~HeldProgram() {
        if (!process)
            return;
        TerminateProcess(process.get(), 0);
        WaitForSingleObject(process.get(), 10000);
    }
    HeldProgram(const HeldProgram&) = delete;
    HeldProgram& operator=(const HeldProgram&) = delete;

    Sys::UniqueKernelHandle process, thread;
    DWORD id = 0;
};

} // namespace

// A process id is reused once its program has ended: a token whose id belongs to a running
// program started at another time is a copy cut short. Its leftover goes and the token is struck;
// the tokens of this program and of another running one, at their own start times, stay.
TEST(CopyJournalTokens, AReusedProcessIdIsAnEndedCopy) {
    const HeldProgram other;
    ASSERT_TRUE(other.process) << "error " << GetLastError();
    const uint64_t otherStart = StartOf(other.process.get());
    const uint64_t ownStart = StartOf(GetCurrentProcess());
    ASSERT_NE(otherStart, 0u);
    ASSERT_NE(ownStart, 0u);
    constexpr uint64_t HOUR = 3600ull * 10000000ull;

    const struct {
        const char* what;
        uint32_t process;
        uint64_t started;
        bool ended;
    } cases[] = {
        {"another running program under an id an earlier one had", other.id, otherStart - HOUR, true},
        {"this program under an id an earlier one had", GetCurrentProcessId(), ownStart - HOUR, true},
        {"another running program", other.id, otherStart, false},
        {"this program", GetCurrentProcessId(), ownStart, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineSides sides;
        const uint64_t token = 0x5eed000000000001ull;
        ASSERT_TRUE(WriteCopyJournal(
            CopyJournalLine(token, c.process, c.started, sides.dir / L"L", sides.dir / L"R")));
        sides.File(L"R\\" + TemporaryOf(token), "half a copy");
        sides.File(L"L\\f.txt", "f");
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_EQ(!c.ended, sides.dir.Exists(L"R\\" + TemporaryOf(token)));
        EXPECT_EQ(nullptr, sides.Node(TemporaryOf(token)));
        EXPECT_EQ(!c.ended, ListedTokens().count(token) == 1);
    }
    DeleteFileW(CopyJournalPath().c_str());
}

// The journal is shared by every pair of sides: comparing A with B strikes the ended tokens of
// A and B (either way round, in any case of letters) and leaves every other pair's listed, also
// those that share one root with it, for their own comparison to find their leftovers.
TEST(CopyJournalTokens, AComparisonStrikesOnlyItsOwnPairsTokens) {
    EngineSides sides;
    const std::wstring A = sides.dir / L"L", B = sides.dir / L"R", X = sides.dir / L"X";
    const struct {
        const char* what;
        std::wstring left, right;
        bool struck;
    } cases[] = {
        {"the pair", A, B, true},
        {"the pair the other way round", B, A, true},
        {"the pair in capitals", Upper(A), Upper(B), true},
        {"its left with another", A, X, false},
        {"another with its right", X, B, false},
        {"its right with another", B, X, false},
        {"another with its left", X, A, false},
        {"its left twice", A, A, false},
        {"its right twice", B, B, false},
        {"a folder in its left", A + L"\\Sub", B, false},
        {"a name its right begins", A, B + L"2", false},
    };
    std::string journal;
    uint64_t token = 0x0ad0000000000000ull;
    for (const auto& c : cases)
        journal += EndedCopyLine(++token, c.left, c.right);
    ASSERT_TRUE(WriteCopyJournal(journal));
    sides.File(L"L\\f.txt", "f");
    sides.Compare(SyncDirection::BOTH_EQUAL);
    token = 0x0ad0000000000000ull;
    const std::set<uint64_t> listed = ListedTokens();
    for (const auto& c : cases)
        EXPECT_EQ(!c.struck, listed.count(++token) == 1) << c.what;
    DeleteFileW(CopyJournalPath().c_str());
}

// A comparison that could not look into every folder of the sides (one that could not be listed,
// one the filters leave out) may have missed a leftover there: the pair's ended tokens stay
// listed, so that the leftover is still known for one, and removed by the comparison that sees it.
TEST(CopyJournalTokens, AComparisonThatMissedAFolderKeepsThePairsTokens) {
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "left out by the filters" : "not listed");
        EngineSides sides;
        const uint64_t token = 0x0ae0000000000001ull;
        ASSERT_TRUE(WriteCopyJournal(EndedCopyLine(token, sides.dir / L"L", sides.dir / L"R")));
        const std::wstring leftover = L"R\\Sub\\" + TemporaryOf(token);
        sides.File(L"L\\Sub\\f.txt", "f");
        sides.File(leftover, "half");
        {
            HeldFolder held(sides.dir / L"R\\Sub");
            if (filtered)
                held.Release();
            else
                ASSERT_TRUE(held.IsHeld());
            sides.engine.settings.excludeMainFolder = filtered ? L"Sub" : L"";
            sides.Compare(SyncDirection::BOTH_EQUAL);
        }
        EXPECT_EQ(1u, ListedTokens().count(token));
        EXPECT_TRUE(sides.dir.Exists(leftover));

        sides.engine.settings.excludeMainFolder.clear();
        sides.Compare(SyncDirection::BOTH_EQUAL);
        EXPECT_FALSE(sides.dir.Exists(leftover));
        EXPECT_EQ(nullptr, sides.Node(L"Sub\\" + TemporaryOf(token)));
        EXPECT_EQ(0u, ListedTokens().count(token));
    }
    DeleteFileW(CopyJournalPath().c_str());
}
