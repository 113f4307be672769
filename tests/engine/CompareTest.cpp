/*
 * Checks which state the engine gives files and folders when folders L and R are compared by time
 * or by content in three sync directions, and how the walk counts, reports progress and stops.
 * Most tests write a table of files, then for each direction prepare, scan and compare with the
 * same engine and read the states back from its root record. Settings and tolerance must be set
 * before that run. The tests of the walk itself call the scan or the folder comparison directly,
 * so they set the counters that the combined call would otherwise keep.
 */
#include "engine/DiffEngine.h"

#include "tests/engine/EngineSides.h"
#include "tests/support/HeldFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records what the walk publishes and stops it at a given stop check (0: never).
class RecordingJob : public IJobControl {
public:
    explicit RecordingJob(int stopAtCheck = 0) : stopAt(stopAtCheck) {}
    // With stopAt 2 the first check counts 1 < 2 and goes on, the second counts 2 < 2 and stops.
    // With 0 the counter is never touched.
    bool KeepRunning() override { return stopAt == 0 || ++checks < stopAt; }
    void PublishProgress(int32_t done, int32_t total) override { published.emplace_back(done, total); }
    std::vector<std::pair<int32_t, int32_t>> published;

private:
    int stopAt;
    int checks = 0;
};

// Base write time of the test files; the cases shift one side by a few seconds from it, so results
// don't depend on the clock.
constexpr int64_t T = 1600000000;

// When present is false, Write creates nothing, and content and time are ignored.
struct Side {
    bool present;
    const char* content;
    int64_t time;
};

// One file directly below L, R or both. The name is also the key its state is looked up by, so it
// must be unique within a table. The states are indexed by the direction's integer value, so their
// order must follow the enum.
struct FileCase {
    const wchar_t* name;
    Side left, right;
    int8_t states[3]; // SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT,
                      // SyncDirection::RIGHT_LIKE_LEFT
};

// GoogleTest builds a new fixture for each test, so settings don't leak between tests; within one
// test the same engine serves every run.
class Compare : public testing::Test {
protected:
    TempDir dir;
    DiffEngine engine;

    void SetUp() override { ASSERT_TRUE(UseFoldersLR(dir, engine.settings)); }

    void Write(const std::wstring& side, const std::wstring& name, const Side& file) {
        if (!file.present)
            return;
        // A failed ASSERT leaves only this helper, not the calling test, which goes on and then
        // fails on the states.
        ASSERT_TRUE(dir.WriteFile(side + L"\\" + name, file.content));
        // The time is set last, because writing the content would stamp the file with the current
        // time.
        ASSERT_TRUE(dir.SetWriteTime(side + L"\\" + name, file.time));
    }
    void WriteCases(const std::vector<FileCase>& cases) {
        for (const FileCase& c : cases) {
            Write(L"L", c.name, c.left);
            Write(L"R", c.name, c.right);
        }
    }
    void Run(SyncDirection direction) {
        engine.syncDirection = direction;
        engine.PrepareComparison();
        UnstoppableJob job;
        engine.ScanAndCompare(job);
    }
    // Looks among the root's own files only. A name the scan didn't find gives -1, which no table
    // expects, so it shows as a failed expectation rather than an exception.
    int8_t StateOf(const wchar_t* name) {
        auto found = engine.root.files.find(DiffNameKey(name));
        return found == engine.root.files.end() ? -1 : found->second.state;
    }
    // The files are written once beforehand and compared three times, so a state left over from
    // the previous direction would show up as a mismatch.
    void ExpectStates(const std::vector<FileCase>& cases) {
        for (SyncDirection direction :
             {SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT, SyncDirection::RIGHT_LIKE_LEFT}) {
            Run(direction);
            for (const FileCase& c : cases)
                EXPECT_EQ(StateOf(c.name), c.states[static_cast<int>(direction)])
                    << "direction " << static_cast<int>(direction) << " " << c.name;
        }
    }
};

} // namespace

// A file on the left only gives 21, 17, 21: the same file gets another state when the left must
// become like the right. Equal times with different sizes name no newer side, and here stay at 16
// even in the one-way directions.
TEST_F(Compare, ByModifiedTime) {
    const std::vector<FileCase> cases = {
        {L"leftOnly", {true, "a", T}, {false, "", 0}, {21, 17, 21}},
        {L"rightOnly", {false, "", 0}, {true, "b only", T}, {19, 19, 18}},
        {L"leftNewer", {true, "a", T + 1}, {true, "a", T}, {21, 20, 21}},
        {L"rightNewer", {true, "a", T}, {true, "a", T + 1}, {19, 19, 22}},
        // Time mode never opens a file: same time and size is equal, whatever the bytes.
        {L"sameTimeSameSize", {true, "abc", T}, {true, "xyz", T}, {23, 23, 23}},
        {L"sameTimeOtherSize", {true, "0123456789", T}, {true, "0123456789a", T}, {16, 16, 16}},
    };
    WriteCases(cases);
    ExpectStates(cases);
}

