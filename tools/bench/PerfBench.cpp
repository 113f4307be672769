// Measures the engine against plain system calls on the same trees, in one run, and fails when a
// ratio misses its target:
//   compare    comparison by time of 2 x 100,000 files through the job body vs. a bare
//              FindFirstFileExW walk of one tree after the other (<= 0.65: the scan lists both
//              sides at once) and vs. the same walk of both trees at once on two threads
//              (<= 1.05), and the memory held per entry (<= 250 bytes)
//   tree       a tree of 3,000,000 entries built and laid out; the rows of 1,000,000 nodes
//   smallsync  8,000 small files (about 120 MB) synchronized to an empty side vs. a CopyFileW
//              loop over the same tree (<= 1.2)
//   content    comparison by content and copies of large files vs. plain reads and CopyFileW
//              (<= 1.5 and 1.3: their speed kept), and the copies vs. a bare loop of 1 MB reads
//              and writes, both with the written files flushed to disk (<= 1.25)
//   smallcontent  comparison by content of 2 x 20,000 small equal files vs. a bare loop that
//              lists both trees and opens, reads and compares every pair (<= 1.3)
//   history    comparison of the same 2 x 100,000 files with the sync history (read, matched and
//              written anew) vs. without it (<= 1.10), and the history file's bytes per entry
//              besides the names (<= 40)
//   PerfBench [compare|tree|smallsync|content|smallcontent|history ...]   (all when none is named)
// Fixtures are made once in benchdata\ below the current folder and kept for later runs.
#include "app/RowModel.h"
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"
#include "tools/bench/BenchFixtures.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {
using namespace Bench;

// An engine with the rows a window lays out of its tree.
class BenchSides {
public:
    DiffEngine engine;
    // Members are initialized in the order they are declared, so the engine has to stand above the
    // model that is built from it.
    RowModel model{engine};
    BenchSides() { FillExtensionIcons(model.extensionIcons); }

    // The job body the worker runs, on this thread: scan and compare (or sync), then the rows the
    // window lays out at the job's end.
    void RunJob(JobMode mode) {
        // The rows are cleared before the job changes the tree and laid out again after it, so a
        // time taken around this method covers the clearing, the job and the layout together. The
        // flag starts true and nothing in this method clears it while the job runs.
        model.Clear();
        Mt::LockedFlag running(true);
        Mt::LockedProgress progress;
        LockedJobControl control(running, progress);
        engine.RunJob(mode, control);
        model.Rebuild();
    }
    // Sets where the two sides are and nothing else: direction, comparison by content and history
    // keep their values, so a caller may set them before or after this call.
    void UseFolders(const std::wstring& left, const std::wstring& right) {
        engine.settings.leftDrive.letter = FOLDER_LETTER;
        engine.settings.rightDrive.letter = FOLDER_LETTER;
        wcscpy(engine.settings.leftPath, left.c_str());
        wcscpy(engine.settings.rightPath, right.c_str());
    }
};

// One tally for the whole run: Report adds to it from each part, and wmain takes the exit code
// from it.
Bench::Targets targets;

// Sorts a copy of its own, so the caller's list keeps the order of its rounds. It takes the
// element at size / 2: the eighth smallest of 15, the fifth smallest of 8 (the upper of the two
// middle ones). An empty list gives 0.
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

// A value equal to the target meets it. A ratio that is not a number (0 / 0) compares false and
// counts as missed. Callers without a valid figure pass 1e9, which misses whatever the target is.
void Report(const wchar_t* name, double value, double target) {
    targets.Check(value <= target);
    wprintf(L"  %-52ls %10.3f  (target <= %.2f)%ls\n", name, value, target,
            value <= target ? L"" : L"  MISSED");
}

// --- compare ---------------------------------------------------------------------------------

