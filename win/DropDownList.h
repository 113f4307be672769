#pragma once
// A drop-down list (combo box) whose items carry integer data; keeps the selected item's data
// while no window exists.
#include "win/ObjectModule.h"

namespace Win {

class DropDownList;

// One item of a list, by position.
class ListItem {
public:
    ListItem(DropDownList& owner, int index) : owner(owner), index(index) {}
    virtual ~ListItem() = default;
    bool GetText(std::wstring& itemText);
    int GetData();

private:
    DropDownList& owner;
    int index;
};

// The items of a drop-down list.
class ListItemCollection {
public:
    explicit ListItemCollection(DropDownList& owner) : owner(owner) {}
    virtual ~ListItemCollection() = default;
    bool Add(const wchar_t* itemText, int data);
    int Count();
    ListItem operator[](int index) { return ListItem(owner, index); }

private:
    DropDownList& owner;
};

class DropDownList : public ObjectModule<Sys::IDropDownList> {
public:
    DropDownList() : Items(*this) {}

    const wchar_t* GetClassName() override { return L"ComboBox"; }
    // WM_COMMAND from this list with that notification, or code WM_DRAWITEM and its draw request.
    bool IsEvent(WindowMessage* message, int code) override;
    void SaveValue() override;

    int GetCount() override;
    bool AddItem(const std::wstring& itemText, int data) override;
    bool AddItem(const wchar_t* itemText, int data) override;
    bool DeleteItem(int index) override;
    void DeleteAll() override;
    bool GetItemText(int index, wchar_t* buffer, int bufferSize) override;
    bool GetItemText(int index, std::wstring& itemText) override;
    int GetItemData(int index) override;
    bool SetItemData(int index, int data) override;
    int GetSelectedIndex() override;
    bool SetSelectedIndex(int index) override;
    bool GetSelectedData(int& data) override;
    bool SelectByData(int data) override;

    void Exchange(bool toWindow) override;
    int* GetValue() override { return &keptData; }
    void AddRow(const wchar_t* const* fields, int fieldCount) override;

    ListItemCollection Items;
    bool isListBox = false;
    int keptData = 0;
};

} // namespace Win
