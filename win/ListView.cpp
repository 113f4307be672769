/*
 * Turns method calls into list-view messages, while the control itself holds the rows, columns and
 * texts. Columns, Items and the row and cell objects keep a reference to the list, with an index
 * where needed, and forward to its methods. Nearly all calls therefore need a created window.
 */
#include "win/ListView.h"

#include <vector>

namespace Win {

namespace {
bool listViewClassReady = false;
}

int ListViewColumn::Add(const wchar_t* columnText, int columnWidth, int format) {
    return owner.InsertColumn(Count(), columnText, columnWidth, format);
}

int ListViewColumn::Count() {
    return owner.GetColumnCount();
}

bool ListViewSubItem::SetText(const wchar_t* cellText) {
    return owner.SetItemText(item, column, cellText);
}

std::wstring ListViewSubItem::GetText() {
    return owner.GetItemText(item, column);
}

// The index is fixed when the object is made; it does not follow the row when others are inserted
// or deleted before it.
bool ListViewItem::Select() {
    return owner.SelectItem(index);
}

bool ListViewItem::IsSelected() {
    return (owner.GetItemState(index, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

int ListViewItemCollection::Add(const wchar_t* itemText, int image) {
    return owner.InsertItem(Count(), itemText, image);
}

int ListViewItemCollection::Count() {
    return owner.GetItemCount();
}

void ListViewItemCollection::Clear() {
    owner.DeleteAllItems();
}

// The control class must be registered before a window can be created from it, so the first list
// view object does that once for the program.
ListView::ListView() : Columns(*this), Items(*this) {
    if (!listViewClassReady) {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        listViewClassReady = true;
    }
}

ListView::~ListView() = default;

bool ListView::IsEvent(WindowMessage* message, int code) {
    if (message->message != WM_NOTIFY || !message->lParam || !hwnd)
        return false;
    const NMHDR* header = reinterpret_cast<const NMHDR*>(message->lParam);
    // Notification codes are negative values in an unsigned field, such as NM_CLICK (-2); the cast
    // lets them match an int code.
    return header->hwndFrom == hwnd && (int)header->code == code;
}

int ListView::InsertColumn(int column, const wchar_t* columnText, int columnWidth, int format) {
    LVCOLUMNW info = {};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    info.fmt = format;
    info.cx = columnWidth;
    info.pszText = const_cast<wchar_t*>(columnText ? columnText : L"");
    info.iSubItem = column;
    return (int)SendMessageW(hwnd, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
}

bool ListView::DeleteColumn(int column) {
    return SendMessageW(hwnd, LVM_DELETECOLUMN, column, 0) != FALSE;
}

int ListView::GetColumnCount() {
    // The column count comes from the header control, and a list without a header counts as having
    // no columns.
    HWND header = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
    if (!header)
        return 0;
    int count = (int)SendMessageW(header, HDM_GETITEMCOUNT, 0, 0);
    return count < 0 ? 0 : count;
}

int ListView::GetColumnWidth(int column) {
    return (int)SendMessageW(hwnd, LVM_GETCOLUMNWIDTH, column, 0);
}

bool ListView::SetColumnWidth(int column, int columnWidth) {
    return SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(columnWidth, 0)) != FALSE;
}

int ListView::InsertItem(int item, const wchar_t* itemText, int image) {
    LVITEMW info = {};
    // A negative image leaves LVIF_IMAGE out of the mask, so the control ignores iImage.
    info.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    info.iItem = item;
    info.pszText = const_cast<wchar_t*>(itemText ? itemText : L"");
    info.iImage = image;
    return (int)SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&info));
}

bool ListView::SetItemText(int item, int subItem, const wchar_t* itemText) {
    LVITEMW info = {};
    info.iSubItem = subItem;
    info.pszText = const_cast<wchar_t*>(itemText ? itemText : L"");
    return SendMessageW(hwnd, LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&info)) != FALSE;
}

std::wstring ListView::GetItemText(int item, int subItem) {
    // The control copies at most the buffer; grow it until the text fits.
    for (int size = 256; size <= 65536; size *= 4) {
        std::vector<wchar_t> buffer(size, L'\0');
        LVITEMW info = {};
        info.iSubItem = subItem;
        info.pszText = buffer.data();
        info.cchTextMax = size;
        int copied = (int)SendMessageW(hwnd, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&info));
        // A result that fills the buffer may be cut, so a larger one is tried. Text of 300
        // characters gives 255 in the first buffer, then 300 in the one of 1024 and returns; text
        // of 65535 or more ends as an empty string.
        if (copied < size - 1)
            return std::wstring(buffer.data(), copied > 0 ? copied : 0);
    }
    return std::wstring();
}

int ListView::GetItemCount() {
    return (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
}

bool ListView::DeleteItem(int item) {
    return SendMessageW(hwnd, LVM_DELETEITEM, item, 0) != FALSE;
}

bool ListView::DeleteAllItems() {
    currentItem = -1;
    return SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0) != FALSE;
}

// Only the bits in mask change; item -1 applies the change to every row.
bool ListView::SetItemState(int item, UINT state, UINT mask) {
    LVITEMW info = {};
    info.state = state;
    info.stateMask = mask;
    return SendMessageW(hwnd, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&info)) != FALSE;
}

UINT ListView::GetItemState(int item, UINT mask) {
    return (UINT)SendMessageW(hwnd, LVM_GETITEMSTATE, item, mask);
}

// Other rows of a multiple-selection list stay selected, and currentItem moves only when the
// control accepts the change.
bool ListView::SelectItem(int item) {
    if (!SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
        return false;
    currentItem = item;
    return true;
}

// The search begins after start: pass -1 for the first selected row, then each result, until -1
// comes back.
int ListView::GetNextSelected(int start) {
    return (int)SendMessageW(hwnd, LVM_GETNEXTITEM, start, MAKELPARAM(LVNI_SELECTED, 0));
}

int ListView::GetSelectedCount() {
    return (int)SendMessageW(hwnd, LVM_GETSELECTEDCOUNT, 0, 0);
}

bool ListView::EnsureVisible(int item) {
    return SendMessageW(hwnd, LVM_ENSUREVISIBLE, item, FALSE) != FALSE;
}

void ListView::SetExtendedStyle(DWORD style) {
    // A zero mask in wParam replaces the whole extended style, so bits absent from style are
    // cleared.
    SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style);
}

void ListView::AddRow(const wchar_t* const* fields, int fieldCount) {
    if (!fields || fieldCount <= 0)
        return;
    // A sorting list may place the row elsewhere than at the end, so the cells use the returned
    // index.
    int item = Items.Add(fields[0]);
    if (item < 0)
        return;
    for (int i = 1; i < fieldCount; ++i)
        SetItemText(item, i, fields[i]);
}

void ListView::SetError(const wchar_t* errorText) {
    lastError = errorText ? errorText : L"";
}

} // namespace Win