// The listing alone, as the scan's workers list, without the merge: the floor of the scan.
int64_t ListingWalk(const std::wstring& folder, FolderListing& listing) {
    listing.Read(folder + L"\\*");
    // The recursive calls read into the same listing, so the subfolder names are copied out first
    // and the descent starts after the last entry of this folder has been used. Descending inside
    // the loop would change the listing under it.
    std::vector<std::wstring> subs;
    int64_t count = 0;
    for (size_t i = 0; i < listing.Count(); ++i) {
        const FolderListing::Entry& entry = listing.At(i);
        const wchar_t* name = listing.NameOf(entry);
        // Skips "." and "..", which would otherwise send the recursion back into the same folder
        // or its parent. A name such as ".git" passes, since its second character is neither the
        // end nor a dot.
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0)))
            continue;
        // Folders count as well as files, as in BareWalk: one side of the compare fixture gives
        // 1,000 + 100,000 = 101,000.
        ++count;
        if (entry.attrib & FILE_ATTRIBUTE_DIRECTORY)
            subs.push_back(name);
    }
    for (const std::wstring& sub : subs)
        count += ListingWalk(folder + L"\\" + sub, listing);
    return count;
}

// Times three runs in each round (a walk of one side after the other, both walks at once, the
// comparison) and judges the median of the ratios formed within a round. The best times are
// printed for information and decide no target. After the rounds the phases of a comparison are
// timed singly to show where its time goes.
void BenchCompare(const std::wstring& data) {
    const std::wstring base = data + L"\\compare";
    MakeCompareFixture(base);
    wprintf(L"compare: 2 x 100,000 files by time\n");
    // Read before the engine exists, so the difference taken in the first round includes the
    // engine itself, its tree and the rows.
    const SIZE_T before = PrivateBytes();
    BenchSides sides;
    sides.UseFolders(base + L"\\L", base + L"\\R");
    sides.engine.settings.compareContent = false;

    // Best times start at 1e9 seconds, longer than any run, so the first round replaces them.
    double walk = 1e9, together = 1e9, compare = 1e9;
    int64_t walked = 0;
    double perEntry = 0;
    // A first walk warms the caches; then the three take turns, each round in another order.
    BareWalk(base + L"\\L");
    BareWalk(base + L"\\R");
    std::vector<double> ratios, togetherRatios;
    double walkCpu = 1e9, compareCpu = 1e9;
    for (int round = 0; round < 15; ++round) {
        // Declared outside the three lambdas because the ratios need all three times once the
        // round is over, whichever ran first.
        double walkTime = 0, togetherTime = 0, compareTime = 0;
        auto runWalk = [&] {
            const double cpu = CpuSeconds();
            walkTime = TimeOf([&] { walked = BareWalk(base + L"\\L") + BareWalk(base + L"\\R"); });
            walkCpu = std::min(walkCpu, CpuSeconds() - cpu);
        };
        auto runTogether = [&] {
            togetherTime = TimeOf([&] { BareWalkBoth(base + L"\\L", base + L"\\R"); });
        };
        auto runCompare = [&] {
            // Releasing the previous tree is not part of a comparison.
            sides.engine.PrepareComparison();
            // Processor time is summed over all threads of the process, so this figure can exceed
            // the clock time when work runs side by side.
            const double cpu = CpuSeconds();
            compareTime = TimeOf([&] { sides.RunJob(JobMode::COMPARE); });
            compareCpu = std::min(compareCpu, CpuSeconds() - cpu);
        };
        // Round 0 runs walk, together, compare; round 1 together, compare, walk; round 2 compare,
        // walk, together. Fifteen rounds give each order five times, so the number of rounds
        // should stay a multiple of three.
        const std::function<void()> runs[] = {runWalk, runTogether, runCompare};
        for (int turn = 0; turn < 3; ++turn)
            runs[(round + turn) % 3]();
        walk = std::min(walk, walkTime);
        together = std::min(together, togetherTime);
        compare = std::min(compare, compareTime);
        ratios.push_back(compareTime / walkTime);
        togetherRatios.push_back(compareTime / togetherTime);
        // Sampled in the first round alone, where the comparison has the last turn: its tree and
        // rows are alive and no earlier comparison has left memory behind. At 100,000 entries the
        // target of 250 bytes allows 25,000,000 bytes. The max keeps an empty result from dividing
        // by zero.
        if (round == 0)
            perEntry = double(PrivateBytes() - before) / std::max(1, sides.engine.itemTotal);
    }
    // Where the time goes: the scan alone, then the walk and the rows.
    UnstoppableJob job;
    // The phases below go in the order of a job, each using what the one before left in the tree:
    // the scan fills it, the comparison walk sets the states, the rows are laid out from it.
    // Reordering them would time work on an unfinished tree.
    sides.engine.PrepareComparison();
    const double scan = TimeOf([&] { sides.engine.itemTotal = sides.engine.ScanTree(job); });
    const double walkStates = TimeOf([&] { sides.engine.CompareFolder(sides.engine.root, job); });
    const double rows = TimeOf([&] { sides.model.Rebuild(); });
    FolderListing listing;
    // Reads both sides through one FolderListing, one side after the other. The counts are
    // dropped, since the time is all that is wanted.
    const double listed = TimeOf([&] {
        ListingWalk(base + L"\\L", listing);
        ListingWalk(base + L"\\R", listing);
    });
    // The second scan has to start from an empty tree again. The rows laid out above belong to the
    // earlier tree; below, just their number is printed.
    sides.engine.PrepareComparison();
    const double sequential = TimeOf([&] { sides.engine.ScanFolder(sides.engine.root, 0, true, true, job); });
    wprintf(L"  scan %.3f s, comparison walk %.3f s, rows %.3f s; the listing alone %.3f s, the scan with "
            L"both sides listed on this thread %.3f s\n",
            scan, walkStates, rows, listed, sequential);
    wprintf(L"  bare walk %.3f s (%lld entries), both trees at once %.3f s, comparison %.3f s (%d entries, "
            L"%u rows)\n",
            walk, (long long)walked, together, compare, sides.engine.itemTotal,
            unsigned(sides.model.rows.size()));
    // Each round times both in turn under the same load; the median round is the figure.
    wprintf(L"  best of each: %.3f; processor time of this process: walk %.3f s, comparison %.3f s\n",
            compare / walk, walkCpu, compareCpu);
    PrintRounds(L"to the walk, turns rotating", ratios);
    PrintRounds(L"to both at once, turns rotating", togetherRatios);
    Report(L"comparison / bare walk of one tree after the other (median)", Median(ratios), 0.65);
    Report(L"comparison / bare walk of both trees at once (median)", Median(togetherRatios), 1.05);
    Report(L"bytes held per entry", perEntry, 250);
}

