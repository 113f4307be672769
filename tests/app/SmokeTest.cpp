// Starts PairVane.exe as its own process, waits for its window, closes it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {
struct FindResult {
    DWORD pid;
    HWND hwnd;
};

BOOL CALLBACK FindMain(HWND hwnd, LPARAM lp) {
    auto* r = reinterpret_cast<FindResult*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // Shown only once its creation, which sets the title, has finished.
    if (pid == r->pid && std::wstring(cls) == L"PAIRVANE" && IsWindowVisible(hwnd)) {
        r->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}
} // namespace

TEST(Smoke, ProgramShowsItsWindowAndClosesCleanly) {
    wchar_t cmd[] = L"PairVane.exe";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    FindResult found{pi.dwProcessId, nullptr};
    for (int i = 0; i < 300 && !found.hwnd; ++i) {
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&found));
        if (!found.hwnd)
            Sleep(100);
    }
    ASSERT_NE(found.hwnd, nullptr) << "no PAIRVANE window appeared";
    wchar_t title[128] = {};
    GetWindowTextW(found.hwnd, title, 128);
    EXPECT_STREQ(title, L"PairVane 1.2");
    PostMessageW(found.hwnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}
