// What moves cost and save, each against its baseline in the same run:
//   folder   a folder of 1 GB in 1,000 files copied to an empty side (compared and synchronized,
//            "Make Right Side Equal to Left Side"), then moved into another folder on the left and
//            mirrored again: the second sync renames the folder on the right and must cost at most
//            5 % of the copy.
//   compare  2 x 100,000 files of which 1,000 were moved on the left: the comparison with the
//            pairing within 1.05 times the same comparison without it (processor time, the best of
//            each, run in turns).
//   MoveBench [folder] [compare]    (fixtures made once in benchdata\move beside the program)
// Prints and flushes every figure; exits with 1 when a target is missed, 3 when the program faults.
#include "tools/bench/BenchFixtures.h"

#include "engine/DiffJob.h"
#include "fs/FilePrimitives.h"
#include "fs/Volume.h"
#include "tests/support/FileIdentity.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

Bench::Targets targets;

void Line(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    vwprintf(format, args);
    va_end(args);
    fflush(stdout);
}

void Report(const wchar_t* what, double value, double target) {
    const bool met = value <= target;
    targets.Check(met);
    Line(L"  %-58ls %8.4f (target <= %.2f)%ls\n", what, value, target, met ? L"" : L"  MISSED");
}

LONG WINAPI Faulted(EXCEPTION_POINTERS* info) {
    Line(L"FAULT 0x%08lx: the benchmark crashed\n", info->ExceptionRecord->ExceptionCode);
    ExitProcess(3);
}

class EndSignal : public IJobReport {
public:
    EndSignal() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~EndSignal() { CloseHandle(event); }
    void ActionFailed(const FailedAction&) override { ++failures; }
    void JobEnded(int32_t) override { SetEvent(event); }
    HANDLE event;
    int failures = 0;
};

// One job of the engine on a job object's worker, to its end; its failed actions.
int RunJob(DiffEngine& engine, JobMode mode) {
    EndSignal end;
    DiffJob job(engine);
    if (!job.Start(mode, &end))
        return -1;
    WaitForSingleObject(end.event, INFINITE);
    job.Finish(nullptr);
    return end.failures;
}

void UseFolders(DiffEngine& engine, const std::wstring& left, const std::wstring& right) {
    engine.settings.leftDrive = engine.settings.rightDrive = ClearedDrive(FOLDER_LETTER);
    wcsncpy(engine.settings.leftPath, left.c_str(), 1023);
    wcsncpy(engine.settings.rightPath, right.c_str(), 1023);
    engine.syncDirection = SyncDirection::RIGHT_LIKE_LEFT;
    engine.keepVersions = false;
}

// A comparison and a sync of the right side to the left; the seconds both took.
double Mirror(DiffEngine& engine, int& failures) {
    return Bench::TimeOf([&] {
        engine.PrepareComparison();
        RunJob(engine, JobMode::COMPARE);
        failures = RunJob(engine, JobMode::SYNC);
    });
}

void BenchFolder(const std::wstring& base) {
    const std::wstring left = base + L"\\L", right = base + L"\\R";
    const std::wstring data = left + L"\\Photos";
    if (!Bench::Exists(base + L"\\complete")) {
        Line(L"making 1,000 files of 1 MB in %ls (once)...\n", data.c_str());
        CreateDirectoryW(base.c_str(), nullptr);
        CreateDirectoryW(left.c_str(), nullptr);
        CreateDirectoryW(data.c_str(), nullptr);
        const FILETIME time = Bench::FixedTime();
        for (int f = 0; f < 1000; ++f)
            // Photos differ in size; files all of one size and time could not be told apart.
            Bench::WriteFileOfSize(data + L"\\IMG_" + std::to_wstring(1000 + f) + L".jpg",
                                   DWORD((1 << 20) + 97 * f), unsigned(f), &time);
        Bench::MarkComplete(base);
    }
    // A run cut short leaves the folder moved: put it back first.
    MoveFileW((left + L"\\Archive\\Photos").c_str(), data.c_str());
    RemoveDirectoryW((left + L"\\Archive").c_str());
    DeleteFolderTree(right.c_str());
    CreateDirectoryW(right.c_str(), nullptr);

    DiffEngine engine;
    UseFolders(engine, left, right);
    int copyFailures = 0, moveFailures = 0;
    const double copy = Mirror(engine, copyFailures);
    Line(L"folder of 1 GB in 1,000 files: copied to an empty side in %.3f s (%d failed)\n", copy,
         copyFailures);
    CreateDirectoryW((left + L"\\Archive").c_str(), nullptr);
    if (!MoveFileW(data.c_str(), (left + L"\\Archive\\Photos").c_str())) {
        Line(L"  FAIL: cannot move the folder on the left\n");
        targets.Check(false);
        return;
    }
    const FileIdentity before = IdentityOf(right + L"\\Photos");
    const double move = Mirror(engine, moveFailures);
    // The same folder, not a copy of it.
    const bool renamed = before.Known() && before == IdentityOf(right + L"\\Archive\\Photos") &&
                         !Bench::Exists(right + L"\\Photos");
    Line(L"  moved into another folder on the left, mirrored in %.3f s (%d failed, %ls)\n", move,
         moveFailures, renamed ? L"renamed on the right" : L"NOT RENAMED");
    Report(L"mirror of the moved folder / its copy", move / copy, 0.05);
    if (!renamed || copyFailures || moveFailures) {
        Line(L"  FAIL: the mirror did not end with the folder renamed\n");
        targets.Check(false);
    }
    MoveFileW((left + L"\\Archive\\Photos").c_str(), data.c_str());
    RemoveDirectoryW((left + L"\\Archive").c_str());
    DeleteFolderTree(right.c_str());
}