// --- history ---------------------------------------------------------------------------------

// Bytes of the names of every entry below the folder, as the history stores them.
uint64_t NameBytes(const DiffRecord& folder, uint64_t& entries) {
    // Two bytes a character, without the terminator: "file12.txt" has 10 characters and adds 20.
    // Files are descended into like folders; a record with empty maps adds nothing. The entry
    // count is added to and never reset here, so the caller has to start it at 0.
    uint64_t bytes = 0;
    for (const DiffTree* map : {&folder.files, &folder.folders})
        for (const DiffNode& node : *map) {
            bytes += 2 * wcslen(node.first.name);
            ++entries;
            bytes += NameBytes(node.second, entries);
        }
    return bytes;
}

void BenchHistory(const std::wstring& data) {
    // The same folder as in BenchCompare, so whichever part runs first makes the fixture and the
    // other finds it ready.
    const std::wstring base = data + L"\\compare";
    MakeCompareFixture(base);
    wprintf(L"history: 2 x 100,000 files by time, Make Both Sides Equal with and without the history\n");
    const std::wstring historyFolder = data + L"\\history";
    CreateDirectoryW(historyFolder.c_str(), nullptr);
    // Two engines with equal folders and direction; the history folder given to one of them below
    // is their one difference in settings, so the ratio shows what the history costs.
    BenchSides plain, kept;
    for (BenchSides* sides : {&plain, &kept}) {
        sides->UseFolders(base + L"\\L", base + L"\\R");
        sides->engine.syncDirection = SyncDirection::BOTH_EQUAL;
    }
    kept.engine.history.folder = historyFolder;
    // The first comparison writes the history that every later one reads, matches and writes.
    kept.engine.PrepareComparison();
    kept.RunJob(JobMode::COMPARE);
    // The engine without a history gets its untimed comparison too, so both enter the first round
    // with one comparison behind them.
    plain.engine.PrepareComparison();
    plain.RunJob(JobMode::COMPARE);

    std::vector<double> ratios;
    double without = 1e9, with = 1e9;
    for (int round = 0; round < 11; ++round) {
        double withoutTime = 0, withTime = 0;
        // Preparing, which releases the previous tree, stays outside the timed span on both sides
        // of the ratio.
        auto runWithout = [&] {
            plain.engine.PrepareComparison();
            withoutTime = TimeOf([&] { plain.RunJob(JobMode::COMPARE); });
        };
        auto runWith = [&] {
            kept.engine.PrepareComparison();
            withTime = TimeOf([&] { kept.RunJob(JobMode::COMPARE); });
        };
        // Eleven rounds alternate who goes first: six times the run without the history, five
        // times the one with it.
        if (round % 2 == 0) {
            runWithout();
            runWith();
        } else {
            runWith();
            runWithout();
        }
        without = std::min(without, withoutTime);
        with = std::min(with, withTime);
        ratios.push_back(withTime / withoutTime);
    }
    uint64_t entries = 0;
    const uint64_t names = NameBytes(kept.engine.root, entries);
    // Starts as zeros, so a file whose attributes cannot be read has size 0. Subtracting the names
    // from it below then wraps round to a huge unsigned number, and the target is missed instead
    // of met by chance.
    WIN32_FILE_ATTRIBUTE_DATA file = {};
    GetFileAttributesExW(kept.engine.history.path.c_str(), GetFileExInfoStandard, &file);
    const uint64_t size = (uint64_t(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
    // A comparison that did not use its history has less to do and could meet the target for the
    // wrong reason. When this is false, 1e9 is reported in place of the median.
    const bool used = kept.engine.history.note.empty() && kept.engine.history.Loaded();
    wprintf(L"  without %.3f s, with %.3f s (best of each %.3f); history file %llu bytes for %llu entries, "
            L"%llu of them names%ls\n",
            without, with, with / without, (unsigned long long)size, (unsigned long long)entries,
            (unsigned long long)names, used ? L"" : L"; NOT USED");
    PrintRounds(L"without first, with first", ratios);
    Report(L"comparison with history / without (median of 11)", used ? Median(ratios) : 1e9, 1.10);
    // The names depend on the user's files, so they are taken off and the format's own cost is
    // judged: at 100,000 entries the target allows 4,000,000 bytes beyond them.
    Report(L"history bytes per entry besides the names",
           entries ? double(size - names) / double(entries) : 1e9, 40);
}

// --- tree ------------------------------------------------------------------------------------

void BenchTree() {
    wprintf(L"tree: 3,000,000 entries in memory; rows of 1,000,000\n");
    {
        // The block ends the life of this tree before the second one is built, so the timings
        // below do not run beside 3,000,000 nodes still in memory.
        BenchSides sides;
        // Read after the engine exists, unlike in BenchCompare: the difference covers the tree and
        // its rows without the engine's fixed part.
        const SIZE_T before = PrivateBytes();
        const double built = TimeOf([&] { BuildTree(sides.engine, 3000000); });
        sides.model.showMode = ShowMode::SHOW_ALL;
        const double laidOut = TimeOf([&] { sides.model.Rebuild(); });
        // BuildTree makes whole folders of 1,001 nodes: 2,998 of them, 3,000,998 nodes in all.
        // Dividing by 3,000,000 overstates the figure by less than a thousandth.
        const double perNode = double(PrivateBytes() - before) / 3000000.0;
        wprintf(L"  built in %.3f s, rows %.3f s (%u rows), %.0f bytes a node\n", built, laidOut,
                unsigned(sides.model.rows.size()), perNode);
        Report(L"3,000,000-entry tree: bytes a node", perNode, 250);
    }
    BenchSides sides;
    // Comes to 1,000 folders of 1,001 nodes each, 1,001,000 in all. Both timings below run over
    // this one tree.
    BuildTree(sides.engine, 1000000);
    sides.model.showMode = ShowMode::SHOW_ALL;
    double rows = 1e9, plain = 1e9;
    for (int round = 0; round < 3; ++round) {
        rows = std::min(rows, TimeOf([&] { sides.model.Rebuild(); }));
        // The list is made anew within the timed span, so its growth counts as part of the plain
        // listing, and no round profits from memory reserved by the one before.
        plain = std::min(plain, TimeOf([&] {
                             std::vector<const void*> list;
                             PlainListing(sides.engine.root, list);
                         }));
    }
    wprintf(L"  rows of 1,000,000 nodes %.3f s, plain listing %.3f s\n", rows, plain);
    Report(L"rows rebuild / plain listing", rows / plain, 4.0);
}

// --- smallsync -------------------------------------------------------------------------------

void MakeSmallFixture(const std::wstring& base) {
    // The marker is written last, so its presence means that the loops below ran to their end.
    // Without it everything is made again over what is there: a folder that exists stays, a file
    // is overwritten.
    if (Exists(base + L"\\complete"))
        return;
    wprintf(L"making 8,000 small files of about 120 MB in %ls (once)...\n", base.c_str());
    CreateDirectoryW(base.c_str(), nullptr);
    const std::wstring source = base + L"\\source";
    CreateDirectoryW(source.c_str(), nullptr);
    // A fixed start gives the same sizes and contents wherever the fixture is made, which keeps
    // runs on different machines comparable.
    unsigned seed = 12345;
    for (int d = 0; d < 400; ++d) {
        const std::wstring folder = source + L"\\include" + std::to_wstring(d);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (int f = 0; f < 20; ++f) {
            // Sizes from a few hundred bytes to about 60 KB, 15 KB on average, as headers are.
            seed = seed * 1103515245u + 12345u;
            // Gives 200 to 30,199 bytes; 8,000 files averaging about 15,200 come to about 120 MB.
            // The shift drops the lowest bits, which repeat after a short period in a generator of
            // this kind.
            const DWORD size = 200 + (seed >> 8) % 30000;
            WriteFileOfSize(folder + L"\\header" + std::to_wstring(f) + L".h", size, seed, nullptr);
        }
    }
    MarkComplete(base);
}

// Copies a tree depth first with one CopyFileW a file. The target folder is made before anything
// goes into it, since CopyFileW creates no folders; a folder that exists already does no harm,
// because the result is not looked at.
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

// Copies the same source to an empty target twice a round, once by the plain loop and once by the
// engine, and judges the median of the nine ratios.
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
            // Deleting the last round's copy is not timed. The loop makes its target folder
            // itself, within its time.
            DeleteFolderTree(plainTarget.c_str());
            plainTime = TimeOf([&] { CopyLoop(source, plainTarget); });
        };
        auto runSync = [&] {
            DeleteFolderTree(syncTarget.c_str());
            // The comparison needs an existing, empty right side, so that all of the source is
            // planned as copies.
            CreateDirectoryW(syncTarget.c_str(), nullptr);
            BenchSides sides;
            sides.UseFolders(source, syncTarget);
            sides.engine.syncDirection = SyncDirection::RIGHT_LIKE_LEFT;
            sides.engine.PrepareComparison();
            // The comparison only makes the plan and stays outside the timed span; the sync after
            // it carries the plan out. The planned copies are counted between the two, before the
            // sync works through the tree.
            sides.RunJob(JobMode::COMPARE);
            copied = CountPlannedActions(sides.engine.root)[SyncCounts::COPY_TO_RIGHT];
            syncTime = TimeOf([&] { sides.RunJob(JobMode::SYNC); });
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
    // The index is the seed on both sides, so large0 holds the same bytes left and right while
    // large0 and large1 differ. Equal pairs make a comparison by content read to the end, where a
    // difference could stop it early.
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
    // Reads in blocks of 64 KB, 2,048 of them for a file of 128 MB.
    std::vector<char> block(65536);
    DWORD read = 0;
    double sum = 0;
    // End of file shows as a successful read of 0 bytes. Testing for it first also keeps the index
    // read - 1 valid.
    while (ReadFile(h, block.data(), DWORD(block.size()), &read, nullptr) && read > 0)
        sum += block[read - 1];
    CloseHandle(h);
    return sum;
}

// The plainest copy of a large file: 1 MB blocks read and written in turn.
void BlockCopy(const std::wstring& from, const std::wstring& to) {
    HANDLE in = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE out =
        CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Static, so the buffer is allocated and cleared once and not within each timed copy. All
    // calls share it, so two copies must not run at the same time.
    static std::vector<char> block(1 << 20);
    DWORD read = 0, written = 0;
    // The condition does all the work: one block is read and written each time it is evaluated.
    // End of file, a failed call and a short write all end the loop, and the handles that did open
    // are closed after it.
    while (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
           ReadFile(in, block.data(), DWORD(block.size()), &read, nullptr) && read > 0 &&
           WriteFile(out, block.data(), read, &written, nullptr) && written == read) {
    }
    if (in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
}

// Writes still in memory are not a finished copy: the file's data goes to disk, whoever wrote it.
void FlushToDisk(const std::wstring& path) {
    // Write access is asked for although nothing is written: FlushFileBuffers needs a handle that
    // has it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    FlushFileBuffers(h);
    CloseHandle(h);
}

void BenchLargeCopy(const std::wstring& base) {
    const std::wstring target = base + L"\\copies";
    // A run cut short may have left copies here, so the folder is emptied before the first pair is
    // made.
    DeleteFolderTree(target.c_str());
    CreateDirectoryW(target.c_str(), nullptr);
    // Makes four copies named prefix0 to prefix3 and returns the seconds for all of them. The
    // prefix starts with the backslash that joins it to the target folder. Each flush lies within
    // the timed span, so neither way of copying leaves its disk writes for the other to pay.
    auto copyAll = [&](const wchar_t* prefix,
                       const std::function<void(const std::wstring&, const std::wstring&)>& copy) {
        return TimeOf([&] {
            for (int i = 0; i < 4; ++i) {
                const std::wstring to = target + prefix + std::to_wstring(i);
                copy(base + L"\\L\\large" + std::to_wstring(i) + L".bin", to);
                FlushToDisk(to);
            }
        });
    };
    // Each in turn goes first; a first pair of copies, not timed, makes the destinations, so that
    // every timed round overwrites as the others do.
    copyAll(L"\\block", BlockCopy);
    copyAll(L"\\copy", [](const std::wstring& from, const std::wstring& to) {
        CopyFileWithTimes(from.c_str(), to.c_str());
    });
    std::vector<double> ratios;
    double plain = 1e9, copy = 1e9;
    for (int round = 0; round < 8; ++round) {
        double plainTime = 0, copyTime = 0;
        auto runPlain = [&] { plainTime = copyAll(L"\\block", BlockCopy); };
        auto runCopy = [&] {
            copyTime = copyAll(L"\\copy", [](const std::wstring& from, const std::wstring& to) {
                CopyFileWithTimes(from.c_str(), to.c_str());
            });
        };
        // Eight rounds give each way of copying the first turn four times.
        if (round % 2 == 0) {
            runPlain();
            runCopy();
        } else {
            runCopy();
            runPlain();
        }
        plain = std::min(plain, plainTime);
        copy = std::min(copy, copyTime);
        ratios.push_back(copyTime / plainTime);
    }
    DeleteFolderTree(target.c_str());
    wprintf(L"  1 MB block loop %.3f s, copy with times %.3f s (4 x 128 MB, each flushed)\n", plain, copy);
    wprintf(L"  best of each: %.3f\n", copy / plain);
    PrintRounds(L"loop first, copy first", ratios);
    // The flushes make single rounds swing by a fifth on a busy disk; the median of eight holds.
    Report(L"large copy / 1 MB block loop, flushed (median of 8)", Median(ratios), 1.25);
}

void BenchContent(const std::wstring& data) {
    const std::wstring base = data + L"\\content";
    MakeContentFixture(base);
    wprintf(L"content: 4 pairs of 128 MB files\n");
    double read = 1e9, compare = 1e9, plainCopy = 1e9, copy = 1e9;
    const std::wstring target = base + L"\\copies";
    // Takes the best time of each over three rounds in a fixed order, where the other parts take
    // the median of ratios.
    for (int round = 0; round < 3; ++round) {
        // Reads both sides, eight files and 1,024 MB in all: the same data the comparison by
        // content has to go through.
        read = std::min(read, TimeOf([&] {
                            for (int i = 0; i < 4; ++i) {
                                PlainRead(base + L"\\L\\large" + std::to_wstring(i) + L".bin");
                                PlainRead(base + L"\\R\\large" + std::to_wstring(i) + L".bin");
                            }
                        }));
        compare = std::min(compare, TimeOf([&] {
                               // The engine is made and released within the timed span, so both
                               // count towards the comparison here.
                               BenchSides sides;
                               sides.UseFolders(base + L"\\L", base + L"\\R");
                               sides.engine.settings.compareContent = true;
                               sides.engine.PrepareComparison();
                               sides.RunJob(JobMode::COMPARE);
                           }));
        // Both ways of copying create new files in each round, whereas BenchLargeCopy times
        // overwriting. Clearing the folder is not timed.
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
    // Uses the same folder for its copies, which has just been deleted and is made anew there.
    BenchLargeCopy(base);
}

// --- smallcontent ----------------------------------------------------------------------------

void MakeSmallContentFixture(const std::wstring& base) {
    if (Exists(base + L"\\complete"))
        return;
    wprintf(L"making 2 x 20,000 small files in %ls (once)...\n", base.c_str());
    const FILETIME time = FixedTime();
    CreateDirectoryW(base.c_str(), nullptr);
    for (const wchar_t* side : {L"\\L", L"\\R"}) {
        CreateDirectoryW((base + side).c_str(), nullptr);
        // Set anew for each side, so both go through the same sequence and file n has the same
        // size and bytes left and right. Declared outside the loop over the sides, it would run on
        // and make the pairs differ.
        unsigned seed = 777;
        for (int d = 0; d < 100; ++d) {
            const std::wstring folder = base + side + L"\\docs" + std::to_wstring(d);
            CreateDirectoryW(folder.c_str(), nullptr);
            for (int f = 0; f < 200; ++f) {
                // From a hundred bytes to 8 KB: notes, settings, small sources.
                seed = seed * 1103515245u + 12345u;
                // Sizes run from 100 to 8,099 bytes. The seed also shifts the letters a file
                // begins with.
                WriteFileOfSize(folder + L"\\note" + std::to_wstring(f) + L".txt", 100 + (seed >> 8) % 8000,
                                seed, &time);
            }
        }
    }
    MarkComplete(base);
}

// The least a comparison by content can do: list both trees, and open, read and compare every
// pair of files.
int64_t BareContentLoop(const std::wstring& left, const std::wstring& right) {
    int64_t equal = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((left + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    // Shared by all levels of the recursion. That works because a pair is read and compared to its
    // end before the loop goes on to a subfolder; the calls must stay on one thread.
    static std::vector<char> a(65536), b(65536);
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The names come from the left side alone and are looked up on the right, so the right
            // tree is not listed here; the caller adds that walk.
            equal += BareContentLoop(left + L"\\" + name, right + L"\\" + name);
            continue;
        }
        HANDLE x = CreateFileW((left + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        HANDLE y = CreateFileW((right + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        // A file that cannot be opened on either side, for example because it is missing on the
        // right, makes the pair unequal and skips the reading.
        bool same = x != INVALID_HANDLE_VALUE && y != INVALID_HANDLE_VALUE;
        // Reads a block from each file until they differ or end. A pair of 5,000 equal bytes takes
        // two turns: one compares 5,000 bytes, the next reads 0 from both, which compares as equal
        // and ends the loop with same still true. Without that break an equal pair would never
        // finish.
        for (DWORD readA = 0, readB = 0; same;) {
            same = ReadFile(x, a.data(), DWORD(a.size()), &readA, nullptr) &&
                   ReadFile(y, b.data(), DWORD(b.size()), &readB, nullptr) && readA == readB &&
                   memcmp(a.data(), b.data(), readA) == 0;
            if (readA == 0)
                break;
        }
        equal += same ? 1 : 0;
        if (x != INVALID_HANDLE_VALUE)
            CloseHandle(x);
        if (y != INVALID_HANDLE_VALUE)
            CloseHandle(y);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return equal;
}

void BenchSmallContent(const std::wstring& data) {
    const std::wstring base = data + L"\\smallcontent";
    MakeSmallContentFixture(base);
    wprintf(L"smallcontent: 2 x 20,000 small files by content\n");
    const std::wstring left = base + L"\\L", right = base + L"\\R";
    // One engine serves all the rounds; preparing it before each comparison drops the tree of the
    // last one, outside the timed span.
    BenchSides sides;
    sides.UseFolders(left, right);
    sides.engine.settings.compareContent = true;
    int64_t equalPlain = 0;
    int planned = 0;
    double plain = 1e9, compare = 1e9;
    std::vector<double> ratios;
    BareContentLoop(left, right); // warms the caches
    for (int round = 0; round < 9; ++round) {
        double plainTime = 0, compareTime = 0;
        auto runPlain = [&] {
            // The comparison lists the right tree too.
            plainTime = TimeOf([&] {
                equalPlain = BareContentLoop(left, right);
                BareWalk(right);
            });
        };
        auto runCompare = [&] {
            sides.engine.PrepareComparison();
            compareTime = TimeOf([&] { sides.RunJob(JobMode::COMPARE); });
            // Counted after the clock has stopped. The sum over all kinds of action is printed
            // beside the 20,000 equal pairs the fixture holds, so a reader can see whether both
            // runs judged the same files alike; no target depends on it.
            const SyncCounts counts = CountPlannedActions(sides.engine.root);
            planned = 0;
            for (int kind = 0; kind < SyncCounts::COUNT; ++kind)
                planned += counts[kind];
        };
        if (round % 2 == 0) {
            runPlain();
            runCompare();
        } else {
            runCompare();
            runPlain();
        }
        plain = std::min(plain, plainTime);
        compare = std::min(compare, compareTime);
        ratios.push_back(compareTime / plainTime);
    }
    wprintf(L"  bare loop %.3f s (%lld equal pairs), comparison by content %.3f s (%d entries, %d actions "
            L"planned)\n",
            plain, (long long)equalPlain, compare, sides.engine.itemTotal, planned);
    wprintf(L"  best of each: %.3f\n", compare / plain);
    PrintRounds(L"loop first, comparison first", ratios);
    Report(L"small-file content comparison / bare loop (median of 9)", Median(ratios), 1.3);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Bench::PrintEachLineAtOnce();
    std::vector<std::wstring> parts;
    for (int i = 1; i < argc; ++i)
        parts.push_back(argv[i]);
    // Without arguments all parts run, in this order. Named parts run in the order given, and one
    // named twice runs and counts twice.
    if (parts.empty())
        parts = {L"compare", L"tree", L"smallsync", L"content", L"smallcontent", L"history"};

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
        else if (part == L"smallcontent")
            BenchSmallContent(data);
        else if (part == L"history")
            BenchHistory(data);
        else {
            // An unknown name ends the run at once with exit code 2 and without the closing line
            // of Finish, so it cannot pass for a finished run. Parts named before it have already
            // run by then.
            fwprintf(stderr, L"unknown part: %ls\n", part.c_str());
            return 2;
        }
    }
    // Prints the closing count; the exit code is 0 when all checked targets were met, otherwise 1.
    return targets.Finish();
}
