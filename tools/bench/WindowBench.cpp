// How the main window answers while a comparison of 2 x 100,000 files runs: the longest time a
// message waits to be handled (<= 50 ms) and the time from "Stop" back to idle (<= 100 ms). The
// baseline is the same message round trip with the window idle, measured in the same run.
//   WindowBench
#include "app/PairVane.h"
#include "cg/Brush.h"
#include "resources/ResourceIds.h"
#include "tools/bench/BenchFixtures.h"

#include <windows.h>

#include <cstdio>
#include <string>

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

} // namespace

int wmain() {
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const std::wstring data = std::wstring(current) + L"\\benchdata";
    CreateDirectoryW(data.c_str(), nullptr);
    const std::wstring base = data + L"\\compare";
    MakeCompareFixture(base);

    CG::Brush background;
    background.Create(WINDOW_COLOR);
    PairVane window;
    if (!window.CreateMainWindow(SW_SHOW, background.GetHandle(), GetModuleHandleW(nullptr))) {
        fwprintf(stderr, L"the main window could not be made\n");
        return 2;
    }
    window.leftDrive.SetSelectedIndex(FOLDER_INDEX);
    window.rightDrive.SetSelectedIndex(FOLDER_INDEX);
    SetWindowTextW(window.leftPath.hwnd, (base + L"\\L").c_str());
    SetWindowTextW(window.rightPath.hwnd, (base + L"\\R").c_str());
    Probe probe;

    // Idle: the plain round trip of a message.
    probe.Start();
    PumpUntil([] { return false; }, 1.0);
    const double idle = probe.longest;

    // A whole comparison.
    Command(window.hwnd, ID_BOTH_EQUAL);
    probe.Start();
    const double started = Seconds();
    const bool ended = PumpUntil([&] { return !window.IsBusy(); }, 300);
    const double busy = probe.longest;
    wprintf(L"comparison of %d entries in %.2f s%ls\n", window.difference.itemTotal, Seconds() - started,
            ended ? L"" : L" (did not end)");

    // Stop shortly after the start.
    Command(window.hwnd, ID_BOTH_EQUAL);
    PumpUntil([] { return false; }, 0.5);
    const bool running = window.IsBusy();
    const double stopAsked = Seconds();
    Command(window.hwnd, ID_STOP);
    PumpUntil([&] { return !window.IsBusy(); }, 30);
    const double stop = Seconds() - stopAsked;

    // A tree of 3,000,000 entries in the view: laid out, then its first, middle and last page
    // painted.
    const double built = TimeOf([&] { BuildTree(window.difference, 3000000); });
    window.difference.showMode = SHOW_ALL;
    const double laidOut = TimeOf([&] { window.difference.RebuildRows(true); });
    const int rowCount = int(window.difference.rows.size());
    double painted = 0;
    for (int row : {0, rowCount / 2, rowCount - 1}) {
        window.difference.SelectRow(row);
        window.difference.EnsureSelectionVisible();
        InvalidateRect(window.difference.hwnd, nullptr, FALSE);
        painted = std::max(painted, TimeOf([&] { UpdateWindow(window.difference.hwnd); }));
    }
    wprintf(L"3,000,000 entries: built %.2f s, %d rows laid out in %.2f s, slowest page painted in %.1f ms\n",
            built, rowCount, laidOut, painted * 1000);
    DestroyWindow(window.hwnd);
    int missed = 0;
    auto report = [&](const wchar_t* name, double value, double target) {
        const bool met = value <= target;
        missed += met ? 0 : 1;
        wprintf(L"  %-44ls %8.1f ms  (target <= %.0f ms)%ls\n", name, value * 1000, target * 1000,
                met ? L"" : L"  MISSED");
    };
    wprintf(L"  idle round trip of a message %.1f ms\n", idle * 1000);
    report(L"longest wait of a message while comparing", busy, 0.050);
    if (running)
        report(L"Stop to idle", stop, 0.100);
    else
        wprintf(L"  the comparison ended before Stop; no stop time\n");
    missed += ended ? 0 : 1;
    missed += rowCount > 3000000 ? 0 : 1;
    return missed == 0 ? 0 : 1;
}
