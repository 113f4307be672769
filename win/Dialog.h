/*
 * Declares the base class for dialogs that are built at run time. BeginDialog runs one from a
 * template that GetDialogTemplate can adjust, CreateChildControls adds the controls, and the value
 * given to Destroy comes back from BeginDialog. Messages come in through DialogProcedure and
 * Dispatch and end in the virtual handlers, in OnControlEvent or in OnOtherMessage, which derived
 * dialogs override. A handler leaves its answer in message->result. The templates in
 * win/HandlerTable.h call the handlers and use DesignClientSize by name, so both sides have to
 * change together.
 */
#pragma once
// A modal dialog built from an in-memory template: the object creates its children in code, the
// dialog procedure turns messages into the same kind of handlers as a window, and the children are
// fitted to the dialog's real client size by their anchors.
#include "win/IWindow.h"
#include "win/Module.h"

#include <vector>

namespace Win {

// A narrow view of a dialog for code that pumps messages. A message that IsDialogMessage took has
// already been processed and must not go through TranslateMessage and DispatchMessage as well.
class IModelessDlg {
public:
    // Whether IsDialogMessageW took the message for the modeless dialog.
    virtual bool IsDialogMessage(MSG& msg) = 0;

protected:
    // Protected and not virtual: nobody can delete a dialog through this interface, so it carries
    // no ownership.
    ~IModelessDlg() = default;
};

class Dialog : public Module, public Sys::IWindow, public IModelessDlg {
public:
    Dialog() = default;
    ~Dialog() override = default;

    HWND GetHwnd() override { return hwnd; }
    const wchar_t* GetClassName() override { return L"WINDIALOG"; }

    // Runs the dialog modally with that caption icon (-1 for none).
    virtual int BeginDialog(HWND parent, int icon);
    // Runs the dialog modally; the value given to Destroy, or -1 when no dialog window was made.
    virtual int BeginDialog(HWND parent);
    // Frame of the dialog: style, extended style, position and size in dialog units.
    virtual void GetDialogTemplate(DLGTEMPLATE& dialogTemplate);
    virtual int GetResourceId() { return 103; }
    // Creates the child controls; runs on WM_INITDIALOG.
    virtual void CreateChildControls() {}
    // Every message without a handler of its own; true when handled.
    virtual bool OnOtherMessage(WindowMessage* message);
    // Control notifications and commands; by default OK ends with 1 and Cancel with 0.
    virtual bool OnControlEvent(WindowMessage* message);
    // Receives RegisterChildMessage from the shared rules, which count it as handled whatever this
    // method does; OnOtherMessage is not asked.
    virtual void OnRegisterChild(WindowMessage* message);

