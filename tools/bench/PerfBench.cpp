// Measures the engine against plain system calls on the same trees, in one run, and fails when a
// ratio misses its target:
//   compare    comparison by time of 2 x 100,000 files through the job body vs. a bare
//              FindFirstFileExW walk of both trees (<= 1.05), and the memory held per entry
//              (<= 250 bytes)
//   tree       a tree of 3,000,000 entries built and laid out; the rows of 1,000,000 nodes
//   smallsync  8,000 small files (about 120 MB) synchronized to an empty side vs. a CopyFileW
//              loop over the same tree (<= 1.2)
//   content    comparison by content and copies of large files vs. plain reads and CopyFileW
//              (<= 1.5 and 1.3: their speed kept)
//   PerfBench [compare|tree|smallsync|content ...]   (all when none is named)
// Fixtures are made once in benchdata\ below the current folder and kept for later runs.
#include "app/FileTypes.h"
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"
#include "tools/bench/BenchFixtures.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {
using namespace Bench;

class BenchEngine : public DiffEngine {
public:
    BenchEngine() { FillExtensionIcons(extensionIcons); }
    ~BenchEngine() override { worker.Wait(); }

    // The job body the worker runs, on this thread: scan and compare (or sync), rows rebuilt.
    void RunJob(JobMode mode) {
        jobMode = mode;
        Mt::LockedFlag running(true);
        Mt::LockedProgress progress;
        Mt::LockedFlag restart;
        JobBody(running, progress, restart);
    }
    void UseFolders(const std::wstring& left, const std::wstring& right) {
        settings.leftDrive.letter = FOLDER_LETTER;
        settings.rightDrive.letter = FOLDER_LETTER;
        wcscpy(settings.leftPath, left.c_str());
        wcscpy(settings.rightPath, right.c_str());
    }
};

