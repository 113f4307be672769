// A plain confirmation until the summary dialog with its two lists takes its place.
#include "app/SyncInfoDlg.h"

#include <string>

int ShowSyncSummary(HWND owner, const SyncCounts& counts) {
    static const wchar_t* const texts[SyncCounts::COUNT] = {
        L"Create folders on the left", L"Create folders on the right",
        L"Delete folders on the left", L"Delete folders on the right",
        L"Delete files on the left",   L"Delete files on the right",
        L"Copy files to the left",     L"Overwrite NEWER files on the left",
        L"Copy files to the right",    L"Overwrite NEWER files on the right"};
    std::wstring text;
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        if (counts[i] > 0)
            text += std::wstring(texts[i]) + L": " + std::to_wstring(counts[i]) + L"\r\n";
    int answer = MessageBoxW(owner, text.c_str(), L"Sync Summary", MB_OKCANCEL | MB_ICONWARNING);
    return answer == IDOK ? 1 : 0;
}