// The contents "left" and "rght" have equal length, so size alone can't tell them apart. Unlike in
// time mode, differing files with the same time are decided in the one-way directions (20 and 22)
// and stay at 16 only for BOTH_EQUAL. Equal bytes give 23 although the times are 100 seconds
// apart.
TEST_F(Compare, ByContent) {
    engine.settings.compareContent = true;
    const std::vector<FileCase> cases = {
        {L"equalOtherTimes", {true, "same", T}, {true, "same", T + 100}, {23, 23, 23}},
        {L"leftNewer", {true, "left", T + 1}, {true, "rght", T}, {21, 20, 21}},
        {L"rightNewer", {true, "left", T}, {true, "rght", T + 1}, {19, 19, 22}},
        {L"sameTime", {true, "left", T}, {true, "rght", T}, {16, 20, 22}},
        {L"sameTimeOtherSize", {true, "left", T}, {true, "right", T}, {16, 20, 22}},
        {L"leftOnly", {true, "a", T}, {false, "", 0}, {21, 17, 21}},
        {L"rightOnly", {false, "", 0}, {true, "b only", T}, {19, 19, 18}},
    };
    WriteCases(cases);
    ExpectStates(cases);
}

// The limit is inclusive: 2 seconds apart still counts as the same time, 3 seconds makes one side
// newer, even with identical bytes. A different size within the tolerance gives 16, not 23.
TEST_F(Compare, WithATwoSecondToleranceNearTimesCountAsTheSame) {
    engine.timeTolerance = 2;
    const std::vector<FileCase> cases = {
        {L"leftLater2", {true, "abc", T + 2}, {true, "xyz", T}, {23, 23, 23}},
        {L"rightLater2", {true, "abc", T}, {true, "xyz", T + 2}, {23, 23, 23}},
        {L"later2OtherSize", {true, "abcd", T + 2}, {true, "xyz", T}, {16, 16, 16}},
        {L"leftLater3", {true, "abc", T + 3}, {true, "abc", T}, {21, 20, 21}},
        {L"rightLater3", {true, "abc", T}, {true, "abc", T + 3}, {19, 19, 22}},
    };
    WriteCases(cases);
    ExpectStates(cases);
}

// Content is read in blocks of 64 KB: files that fill their last block exactly and differ only
// in their very last byte are still told apart, and equal ones of those sizes are equal.
TEST_F(Compare, ByContentTheLastByteOfAFullLastBlockCounts) {
    engine.settings.compareContent = true;
    struct Pair {
        const wchar_t* name;
        size_t size;
        bool lastByteDiffers;
        int64_t rightTime;
        int8_t states[3]; // SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT,
                          // SyncDirection::RIGHT_LIKE_LEFT
    };
    // Differing pairs share the time T, so only the bytes can tell them apart; equal pairs are 100
    // seconds apart, so 23 can't come from the times.
    const Pair pairs[] = {
        {L"oneBlockDiffers", 65536, true, T, {16, 20, 22}},
        {L"twoBlocksDiffer", 2 * 65536, true, T, {16, 20, 22}},
        {L"fourBlocksDiffer", 4 * 65536, true, T, {16, 20, 22}},
        {L"oneBlockEqual", 65536, false, T + 100, {23, 23, 23}},
        {L"fourBlocksEqual", 4 * 65536, false, T + 100, {23, 23, 23}},
    };
    for (const Pair& pair : pairs) {
        std::string left(pair.size, 0);
        // The i * 7 term repeats every 256 bytes, so alone it would make all 64 KB blocks
        // identical. The i / 263 term shifts them: byte 0 is 0, byte 65536 is 249, so a block
        // compared with the wrong one would differ.
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = char(i * 7 + i / 263);
        std::string right = left;
        // Flipping the lowest bit always changes the byte and keeps the size equal.
        if (pair.lastByteDiffers)
            right.back() = char(right.back() ^ 1);
        ASSERT_TRUE(dir.WriteFile(std::wstring(L"L\\") + pair.name, left));
        ASSERT_TRUE(dir.SetWriteTime(std::wstring(L"L\\") + pair.name, T));
        ASSERT_TRUE(dir.WriteFile(std::wstring(L"R\\") + pair.name, right));
        ASSERT_TRUE(dir.SetWriteTime(std::wstring(L"R\\") + pair.name, pair.rightTime));
    }
    for (SyncDirection direction :
         {SyncDirection::BOTH_EQUAL, SyncDirection::LEFT_LIKE_RIGHT, SyncDirection::RIGHT_LIKE_LEFT}) {
        Run(direction);
        for (const Pair& pair : pairs)
            EXPECT_EQ(StateOf(pair.name), pair.states[static_cast<int>(direction)])
                << "direction " << static_cast<int>(direction) << " " << pair.name;
    }
}

