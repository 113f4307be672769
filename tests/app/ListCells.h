#pragma once
// What a list view shows, row by row and cell by cell, read through its own messages.
#include <commctrl.h>
#include <windows.h>

#include <string>
#include <vector>

inline std::wstring CellText(HWND list, int item, int column) {
    wchar_t text[512] = {};
    LVITEMW cell = {};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(item), reinterpret_cast<LPARAM>(&cell));
    return text;
}

inline std::vector<std::vector<std::wstring>> ListCells(HWND list, int columns) {
    std::vector<std::vector<std::wstring>> rows;
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        std::vector<std::wstring> cells;
        for (int column = 0; column < columns; ++column)
            cells.push_back(CellText(list, item, column));
        rows.push_back(cells);
    }
    return rows;
}
