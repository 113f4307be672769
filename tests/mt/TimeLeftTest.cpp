#include "mt/TimeLeft.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    double percent;
    double elapsed;
    const wchar_t* text;
    double result;
};

class TimeLeftTest : public ::testing::TestWithParam<Case> {};

TEST_P(TimeLeftTest, GivesTextAndPercent) {
    const Case& c = GetParam();
    int32_t stars = 0;
    wchar_t text[64];
    double result = Mt::TimeLeftText(c.percent, c.elapsed, stars, text, 64);
    EXPECT_EQ(std::wstring(c.text), text);
    EXPECT_DOUBLE_EQ(c.result, result);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TimeLeftTest,
    ::testing::Values(Case{10, 0, L"Initializing...", 0},             // clock just restarted
                      Case{25, 60, L"Time left: 3 minutes", 25},      // 180 seconds
                      Case{50, 65, L"Time left: 1 minute", 50},       // 1 min 5 s: 5 is not above 5
                      Case{50, 70, L"Time left: 2 minutes", 50},      // 1 min 10 s rounds up
                      Case{50, 30, L"Time left: 30 seconds", 50},     //
                      Case{50, 59.9, L"Time left: 59 seconds", 50},   // truncated, not rounded
                      Case{50, 3545, L"Time left: 59 minutes", 50},   // 59:05
                      Case{50, 3546, L"Time left: 60 minutes", 50},   // 59:06 rounds up
                      Case{50, 3595, L"Time left: 60 minutes", 50},   // 59:55
                      Case{50, 3599.9, L"Time left: 60 minutes", 50}, // 59:59
                      Case{50, 3600, L"Time left: 1 hr+0 mins", 50},  // 60:00
                      Case{10, 3600, L"Time left: 9 hrs+0 mins", 10}, // 32400 seconds
                      Case{50, 3660, L"Time left: 1 hr+1 min", 50},   //
                      Case{50, 3720, L"Time left: 1 hr+2 mins", 50},  //
                      Case{50, 7260, L"Time left: 2 hrs+1 min", 50},  //
                      Case{50, 90000, L"Time left: 1 day+1 hr", 50},  // 25 hours
                      Case{50, 93600, L"Time left: 1 day+2 hrs", 50}, //
                      Case{50, 176400, L"Time left: 2 days+1 hr", 50},
                      Case{1, 3600, L"Time left: 4 days+3 hrs", 1},     // 356400 seconds
                      Case{100, 500, L"", 100},                         // nothing left
                      Case{250, 100000, L"Time left: 2 minutes", 99.9}, // above 100 is capped at 99.9
                      Case{99.99, 5, L"", 100},                         // under a second left
                      Case{50, -0.5, L"", 50},   // the clock went back: no estimate, the progress stays
                      Case{50, -3600, L"", 50},  // summer time ended during the job
                      Case{250, -10, L"", 99.9}, //
                      // A failed reading of the start time counts as -9.99e300 seconds: the time
                      // left is cut at 9e18 seconds rather than overflow.
                      Case{50, 9.99e300, L"Time left: 104166666666666 days+16 hrs", 50},
                      // ... and of the current time: the clock seems to have gone back.
                      Case{50, -9.99e300, L"", 50}));

TEST(TimeLeftAnimation, StarsGrowToTwentyTwoThenStartAgain) {
    int32_t stars = 0;
    wchar_t text[64];
    for (int tick = 1; tick <= 22; ++tick) {
        EXPECT_EQ(0, Mt::TimeLeftText(0, 3, stars, text, 64));
        EXPECT_EQ(std::wstring(tick, L'*'), text) << tick;
    }
    Mt::TimeLeftText(0, 3, stars, text, 64);
    EXPECT_EQ(std::wstring(), text);
    Mt::TimeLeftText(0, 3, stars, text, 64);
    EXPECT_EQ(std::wstring(L"*"), text);
}

TEST(TimeLeftBuffer, TextIsCutToFitAndTerminated) {
    int32_t stars = 0;
    wchar_t text[8];
    Mt::TimeLeftText(25, 60, stars, text, 8);
    EXPECT_EQ(std::wstring(L"Time le"), text);
    stars = 20;
    Mt::TimeLeftText(0, 3, stars, text, 8);
    EXPECT_EQ(std::wstring(7, L'*'), text);
}

TEST(TimeLeftAnimation, AClockGoneBackStillAnimatesWhileNoProgressIsKnown) {
    int32_t stars = 0;
    wchar_t text[64];
    EXPECT_EQ(0, Mt::TimeLeftText(0, -5, stars, text, 64));
    EXPECT_EQ(std::wstring(L"*"), text);
}

} // namespace
