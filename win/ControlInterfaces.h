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
    virtual int AddItem(const std::wstring& text, LPARAM data) = 0;
    virtual int AddItem(const wchar_t* text, LPARAM data) = 0;
    virtual bool DeleteItem(int index) = 0;
    virtual void DeleteAll() = 0;
    virtual bool GetItemText(int index, wchar_t* buffer, int bufferSize) = 0;
    virtual bool GetItemText(int index, std::wstring& text) = 0;
    virtual LPARAM GetItemData(int index) = 0;
    virtual bool SetItemData(int index, LPARAM data) = 0;
    virtual int GetSelectedIndex() = 0;
    virtual bool SetSelectedIndex(int index) = 0;
    virtual bool GetSelectedData(int& data) = 0;
    virtual bool SelectByData(LPARAM data) = 0;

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

// Error reporting of data sources that fill a list.
class IError {
public:
    virtual void SetError(const wchar_t* text) = 0;

protected:
    ~IError() = default;
};

} // namespace Sys