// Tolerance affects only which side is newer, not whether the contents are equal: different bytes
// 2 seconds apart have no newer side and give 16 for BOTH_EQUAL, while 3 seconds apart the left
// wins with 21.
TEST_F(Compare, ByContentWithATwoSecondToleranceNearTimesCountAsTheSame) {
    engine.settings.compareContent = true;
    engine.timeTolerance = 2;
    const std::vector<FileCase> cases = {
        {L"equal", {true, "same", T + 2}, {true, "same", T}, {23, 23, 23}},
        {L"differentLater2", {true, "left", T + 2}, {true, "rght", T}, {16, 20, 22}},
        {L"differentLater3", {true, "left", T + 3}, {true, "rght", T}, {21, 20, 21}},
    };
    WriteCases(cases);
    ExpectStates(cases);
}

TEST_F(Compare, ByContentAFileHeldAgainstReadingStaysUnresolved) {
    engine.settings.compareContent = true;
    const std::vector<FileCase> cases = {{L"held", {true, "same", T + 1}, {true, "same", T}, {16, 16, 16}}};
    WriteCases(cases);
    // The file must be written and timed before it is held, and the hold must last through all
    // three runs. Although the left is a second newer, an unreadable right side leaves 16 in every
    // direction.
    HeldFile held(dir / L"R\\held");
    ASSERT_TRUE(held.IsHeld());
    ExpectStates(cases);
}

TEST_F(Compare, FoldersAndTheirFilesByDirection) {
    ASSERT_TRUE(dir.WriteFile(L"L\\leftDir\\f1", "x"));
    ASSERT_TRUE(dir.WriteFile(L"L\\leftDir\\sub\\f2", "x"));
    // Not the left files' size: written in the same second as one of them, f3 would pair with it
    // as a move, and whether it does would hang on where the second turns.
    ASSERT_TRUE(dir.WriteFile(L"R\\rightDir\\f3", "x3"));
    ASSERT_TRUE(dir.MakeFolder(L"L\\both"));
    ASSERT_TRUE(dir.MakeFolder(L"R\\both"));
    const struct {
        SyncDirection direction;
        int8_t leftDir, leftFiles, rightDir, rightFiles;
    } cases[] = {
        {SyncDirection::BOTH_EQUAL, 3, 21, 2, 19},
        {SyncDirection::LEFT_LIKE_RIGHT, 4, 17, 2, 19},
        {SyncDirection::RIGHT_LIKE_LEFT, 3, 21, 5, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.direction));
        Run(c.direction);
        // Looked up again in each pass, because every run scans anew and references from an
        // earlier one need not stay valid.
        const DiffRecord& leftDir = engine.root.folders.at(DiffNameKey(L"leftDir"));
        const DiffRecord& sub = leftDir.folders.at(DiffNameKey(L"sub"));
        const DiffRecord& rightDir = engine.root.folders.at(DiffNameKey(L"rightDir"));
        EXPECT_EQ(leftDir.state, c.leftDir);
        EXPECT_EQ(sub.state, c.leftDir);
        EXPECT_EQ(leftDir.files.at(DiffNameKey(L"f1")).state, c.leftFiles);
        EXPECT_EQ(sub.files.at(DiffNameKey(L"f2")).state, c.leftFiles);
        EXPECT_EQ(rightDir.state, c.rightDir);
        EXPECT_EQ(rightDir.files.at(DiffNameKey(L"f3")).state, c.rightFiles);
        EXPECT_EQ(engine.root.folders.at(DiffNameKey(L"both")).state, DiffState::FOLDER_BOTH);
        EXPECT_EQ(engine.itemDone, engine.itemTotal);
        // Four folders (leftDir, sub, rightDir, both) and three files; "both" exists on two sides
        // but counts once.
        EXPECT_EQ(engine.itemTotal, 7);
    }
}

