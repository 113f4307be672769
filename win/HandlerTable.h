/*
 * Routes a window message to a method of the target, which may be any class with the expected
 * handler names, since the calls are bound by template. DispatchSharedRules looks first at the
 * messages with a rule of their own, then tries CallMessageHandler, then the target's
 * OnOtherMessage, and hands what is left to the caller's unhandled function. The handlers return
 * nothing; their answer travels in the WindowMessage they are given.
 */
#pragma once
// The one-handler-per-message table shared by windows and dialogs: the messages whose handler is
// called directly, without a rule of its own.
#include "win/ChildList.h"
#include "win/WindowMessage.h"

namespace Win {

// Calls the handler of the message and returns true; false when the message has none here.
template <class Target> bool CallMessageHandler(Target& target, WindowMessage* message) {
    // Having an entry here is enough for a message to count as taken, even if the handler does
    // nothing. The unhandled function is then not called, so a handler that wants default
    // processing has to see to it itself.
    switch (message->message) {
    case WM_ACTIVATE:
        target.OnActivate(message);
        return true;
    case WM_CHAR:
        target.OnChar(message);
        return true;
    case WM_CLOSE:
        target.OnClose(message);
        return true;
    case WM_DESTROY:
        target.OnDestroy(message);
        return true;
    case WM_DROPFILES:
        target.OnDropFiles(message);
        return true;
    case WM_ERASEBKGND:
        target.OnEraseBackground(message);
        return true;
    case WM_GETFONT:
        target.OnGetFont(message);
        return true;
    case WM_GETMINMAXINFO:
        target.OnGetMinMaxInfo(message);
        return true;
    case WM_GETTEXT:
        target.OnGetText(message);
        return true;
    case WM_GETTEXTLENGTH:
        target.OnGetTextLength(message);
        return true;
    case WM_HELP:
        target.OnHelp(message);
        return true;
    case WM_INPUTLANGCHANGE:
        target.OnInputLangChange(message);
        return true;
    case WM_KEYDOWN:
        target.OnKeyDown(message);
        return true;
    case WM_KEYUP:
        target.OnKeyUp(message);
        return true;
    case WM_KILLFOCUS:
        target.OnKillFocus(message);
        return true;
    case WM_LBUTTONDBLCLK:
        target.OnLButtonDblClk(message);
        return true;
    case WM_LBUTTONDOWN:
        target.OnLButtonDown(message);
        return true;
    case WM_LBUTTONUP:
        target.OnLButtonUp(message);
        return true;
    case WM_RBUTTONDBLCLK:
        target.OnRButtonDblClk(message);
        return true;
    case WM_RBUTTONDOWN:
        target.OnRButtonDown(message);
        return true;
    case WM_RBUTTONUP:
        target.OnRButtonUp(message);
        return true;
    // Unlike WM_DRAWITEM, this goes straight to the target and is not offered to OnControlEvent
    // first.
    case WM_MEASUREITEM:
        target.OnMeasureItem(message);
        return true;
    case WM_MOUSEMOVE:
        target.OnMouseMove(message);
        return true;
    case WM_MOUSEWHEEL:
        target.OnMouseWheel(message);
        return true;
    case WM_NCACTIVATE:
        target.OnNcActivate(message);
        return true;
    case WM_NCCALCSIZE:
        target.OnNcCalcSize(message);
        return true;
    case WM_NCCREATE:
        target.OnNcCreate(message);
        return true;
    // The last message a window gets; its handle must not be used afterwards.
    case WM_NCDESTROY:
        target.OnNcDestroy(message);
        return true;
    case WM_NCHITTEST:
        target.OnNcHitTest(message);
        return true;
    case WM_NCLBUTTONDBLCLK:
        target.OnNcLButtonDblClk(message);
        return true;
    case WM_NCLBUTTONDOWN:
        target.OnNcLButtonDown(message);
        return true;
    case WM_NCLBUTTONUP:
        target.OnNcLButtonUp(message);
        return true;
    case WM_NCMBUTTONDBLCLK:
        target.OnNcMButtonDblClk(message);
        return true;
    case WM_NCMBUTTONDOWN:
        target.OnNcMButtonDown(message);
        return true;
    case WM_NCMBUTTONUP:
        target.OnNcMButtonUp(message);
        return true;
    case WM_NCMOUSEMOVE:
        target.OnNcMouseMove(message);
        return true;
    case WM_NCPAINT:
        target.OnNcPaint(message);
        return true;
    case WM_NCRBUTTONDBLCLK:
        target.OnNcRButtonDblClk(message);
        return true;
    case WM_NCRBUTTONDOWN:
        target.OnNcRButtonDown(message);
        return true;
    case WM_NCRBUTTONUP:
        target.OnNcRButtonUp(message);
        return true;
    case WM_PAINT:
        target.OnPaint(message);
        return true;
    case WM_SETFOCUS:
        target.OnSetFocus(message);
        return true;
    case WM_SETFONT:
        target.OnSetFont(message);
        return true;
    case WM_SETTEXT:
        target.OnSetText(message);
        return true;
    case WM_SYSCOMMAND:
        target.OnSysCommand(message);
        return true;
    case WM_TIMER:
        target.OnTimer(message);
        return true;
    // WM_USER + 5 to WM_USER + 9 have no entry and so go on to OnOtherMessage.
    case WM_USER:
        target.OnUser0(message);
        return true;
    case WM_USER + 1:
        target.OnUser1(message);
        return true;
    case WM_USER + 2:
        target.OnUser2(message);
        return true;
    case WM_USER + 3:
        target.OnUser3(message);
        return true;
    case WM_USER + 4:
        target.OnUser4(message);
        return true;
    case WM_USER + 10:
        target.OnUser10(message);
        return true;
    case WM_USER + 11:
        target.OnUser11(message);
        return true;
    case WM_RENDERFORMAT:
        target.OnRenderFormat(message);
        return true;
    // Sent when the clipboard owner is about to be destroyed with formats still promised; what is
    // not rendered now is lost to other programs.
    case WM_RENDERALLFORMATS:
        target.OnRenderAllFormats(message);
        return true;
    case WM_DESTROYCLIPBOARD:
        target.OnDestroyClipboard(message);
        return true;
    case WM_DRAWCLIPBOARD:
        target.OnDrawClipboard(message);
        return true;
    case WM_PAINTCLIPBOARD:
        target.OnPaintClipboard(message);
        return true;
    case WM_VSCROLLCLIPBOARD:
        target.OnVScrollClipboard(message);
        return true;
    case WM_SIZECLIPBOARD:
        target.OnSizeClipboard(message);
        return true;
    case WM_ASKCBFORMATNAME:
        target.OnAskCbFormatName(message);
        return true;
    case WM_CHANGECBCHAIN:
        target.OnChangeCbChain(message);
        return true;
    case WM_HSCROLLCLIPBOARD:
        target.OnHScrollClipboard(message);
        return true;
    case WM_QUERYNEWPALETTE:
        target.OnQueryNewPalette(message);
        return true;
    case WM_PALETTEISCHANGING:
        target.OnPaletteIsChanging(message);
        return true;
    case WM_PALETTECHANGED:
        target.OnPaletteChanged(message);
        return true;
    case WM_HOTKEY:
        target.OnHotKey(message);
        return true;
    case WM_SHOWWINDOW:
        target.OnShowWindow(message);
        return true;
    case WM_ACTIVATEAPP:
        target.OnActivateApp(message);
        return true;
    // Messages such as WM_COMMAND, WM_INITDIALOG and WM_SIZE have no entry; the caller decides
    // what becomes of them.
    default:
        return false;
    }
}

// The dispatch rules that windows and dialogs share: the size, owner drawing, control
// notifications, scroll messages, child registration, the one-handler messages and everything
// else through OnOtherMessage. What no one takes gets unhandled(message): default processing in a
// window, FALSE in a dialog.
template <class Target, class Unhandled>
void DispatchSharedRules(Target& target, WindowMessage* message, Unhandled unhandled) {
    switch (message->message) {
    case WM_SIZE:
        // The new size is stored before OnSize runs, so the handler can already lay out by width
        // and height.
        target.width = LOWORD(message->lParam);
        target.height = HIWORD(message->lParam);
        // The first size that is not zero by zero becomes the design size. A window that first
        // reports 0 by 0 and then 400 by 300 gets 400 by 300, and later sizes leave it alone.
        if (target.DesignClientSize.cx == 0 && target.DesignClientSize.cy == 0)
            target.DesignClientSize = {target.width, target.height};
        target.OnSize(message);
        return;
    case WM_DRAWITEM:
        // The control that asked for drawing is offered the message first; OnDrawItem gets what no
        // control took or what did not come from a control. This path never reaches unhandled.
        if (IsControlDrawItem(message->lParam) && target.OnControlEvent(message))
            return;
        target.OnDrawItem(message);
        return;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // For a scroll bar control lParam holds its window handle, so zero tells the two sources
        // apart.
        if (message->lParam == 0) {
            // The window's own scroll bar.
            if (message->message == WM_VSCROLL)
                target.OnVScroll(message);
            else
                target.OnHScroll(message);
            // The window's own scrolling ends here, whether or not the handler did anything.
            return;
        }
        if (!target.OnControlEvent(message))
            unhandled(message);
        return;
    case WM_NOTIFY:
    // The answer to a colour message is a brush, so one that OnControlEvent refuses must still get
    // its default answer. Read-only and disabled edit controls ask with WM_CTLCOLORSTATIC.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (!target.OnControlEvent(message))
            unhandled(message);
        return;
    // Tested before the table, so a table entry with the same number would not be reached.
    case RegisterChildMessage:
        target.OnRegisterChild(message);
        return;
    default:
        // The table goes before OnOtherMessage: overriding OnOtherMessage cannot catch a message
        // that has an entry there, such as WM_TIMER; its own handler must be overridden.
        if (CallMessageHandler(target, message))
            return;
        // OnOtherMessage must return false for what it does not know, otherwise the default
        // processing is skipped.
        if (!target.OnOtherMessage(message))
            unhandled(message);
        return;
    }
}

} // namespace Win
