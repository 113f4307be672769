#pragma once
// The base of every wrapper: owns one window handle, keeps the control's design rectangle, anchors
// and text, and creates the window from pixels or centimetres.
#include "win/WindowMessage.h"

#include <string>

namespace CG {
class Font;
}

namespace Win {

class IParent {
protected:
    ~IParent() = default;
};

class Module : public IParent {
public:
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    virtual HWND GetHwnd();
    // Copies the on-screen value into the wrapper; empty here.
    virtual void SaveValue();
    // Places the window by its anchors for a parent that went from the design size to this size.
    virtual void FitToParent(int designWidth, int designHeight, int parentWidth, int parentHeight);
    virtual void GetDesignRect(RECT& rect);
    // Destroys the window if it still exists.
    virtual ~Module();
    // Creates the window (pixels); 0 when a live window exists already or creation failed.
    virtual HWND Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                        HWND parent, int controlId);
    // The same with position and size in centimetres on the display.
    virtual HWND CreateCm(DWORD exStyle, const wchar_t* windowText, DWORD style, double x, double y,
                          double cx, double cy, HWND parent, int controlId);
    // True when the message is this wrapper's notification code (or, for menu and accelerator
    // commands, when the command identifier equals code).
    virtual bool IsEvent(WindowMessage* message, int code);
    virtual void SetText(const wchar_t* newText);
    virtual int GetText(std::wstring& out);
    virtual int GetText(wchar_t* buffer, int maxCount);
    virtual std::wstring& GetText();
    // Keeps the text and shows it when the window exists.
    virtual void SetText(const std::wstring& newText);
    virtual void Show(int showCommand);
    virtual bool IsVisible();
    virtual void Enable(bool enable);
    virtual bool IsEnabled();
    virtual void SetFont(CG::Font& font);
    virtual void SetFont(HFONT font);
    virtual HFONT GetFont();
    virtual int GetTextLength();
    virtual const wchar_t* GetClassName() = 0;
    // Tells the parent that this wrapper exists (RegisterChildMessage).
    virtual void RegisterWithParent(HWND parent);

    // Loads the icon resource at the big and small sizes and sets both on the window.
    void SetIcon(int iconId);
    // Apply a scroll request to the window's own scroll bar; the distance the content moves
    // (old position - new position).
    int ScrollVertical(WindowMessage* message, SCROLLINFO& info);
    int ScrollHorizontal(WindowMessage* message, SCROLLINFO& info);
    void SetVerticalRange(int maximum, int page);
    void SetHorizontalRange(int maximum, int page);
    // Sets width and height to the window's client size.
    void StoreClientSize();

    // True while the wrapper has a live window.
    bool HasWindow() const { return hwnd != nullptr && IsWindow(hwnd); }

    int width = 0;
    int height = 0;
    AnchorMode anchorLeft = AnchorMode::SIDE;
    AnchorMode anchorTop = AnchorMode::SIDE;
    AnchorMode anchorRight = AnchorMode::FREE;
    AnchorMode anchorBottom = AnchorMode::FREE;
    RECT DesignRect = {0, 0, 0, 0};
    int id = -1;
    HWND hwnd = nullptr;
    std::wstring text;
    bool PendingState = false;
};

// The module instance that every creation call uses: the one given to CreateMainWindow, else the
// program's own.
HINSTANCE GetModuleInstance();
void SetModuleInstance(HINSTANCE instance);

// (x, y, x + cx, y + cy), also for CW_USEDEFAULT values.
RECT MakeDesignRect(int x, int y, int cx, int cy);

// The system's text for GetLastError() in an error box without owner; caption "Error" when null.
void ShowErrorFromLastError(const wchar_t* caption);

} // namespace Win
