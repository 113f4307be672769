/*
 * Lets a derived class change a window's behaviour by overriding single handlers. A handler reads
 * the message record and replies through its result field; a bool return says only whether the
 * message is finished. The inline handlers pass their message to DefWindowProcW, while the others
 * hold the rules of top-level windows. Those windows share ChildList and DesignClientSize between
 * child registration and layout. The window has to exist before MessageLoop is run, since the loop
 * translates accelerators for it.
 */
#pragma once
// A window of the framework's own classes: the object owns its window, and the window procedure
// turns every message into a call of one virtual handler below.
#include "win/IWindow.h"
#include "win/Module.h"

#include <vector>

namespace Win {

// The window's user data holds the address of this object as a Window pointer, so the object must
// stay at the same place in memory while its window lives.
class Window : public Module, public Sys::IWindow {
public:
    // Makes no window; that takes Create or CreateMainWindow.
    Window() = default;
    // A top-level window shuts GDI+ down when GDI+ was started in the process.
    ~Window() override;

    // Null after Destroy and after a failed Create.
    HWND GetHwnd() override { return hwnd; }
    HWND Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                HWND parent, int controlId) override;

    // Runs the thread's messages through the accelerator table until WM_QUIT; its exit code.
    virtual int MessageLoop(int acceleratorId);
    // The main window's creation parameters.
    virtual void GetCreateInfo(CREATESTRUCTW& info);
    // Called just before the main window class is registered.
    virtual void CustomizeClass(WNDCLASSEXW& windowClass);
    // Every message without a handler of its own; true when handled.
    virtual bool OnOtherMessage(WindowMessage* message);
    // Creates the child controls; runs on WM_CREATE before OnCreate.
    virtual void CreateChildControls();
    // Control notifications and commands; true when handled.
    virtual bool OnControlEvent(WindowMessage* message);
    // A child announced itself (RegisterChildMessage).
    virtual void OnRegisterChild(WindowMessage* message);

