// Writes the exports of two real drawn controls into the folder named on the command line, for
// the checks with the PDF tools (PdfToolsTest.sh): a progress bar at 40 percent with its text and
// a colour display with centred text, each as a PDF and as a BMP file, and the bar once more as a
// BMP file of the size its PDF page shows it at the display's resolution (written to dpi.txt), and
// a colour display saved through the control's own save under a chosen name.
// Exits with 0 when every export reported success.
#include "cg/Export.h"
#include "cg/Font.h"
#include "base/Units.h"
#include "win/ColorDisplay.h"
#include "win/ProgressBar.h"

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: ExportSamples FOLDER\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PvExportSamples";
    RegisterClassExW(&windowClass);
    HWND parent = CreateWindowExW(0, L"PvExportSamples", L"export samples", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                  200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);

    HFONT font = nullptr;
    CreateArialFont(font, 14);
    Win::ProgressBar bar;
    bar.Create(0, L"Copying 40%", WS_CHILD | WS_VISIBLE, 10, 10, 240, 30, parent, 1001);
    bar.position = 40;
    bar.SetFont(font);
    Win::ColorDisplay display;
    display.Create(0, L"Comparing files", WS_CHILD | WS_VISIBLE, 10, 60, 200, 24, parent, 1002);
    display.alignment = 6;
    display.SetBackColor(RGB(255, 200, 120));
    display.SetTextColor(RGB(0, 0, 128));
    display.SetFont(font);

    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            fprintf(stderr, "ExportSamples: %s failed\n", what);
            ++failures;
        }
    };
    check(CG::ExportPdf((folder + L"\\bar.pdf").c_str(), 1.0, bar), "bar.pdf");
    check(CG::ExportBmp(bar, bar.width, bar.height, (folder + L"\\bar.bmp").c_str()), "bar.bmp");
    // The bar at the size its PDF page shows it at the display's resolution: Letter in landscape
    // less 1 cm on every side; the resolution goes beside it for the renderer.
    const int dpi = GetDisplayDpi();
    check(CG::ExportBmp(bar, int((279.4 - 20) / 25.4 * dpi), int((215.9 - 20) / 25.4 * dpi),
                        (folder + L"\\bar-page.bmp").c_str()),
          "bar-page.bmp");
    FILE* dpiFile = _wfopen((folder + L"\\dpi.txt").c_str(), L"w");
    check(dpiFile && fprintf(dpiFile, "%d\n", dpi) > 0, "dpi.txt");
    if (dpiFile)
        fclose(dpiFile);
    check(CG::ExportPdf((folder + L"\\display.pdf").c_str(), 1.0, display), "display.pdf");
    check(CG::ExportBmp(display, display.width, display.height, (folder + L"\\display.bmp").c_str()),
          "display.bmp");
    // Saved as the control's menu saves it (under a temporary name first), titled by the chosen
    // name; a character above 255 whose low byte is "(" in its text.
    Win::ColorDisplay named;
    named.Create(0, L"\u0428 (a) \\ b", WS_CHILD | WS_VISIBLE, 10, 100, 200, 24, parent, 1003);
    named.SetFont(font);
    check(named.SaveToFile((folder + L"\\Chosen name.v1.pdf").c_str()) == nullptr, "Chosen name.v1.pdf");
    DestroyWindow(parent);
    DeleteObject(font);
    return failures == 0 ? 0 : 1;
}
