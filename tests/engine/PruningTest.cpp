// What the start of a sync removes of a side's kept versions: the dated folders past the kept
// period, by the clock, and nothing beyond the side, even through a folder link that stands
// where a dated folder would.
#include "base/Strings.h"
#include "fs/KeptVersions.h"
#include "tests/engine/EngineSides.h"
#include "tests/engine/StampAgo.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr int64_t HOUR = 3600;
constexpr int64_t DAY = 24 * HOUR;

// A dated folder made as a sync of that time made it: a file of the side kept under the stamp.
bool KeptUnder(const std::wstring& root, const std::wstring& stamp, const std::wstring& name) {
    return WriteBytes(root + L"\\" + name, "kept " + ToUtf8(name)) && VersionKeeper(root, stamp).Keep(name);
}

} // namespace

// Folders just inside the kept period stay and those just past it go, for a period of 30 days
// and one of a day: a period taken a day too short or too long fails either way.
TEST(Pruning, TheSyncKeepsWhatIsInsideTheKeptPeriodAndRemovesWhatIsPastIt) {
    const struct {
        const char* what;
        int32_t days;
        int64_t age; // seconds before now
        bool kept;
    } cases[] = {
        {"30 days less an hour", 30, 30 * DAY - HOUR, true},
        {"29 and a half days", 30, 29 * DAY + 12 * HOUR, true},
        {"30 days and an hour", 30, 30 * DAY + HOUR, false},
        {"30 and a half days", 30, 30 * DAY + 12 * HOUR, false},
        {"a day less an hour", 1, DAY - HOUR, true},
        {"a day and an hour", 1, DAY + HOUR, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineSides sides;
        const std::wstring right = sides.dir / L"R";
        const std::wstring stamp = StampSecondsAgo(c.age);
        ASSERT_TRUE(KeptUnder(right, stamp, L"old.txt"));
        sides.File(L"L\\a.txt", "a");
        sides.engine.versionDays = c.days;
        sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
        sides.Sync();
        EXPECT_TRUE(sides.report.failures.empty());
        EXPECT_EQ("a", sides.dir.ReadFile(L"R\\a.txt"));
        EXPECT_EQ(c.kept, sides.dir.Exists(L"R\\PairVane Versions\\" + stamp + L"\\old.txt"))
            << ToUtf8(stamp);
    }
}

// S:\versionlink (made anew for each test run by tools/wine-env.sh): in the side's "PairVane
// Versions" a folder link named "2001-01-01 000000" points at the dated folder of that name in
// S:\versionlink\elsewhere. The sync's pruning removes the side's own expired dated folder and
// leaves the link, and all it points at, alone.
TEST(Pruning, AFolderLinkNamedLikeADatedFolderIsNeverFollowed) {
    const std::wstring base = L"S:\\versionlink";
    const std::wstring side = base + L"\\side", elsewhere = base + L"\\elsewhere";
    const std::wstring link = side + L"\\PairVane Versions\\2001-01-01 000000";
    const std::wstring target = elsewhere + L"\\PairVane Versions\\2001-01-01 000000";
    RemoveTree(elsewhere);
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr)) << GetLastError();
    ASSERT_TRUE(KeptUnder(elsewhere, L"2001-01-01 000000", L"precious.txt"));
    const DWORD attributes = GetFileAttributesW(link.c_str());
    ASSERT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY))
        << "S:\\versionlink with its folder link is missing: run the tests with tools/run-tests";
    // The side's own expired dated folder, which the sync does remove.
    ASSERT_TRUE(KeptUnder(side, L"2001-01-02 000000", L"expired.txt"));

    EngineSides sides;
    wcscpy(sides.engine.settings.rightPath, side.c_str());
    sides.File(L"L\\a.txt", "a");
    sides.Compare(SyncDirection::RIGHT_LIKE_LEFT);
    sides.Sync();
    EXPECT_EQ("a", ReadBytes(side + L"\\a.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES,
              GetFileAttributesW((side + L"\\PairVane Versions\\2001-01-02 000000").c_str()));
    EXPECT_EQ("kept precious.txt", ReadBytes(target + L"\\precious.txt"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(link.c_str()));
}
