// Times the scan, the comparison walk and the rows layout on a generated pair of folders, and the
// layout alone on a large tree built in memory.
//   ScanBench [folders [files per folder [nodes in memory]]]
#include "app/RowModel.h"
#include "engine/DiffEngine.h"
#include "fs/FilePrimitives.h"
#include "tools/bench/BenchFixtures.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {
using Bench::BuildTree;
using Bench::Seconds;
using Bench::WriteText;

// Lays out one side as root\folderN\fileN.txt. Names depend only on the counters, so two calls
// with the same counts give sides whose files pair up one to one. CreateDirectoryW makes a single
// level, so the parent of root must exist already.
void MakeSide(const std::wstring& root, int folders, int files, bool variant) {
    CreateDirectoryW(root.c_str(), nullptr);
    for (int d = 0; d < folders; ++d) {
        const std::wstring folder = root + L"\\folder" + std::to_wstring(d);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (int f = 0; f < files; ++f) {
            // Every tenth file of the variant side differs: with 50 files these are 0, 10, 20, 30
            // and 40. Both texts have seven letters, so the size alone does not give the change
            // away.
            const bool changed = variant && f % 10 == 0;
            WriteText(folder + L"\\file" + std::to_wstring(f) + L".txt", changed ? "changed" : "content");
        }
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Bench::PrintEachLineAtOnce();
    // The defaults make 100 * 50 = 5,000 files a side. _wtoi gives 0 for text that is no number,
    // and a count of 0 skips its loop in MakeSide.
    const int folders = argc > 1 ? _wtoi(argv[1]) : 100;
    const int files = argc > 2 ? _wtoi(argv[2]) : 50;
    const int memoryNodes = argc > 3 ? _wtoi(argv[3]) : 1000000;

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name follows directly; the process id
    // keeps runs at the same time apart.
    const std::wstring base = std::wstring(temp) + L"pvbench_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(base.c_str(), nullptr);
    MakeSide(base + L"\\L", folders, files, false);
    MakeSide(base + L"\\R", folders, files, true);

    DiffEngine engine;
    RowModel model(engine);
    FillExtensionIcons(model.extensionIcons);
    engine.settings.leftDrive.letter = FOLDER_LETTER;
    engine.settings.rightDrive.letter = FOLDER_LETTER;
    wcscpy(engine.settings.leftPath, (base + L"\\L").c_str());
    wcscpy(engine.settings.rightPath, (base + L"\\R").c_str());
    UnstoppableJob job;

    for (bool content : {false, true}) {
        engine.settings.compareContent = content;
        model.Clear();
        engine.PrepareComparison();
        // Read after the clearing and preparing, which stay out of the figures. Each later reading
        // ends one phase and starts the next.
        const double start = Seconds();
        engine.itemTotal = engine.ScanTree(job);
        const double scanned = Seconds();
        engine.itemDone = 0;
        engine.CompareFolder(engine.root, job);
        const double compared = Seconds();
        model.showMode = ShowMode::SHOW_ALL;
        model.OpenAllFolders();
        const double laidOut = Seconds();
        // The cast matches %u, as size_t is wider in a 64-bit build.
        wprintf(L"%ls: %d entries; scan %.3f s, compare %.3f s, rows %.3f s (%u rows)\n",
                content ? L"by content" : L"by time", engine.itemTotal, scanned - start, compared - scanned,
                laidOut - compared, unsigned(model.rows.size()));
    }
    DeleteFolderTree(base.c_str());

    // A large tree in memory: 1000 files per folder.
    model.Clear();
    engine.ClearTree();
    const double start = Seconds();
    BuildTree(engine, memoryNodes);
    const double built = Seconds();
    model.showMode = ShowMode::SHOW_ALL;
    model.Rebuild();
    const double all = Seconds();
    model.showMode = ShowMode::SHOW_DIFFERENCES;
    // Same tree as before, so only the show mode sets the two layout times apart.
    model.Rebuild();
    const double differences = Seconds();
    wprintf(L"in memory: %d nodes built in %.3f s; rows of all %.3f s, of differences %.3f s\n", memoryNodes,
            built - start, all - built, differences - all);
    // Figures only: no target, but the line tells a finished run from one cut short.
    return Bench::Targets().Finish();
}
