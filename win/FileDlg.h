#pragma once
// The parameters of an open or save file dialog with its buffers. The custom filter a user types
// is shared by all file dialogs of the process, so the next dialog offers it again.
#include <windows.h>
#include <commdlg.h>

namespace Win {

class FileDlg {
public:
    FileDlg();
    FileDlg(const FileDlg&) = delete;
    FileDlg& operator=(const FileDlg&) = delete;

    // filter: NUL-terminated strings ending with an empty one; index: the filter shown first;
    // defaultExtension: added to names typed without one.
    void SetFilter(const wchar_t* newFilter, int index, const wchar_t* defaultExtension);
    // The dialogs themselves; true when the user chose a file (its path is in fileName).
    bool ShowOpen();
    bool ShowSave();

    OPENFILENAMEW ofn;
    wchar_t fileName[1024];
    wchar_t fileTitle[1024];
    wchar_t filter[512];
    wchar_t extension[32];
};

} // namespace Win
