// The test programs' entry: GoogleTest's, with two outcomes that ctest must tell from a pass.
// A program whose tests all passed but some were skipped exits with SKIPPED_EXIT, which ctest
// reports as skipped; a program that ran no test at all (a filter matching nothing, every test
// disabled) fails. What the program keeps per user (%LOCALAPPDATA%) goes to a folder of the
// program's own run, for it and the programs it starts, and goes with it: no run sees what an
// earlier one, or the prefix's real user, kept.
#include "tests/support/HangWatchdog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
// ctest's SKIP_RETURN_CODE for every test program (tests/CMakeLists.txt).
constexpr int SKIPPED_EXIT = 77;
// Short of ctest's TIMEOUT for every test program (tests/CMakeLists.txt), so that a hang is
// reported with its backtraces rather than ended without a word; PV_HANG_SECONDS sets another.
constexpr unsigned HANG_SECONDS = 570;

unsigned HangSeconds() {
    const char* text = std::getenv("PV_HANG_SECONDS");
    const unsigned long seconds = text ? std::strtoul(text, nullptr, 10) : 0;
    return seconds > 0 && seconds < 86400 ? unsigned(seconds) : HANG_SECONDS;
}

// A failed check of the standard library, a smashed stack and an exception that nothing caught all
// end in abort(), which ends the program with no more than a line: a fault instead has Wine's
// debugger print the backtrace of where it happened (and the test fail on its notice).
extern "C" void FaultOnAbort(int) {
    __builtin_trap();
}
} // namespace

int main(int argc, char** argv) {
    std::signal(SIGABRT, FaultOnAbort);
    StartHangWatchdog(HangSeconds());
    TempDir localAppData;
    SetEnvironmentVariableW(L"LOCALAPPDATA", localAppData.Path().c_str());
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result != 0 || GTEST_FLAG_GET(list_tests))
        return result;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (unit.test_to_run_count() == 0) {
        std::fprintf(stderr, "No test ran: a program that runs nothing proves nothing.\n");
        return 1;
    }
    if (unit.skipped_test_count() > 0) {
        std::fprintf(stderr, "%d of %d tests skipped: reported as skipped, not passed.\n",
                     unit.skipped_test_count(), unit.test_to_run_count());
        return SKIPPED_EXIT;
    }
    return 0;
}