// Moves file0 of every folder on the left into one folder, or back.
bool MoveThousand(const std::wstring& left, bool away) {
    CreateDirectoryW((left + L"\\moved").c_str(), nullptr);
    bool all = true;
    for (int d = 0; d < 1000; ++d) {
        const std::wstring home = left + L"\\folder" + std::to_wstring(d) + L"\\file0.txt";
        const std::wstring moved = left + L"\\moved\\from" + std::to_wstring(d) + L".txt";
        all = MoveFileW(away ? home.c_str() : moved.c_str(), away ? moved.c_str() : home.c_str()) && all;
    }
    if (!away)
        RemoveDirectoryW((left + L"\\moved").c_str());
    return all;
}

void BenchCompare(const std::wstring& base) {
    Bench::MakeCompareFixture(base, true);
    const std::wstring left = base + L"\\L", right = base + L"\\R";
    MoveThousand(left, false); // a run cut short left them moved
    if (!MoveThousand(left, true)) {
        Line(L"  FAIL: cannot move the files on the left\n");
        targets.Check(false);
        return;
    }
    DiffEngine engine;
    UseFolders(engine, left, right);
    double with = 1e9, without = 1e9;
    SyncCounts paired, plain;
    for (int round = 0; round < 10; ++round) {
        engine.pairMoves = (round % 2 == 0) == (round < 5);
        // The processor time of the process, worker included: the machine's other work does not
        // count into it as it does into the clock.
        const double start = Bench::CpuSeconds();
        engine.PrepareComparison();
        RunJob(engine, JobMode::COMPARE);
        const double time = Bench::CpuSeconds() - start;
        (engine.pairMoves ? with : without) = std::min(engine.pairMoves ? with : without, time);
        (engine.pairMoves ? paired : plain) = CountPlannedActions(engine.root);
    }
    MoveThousand(left, false);
    Line(L"2 x 100,000 files, 1,000 moved on the left: comparison %.3f s of processor time with the pairing "
         L"(%d moves), %.3f s "
         L"without (%d copies, %d deletions)\n",
         with, paired[SyncCounts::MOVE_FILE_RIGHT], without, plain[SyncCounts::COPY_TO_RIGHT],
         plain[SyncCounts::DELETE_FILE_RIGHT]);
    Report(L"comparison with the pairing / without", with / without, 1.05);
    if (paired[SyncCounts::MOVE_FILE_RIGHT] != 1000) {
        Line(L"  FAIL: the pairing did not find the 1,000 moves\n");
        targets.Check(false);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Bench::PrintEachLineAtOnce();
    SetUnhandledExceptionFilter(Faulted);
    bool folder = argc < 2, compare = argc < 2;
    for (int i = 1; i < argc; ++i) {
        folder |= std::wstring(argv[i]) == L"folder";
        compare |= std::wstring(argv[i]) == L"compare";
    }
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring base = module;
    base = base.substr(0, base.find_last_of(L'\\')) + L"\\benchdata";
    CreateDirectoryW(base.c_str(), nullptr);
    base += L"\\move";
    CreateDirectoryW(base.c_str(), nullptr);
    if (folder)
        BenchFolder(base + L"\\photos");
    if (compare)
        BenchCompare(base + L"\\tree");
    return targets.Finish();
}
