// The scan's listings made by the listing helper (pvlist.exe) in processes of their own: the tree
// is the one a scan in this process makes, whatever the helper does.
#include "engine/DiffEngine.h"

#include "tests/engine/EngineSides.h"
#include "tests/engine/SequentialScan.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Folders listed on each side of the fixture: the root and its sub-folders.
constexpr size_t FOLDERS_A_SIDE = 6;

class ListingHelper : public testing::Test {
protected:
    TempDir dir;
    DiffEngine engine;
    UnstoppableJob job;

    void SetUp() override {
        ASSERT_TRUE(UseFoldersLR(dir, engine.settings));
        // Equal, newer, one-sided entries and a folder deeper down, on both sides.
        for (const wchar_t* side : {L"L\\", L"R\\"}) {
            const std::wstring s = side;
            ASSERT_TRUE(dir.WriteFile(s + L"same.txt", "same"));
            ASSERT_TRUE(dir.SetWriteTime(s + L"same.txt", 1500000000));
            ASSERT_TRUE(dir.WriteFile(s + L"a\\b\\deep.txt", s == L"L\\" ? "left" : "right"));
            ASSERT_TRUE(dir.MakeFolder(s + L"empty"));
            ASSERT_TRUE(dir.WriteFile(s + L"c\\only_" + s.substr(0, 1) + L".txt", "one"));
            ASSERT_TRUE(dir.WriteFile(s + L"d\\\u00e9t\u00e9 \u65e5\u672c.txt", "names"));
        }
        for (int f = 0; f < 2100; ++f)
            ASSERT_TRUE(dir.WriteFile(L"L\\a\\many" + std::to_wstring(f), ""));
        ASSERT_TRUE(dir.SetWriteTime(L"R\\same.txt", 1600000000));
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"PV_HOSTILE_LISTER", nullptr);
        SetEnvironmentVariableW(L"PV_HOSTILE_ASKED", nullptr);
    }

    int32_t Scan(const wchar_t* helper) {
        engine.listingHelper = helper;
        engine.listedBeforeHelper = 0;
        engine.PrepareComparison();
        return engine.ScanTree(job);
    }
};

// The child processes of this one, by the program's file name.
size_t ChildrenNamed(const wchar_t* name) {
    Sys::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    size_t count = 0;
    for (bool more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId() && _wcsicmp(entry.szExeFile, name) == 0)
            ++count;
    return count;
}

TEST_F(ListingHelper, ListsEveryFolderOfBothSidesToTheTreeOfAScanInThisProcess) {
    const int32_t count = Scan(L"pvlist.exe");
    EXPECT_EQ(engine.helperListed, 2 * FOLDERS_A_SIDE);
    ExpectSequentialScanAgrees(engine, count);
    EXPECT_EQ(ChildrenNamed(L"pvlist.exe"), 0u);
}

TEST_F(ListingHelper, AMissingHelperOrOneThatFailsOrLiesGivesTheSameTree) {
    struct Case {
        const wchar_t* helper;
        const wchar_t* behaviour; // PV_HOSTILE_LISTER
        size_t honest;            // folders a helper answers before it misbehaves
    };
    const Case cases[] = {
        {L"pv_no_such_lister.exe", L"", 0},
        {L"pv_hostilelister.exe", L"killed:0", 0},
        {L"pv_hostilelister.exe", L"killed:2", 2},
        {L"pv_hostilelister.exe", L"garbage:1", 1},
        {L"pv_hostilelister.exe", L"huge-count:2", 2},
        {L"pv_hostilelister.exe", L"long-name:1", 1},
        {L"pv_hostilelister.exe", L"nul-name:2", 2},
        {L"pv_hostilelister.exe", L"wrong-count:1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.helper) + L" " + c.behaviour));
        SetEnvironmentVariableW(L"PV_HOSTILE_LISTER", c.behaviour);
        const int32_t count = Scan(c.helper);
        // Two sides of two helpers each; every one of them misbehaves before its side is listed.
        EXPECT_LE(engine.helperListed, 4 * c.honest);
        ExpectSequentialScanAgrees(engine, count);
        EXPECT_EQ(ChildrenNamed(c.helper), 0u);
    }
}

TEST_F(ListingHelper, StopWhileTheScanWaitsForTheHelperEndsIt) {
    // The helper never answers: only the stop ends the scan, and it ends the helper too.
    class StopOnce : public IJobControl {
    public:
        bool KeepRunning() override { return !stopped; }
        bool StopAsked() const override { return stopped; }
        void PublishProgress(int32_t, int32_t) override {}
        std::atomic<bool> stopped{false};
    } stop;
    SetEnvironmentVariableW(L"PV_HOSTILE_LISTER", L"hang:0");
    // Each helper tells it was asked and hangs; the stop comes once both are.
    const std::wstring asked = L"pv_listing_asked_" + std::to_wstring(GetCurrentProcessId());
    Sys::UniqueKernelHandle bothAsked(CreateSemaphoreW(nullptr, 0, 2, asked.c_str()));
    ASSERT_TRUE(bothAsked);
    SetEnvironmentVariableW(L"PV_HOSTILE_ASKED", asked.c_str());
    std::thread stopper([&stop, &bothAsked] {
        for (int helper = 0; helper < 2; ++helper)
            WaitForSingleObject(bothAsked.get(), INFINITE);
        stop.stopped = true;
    });
    engine.listingHelper = L"pv_hostilelister.exe";
    engine.listedBeforeHelper = 0;
    engine.PrepareComparison();
    EXPECT_EQ(engine.ScanTree(stop), 0);
    // A scan that ended without waiting for both helpers has the stopper go too.
    ReleaseSemaphore(bothAsked.get(), 2, nullptr);
    stopper.join();
    EXPECT_EQ(ChildrenNamed(L"pv_hostilelister.exe"), 0u);
    EXPECT_TRUE(engine.root.files.empty());
}

} // namespace
