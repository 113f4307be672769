/*
 * Runs a dialog from an in-memory template and connects its window to a Dialog object. BeginDialog
 * passes the object to DialogProcedure, which stores it with the window at WM_INITDIALOG and from
 * then on hands messages to Dispatch. Children register themselves in ChildList, which serves both
 * layout and the saving of their values. Destroy ends the dialog, and isModal decides how.
 */
#include "win/Dialog.h"

#include "win/ChildList.h"
#include "win/DialogTemplate.h"
#include "win/HandlerTable.h"

namespace Win {

int Dialog::BeginDialog(HWND parent, int icon) {
    iconId = icon;
    return BeginDialog(parent);
}

int Dialog::BeginDialog(HWND parent) {
    // Set before the window exists, because Destroy and OnDestroy choose their way of closing by
    // it.
    isModal = true;
    // The call below returns only after the dialog has ended, so a local template block lives long
    // enough.
    DialogTemplate block;
    DLGTEMPLATE* dialogTemplate = block.Get();
    if (!dialogTemplate)
        return -1;
    GetDialogTemplate(*dialogTemplate);
    // The size the children were designed for; LayoutChildren needs it as soon as WM_INITDIALOG
    // sends the first WM_SIZE.
    DesignClientSize = TemplateClientSize(*dialogTemplate);
    return (int)DialogBoxIndirectParamW(GetModuleInstance(), dialogTemplate, parent, DialogProcedure,
                                        reinterpret_cast<LPARAM>(this));
}

void Dialog::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    SetDefaultTemplate(dialogTemplate);
}

bool Dialog::OnOtherMessage(WindowMessage* message) {
    message->result = 0;
    return false;
}

bool Dialog::OnControlEvent(WindowMessage* message) {
    if (message->message != WM_COMMAND)
        return false;
    int command = LOWORD(message->wParam);
    if (command != IDOK && command != IDCANCEL)
        return false;
    Destroy(command == IDOK ? 1 : 0);
    return true;
}

void Dialog::OnRegisterChild(WindowMessage* message) {
    // A cancelled dialog keeps its list; its children register again when it runs again.
    AddChild(ChildList, reinterpret_cast<Module*>(message->wParam));
    message->result = 1;
}

void Dialog::OnCancelCommand(WindowMessage* message) {
    Destroy(0);
    message->result = 1;
}

void Dialog::OnDestroy(WindowMessage* message) {
    if (isModal) {
        message->result = 0;
        return;
    }
    DestroyWindow(hwnd);
    hwnd = nullptr;
    message->result = 1;
}

void Dialog::OnSize(WindowMessage* message) {
    LayoutChildren();
    message->result = 0;
}

void Dialog::LayoutChildren() {
    FitChildren(ChildList, DesignClientSize, width, height);
}

int Dialog::MessageBox(const std::wstring& messageText, const std::wstring& caption, UINT type) {
    return ::MessageBoxW(hwnd, messageText.c_str(), caption.c_str(), type);
}

int Dialog::MessageBox(const wchar_t* messageText, const wchar_t* caption, UINT type) {
    return ::MessageBoxW(hwnd, messageText, caption, type);
}

BOOL Dialog::Destroy(int result) {
    if (!isModal) {
        BOOL destroyed = DestroyWindow(hwnd);
        hwnd = nullptr;
        return destroyed;
    }
    // A nonzero result means confirmed: the children save their values while their windows still
    // exist, so this has to precede EndDialog. With 0 nothing is saved.
    if (result != 0) {
        for (Module* child : ChildList)
            child->SaveValue();
        ChildList.clear();
    }
    return EndDialog(hwnd, result);
}

bool Dialog::IsDialogMessage(MSG& msg) {
    if (!modelessHwnd || !IsWindow(modelessHwnd))
        return false;
    // True means the message has been processed here, so the message loop must not translate or
    // dispatch it again.
    return ::IsDialogMessageW(modelessHwnd, &msg) != FALSE;
}

void Dialog::Dispatch(WindowMessage* message) {
    switch (message->message) {
    case WM_INITDIALOG: {
        if (iconId >= 0)
            SetIcon(iconId);
        // The order matters: the size must be known before it is packed into WM_SIZE, and the
        // children must exist before that message lays them out. OnInitDialog then finds them in
        // place.
        StoreClientSize();
        CreateChildControls();
        SendMessageW(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(width, height));
        OnInitDialog(message);
        return;
    }
    case WM_COMMAND:
        if (OnControlEvent(message))
            return;
        // Reached for IDCANCEL only when an override of OnControlEvent declined it, since the base
        // version already closes the dialog.
        if (LOWORD(message->wParam) == IDCANCEL) {
            OnCancelCommand(message);
            message->result = TRUE;
        } else {
            message->result = FALSE;
        }
        return;
    case WM_DISPLAYCHANGE:
        OnDisplayChange(message);
        return;
    default:
        DispatchSharedRules(*this, message, [](WindowMessage* unhandled) { unhandled->result = FALSE; });
        return;
    }
}

INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* object = nullptr;
    if (message == WM_INITDIALOG) {
        object = reinterpret_cast<Dialog*>(lParam);
        if (IsBadReadPtr(object, sizeof(Dialog))) {
            ::MessageBoxW(hwnd, L"Invalid ModalDltG pointer during WM_INITDIALOG",
                          L"Win::Dialog::ModalDlgProc", MB_ICONERROR);
            return FALSE;
        }
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        object->hwnd = hwnd;
    } else {
        object = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored yet;
        // FALSE leaves them to the system.
        if (!object)
            return FALSE;
    }
    // The result starts as TRUE, so a handler that leaves it alone reports the message as handled.
    WindowMessage record = {hwnd, message, wParam, lParam, TRUE};
    object->Dispatch(&record);
    // Comes after Dispatch so that handlers of this last message still find the object attached.
    if (message == WM_NCDESTROY)
        ReleaseDestroyedWindow(hwnd, object);
    return record.result;
}

} // namespace Win
