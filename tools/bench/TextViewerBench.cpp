// Measures the text viewer, and fails when opening it misses its target:
//   similar    two files of 50,000 lines (or as many as given) that differ in a few hundred places
//   different  two wholly different files of 20,000 lines, and of 50,000 lines
// Each opening is timed from the start of the dialog to both panes painted, against reading the
// same two files and splitting them into lines with plain standard-library code, in the same run
// (<= 25 times that baseline: about a second on the machine that set it); the pair of 20,000
// lines, whose reading is too quick a baseline, opens within 1.25 times the similar pair instead.
// The absolute times are printed.
//   TextViewerBench [lines]
// The files are made in a folder under %TEMP% and removed afterwards.
#include "app/TextDlg.h"
#include "fs/FilePrimitives.h"
#include "tools/bench/BenchFixtures.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {
using Bench::Seconds;
using Bench::WriteText;

constexpr double TARGET_RATIO = 25.0;
// Wholly different files of 20,000 lines against the similar pair of 50,000.
constexpr double SMALL_TO_SIMILAR = 1.25;
constexpr int RUNS = 3;

// The best of a few runs: the figure least disturbed by the rest of the machine.
double BestOf(const std::function<void()>& work) {
    double best = 1e9;
    for (int run = 0; run < RUNS; ++run) {
        const double start = Seconds();
        work();
        best = std::min(best, Seconds() - start);
    }
    return best;
}

// Source-like lines; the right copy has a changed line every 500, an inserted one every 1,000
// and a deleted one every 1,500.
void MakeFiles(int lines, std::string& left, std::string& right) {
    char line[128];
    for (int k = 0; k < lines; ++k) {
        snprintf(line, sizeof line, "    total_%d = compute(value_%d, %d); // step %d of the run\r\n", k, k,
                 k * 7, k);
        left += line;
        if (k % 1500 == 1000)
            continue;
        if (k % 500 == 250) {
            snprintf(line, sizeof line, "    total_%d = compute(value_%d, %d); // step %d of the run\r\n", k,
                     k, k * 7 + 1, k);
        }
        right += line;
        if (k % 1000 == 500) {
            snprintf(line, sizeof line, "    log(\"inserted after %d\");\r\n", k);
            right += line;
        }
    }
}

// Two unrelated texts: source-like lines on the left, prose-like ones on the right, with no line
// equal or similar to one on the other side, so every line goes through the searches.
void MakeDifferentFiles(int lines, std::string& left, std::string& right) {
    static const char* const words[] = {"river",  "stone",   "garden", "window", "letter", "morning",
                                        "silver", "harbour", "market", "candle", "forest", "bridge"};
    char line[160];
    unsigned seed = 4711;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int k = 0; k < lines; ++k) {
        snprintf(line, sizeof line, "    result_%u = table[%u].%s(%u, %u);\r\n", next(100000), next(5000),
                 words[next(12)], next(1000), k);
        left += line;
        snprintf(line, sizeof line, "The %s by the %s was %u steps from the %s, said line %d.\r\n",
                 words[next(12)], words[next(12)], next(900), words[next(12)], k);
        right += line;
    }
}

// The viewer, closed as soon as both panes have painted their first page.
class TimedViewer : public TextDlg {
public:
    void OnInitDialog(WindowMessage* message) override {
        TextDlg::OnInitDialog(message);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        shownLines = leftPane.allLines.size();
        differing = leftPane.diffLines.size();
        EndDialog(hwnd, 1);
    }
    size_t shownLines = 0;
    size_t differing = 0;
};

void SplitPlain(const std::string& text, std::vector<std::string>& lines) {
    lines.clear();
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.emplace_back(text, start, end - start);
    if (start < text.size())
        lines.emplace_back(text, start);
}
// Opens the viewer on two texts and reports the time against reading and splitting them; false
// when the viewer showed nothing.
bool Measure(const wchar_t* what, const std::wstring& folder, int lines, const std::string& left,
             const std::string& right, double& open, double& ratio) {
    const std::wstring leftPath = folder + L"\\left.txt";
    const std::wstring rightPath = folder + L"\\right.txt";
    if (!WriteText(leftPath, left) || !WriteText(rightPath, right)) {
        fwprintf(stderr, L"TextViewerBench: cannot write the files in %ls\n", folder.c_str());
        return false;
    }

    const double baseline = BestOf([&] {
        for (const std::wstring* path : {&leftPath, &rightPath}) {
            std::string bytes;
            std::vector<std::string> split;
            ReadWholeFile(path->c_str(), bytes);
            SplitPlain(bytes, split);
        }
    });

    TimedViewer viewer;
    open = BestOf([&] {
        TimedViewer run;
        run.title = L"left.txt";
        run.leftPath = leftPath;
        run.rightPath = rightPath;
        run.BeginDialog(nullptr);
        viewer.shownLines = run.shownLines;
        viewer.differing = run.differing;
    });

    DeleteFileW(leftPath.c_str());
    DeleteFileW(rightPath.c_str());

    ratio = baseline > 0 ? open / baseline : 0;
    wprintf(L"%ls: 2 x %d lines, %zu aligned lines, %zu differing\n", what, lines, viewer.shownLines,
            viewer.differing);
    wprintf(L"  baseline    %8.1f ms  (read and split both files)\n", baseline * 1000);
    wprintf(L"  open        %8.1f ms  (viewer shown with both panes painted)\n", open * 1000);
    if (viewer.shownLines < size_t(lines) || viewer.differing == 0) {
        wprintf(L"  FAIL: the viewer did not show the files\n");
        return false;
    }
    return true;
}

Bench::Targets targets;

bool Check(const wchar_t* what, double value, double target) {
    targets.Check(value <= target);
    wprintf(L"  %-12ls%8.2f     (target <= %.2f)%ls\n", what, value, target,
            value <= target ? L"" : L"  MISSED");
    return value <= target;
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    Bench::PrintEachLineAtOnce();
    const int lines = argc > 1 ? _wtoi(argv[1]) : 50000;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"pv_textbench_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);

    bool met = true;
    double similarOpen = 0, open = 0, ratio = 0;
    {
        std::string left, right;
        MakeFiles(lines, left, right);
        met &= Measure(L"similar", folder, lines, left, right, similarOpen, ratio);
        met &= Check(L"ratio", ratio, TARGET_RATIO);
    }
    for (const int different : {20000, 50000}) {
        std::string left, right;
        MakeDifferentFiles(different, left, right);
        met &= Measure(L"wholly different", folder, different, left, right, open, ratio);
        if (different == 50000) {
            met &= Check(L"ratio", ratio, TARGET_RATIO);
            continue;
        }
        // Reading 20,000 lines is over so soon that the dialog's own making and painting, the same
        // for any file, would decide a ratio to it: this pair is held to the similar pair instead.
        wprintf(L"  ratio       %8.1f     (to its own baseline; not a target)\n", ratio);
        met &= Check(L"to similar", open / similarOpen, SMALL_TO_SIMILAR);
    }
    RemoveDirectoryW(folder.c_str());
    // A viewer that did not show its files is a missed target too.
    targets.Check(met);
    return targets.Finish();
}
