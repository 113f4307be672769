/*
 * Prepares an OPENFILENAMEW whose pointers lead into the object's own buffers and runs the system
 * dialogs with it; the chosen path and the filter state come back through the same structure.
 */
#include "win/FileDlg.h"

#include <cwchar>

namespace Win {

namespace {
// Room for 510 characters and the two closing NULs.
const int filterSize = 512;
wchar_t customFilter[511];

const wchar_t textFilter[] = L"Text Documents (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
} // namespace

FileDlg::FileDlg() {
    ZeroMemory(&ofn, sizeof ofn);
    fileName[0] = 0;
    fileTitle[0] = 0;
    extension[0] = 0;
    ofn.lStructSize = sizeof ofn;
    ofn.hInstance = nullptr;
    ofn.lpstrFile = fileName;
    ofn.nMaxFile = 1024;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = 1024;
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
    ofn.lpstrCustomFilter = customFilter;
    // Sizes in this structure count characters, not bytes.
    ofn.nMaxCustFilter = 511;
    SetFilter(textFilter, 0, L"txt");
}

void FileDlg::SetFilter(const wchar_t* newFilter, int index, const wchar_t* defaultExtension) {
    int length = 0;
    // Up to the double NUL that ends the list, or as much as fits.
    while (newFilter && length < filterSize - 2) {
        wchar_t c = newFilter[length];
        // A NUL right after a NUL ends the list: "A\0*.a\0\0" copies 6 characters, and the two
        // NULs below close it again.
        if (c == 0 && (length == 0 || newFilter[length - 1] == 0))
            break;
        filter[length++] = c;
    }
    filter[length] = 0;
    filter[length + 1] = 0;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = index;
    extension[0] = 0;
    if (defaultExtension) {
        wcsncpy(extension, defaultExtension, 31);
        // wcsncpy writes no closing NUL when the source has 31 characters or more.
        extension[31] = 0;
    }
    ofn.lpstrDefExt = extension;
}

bool FileDlg::ShowOpen() {
    // False covers both a cancelled dialog and a failed one.
    return GetOpenFileNameW(&ofn) == TRUE;
}

bool FileDlg::ShowSave() {
    return GetSaveFileNameW(&ofn) == TRUE;
}

} // namespace Win
