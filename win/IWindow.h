#pragma once
// The interfaces through which application code talks to windows and controls.
#include <windows.h>

#include <string>

namespace Sys {

class IWindow {
public:
    virtual HWND GetHwnd() = 0;
    // A message box owned by the window; returns the button pressed.
    virtual int MessageBox(const std::wstring& text, const std::wstring& caption, UINT type) = 0;
    virtual int MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) = 0;
    // Ends the window; dialogs end their modal loop with the given result.
    virtual BOOL Destroy(int result) = 0;

protected:
    ~IWindow() = default;
};

} // namespace Sys