// Entries of a tree by the plainest enumeration there is.
int64_t BareWalk(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int64_t count = 0;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (data.cFileName[0] == L'.' &&
                (data.cFileName[1] == 0 || (data.cFileName[1] == L'.' && data.cFileName[2] == 0)))
                continue;
            count += 1 + BareWalk(folder + L"\\" + data.cFileName);
        } else {
            ++count;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

struct Result {
    const wchar_t* name;
    double value;
    double target;
    bool Met() const { return value <= target; }
};
std::vector<Result> results;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each round's ratio, in the order the rounds ran.
void PrintRounds(const wchar_t* order, const std::vector<double>& ratios) {
    wprintf(L"  rounds (%ls, ...):", order);
    for (double ratio : ratios)
        wprintf(L" %.2f", ratio);
    wprintf(L"\n");
}

void Report(const wchar_t* name, double value, double target) {
    results.push_back({name, value, target});
    wprintf(L"  %-52ls %10.3f  (target <= %.2f)%ls\n", name, value, target,
            value <= target ? L"" : L"  MISSED");
}

// --- compare ---------------------------------------------------------------------------------

void BenchCompare(const std::wstring& data) {
    const std::wstring base = data + L"\\compare";
    MakeCompareFixture(base);
    wprintf(L"compare: 2 x 100,000 files by time\n");
    const SIZE_T before = PrivateBytes();
    BenchEngine engine;
    engine.UseFolders(base + L"\\L", base + L"\\R");
    engine.settings.compareContent = false;

    double walk = 1e9, compare = 1e9;
    int64_t walked = 0;
    double perEntry = 0;
    // A first walk warms the caches; then the two alternate, each round in the other order.
    BareWalk(base + L"\\L");
    BareWalk(base + L"\\R");
    std::vector<double> ratios;
    double walkCpu = 1e9, compareCpu = 1e9;
    for (int round = 0; round < 15; ++round) {
        double walkTime = 0, compareTime = 0;
        auto runWalk = [&] {
            const double cpu = CpuSeconds();
            walkTime = TimeOf([&] { walked = BareWalk(base + L"\\L") + BareWalk(base + L"\\R"); });
            walkCpu = std::min(walkCpu, CpuSeconds() - cpu);
        };
        auto runCompare = [&] {
            // Releasing the previous tree is not part of a comparison.
            engine.PrepareComparison();
            const double cpu = CpuSeconds();
            compareTime = TimeOf([&] { engine.RunJob(JOB_COMPARE); });
            compareCpu = std::min(compareCpu, CpuSeconds() - cpu);
        };
        if (round % 2 == 0) {
            runWalk();
            runCompare();
        } else {
            runCompare();
            runWalk();
        }
        walk = std::min(walk, walkTime);
        compare = std::min(compare, compareTime);
        ratios.push_back(compareTime / walkTime);
        if (round == 0)
            perEntry = double(PrivateBytes() - before) / std::max(1, engine.itemTotal);
    }
    // Where the time goes: the scan alone, then the walk and the rows.
    UnstoppableJob job;
    engine.PrepareComparison();
    const double scan =
        TimeOf([&] { engine.itemTotal = engine.ScanFolder(engine.root, 0, true, true, job); });
    const double walkStates = TimeOf([&] { engine.CompareFolder(engine.root, job); });
    const double rows = TimeOf([&] { engine.RebuildRows(true); });
    wprintf(L"  scan %.3f s, comparison walk %.3f s, rows %.3f s\n", scan, walkStates, rows);
    wprintf(L"  bare walk %.3f s (%lld entries), comparison %.3f s (%d entries, %u rows)\n", walk,
            (long long)walked, compare, engine.itemTotal, unsigned(engine.rows.size()));
    // Each round times both in turn under the same load; the median round is the figure.
    wprintf(L"  best of each: %.3f; processor time of this process: walk %.3f s, comparison %.3f s\n",
            compare / walk, walkCpu, compareCpu);
    PrintRounds(L"walk first, comparison first", ratios);
    Report(L"comparison / bare walk (median of 15 rounds)", Median(ratios), 1.05);
    Report(L"bytes held per entry", perEntry, 250);
}

// --- tree ------------------------------------------------------------------------------------

// The least any layout can do: every node's address once into a list.
void PlainListing(const DiffRecord& folder, std::vector<const void*>& list) {
    for (const DiffNode& node : folder.folders) {
        list.push_back(&node);
        PlainListing(node.second, list);
    }
    for (const DiffNode& node : folder.files)
        list.push_back(&node);
}

void BenchTree() {
    wprintf(L"tree: 3,000,000 entries in memory; rows of 1,000,000\n");
    {
        BenchEngine engine;
        const SIZE_T before = PrivateBytes();
        const double built = TimeOf([&] { BuildTree(engine, 3000000); });
        engine.showMode = SHOW_ALL;
        const double laidOut = TimeOf([&] { engine.RebuildRows(true); });
        const double perNode = double(PrivateBytes() - before) / 3000000.0;
        wprintf(L"  built in %.3f s, rows %.3f s (%u rows), %.0f bytes a node\n", built, laidOut,
                unsigned(engine.rows.size()), perNode);
        Report(L"3,000,000-entry tree: bytes a node", perNode, 250);
    }
    BenchEngine engine;
    BuildTree(engine, 1000000);
    engine.showMode = SHOW_ALL;
    double rows = 1e9, plain = 1e9;
    for (int round = 0; round < 3; ++round) {
        rows = std::min(rows, TimeOf([&] { engine.RebuildRows(true); }));
        plain = std::min(plain, TimeOf([&] {
                             std::vector<const void*> list;
                             PlainListing(engine.root, list);
                         }));
    }
    wprintf(L"  rows of 1,000,000 nodes %.3f s, plain listing %.3f s\n", rows, plain);
    Report(L"rows rebuild / plain listing", rows / plain, 4.0);
}

// --- smallsync -------------------------------------------------------------------------------

void MakeSmallFixture(const std::wstring& base) {
    if (Exists(base + L"\\complete"))
        return;
    wprintf(L"making 8,000 small files of about 120 MB in %ls (once)...\n", base.c_str());
    CreateDirectoryW(base.c_str(), nullptr);
    const std::wstring source = base + L"\\source";
    CreateDirectoryW(source.c_str(), nullptr);
    unsigned seed = 12345;
    for (int d = 0; d < 400; ++d) {
        const std::wstring folder = source + L"\\include" + std::to_wstring(d);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (int f = 0; f < 20; ++f) {
            // Sizes from a few hundred bytes to about 60 KB, 15 KB on average, as headers are.
            seed = seed * 1103515245u + 12345u;
            const DWORD size = 200 + (seed >> 8) % 30000;
            WriteFileOfSize(folder + L"\\header" + std::to_wstring(f) + L".h", size, seed, nullptr);
        }
    }
    MarkComplete(base);
}

void CopyLoop(const std::wstring& from, const std::wstring& to) {
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((from + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyLoop(from + L"\\" + name, to + L"\\" + name);
        else
            CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

void BenchSmallSync(const std::wstring& data) {
    const std::wstring base = data + L"\\smallsync";
    MakeSmallFixture(base);
    wprintf(L"smallsync: 8,000 files to an empty side\n");
    const std::wstring source = base + L"\\source", plainTarget = base + L"\\plain",
                       syncTarget = base + L"\\synced";
    double plain = 1e9, sync = 1e9;
    int copied = 0;
    std::vector<double> ratios;
    for (int round = 0; round < 9; ++round) {
        double plainTime = 0, syncTime = 0;
        auto runPlain = [&] {
            DeleteFolderTree(plainTarget.c_str());
            plainTime = TimeOf([&] { CopyLoop(source, plainTarget); });
        };
        auto runSync = [&] {
            DeleteFolderTree(syncTarget.c_str());
            CreateDirectoryW(syncTarget.c_str(), nullptr);
            BenchEngine engine;
            engine.UseFolders(source, syncTarget);
            engine.syncDirection = RIGHT_LIKE_LEFT;
            engine.PrepareComparison();
            engine.RunJob(JOB_COMPARE);
            copied = CountPlannedActions(engine.root)[SyncCounts::COPY_TO_RIGHT];
            syncTime = TimeOf([&] { engine.RunJob(JOB_SYNC); });
        };
        // Each in turn goes first: the one after pays for writing back what the first wrote.
        if (round % 2 == 0) {
            runPlain();
            runSync();
        } else {
            runSync();
            runPlain();
        }
        plain = std::min(plain, plainTime);
        sync = std::min(sync, syncTime);
        ratios.push_back(syncTime / plainTime);
    }
    DeleteFolderTree(plainTarget.c_str());
    DeleteFolderTree(syncTarget.c_str());
    wprintf(L"  CopyFileW loop %.3f s, sync %.3f s (%d files planned)\n", plain, sync, copied);
    wprintf(L"  best of each: %.3f\n", sync / plain);
    PrintRounds(L"loop first, sync first", ratios);
    Report(L"small-file sync / CopyFileW loop (median of 9 rounds)", Median(ratios), 1.2);
}

// --- content ---------------------------------------------------------------------------------

void MakeContentFixture(const std::wstring& base) {
    if (Exists(base + L"\\complete"))
        return;
    wprintf(L"making 2 x 4 files of 128 MB in %ls (once)...\n", base.c_str());
    const FILETIME time = FixedTime();
    CreateDirectoryW(base.c_str(), nullptr);
    for (const wchar_t* side : {L"\\L", L"\\R"}) {
        CreateDirectoryW((base + side).c_str(), nullptr);
        for (int i = 0; i < 4; ++i)
            WriteFileOfSize(base + side + L"\\large" + std::to_wstring(i) + L".bin", 128u << 20, unsigned(i),
                            &time);
    }
    MarkComplete(base);
}

double PlainRead(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<char> block(65536);
    DWORD read = 0;
    double sum = 0;
    while (ReadFile(h, block.data(), DWORD(block.size()), &read, nullptr) && read > 0)
        sum += block[read - 1];
    CloseHandle(h);
    return sum;
}

void BenchContent(const std::wstring& data) {
    const std::wstring base = data + L"\\content";
    MakeContentFixture(base);
    wprintf(L"content: 4 pairs of 128 MB files\n");
    double read = 1e9, compare = 1e9, plainCopy = 1e9, copy = 1e9;
    const std::wstring target = base + L"\\copies";
    for (int round = 0; round < 3; ++round) {
        read = std::min(read, TimeOf([&] {
                            for (int i = 0; i < 4; ++i) {
                                PlainRead(base + L"\\L\\large" + std::to_wstring(i) + L".bin");
                                PlainRead(base + L"\\R\\large" + std::to_wstring(i) + L".bin");
                            }
                        }));
        compare = std::min(compare, TimeOf([&] {
                               BenchEngine engine;
                               engine.UseFolders(base + L"\\L", base + L"\\R");
                               engine.settings.compareContent = true;
                               engine.PrepareComparison();
                               engine.RunJob(JOB_COMPARE);
                           }));
        DeleteFolderTree(target.c_str());
        CreateDirectoryW(target.c_str(), nullptr);
        plainCopy = std::min(plainCopy, TimeOf([&] {
                                 for (int i = 0; i < 4; ++i)
                                     CopyFileW((base + L"\\L\\large" + std::to_wstring(i) + L".bin").c_str(),
                                               (target + L"\\plain" + std::to_wstring(i)).c_str(), FALSE);
                             }));
        copy =
            std::min(copy, TimeOf([&] {
                         for (int i = 0; i < 4; ++i)
                             CopyFileWithTimes((base + L"\\L\\large" + std::to_wstring(i) + L".bin").c_str(),
                                               (target + L"\\copy" + std::to_wstring(i)).c_str());
                     }));
    }
    DeleteFolderTree(target.c_str());
    wprintf(L"  plain read %.3f s, by content %.3f s; CopyFileW %.3f s, copy with times %.3f s\n", read,
            compare, plainCopy, copy);
    Report(L"content comparison / plain read", compare / read, 1.5);
    Report(L"large copy / CopyFileW", copy / plainCopy, 1.3);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> parts;
    for (int i = 1; i < argc; ++i)
        parts.push_back(argv[i]);
    if (parts.empty())
        parts = {L"compare", L"tree", L"smallsync", L"content"};

    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const std::wstring data = std::wstring(current) + L"\\benchdata";
    CreateDirectoryW(data.c_str(), nullptr);

    for (const std::wstring& part : parts) {
        if (part == L"compare")
            BenchCompare(data);
        else if (part == L"tree")
            BenchTree();
        else if (part == L"smallsync")
            BenchSmallSync(data);
        else if (part == L"content")
            BenchContent(data);
        else {
            fwprintf(stderr, L"unknown part: %ls\n", part.c_str());
            return 2;
        }
        fflush(stdout);
    }
    int missed = 0;
    for (const Result& result : results)
        missed += result.Met() ? 0 : 1;
    wprintf(L"%d of %u targets met\n", int(results.size()) - missed, unsigned(results.size()));
    return missed == 0 ? 0 : 1;
}
