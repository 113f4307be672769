// The owner-drawn drive choosers: "C:\" to "Z:\" and the folder entry, each drive shown with its
// volume label and file system and its letter at the right.
#include "app/PairVane.h"

#include "cg/Brush.h"
#include "cg/Gdi.h"
#include "fs/Volume.h"

#include <cstdio>

namespace {
constexpr int DRIVE_TEXT_SIZE = 64;
}

// Adds C: to Z: as items 0 to 23 and the folder entry as item 24. DrawDriveItem uses the item
// number as an index into engine.drives, so both must keep the same order: item 2 is E:.
void PairVane::FillDriveChooser(Win::DropDownList& chooser) {
    wchar_t name[4] = L"C:\\";
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        name[0] = letter;
        chooser.AddItem(name, int(letter));
    }
    // The folder entry must stay last, because SelectSavedDrive finds it at GetCount() - 1.
    chooser.AddItem(FolderItem, int(FOLDER_LETTER));
}

void PairVane::SelectSavedDrive(Win::DropDownList& chooser, const DriveInfo& saved) {
    // The index found in engine.drives is used directly as the chooser's item. When neither case
    // below applies, the selection is left alone.
    int index = FindSavedDrive(saved, difference.engine.drives);
    if (index >= 0)
        chooser.SetSelectedIndex(index);
    else if (saved.letter == FOLDER_LETTER)
        chooser.SetSelectedIndex(chooser.GetCount() - 1);
}

void PairVane::DrawDriveItem(const DRAWITEMSTRUCT& item) {
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF backColor = WINDOW_COLOR;
    // The closed part of the chooser is drawn through here too, and keeps window colours even when
    // its item is selected.
    bool editField = (item.itemState & ODS_COMBOBOXEDIT) != 0;
    if (editField) {
        backColor = GetSysColor(COLOR_WINDOW);
    } else if (item.itemState & ODS_SELECTED) {
        textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
        backColor = GetSysColor(COLOR_HIGHLIGHT);
    }
    // Comes after the choices above so that a disabled chooser turns grey whatever its item state.
    if (!IsWindowEnabled(item.hwndItem)) {
        textColor = GetSysColor(COLOR_GRAYTEXT);
        backColor = GetSysColor(COLOR_BTNFACE);
    }

    const RECT& r = item.rcItem;
    CG::Gdi gdi(item.hDC, r);
    gdi.SetBkTransparent(true);
    gdi.SetTextAlign(TA_LEFT);
    CG::Brush background;
    background.Create(backColor);
    gdi.FillRect(r, background);

    // itemID is -1 for an empty list; the folder entry lies past the drive records.
    if (item.itemID < difference.engine.drives.size()) {
        const DriveInfo& drive = difference.engine.drives[item.itemID];
        wchar_t label[DRIVE_TEXT_SIZE];
        // Availability is tested first, so a missing drive with an empty label reads as
        // unavailable and not as a name error.
        if (!IsAvailableRecord(drive)) {
            textColor = RGB(180, 180, 180);
            _snwprintf(label, DRIVE_TEXT_SIZE - 1, L"Unavailable");
        } else if (drive.volumeLabel[0] == 0) {
            textColor = RGB(255, 21, 20);
            _snwprintf(label, DRIVE_TEXT_SIZE - 1, L"NAME ERROR (%ls)", drive.fileSystem);
        } else {
            _snwprintf(label, DRIVE_TEXT_SIZE - 1, L"%ls (%ls)", drive.volumeLabel, drive.fileSystem);
        }
        // _snwprintf leaves a text that fills its 63 characters unterminated.
        label[DRIVE_TEXT_SIZE - 1] = 0;
        gdi.SetTextColor(textColor);
        // The 20 pixels held back at the right leave room for the drive letter, which is drawn
        // right-aligned, 2 pixels from the edge.
        gdi.TextOutEllipsis(r.left, r.top, label, r.right - r.left - 20, false);
        if (drive.letter != 0) {
            wchar_t letter[4] = {drive.letter, L':', L'\\', 0};
            gdi.SetTextAlign(TA_RIGHT);
            gdi.TextOut(r.right - 2, r.top, letter);
        }
    }

    // Drawn last, since the background fill would cover the focus frame.
    if (item.itemState & ODS_FOCUS) {
        textColor = GetSysColor(COLOR_WINDOWTEXT);
        if (!editField)
            backColor = GetSysColor(COLOR_WINDOW);
        gdi.SetTextColor(textColor);
        gdi.SetBkColor(backColor);
        DrawFocusRect(item.hDC, &r);
    }
}
