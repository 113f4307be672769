// The main window and its view under load, in parts (all when none is named):
//   messages  a comparison of 2 x 100,000 files against a bare walk of one tree after the other in
//             the same run (<= 0.65: the scan lists both sides at once); while it runs, the longest
//             time a message waits to be handled (<= 50 ms) and the time from "Stop" back to idle
//             (<= 100 ms); the baseline is the same message round trip with the window idle
//   view      a tree of 3,000,000 entries laid out, its first, middle and last page painted
//   huge      a tree of 10,000,000 entries built in memory, compared, laid out with every folder
//             open and its first, middle and last page painted: at most 128 bytes an entry held
//             beyond the names' characters, the layout within 4 times a plain listing of the same
//             nodes, the slowest page within 3 times a page of a tree of 10,000 entries; then a
//             "Make Both Sides Equal" of them with a history file of all of them (opened and
//             checked, compared with it, written anew twice): at most 128 bytes an entry beyond
//             the names at the peak
//   WindowBench [messages] [view] [huge]
#include "app/PairVane.h"
#include "cg/Brush.h"
#include "engine/SyncHistory.h"
#include "fs/LongPath.h"
#include "fs/WholeFile.h"
#include "resources/ResourceIds.h"
#include "tools/bench/BenchFixtures.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using namespace Bench;

constexpr UINT PROBE = WM_APP + 7;
constexpr int FOLDER_INDEX = 24; // the folder entry of the drive choosers

// A message-only window that posts itself a stamped message and measures how long each one
// waited before it was handled.
class Probe {
public:
    Probe() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PairVaneBenchProbe";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               this);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(this));
    }
    ~Probe() { DestroyWindow(hwnd); }
    void Start() {
        longest = 0;
        Post();
    }
    double longest = 0;

private:
    void Post() {
        sent = Seconds();
        PostMessageW(hwnd, PROBE, 0, 0);
    }
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Probe*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == PROBE && self) {
            self->longest = std::max(self->longest, Seconds() - self->sent);
            // A short pause between probes, as user input would come.
            Sleep(1);
            self->Post();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    HWND hwnd = nullptr;
    double sent = 0;
};

// Handles messages until done() holds or the limit passes; false on the limit.
template <class Condition> bool PumpUntil(Condition done, double limit) {
    const double start = Seconds();
    MSG msg;
    while (!done()) {
        if (Seconds() - start > limit)
            return false;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    return true;
}

void Command(HWND hwnd, int command) {
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
}

// The slowest of the first, middle and last page of the view, each painted anew.
double SlowestPage(Difference& view) {
    const int rowCount = int(view.model.rows.size());
    double painted = 0;
    for (int row : {0, rowCount / 2, rowCount - 1}) {
        view.SelectRow(row);
        view.EnsureSelectionVisible();
        InvalidateRect(view.hwnd, nullptr, FALSE);
        painted = std::max(painted, TimeOf([&] { UpdateWindow(view.hwnd); }));
    }
    return painted;
}

// A figure against its target, printed at once; a miss counts against the targets.
void ReportRatio(Targets& targets, const wchar_t* name, double value, double target) {
    const bool met = targets.Check(value <= target);
    wprintf(L"  %-50ls %8.2f  (target <= %.2f)%ls\n", name, value, target, met ? L"" : L"  MISSED");
}

// The largest committed private memory seen while it runs, sampled by a thread of its own.
class PeakSampler {
public:
    PeakSampler() : thread(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Run, this, 0, nullptr))) {}
    ~PeakSampler() { Stop(); }
    SIZE_T Stop() {
        if (thread) {
            stop = 1;
            WaitForSingleObject(thread.get(), INFINITE);
            thread.reset();
        }
        return peak;
    }

private:
    static unsigned __stdcall Run(void* self) {
        auto* sampler = static_cast<PeakSampler*>(self);
        while (!sampler->stop) {
            sampler->peak = std::max(sampler->peak, PrivateBytes());
            Sleep(2);
        }
        return 0;
    }
    volatile LONG stop = 0;
    SIZE_T peak = PrivateBytes();
    Sys::UniqueKernelHandle thread;
};

