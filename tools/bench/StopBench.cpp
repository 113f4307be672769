// How long "Stop" takes inside one huge file: a comparison by content of two 8 GB files and a
// sync that copies one, each stopped in the middle of that file, against the time the same work
// takes for 256 MB (4,096 blocks) run to its end in the same run; and inside the scan of a folder of
// 20,000 files, stopped a third of the way into its listing (within 0.1 s). The files are sparse and made by
// the Linux side, so they take no room; the copy is stopped as soon as it has begun, so that it
// writes a few blocks only.
//   StopBench [folder]    (default: benchdata\stop beside the program)
// Exits with 1 when a stop takes longer than its baseline.
#include "tools/bench/BenchFixtures.h"

#include "fs/FilePrimitives.h"
#include "fs/Volume.h"
#include "engine/DiffJob.h"
#include "engine/FolderListing.h"
#include "tests/support/SparseFile.h"
#include "tests/support/UnixTime.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr uint64_t HUGE_SIZE = 8ull << 30;
constexpr uint64_t BASELINE_SIZE = 256ull << 20;

class EndSignal : public IJobReport {
public:
    EndSignal() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~EndSignal() { CloseHandle(event); }
    void JobEnded(int32_t) override { SetEvent(event); }
    HANDLE event;
};

// Runs the job on a job object's worker, stops it once ready() holds, and gives the seconds from
// that moment to the job's end; -1 when the job ended before.
double StoppedJob(DiffEngine& engine, JobMode mode, const std::function<bool()>& ready) {
    EndSignal end;
    DiffJob job(engine);
    if (!job.Start(mode, &end))
        return -1;
    while (!ready()) {
        if (WaitForSingleObject(end.event, 1) == WAIT_OBJECT_0) {
            job.Finish(nullptr);
            return -1;
        }
    }
    const double start = Bench::Seconds();
    job.Stop();
    WaitForSingleObject(end.event, INFINITE);
    const double latency = Bench::Seconds() - start;
    job.Finish(nullptr);
    return latency;
}

void UseFolders(DiffEngine& engine, const std::wstring& left, const std::wstring& right) {
    engine.settings.leftDrive = engine.settings.rightDrive = ClearedDrive(FOLDER_LETTER);
    wcsncpy(engine.settings.leftPath, left.c_str(), 1023);
    wcsncpy(engine.settings.rightPath, right.c_str(), 1023);
}

bool HoldsTemporaryCopy(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool seen = false;
    do
        seen = seen || IsCopyTemporaryName(found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return seen;
}

Bench::Targets targets;

bool Report(const wchar_t* what, double latency, double baseline) {
    const bool met = targets.Check(latency >= 0 && latency <= baseline);
    wprintf(L"  %-44ls stop %7.3f s, baseline %7.3f s, ratio %6.3f (target <= 1)%ls\n", what, latency,
            baseline, baseline > 0 ? latency / baseline : 0.0, met ? L"" : L"  MISSED");
    return met;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Bench::PrintEachLineAtOnce();
    std::wstring base;
    if (argc > 1) {
        base = argv[1];
    } else {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        base = module;
        base = base.substr(0, base.find_last_of(L'\\')) + L"\\benchdata\\stop";
    }
    const std::wstring left = base + L"\\left", right = base + L"\\right";
    DeleteFolderTree(base.c_str());
    CreateDirectoryW((base.substr(0, base.find_last_of(L'\\'))).c_str(), nullptr);
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(left.c_str(), nullptr);
    CreateDirectoryW(right.c_str(), nullptr);
    const FILETIME older = FileTimeFromSeconds(1500000000), newer = FileTimeFromSeconds(1500000600);
    if (!MakeSparseFileFromLinux(left + L"\\huge.bin", HUGE_SIZE, &newer) ||
        !MakeSparseFileFromLinux(right + L"\\huge.bin", HUGE_SIZE, &older) ||
        !MakeSparseFileFromLinux(base + L"\\a.bin", BASELINE_SIZE) ||
        !MakeSparseFileFromLinux(base + L"\\b.bin", BASELINE_SIZE)) {
        wprintf(L"cannot make the sparse files in %ls\n", base.c_str());
        targets.Check(false);
        return targets.Finish();
    }
    wprintf(L"Stop inside one file of %llu GB, against 256 MB done whole\n", HUGE_SIZE >> 30);
    const double compareBaseline =
        Bench::TimeOf([&] { CompareFileContents((base + L"\\a.bin").c_str(), (base + L"\\b.bin").c_str()); });
    DiffEngine compare;
    UseFolders(compare, left, right);
    compare.settings.compareContent = true;
    compare.PrepareComparison();
    const double compareStart = Bench::Seconds();
    // The scan of one file is over at once: a quarter of a second in, the reading has begun.
    const double compareStop =
        StoppedJob(compare, JobMode::COMPARE, [&] { return Bench::Seconds() - compareStart > 0.25; });
    Report(L"content comparison", compareStop, compareBaseline);

    const double copyBaseline =
        Bench::TimeOf([&] { CopyFileWithTimes((base + L"\\a.bin").c_str(), (base + L"\\c.bin").c_str()); });
    DiffEngine sync;
    UseFolders(sync, left, right);
    sync.syncDirection = SyncDirection::RIGHT_LIKE_LEFT;
    sync.PrepareComparison();
    EndSignal compared;
    DiffJob comparison(sync);
    comparison.Start(JobMode::COMPARE, &compared);
    WaitForSingleObject(compared.event, INFINITE);
    comparison.Finish(nullptr);
    const double copyStop = StoppedJob(sync, JobMode::SYNC, [&] { return HoldsTemporaryCopy(right); });
    Report(L"copy", copyStop, copyBaseline);

    // A comparison stopped while the scan lists a folder of 20,000 files: its workers end within
    // one batch of entries, not at the end of the folder.
    const std::wstring many = base + L"\\many", manyLeft = many + L"\\left", manyRight = many + L"\\right";
    CreateDirectoryW(many.c_str(), nullptr);
    CreateDirectoryW(manyLeft.c_str(), nullptr);
    CreateDirectoryW(manyRight.c_str(), nullptr);
    CreateDirectoryW((manyLeft + L"\\folder").c_str(), nullptr);
    for (int f = 0; f < 20000; ++f)
        Bench::WriteFileOfSize(manyLeft + L"\\folder\\f" + std::to_wstring(f), 0, 0, nullptr);
    DiffEngine scan;
    UseFolders(scan, manyLeft, manyRight);
    scan.PrepareComparison();
    const double listingTime = Bench::TimeOf([&] {
        FolderListing listing;
        listing.Read(manyLeft + L"\\folder\\*");
    });
    const double scanStart = Bench::Seconds();
    const double scanStop =
        StoppedJob(scan, JobMode::COMPARE, [&] { return Bench::Seconds() - scanStart > listingTime / 3; });
    wprintf(L"  the folder of 20,000 files is listed in %.3f s; stopped a third of the way in\n",
            listingTime);
    Report(L"scan of a large folder", scanStop, 0.1);

    DeleteFolderTree(base.c_str());
    return targets.Finish();
}
