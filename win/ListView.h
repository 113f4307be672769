#pragma once
// A report-style list view: columns, items with an image, and the text of every cell.
#include "base/GdiHandles.h"
#include "win/ObjectModule.h"

#include <commctrl.h>

namespace Win {

class ListView;

// The columns of a list view.
class ListViewColumn {
public:
    explicit ListViewColumn(ListView& owner) : owner(owner) {}
    virtual ~ListViewColumn() = default;
    // Appends a column; its index, -1 on failure.
    int Add(const wchar_t* columnText, int columnWidth, int format = LVCFMT_LEFT);
    int Count();

private:
    ListView& owner;
};

// One cell of an item.
class ListViewSubItem {
public:
    ListViewSubItem(ListView& owner, int item, int column) : owner(owner), item(item), column(column) {}
    virtual ~ListViewSubItem() = default;
    bool SetText(const wchar_t* cellText);
    std::wstring GetText();

private:
    ListView& owner;
    int item;
    int column;
};

// One item (row) of a list view.
class ListViewItem {
public:
    ListViewItem(ListView& owner, int index) : owner(owner), index(index) {}
    virtual ~ListViewItem() = default;
    int GetIndex() const { return index; }
    ListViewSubItem SubItem(int column) { return ListViewSubItem(owner, index, column); }
    bool Select();
    bool IsSelected();

private:
    ListView& owner;
    int index;
};

// The items of a list view.
class ListViewItemCollection {
public:
    explicit ListViewItemCollection(ListView& owner) : owner(owner) {}
    virtual ~ListViewItemCollection() = default;
    // Appends an item; its index, -1 on failure.
    int Add(const wchar_t* itemText, int image = -1);
    int Count();
    void Clear();
    ListViewItem operator[](int index) { return ListViewItem(owner, index); }

private:
    ListView& owner;
};

class ListView : public ObjectModule<Sys::IListView>, public Sys::IError {
public:
    ListView();
    ~ListView() override;

    const wchar_t* GetClassName() override { return L"SysListView32"; }
    // A WM_NOTIFY from this list view with that code.
    bool IsEvent(WindowMessage* message, int code) override;

    int InsertColumn(int column, const wchar_t* columnText, int columnWidth, int format) override;
    bool DeleteColumn(int column) override;
    int GetColumnCount() override;
    int GetColumnWidth(int column) override;
    bool SetColumnWidth(int column, int columnWidth) override;
    int InsertItem(int item, const wchar_t* itemText, int image) override;
    bool SetItemText(int item, int subItem, const wchar_t* itemText) override;
    std::wstring GetItemText(int item, int subItem) override;
    int GetItemCount() override;
    bool DeleteItem(int item) override;
    bool DeleteAllItems() override;
    bool SetItemState(int item, UINT state, UINT mask) override;
    UINT GetItemState(int item, UINT mask) override;
    bool SelectItem(int item) override;
    int GetNextSelected(int start) override;
    int GetSelectedCount() override;
    bool EnsureVisible(int item) override;
    void SetExtendedStyle(DWORD style) override;
    // One item per row: the first field is the item, the others its cells.
    void AddRow(const wchar_t* const* fields, int fieldCount) override;
    void SetError(const wchar_t* errorText) override;

    ListViewColumn Columns;
    ListViewItemCollection Items;
    int currentItem = -1;
    Sys::UniqueCursor cursor;
    std::wstring lastError;
};

} // namespace Win