    // An override that only adds to the standard behaviour must also call Default, because
    // DefWindowProcW does not see the message otherwise. One that replaces it sets message->result
    // itself.
    virtual void OnActivate(WindowMessage* message) { Default(message); }
    // Called for a WM_COMMAND with the id IDCANCEL that OnControlEvent did not handle.
    virtual void OnCancelCommand(WindowMessage* message);
    virtual void OnChar(WindowMessage* message) { Default(message); }
    // Default processing destroys the window, so an override that skips it keeps the window open.
    virtual void OnClose(WindowMessage* message) { Default(message); }
    // The controls from CreateChildControls are made by now. A result of -1 stops the creation,
    // and Create then returns null.
    virtual void OnCreate(WindowMessage* message) { Default(message); }
    // An override for the main window must keep the call to this version or post the quit message
    // itself, or MessageLoop goes on without a window.
    virtual void OnDestroy(WindowMessage* message);
    virtual void OnDisplayChange(WindowMessage* message);
    virtual void OnDrawItem(WindowMessage* message) { Default(message); }
    virtual void OnDropFiles(WindowMessage* message) { Default(message); }
    // An override that paints the background itself sets a nonzero result, which tells the system
    // that erasing is done.
    virtual void OnEraseBackground(WindowMessage* message) { Default(message); }
    // The result says which keys the window wants for itself: DLGC_WANTARROWS, for example, keeps
    // the arrow keys from moving the focus in a dialog.
    virtual void OnGetDlgCode(WindowMessage* message) { Default(message); }
    virtual void OnGetFont(WindowMessage* message) { Default(message); }
    // Not called for a request that arrives before WM_NCCREATE, because no object is bound to the
    // window yet.
    virtual void OnGetMinMaxInfo(WindowMessage* message) { Default(message); }
    virtual void OnGetText(WindowMessage* message) { Default(message); }
    virtual void OnGetTextLength(WindowMessage* message) { Default(message); }
    virtual void OnHelp(WindowMessage* message) { Default(message); }
    virtual void OnInputLangChange(WindowMessage* message) { Default(message); }
    virtual void OnKeyDown(WindowMessage* message) { Default(message); }
    virtual void OnKeyUp(WindowMessage* message) { Default(message); }
    virtual void OnKillFocus(WindowMessage* message) { Default(message); }
    // Takes the place of the second button-down: a double click arrives as down, up, double click,
    // up.
    virtual void OnLButtonDblClk(WindowMessage* message) { Default(message); }
    virtual void OnLButtonDown(WindowMessage* message) { Default(message); }
    virtual void OnLButtonUp(WindowMessage* message) { Default(message); }
    virtual void OnRButtonDblClk(WindowMessage* message) { Default(message); }
    virtual void OnRButtonDown(WindowMessage* message) { Default(message); }
    virtual void OnRButtonUp(WindowMessage* message) { Default(message); }
    virtual void OnMeasureItem(WindowMessage* message) { Default(message); }
    virtual void OnMouseMove(WindowMessage* message) { Default(message); }
    // Default processing hands the wheel on to the parent window, so an override that does not
    // call it ends the message here.
    virtual void OnMouseWheel(WindowMessage* message) { Default(message); }
    virtual void OnNcActivate(WindowMessage* message) { Default(message); }
    virtual void OnNcCalcSize(WindowMessage* message) { Default(message); }
    // The result must be nonzero or the window is not created. Default processing sees to that; an
    // override that skips it has to set the result, which starts at 0.
    virtual void OnNcCreate(WindowMessage* message) { Default(message); }
    // The last handler call for a window; WindowProcedure releases the object from it right
    // afterwards.
    virtual void OnNcDestroy(WindowMessage* message) { Default(message); }
    // The result names the part of the window under the pointer: HTCAPTION for a client point, for
    // example, lets the user drag the window there.
    virtual void OnNcHitTest(WindowMessage* message) { Default(message); }
    virtual void OnNcLButtonDblClk(WindowMessage* message) { Default(message); }
    virtual void OnNcLButtonDown(WindowMessage* message) { Default(message); }
    virtual void OnNcLButtonUp(WindowMessage* message) { Default(message); }
    virtual void OnNcMButtonDblClk(WindowMessage* message) { Default(message); }
    virtual void OnNcMButtonDown(WindowMessage* message) { Default(message); }
    virtual void OnNcMButtonUp(WindowMessage* message) { Default(message); }
    virtual void OnNcMouseMove(WindowMessage* message) { Default(message); }
    virtual void OnNcPaint(WindowMessage* message) { Default(message); }
    virtual void OnNcRButtonDblClk(WindowMessage* message) { Default(message); }
    virtual void OnNcRButtonDown(WindowMessage* message) { Default(message); }
    virtual void OnNcRButtonUp(WindowMessage* message) { Default(message); }
    // An override has to call BeginPaint and EndPaint or validate the area in another way, or
    // WM_PAINT keeps coming back.
    virtual void OnPaint(WindowMessage* message) { Default(message); }
    virtual void OnSetFocus(WindowMessage* message) { Default(message); }
    virtual void OnSetFont(WindowMessage* message) { Default(message); }
    virtual void OnSetText(WindowMessage* message) { Default(message); }
    // In a top-level window this refits the children, so an override that still wants that must
    // call it.
    virtual void OnSize(WindowMessage* message);
    // The system uses the low four bits of wParam, so an override compares wParam & 0xFFF0 with
    // the SC_ values.
    virtual void OnSysCommand(WindowMessage* message) { Default(message); }
    virtual void OnTimer(WindowMessage* message) { Default(message); }
    virtual void OnUser0(WindowMessage* message) { Default(message); }
    virtual void OnUser1(WindowMessage* message) { Default(message); }
    virtual void OnUser2(WindowMessage* message) { Default(message); }
    virtual void OnUser3(WindowMessage* message) { Default(message); }
    virtual void OnUser4(WindowMessage* message) { Default(message); }
    virtual void OnVScroll(WindowMessage* message) { Default(message); }
    virtual void OnHScroll(WindowMessage* message) { Default(message); }
    virtual void OnUser10(WindowMessage* message) { Default(message); }
    virtual void OnUser11(WindowMessage* message) { Default(message); }
    virtual void OnRenderFormat(WindowMessage* message) { Default(message); }
    virtual void OnRenderAllFormats(WindowMessage* message) { Default(message); }
    virtual void OnDestroyClipboard(WindowMessage* message) { Default(message); }
    virtual void OnDrawClipboard(WindowMessage* message) { Default(message); }
    virtual void OnPaintClipboard(WindowMessage* message) { Default(message); }
    virtual void OnVScrollClipboard(WindowMessage* message) { Default(message); }
    virtual void OnSizeClipboard(WindowMessage* message) { Default(message); }
    virtual void OnAskCbFormatName(WindowMessage* message) { Default(message); }
    virtual void OnChangeCbChain(WindowMessage* message) { Default(message); }
    virtual void OnHScrollClipboard(WindowMessage* message) { Default(message); }
    virtual void OnQueryNewPalette(WindowMessage* message) { Default(message); }
    virtual void OnPaletteIsChanging(WindowMessage* message) { Default(message); }
    virtual void OnPaletteChanged(WindowMessage* message) { Default(message); }
    virtual void OnHotKey(WindowMessage* message) { Default(message); }
    virtual void OnShowWindow(WindowMessage* message) { Default(message); }
    virtual void OnActivateApp(WindowMessage* message) { Default(message); }

    // Sys::IWindow
    int MessageBox(const std::wstring& messageText, const std::wstring& caption, UINT type) override;
    int MessageBox(const wchar_t* messageText, const wchar_t* caption, UINT type) override;
    // Destroys the window but not the object.
    BOOL Destroy(int result) override;

    // Registers the class named by GetClassName with the framework's window procedure.
    bool RegisterWindowClass(HCURSOR cursor, HBRUSH background);
    // Starts the common controls and GDI+, registers the main class and creates the window.
    HWND CreateMainWindow(int showCommand, HBRUSH background, HINSTANCE instance, int reserved1 = 0,
                          int reserved2 = 0);

    // Filled by OnRegisterChild, and so only in a top-level window. The pointers are not owned:
    // the destructor deletes none of the children.
    std::vector<Module*> ChildList;
    // Set by Create from whether the parent is a valid window. It decides about child
    // registration, layout, ending the message loop and stopping GDI+.
    bool IsTopLevel = false;
    // The client size that the children's DesignRect values belong to. Create replaces the
    // requested size in a top-level window, where the frame takes part of it.
    SIZE DesignClientSize = {0, 0};

protected:
    // Default processing of the message.
    static void Default(WindowMessage* message);
    // Fits every registered child to the current client size.
    void LayoutChildren();

private:
    // The system needs a plain function as window procedure, and this one calls the private
    // Dispatch.
    friend LRESULT CALLBACK WindowProcedure(HWND, UINT, WPARAM, LPARAM);
    // Not virtual: a derived class changes the handlers, while the order in which they are asked
    // stays the same.
    void Dispatch(WindowMessage* message);
};

// The window procedure of every framework window class.
LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Win
