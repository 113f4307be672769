// Ctrl+C on the console during a sync: pvsync stops as the window's "Stop" does, keeps what it
// did, and leaves nothing half-written.
#include "tests/pvsync/PvsyncProcess.h"
#include "tests/pvsync/SetupFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

BOOL WINAPI IgnoreKey(DWORD) {
    return TRUE;
}

} // namespace

TEST(PvsyncStop, CtrlCDuringTheSyncStopsItWithEveryCopyWhole) {
    // A console of this test's own, which pvsync shares.
    FreeConsole();
    if (!AllocConsole())
        GTEST_SKIP() << "no console to send the key to (error " << GetLastError() << ")";
    constexpr int FILES = 600;
    SetupFixture f;
    const std::string content(20000, 'x');
    for (int i = 0; i < FILES; ++i)
        f.File(L"L\\f" + std::to_wstring(i), content + std::to_string(i));
    const std::wstring setup = f.Save();

    PvsyncProcess run;
    ASSERT_TRUE(run.Start({setup, L"--sync"}));
    const DWORD start = GetTickCount();
    while (EntryNames(f.dir / L"R").size() < 20 && GetTickCount() - start < 60000)
        Sleep(10);
    // Every process on the console gets it; this test lets it pass.
    SetConsoleCtrlHandler(&IgnoreKey, TRUE);
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
    const PvsyncResult result = run.Finish();

    EXPECT_EQ(5u, result.exitCode) << std::string(result.err.begin(), result.err.end());
    EXPECT_NE(std::wstring::npos, result.err.find(L"Stopped: "))
        << std::string(result.err.begin(), result.err.end());
    // The run's record of what it copied is beside the copies.
    std::vector<std::wstring> copied = EntryNames(f.dir / L"R");
    copied.erase(std::remove(copied.begin(), copied.end(), std::wstring(VERSIONS_FOLDER_NAME)), copied.end());
    EXPECT_GE(copied.size(), 20u);
    EXPECT_LT(copied.size(), size_t(FILES));
    for (const std::wstring& name : copied) {
        // Every file there is a whole copy: no temporary left, no part of a file.
        ASSERT_EQ(L'f', name[0]) << std::string(name.begin(), name.end());
        EXPECT_EQ(content + std::string(name.begin() + 1, name.end()), ReadBytes(f.dir / (L"R\\" + name)));
    }
}