    // The inline defaults from here on answer FALSE, which from a dialog procedure means that the
    // message was not processed and the system goes on with its own handling. An override that has
    // dealt with a message sets another result. OnCancelCommand, OnDestroy and OnSize have bodies
    // elsewhere, and an override replaces those unless it calls the base method.
    virtual void OnActivate(WindowMessage* message) { message->result = FALSE; }
    virtual void OnCancelCommand(WindowMessage* message);
    // Keyboard messages go to the window with the focus, usually a child control, so this runs
    // when the dialog itself has it.
    virtual void OnChar(WindowMessage* message) { message->result = FALSE; }
    // With FALSE the system turns WM_CLOSE into the IDCANCEL command, so the caption's close
    // button ends up on the same path as Cancel.
    virtual void OnClose(WindowMessage* message) { message->result = FALSE; }
    // As the answer to WM_INITDIALOG, FALSE tells the system to leave the keyboard focus alone;
    // TRUE lets it focus the default control.
    virtual void OnInitDialog(WindowMessage* message) { message->result = FALSE; }
    virtual void OnDestroy(WindowMessage* message);
    virtual void OnDisplayChange(WindowMessage* message) { message->result = FALSE; }
    virtual void OnDrawItem(WindowMessage* message) { message->result = FALSE; }
    virtual void OnDropFiles(WindowMessage* message) { message->result = FALSE; }
    virtual void OnEraseBackground(WindowMessage* message) { message->result = FALSE; }
    virtual void OnGetFont(WindowMessage* message) { message->result = FALSE; }
    virtual void OnGetMinMaxInfo(WindowMessage* message) { message->result = FALSE; }
    virtual void OnGetText(WindowMessage* message) { message->result = FALSE; }
    virtual void OnGetTextLength(WindowMessage* message) { message->result = FALSE; }
    virtual void OnHelp(WindowMessage* message) { message->result = FALSE; }
    virtual void OnInputLangChange(WindowMessage* message) { message->result = FALSE; }
    virtual void OnKeyDown(WindowMessage* message) { message->result = FALSE; }
    virtual void OnKeyUp(WindowMessage* message) { message->result = FALSE; }
    virtual void OnKillFocus(WindowMessage* message) { message->result = FALSE; }
    virtual void OnLButtonDblClk(WindowMessage* message) { message->result = FALSE; }
    virtual void OnLButtonDown(WindowMessage* message) { message->result = FALSE; }
    virtual void OnLButtonUp(WindowMessage* message) { message->result = FALSE; }
    virtual void OnRButtonDblClk(WindowMessage* message) { message->result = FALSE; }
    virtual void OnRButtonDown(WindowMessage* message) { message->result = FALSE; }
    virtual void OnRButtonUp(WindowMessage* message) { message->result = FALSE; }
    virtual void OnMeasureItem(WindowMessage* message) { message->result = FALSE; }
    virtual void OnMouseMove(WindowMessage* message) { message->result = FALSE; }
    virtual void OnMouseWheel(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcActivate(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcCalcSize(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcCreate(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcDestroy(WindowMessage* message) { message->result = FALSE; }
    // For a message such as WM_NCHITTEST the system reads the actual answer from DWLP_MSGRESULT;
    // the return value of a dialog procedure just says whether there is one.
    virtual void OnNcHitTest(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcLButtonDblClk(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcLButtonDown(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcLButtonUp(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcMButtonDblClk(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcMButtonDown(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcMButtonUp(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcMouseMove(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcPaint(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcRButtonDblClk(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcRButtonDown(WindowMessage* message) { message->result = FALSE; }
    virtual void OnNcRButtonUp(WindowMessage* message) { message->result = FALSE; }
    // An override that paints needs BeginPaint and EndPaint, otherwise the area stays invalid and
    // WM_PAINT keeps coming.
    virtual void OnPaint(WindowMessage* message) { message->result = FALSE; }
    virtual void OnSetFocus(WindowMessage* message) { message->result = FALSE; }
    virtual void OnSetFont(WindowMessage* message) { message->result = FALSE; }
    virtual void OnSetText(WindowMessage* message) { message->result = FALSE; }
    virtual void OnSize(WindowMessage* message);
    virtual void OnSysCommand(WindowMessage* message) { message->result = FALSE; }
    virtual void OnTimer(WindowMessage* message) { message->result = FALSE; }
    // In a dialog WM_USER and WM_USER + 1 are also DM_GETDEFID and DM_SETDEFID, with which the
    // default button is looked up and set, so private messages on these numbers would clash.
    virtual void OnUser0(WindowMessage* message) { message->result = FALSE; }
    virtual void OnUser1(WindowMessage* message) { message->result = FALSE; }
    virtual void OnUser2(WindowMessage* message) { message->result = FALSE; }
    virtual void OnUser3(WindowMessage* message) { message->result = FALSE; }
    virtual void OnUser4(WindowMessage* message) { message->result = FALSE; }
    // Gets the dialog's own scroll bar; a scroll bar control reports through OnControlEvent.
    virtual void OnVScroll(WindowMessage* message) { message->result = FALSE; }
    virtual void OnHScroll(WindowMessage* message) { message->result = FALSE; }
    virtual void OnUser10(WindowMessage* message) { message->result = FALSE; }
    virtual void OnUser11(WindowMessage* message) { message->result = FALSE; }
    virtual void OnRenderFormat(WindowMessage* message) { message->result = FALSE; }
    virtual void OnRenderAllFormats(WindowMessage* message) { message->result = FALSE; }
    virtual void OnDestroyClipboard(WindowMessage* message) { message->result = FALSE; }
    virtual void OnDrawClipboard(WindowMessage* message) { message->result = FALSE; }
    virtual void OnPaintClipboard(WindowMessage* message) { message->result = FALSE; }
    virtual void OnVScrollClipboard(WindowMessage* message) { message->result = FALSE; }
    virtual void OnSizeClipboard(WindowMessage* message) { message->result = FALSE; }
    virtual void OnAskCbFormatName(WindowMessage* message) { message->result = FALSE; }
    virtual void OnChangeCbChain(WindowMessage* message) { message->result = FALSE; }
    virtual void OnHScrollClipboard(WindowMessage* message) { message->result = FALSE; }
    virtual void OnQueryNewPalette(WindowMessage* message) { message->result = FALSE; }
    virtual void OnPaletteIsChanging(WindowMessage* message) { message->result = FALSE; }
    virtual void OnPaletteChanged(WindowMessage* message) { message->result = FALSE; }
    virtual void OnHotKey(WindowMessage* message) { message->result = FALSE; }
    virtual void OnShowWindow(WindowMessage* message) { message->result = FALSE; }
    virtual void OnActivateApp(WindowMessage* message) { message->result = FALSE; }

    // Sys::IWindow
    int MessageBox(const std::wstring& messageText, const std::wstring& caption, UINT type) override;
    int MessageBox(const wchar_t* messageText, const wchar_t* caption, UINT type) override;
    // Ends a modal dialog; a non-zero result first saves every child's value.
    BOOL Destroy(int result) override;

    // IModelessDlg
    bool IsDialogMessage(MSG& msg) override;

    HWND modelessHwnd = nullptr;
    // Client size the layout starts from. Zero by zero means not known yet: the first WM_SIZE with
    // a real size fills it in, and a value set earlier is kept.
    SIZE DesignClientSize = {0, 0};
    int iconId = -1;
    // Bare pointers: the vector deletes nothing, so a child must live as long as its entry here.
    std::vector<Module*> ChildList;
    // The two kinds end differently in Win32: EndDialog for a modal dialog, DestroyWindow for a
    // modeless one.
    bool isModal = true;

protected:
    void LayoutChildren();

private:
    // Windows needs a plain function as the callback; friendship lets it reach the private
    // Dispatch.
    friend INT_PTR CALLBACK DialogProcedure(HWND, UINT, WPARAM, LPARAM);
    // Not virtual, so derived dialogs change behaviour through the handlers and not through the
    // order of dispatch.
    void Dispatch(WindowMessage* message);
};

// The dialog procedure of every framework dialog.
INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Win
