#pragma once
// The Sys interfaces of the standard control wrappers; each forwards to its wrapper.
#include <windows.h>

#include <string>

namespace Sys {

class IObject {
public:
    // The text, refreshed from the window when one exists.
    virtual std::wstring& GetText() = 0;
    virtual void SetText(const std::wstring& text) = 0;
    virtual void Show(int showCommand) = 0;
    virtual bool IsVisible() = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() = 0;

protected:
    ~IObject() = default;
};

class ISelect {
protected:
    ~ISelect() = default;
};

// Exchange(true) writes the kept value into the control, Exchange(false) reads the control.
class ISelectBool : public ISelect {
public:
    virtual void Exchange(bool toWindow) = 0;
    virtual bool* GetValue() = 0;

protected:
    ~ISelectBool() = default;
};

class ISelectInt : public ISelect {
public:
    virtual void Exchange(bool toWindow) = 0;
    virtual int* GetValue() = 0;

protected:
    ~ISelectInt() = default;
};

class ISelectString : public ISelect {
public:
    virtual void Exchange(bool toWindow) = 0;
    virtual std::wstring* GetValue() = 0;

protected:
    ~ISelectString() = default;
};

// Lets a list be filled from rows of text.
class IEnumerator {
public:
    virtual void AddRow(const wchar_t* const* fields, int fieldCount) = 0;

protected:
    ~IEnumerator() = default;
};

class IButton : public IObject, public ISelectBool {
public:
    virtual void SetChecked(bool checked) = 0;
    virtual bool IsChecked() = 0;

protected:
    ~IButton() = default;
};

class IDropDownList : public IObject, public ISelectInt, public IEnumerator {
public:
    virtual int GetCount() = 0;
    // False when the item could not be added (no window, or the list refused it).
    virtual bool AddItem(const std::wstring& itemText, int data) = 0;
    virtual bool AddItem(const wchar_t* itemText, int data) = 0;
    virtual bool DeleteItem(int index) = 0;
    virtual void DeleteAll() = 0;
    // False when the buffer has no room for the text and its terminator.
    virtual bool GetItemText(int index, wchar_t* buffer, int bufferSize) = 0;
    virtual bool GetItemText(int index, std::wstring& itemText) = 0;
    virtual int GetItemData(int index) = 0;
    virtual bool SetItemData(int index, int data) = 0;
    virtual int GetSelectedIndex() = 0;
    virtual bool SetSelectedIndex(int index) = 0;
    virtual bool GetSelectedData(int& data) = 0;
    // Selects the first item with that data; without a window the data is kept for later.
    virtual bool SelectByData(int data) = 0;

protected:
    ~IDropDownList() = default;
};

class ITextbox : public IObject, public ISelectString {
public:
    virtual void SetDouble(double value) = 0;
    virtual double GetDouble() = 0;
    virtual void SetInt(int value) = 0;
    virtual int GetInt() = 0;
    virtual void SetPassword(bool password) = 0;
    virtual bool IsPassword() = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual bool IsReadOnly() = 0;
    virtual void SetMaxLength(int length) = 0;
    virtual int GetMaxLength() = 0;
    virtual void SetMultiline(bool multiline) = 0;
    virtual bool IsMultiline() = 0;
    // icon: TTI_NONE, TTI_INFO, TTI_WARNING or TTI_ERROR.
    virtual bool ShowBalloonTip(const std::wstring& title, const std::wstring& text, int icon) = 0;
    virtual bool ShowBalloonTip(const wchar_t* title, const wchar_t* text, int icon) = 0;
    virtual bool HideBalloonTip() = 0;

protected:
    ~ITextbox() = default;
};

class IListView : public IEnumerator, public IObject {
public:
    virtual int InsertColumn(int column, const wchar_t* columnText, int columnWidth, int format) = 0;
    virtual bool DeleteColumn(int column) = 0;
    virtual int GetColumnCount() = 0;
    virtual int GetColumnWidth(int column) = 0;
    virtual bool SetColumnWidth(int column, int columnWidth) = 0;
    // The new item's index, -1 on failure.
    virtual int InsertItem(int item, const wchar_t* itemText, int image) = 0;
    virtual bool SetItemText(int item, int subItem, const wchar_t* itemText) = 0;
    virtual std::wstring GetItemText(int item, int subItem) = 0;
    virtual int GetItemCount() = 0;
    virtual bool DeleteItem(int item) = 0;
    virtual bool DeleteAllItems() = 0;
    virtual bool SetItemState(int item, UINT state, UINT mask) = 0;
    virtual UINT GetItemState(int item, UINT mask) = 0;
    virtual bool SelectItem(int item) = 0;
    virtual int GetNextSelected(int start) = 0;
    virtual int GetSelectedCount() = 0;
    virtual bool EnsureVisible(int item) = 0;
    virtual void SetExtendedStyle(DWORD style) = 0;

protected:
    ~IListView() = default;
};

// Error reporting of data sources that fill a list.
class IError {
public:
    virtual void SetError(const wchar_t* errorText) = 0;

protected:
    ~IError() = default;
};

} // namespace Sys