// The history of the last sync as it would be had every entry been equal then: each file with
// the size it has and its time before any change, each folder.
void WriteEveryEntry(const DiffRecord& folder, HistoryWriter& out) {
    for (const DiffNode& node : folder.files) {
        const DiffRecord& file = node.second;
        const uint64_t size = file.Has(DiffFlag::ON_LEFT) ? file.sizeLeft : file.sizeRight;
        const int64_t time = std::min(file.Has(DiffFlag::ON_LEFT) ? file.timeLeft : INT64_MAX,
                                      file.Has(DiffFlag::ON_RIGHT) ? file.timeRight : INT64_MAX);
        out.File(node.first.name, size, size, time, time);
    }
    for (const DiffNode& node : folder.folders) {
        out.BeginFolder(node.first.name);
        WriteEveryEntry(node.second, out);
        out.EndFolder();
    }
}

// Every file's state undecided again, as the scan leaves it.
void Undecided(DiffRecord& folder) {
    for (DiffNode& node : folder.files)
        node.second.state = DiffState::FILE_UNRESOLVED;
    for (DiffNode& node : folder.folders)
        Undecided(node.second);
}

// "Make Both Sides Equal" of the ten million entries with a history that holds all of them, as
// a real one runs it on the tree the scan left: the history opened and checked, the comparison
// with the history deciding, the moves paired, the history merged and written anew after the
// comparison, then again as the sync's end does (opened and checked again first). The sync's own
// copies and deletions are left out: the files are not on a disk. Memory is sampled all along.
void HugeHistory(DiffEngine& engine, const std::wstring& data, SIZE_T before, size_t nameCharacters,
                 Targets& targets) {
    constexpr int ENTRIES = 10000000;
    const std::wstring folder = data + L"\\history";
    CreateDirectoryW(data.c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    engine.history.folder = folder;
    const std::wstring left = data + L"\\huge\\L", right = data + L"\\huge\\R";
    engine.history.Prepare(FOLDER_LETTER, left.c_str(), FOLDER_LETTER, right.c_str());
    const double written = TimeOf([&] {
        WholeFile::WriteReplacing(
            LongPath(engine.history.path.c_str()), L"~pvh",
            [&](HANDLE file, DWORD& error) {
                HistoryWriter out(engine.history.key, file);
                WriteEveryEntry(engine.root, out);
                return out.FinishFile(error);
            },
            GENERIC_READ | GENERIC_WRITE);
    });
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    GetFileAttributesExW(engine.history.path.c_str(), GetFileExInfoStandard, &attributes);
    const double fileBytes = double((uint64_t(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow);
    Undecided(engine.root);

    UnstoppableJob job;
    PeakSampler sampler;
    const double loaded = TimeOf([&] { engine.history.Load(); });
    engine.history.used = engine.history.Decides(engine.syncDirection);
    engine.moves.collecting = engine.pairMoves;
    const double compared = TimeOf([&] {
        engine.CompareFolder(engine.root, job, engine.history.Top());
        engine.PairMoves(job);
    });
    const SyncCounts counts = CountPlannedActions(engine.root);
    const double updated = TimeOf([&] { engine.history.Update(engine.root); });
    const double again = TimeOf([&] { engine.history.Update(engine.root); });
    const SIZE_T peak = sampler.Stop();
    const bool used = engine.history.used && engine.history.note.empty();
    const int deletions = counts[SyncCounts::DELETE_FILE_LEFT] + counts[SyncCounts::DELETE_FILE_RIGHT];
    wprintf(L"Make Both Sides Equal of the 10,000,000 entries with a history of all of them (%.0f MB, "
            L"written in %.2f s)%ls\n",
            fileBytes / 1048576, written, used ? L"" : L": the history was NOT USED");
    wprintf(L"  opened and checked %.2f s, compared with it %.2f s (%d deletions, %d moves), history "
            L"written after the comparison %.2f s and after the sync %.2f s\n",
            loaded, compared, deletions,
            counts[SyncCounts::MOVE_FILE_LEFT] + counts[SyncCounts::MOVE_FILE_RIGHT], updated, again);
    wprintf(L"  peak private memory %.0f MB, of which names' characters %.0f MB\n", double(peak) / 1048576,
            2.0 * double(nameCharacters) / 1048576);
    ReportRatio(targets, L"peak bytes per entry beyond the names, with the history",
                (double(peak - before) - 2.0 * double(nameCharacters)) / ENTRIES, 128);
    if (!targets.Check(used && deletions > 0))
        wprintf(L"  FAIL: the history did not decide the comparison\n");
    DeleteFileW(engine.history.path.c_str());
}

// Ten million entries in the real view: built in memory (scanning ten million real files would
// take hours and some gigabytes of disk), compared, laid out with every folder open, and its
// first, middle and last page painted; against a tree of 10,000 entries in the same view and a
// plain listing of the same nodes.
void HugeTree(PairVane& window, const std::wstring& data, Targets& targets) {
    constexpr int ENTRIES = 10000000;
    Difference& view = window.difference;
    UnstoppableJob job;
    view.engine.syncDirection = SyncDirection::BOTH_EQUAL;
    view.engine.settings.compareContent = false;
    view.model.showMode = ShowMode::SHOW_ALL;

    // Baseline: a small tree in the same view.
    {
        NameMaker names;
        for (int f = 0; f < 10000; ++f) {
            DiffRecord& file =
                view.engine.root.files[DiffNameKey((names.File() + std::to_wstring(f)).c_str())];
            file.flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT;
            file.state = f % 3 ? DiffState::FILE_EQUAL : DiffState::FILE_COPY_TO_RIGHT;
            file.depth = 1;
        }
        view.engine.itemTotal = 10000;
        view.RebuildRows(true);
    }
    const double smallPage = SlowestPage(view);
    view.ClearView();

    const SIZE_T before = PrivateBytes();
    size_t nameCharacters = 0;
    bool built = false;
    const double buildTime = TimeOf([&] { built = BuildNestedTree(view.engine, ENTRIES, nameCharacters); });
    const double compareTime = TimeOf([&] { view.engine.CompareFolder(view.engine.root, job); });
    SyncCounts counts = CountPlannedActions(view.engine.root);
    const double layoutTime = TimeOf([&] { view.OpenAllFolders(); });
    const SIZE_T after = PrivateBytes();
    const int rowCount = int(view.model.rows.size());
    const double page = SlowestPage(view);
    double plain = 1e9;
    for (int round = 0; round < 2; ++round)
        plain = std::min(plain, TimeOf([&] {
                             std::vector<const void*> list;
                             list.reserve(size_t(ENTRIES));
                             PlainListing(view.engine.root, list);
                         }));
    const double perEntry = (double(after - before) - 2.0 * double(nameCharacters)) / ENTRIES;
    wprintf(L"10,000,000 entries (built in memory, not scanned: %ls), %u folders, names %.1f characters "
            L"on average\n",
            built ? L"as a scan of two sides would leave them" : L"NOT BUILT",
            unsigned(view.engine.folderPaths.size()), double(nameCharacters) / ENTRIES);
    wprintf(L"  built %.2f s, compared %.2f s (%d to copy, %d newer overwritten), %d rows laid out in %.2f s "
            L"(plain listing %.2f s)\n",
            buildTime, compareTime, counts[SyncCounts::COPY_TO_LEFT] + counts[SyncCounts::COPY_TO_RIGHT],
            counts[SyncCounts::OVERWRITE_NEWER_LEFT] + counts[SyncCounts::OVERWRITE_NEWER_RIGHT], rowCount,
            layoutTime, plain);
    wprintf(L"  private memory of the process %.0f MB (32-bit, large address aware); tree %.0f MB, of "
            L"which names' characters %.0f MB\n",
            double(after) / 1048576, double(after - before) / 1048576,
            2.0 * double(nameCharacters) / 1048576);
    wprintf(L"  slowest page painted %.1f ms; of a 10,000-entry tree %.1f ms\n", page * 1000,
            smallPage * 1000);
    ReportRatio(targets, L"bytes held per entry beyond the names' characters", perEntry, 128);
    ReportRatio(targets, L"rows laid out / plain listing", layoutTime / plain, 4);
    ReportRatio(targets, L"slowest page / page of a small tree", page / std::max(smallPage, 0.001), 3);
    if (!targets.Check(built && rowCount >= ENTRIES))
        wprintf(L"  FAIL: the tree or its rows are short\n");
    if (built)
        HugeHistory(view.engine, data, before, nameCharacters, targets);
    view.ClearView();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    PrintEachLineAtOnce();
    bool messages = argc < 2, view = argc < 2, huge = argc < 2;
    for (int i = 1; i < argc; ++i) {
        const std::wstring part = argv[i];
        messages |= part == L"messages";
        view |= part == L"view";
        huge |= part == L"huge";
    }
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const std::wstring data = std::wstring(current) + L"\\benchdata";
    const std::wstring base = data + L"\\compare";
    if (messages) {
        CreateDirectoryW(data.c_str(), nullptr);
        MakeCompareFixture(base);
    }

    CG::Brush background;
    background.Create(WINDOW_COLOR);
    PairVane window;
    Targets targets;
    if (!window.CreateMainWindow(SW_SHOW, background.GetHandle(), GetModuleHandleW(nullptr))) {
        wprintf(L"the main window could not be made\n");
        targets.Check(false);
        return targets.Finish();
    }
    auto report = [&](const wchar_t* name, double value, double target) {
        const bool met = targets.Check(value <= target);
        wprintf(L"  %-44ls %8.1f ms  (target <= %.0f ms)%ls\n", name, value * 1000, target * 1000,
                met ? L"" : L"  MISSED");
    };

    if (messages) {
        window.leftDrive.SetSelectedIndex(FOLDER_INDEX);
        window.rightDrive.SetSelectedIndex(FOLDER_INDEX);
        SetWindowTextW(window.leftPath.hwnd, (base + L"\\L").c_str());
        SetWindowTextW(window.rightPath.hwnd, (base + L"\\R").c_str());
        Probe probe;

        // Idle: the plain round trip of a message.
        probe.Start();
        PumpUntil([] { return false; }, 1.0);
        const double idle = probe.longest;

        // The baseline: a bare walk of one tree after the other, the best of three (the first one
        // also warms the caches).
        double walk = 1e9;
        for (int round = 0; round < 3; ++round)
            walk = std::min(walk, TimeOf([&] {
                                BareWalk(base + L"\\L");
                                BareWalk(base + L"\\R");
                            }));

        // A whole comparison.
        Command(window.hwnd, ID_BOTH_EQUAL);
        probe.Start();
        const double started = Seconds();
        const bool ended = PumpUntil([&] { return !window.IsBusy(); }, 300);
        const double compared = Seconds() - started;
        const double busy = probe.longest;
        wprintf(L"comparison of %d entries in %.2f s%ls; bare walk of one tree after the other %.2f s\n",
                window.difference.engine.itemTotal, compared, ended ? L"" : L" (did not end)", walk);
        const bool fast = targets.Check(compared <= 0.65 * walk);
        wprintf(L"  %-44ls %8.2f     (target <= 0.65)%ls\n", L"comparison / bare walk", compared / walk,
                fast ? L"" : L"  MISSED");

        // Stop shortly after the start.
        Command(window.hwnd, ID_BOTH_EQUAL);
        PumpUntil([] { return false; }, 0.5);
        const bool running = window.IsBusy();
        const double stopAsked = Seconds();
        Command(window.hwnd, ID_STOP);
        PumpUntil([&] { return !window.IsBusy(); }, 30);
        const double stop = Seconds() - stopAsked;
        wprintf(L"  idle round trip of a message %.1f ms\n", idle * 1000);
        report(L"longest wait of a message while comparing", busy, 0.050);
        if (running)
            report(L"Stop to idle", stop, 0.100);
        else if (!targets.Check(false))
            wprintf(L"  FAIL: the comparison ended before Stop; no stop time\n");
        targets.Check(ended);
    }

    if (view) {
        // A tree of 3,000,000 entries in the view: laid out, then its first, middle and last page
        // painted.
        const double built = TimeOf([&] { BuildTree(window.difference.engine, 3000000); });
        window.difference.model.showMode = ShowMode::SHOW_ALL;
        const double laidOut = TimeOf([&] { window.difference.RebuildRows(true); });
        const int rowCount = int(window.difference.model.rows.size());
        const double painted = SlowestPage(window.difference);
        wprintf(
            L"3,000,000 entries: built %.2f s, %d rows laid out in %.2f s, slowest page painted in %.1f ms\n",
            built, rowCount, laidOut, painted * 1000);
        targets.Check(rowCount > 3000000);
        window.difference.ClearView();
    }

    if (huge)
        HugeTree(window, data, targets);
    DestroyWindow(window.hwnd);
    return targets.Finish();
}