TEST_F(Compare, TheWalkClosesFoldersAndClearsTheirMarks) {
    ASSERT_TRUE(dir.WriteFile(L"L\\a\\b\\f", "x"));
    Run(SyncDirection::BOTH_EQUAL);
    DiffRecord& a = engine.root.folders.at(DiffNameKey(L"a"));
    DiffRecord& b = a.folders.at(DiffNameKey(L"b"));
    a.flags |= DiffFlag::EXPANDED | DiffFlag::AGGREGATE_FLAGS;
    b.flags |= DiffFlag::EXPANDED | DiffFlag::HAS_WARNING;
    // The first run already counted the items, and calling CompareFolder directly skips the
    // preparation, so the counter is put back by hand.
    engine.itemDone = 0;
    UnstoppableJob job;
    engine.CompareFolder(engine.root, job);
    EXPECT_EQ(a.flags & (DiffFlag::EXPANDED | DiffFlag::AGGREGATE_FLAGS), 0);
    EXPECT_EQ(b.flags & (DiffFlag::EXPANDED | DiffFlag::AGGREGATE_FLAGS), 0);
    // Clearing the marks must leave the flags that tell which side the folder is on.
    EXPECT_EQ(a.flags & DiffFlag::ON_LEFT, DiffFlag::ON_LEFT);
}

TEST_F(Compare, ProgressIsPublishedOnEntryToEveryFolder) {
    ASSERT_TRUE(dir.WriteFile(L"L\\1", "x"));
    ASSERT_TRUE(dir.WriteFile(L"L\\2", "x"));
    ASSERT_TRUE(dir.WriteFile(L"L\\a\\3", "x"));
    ASSERT_TRUE(dir.WriteFile(L"R\\a\\b\\4", "x"));
    engine.PrepareComparison();
    RecordingJob job;
    engine.ScanAndCompare(job);
    // Folder "a" lies on both sides but is one item: files 1, 2, 3, 4 and folders a, b make 6. The
    // last file is counted in itemDone without a further publication.
    ASSERT_EQ(engine.itemTotal, 6);
    EXPECT_EQ(engine.itemDone, 6);
    // Root: nothing done yet; "a" after the root's two files and itself; "b" after "a"'s file and "b".
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 6}, {3, 6}, {5, 6}};
    EXPECT_EQ(job.published, expected);
}

TEST_F(Compare, StopLeavesTheFolderBeingEnteredUndecided) {
    ASSERT_TRUE(dir.WriteFile(L"L\\top", "x"));
    ASSERT_TRUE(dir.WriteFile(L"L\\a\\inner", "x"));
    engine.PrepareComparison();
    // The scan gets a job of its own, so that its stop checks don't use up the two that are
    // counted for the walk.
    UnstoppableJob scan;
    engine.itemTotal = engine.ScanFolder(engine.root, 0, true, true, scan);
    RecordingJob job(2); // the root is compared, folder "a" is told to stop
    engine.CompareFolder(engine.root, job);
    const DiffRecord& a = engine.root.folders.at(DiffNameKey(L"a"));
    EXPECT_EQ(StateOf(L"top"), DiffState::FILE_COPY_TO_RIGHT);
    // The parent decides a subfolder's state before entering it, so "a" is settled while its file
    // keeps the state from the scan.
    EXPECT_EQ(a.state, DiffState::FOLDER_CREATE_RIGHT);
    EXPECT_EQ(a.files.at(DiffNameKey(L"inner")).state, DiffState::FILE_UNRESOLVED);
    // The stop check comes before publishing: the refused entry into "a" reports nothing, leaving
    // only the root's.
    EXPECT_EQ(job.published.size(), 1u);
}

TEST_F(Compare, NothingToCompareWhenTheScanFoundNothingOrWasStopped) {
    ASSERT_TRUE(dir.WriteFile(L"L\\top", "x"));
    engine.PrepareComparison();
    // The very first check already says stop, so the scan ends with no items although "top" is on
    // disk.
    RecordingJob stopped(1);
    engine.ScanAndCompare(stopped);
    EXPECT_EQ(engine.itemTotal, 0);
    EXPECT_TRUE(engine.root.files.empty());
    EXPECT_TRUE(stopped.published.empty());

    ASSERT_TRUE(DeleteFileW((dir / L"L\\top").c_str()));
    engine.PrepareComparison();
    // This job never stops, so the missing progress here comes from the empty folders alone.
    RecordingJob job;
    engine.ScanAndCompare(job);
    EXPECT_EQ(engine.itemTotal, 0);
    EXPECT_TRUE(job.published.empty());
}
