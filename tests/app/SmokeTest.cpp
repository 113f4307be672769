// Starts PairVane.exe as its own process, waits for its window, closes it.
#include "base/Version.h"
#include "tests/app/ProcessDriver.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(Smoke, ProgramShowsItsWindowAndClosesCleanly) {
    ProcessDriver program;
    ASSERT_TRUE(program.Start(L"PairVane.exe"));
    // Shown only once its creation, which sets the title, has finished.
    HWND main = nullptr;
    ASSERT_TRUE(ProcessDriver::WaitFor([&] { return (main = program.FindWindowOf(L"PAIRVANE")) != nullptr; }))
        << "no PAIRVANE window appeared";
    wchar_t title[128] = {};
    GetWindowTextW(main, title, 128);
    EXPECT_STREQ(title, PV_PROGRAM_TITLE);
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(program.process, 30000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(program.process, &code);
    EXPECT_EQ(code, 0u);
}
