/*
 * Drives a combo box through its window messages and keeps the chosen item's data for the time
 * without a window. While the window lives, the control is the source of the selection; SaveValue
 * copies it to keptData before the window goes, and PendingState marks that copy as usable.
 * SelectByData without a window sets the same two fields, and Exchange moves the value to or from
 * the control.
 */
#include "win/DropDownList.h"

#include "win/CommandEvent.h"

#include <vector>

namespace Win {

// The item is known by its position, so after a deletion the same ListItem can refer to another
// entry.
bool ListItem::GetText(std::wstring& itemText) {
    return owner.GetItemText(index, itemText);
}

int ListItem::GetData() {
    return owner.GetItemData(index);
}

bool ListItemCollection::Add(const wchar_t* itemText, int data) {
    return owner.AddItem(itemText, data);
}

int ListItemCollection::Count() {
    return owner.GetCount();
}

bool DropDownList::IsEvent(WindowMessage* message, int code) {
    return IsCommandOrDrawItemFrom(message, id, code);
}

void DropDownList::SaveValue() {
    // Only a live control has a value to save; the kept one stays otherwise.
    if (!HasWindow())
        return;
    int index = GetSelectedIndex();
    keptData = index == CB_ERR ? CB_ERR : GetItemData(index);
    PendingState = true;
}

int DropDownList::GetCount() {
    return (int)SendMessageW(hwnd, CB_GETCOUNT, 0, 0);
}

bool DropDownList::AddItem(const std::wstring& itemText, int data) {
    return AddItem(itemText.c_str(), data);
}

bool DropDownList::AddItem(const wchar_t* itemText, int data) {
    if (!HasWindow())
        return false;
    // The returned index must be used for the data: in a sorted list the new item need not be the
    // last.
    LRESULT index = SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(itemText));
    if (index == CB_ERR || index == CB_ERRSPACE)
        return false;
    SendMessageW(hwnd, CB_SETITEMDATA, index, data);
    return true;
}

bool DropDownList::DeleteItem(int index) {
    return SendMessageW(hwnd, CB_DELETESTRING, index, 0) != CB_ERR;
}

void DropDownList::DeleteAll() {
    SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
}

bool DropDownList::GetItemText(int index, wchar_t* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0 || !HasWindow())
        return false;
    LRESULT length = SendMessageW(hwnd, CB_GETLBTEXTLEN, index, 0);
    // The length leaves out the closing NUL: a text of 5 characters needs a buffer of 6. A smaller
    // one is refused and stays untouched.
    if (length == CB_ERR || length + 1 > bufferSize)
        return false;
    return SendMessageW(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer)) != CB_ERR;
}

bool DropDownList::GetItemText(int index, std::wstring& itemText) {
    itemText.clear();
    if (!HasWindow())
        return false;
    LRESULT length = SendMessageW(hwnd, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR)
        return false;
    std::vector<wchar_t> buffer(length + 1, L'\0');
    LRESULT copied = SendMessageW(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    if (copied == CB_ERR)
        return false;
    itemText.assign(buffer.data(), copied);
    return true;
}

int DropDownList::GetItemData(int index) {
    return (int)SendMessageW(hwnd, CB_GETITEMDATA, index, 0);
}

bool DropDownList::SetItemData(int index, int data) {
    return SendMessageW(hwnd, CB_SETITEMDATA, index, data) != CB_ERR;
}

int DropDownList::GetSelectedIndex() {
    if (!HasWindow())
        return CB_ERR;
    return (int)SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
}

bool DropDownList::SetSelectedIndex(int index) {
    return SendMessageW(hwnd, CB_SETCURSEL, index, 0) != CB_ERR;
}

bool DropDownList::GetSelectedData(int& data) {
    if (!HasWindow()) {
        // A dialog that ended with nothing selected kept CB_ERR: still no selection.
        if (!PendingState || keptData == CB_ERR)
            return false;
        data = keptData;
        return true;
    }
    int index = GetSelectedIndex();
    if (index == CB_ERR)
        return false;
    int selected = GetItemData(index);
    if (selected == CB_ERR)
        return false;
    data = selected;
    return true;
}

bool DropDownList::SelectByData(int data) {
    if (!HasWindow()) {
        // Nothing is checked against a list here; the matching item is looked for when
        // Exchange(true) runs.
        keptData = data;
        PendingState = true;
        return true;
    }
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        // With duplicate data the first item wins.
        if (GetItemData(i) == data)
            return SetSelectedIndex(i);
    }
    return false;
}

void DropDownList::Exchange(bool toWindow) {
    if (!HasWindow())
        return;
    // The items must have been added before this, or no item matches and the selection stays as it
    // is. In the other direction, an empty selection leaves keptData unchanged, whereas SaveValue
    // stores CB_ERR.
    if (toWindow)
        SelectByData(keptData);
    else
        GetSelectedData(keptData);
}

void DropDownList::AddRow(const wchar_t* const* fields, int fieldCount) {
    // Just the first field is shown. The count before adding becomes the data, so rows added to an
    // empty list get 0, 1, 2.
    if (fields && fieldCount > 0)
        AddItem(fields[0], GetCount());
}

} // namespace Win
