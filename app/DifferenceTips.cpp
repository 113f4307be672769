// The tip over a row whose state the sync history decided, or whose name cannot be acted on: why,
// in its own words; over a row that is one end of a move, the other end.
#include "app/Difference.h"

#include "app/TreeNotice.h"
#include "engine/HistoryReason.h"
#include "engine/SyncActions.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cwchar>

namespace {

int RowAt(const Win::ScrollControl& view, int y) {
    if (y < 0 || view.rowHeight <= 0)
        return -1;
    return view.GetVerticalPosition() + y / view.rowHeight;
}

} // namespace

std::wstring Difference::HistoryTipAt(POINT point) const {
    const int row = RowAt(*this, point.y);
    const DiffNode* found = model.At(row);
    if (!found || point.x < 0 || point.x >= 2 * columnWidth)
        return std::wstring();
    const DiffNode& node = *found;
    // A folder that could not be read says why first: nothing in it is decided.
    const std::wstring unread = UnreadFolderTip(engine, node);
    if (!unread.empty())
        return unread;
    // A name that cannot be acted on says why first: no history decides for it.
    const wchar_t* reason = NameProblemReason(node);
    // A move tells where from or where to; the history's reason for its ends no longer holds.
    const MovePlan* move = engine.moves.Of(node.second);
    if (!reason && move && (IsMovedAway(node.second.state) || FindSyncAction(node.second.state)))
        return MoveText(*move, !IsMovedAway(node.second.state));
    if (!reason)
        reason = HistoryReason(node.second);
    if (!reason)
        return std::wstring();
    // With the first letter up, as a tip begins.
    std::wstring tip = reason;
    tip[0] = wchar_t(towupper(tip[0]));
    return tip;
}

bool Difference::OnControlEvent(WindowMessage* message) {
    if (message->message != WM_NOTIFY || !message->lParam)
        return false;
    const NMHDR* header = reinterpret_cast<const NMHDR*>(message->lParam);
    if (header->hwndFrom != historyTips.hwnd || header->code != TTN_GETDISPINFOW)
        return false;
    NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(message->lParam);
    POINT point = {};
    GetCursorPos(&point);
    ScreenToClient(hwnd, &point);
    const std::wstring tip = HistoryTipAt(point);
    wcsncpy(tipText, tip.c_str(), sizeof tipText / sizeof tipText[0] - 1);
    tipText[sizeof tipText / sizeof tipText[0] - 1] = 0;
    info->lpszText = tipText;
    info->hinst = nullptr;
    message->result = 0;
    return true;
}

void Difference::OnMouseMove(WindowMessage* message) {
    const int row = RowAt(*this, GET_Y_LPARAM(message->lParam));
    if (row != tipRow) {
        tipRow = row;
        historyTips.Pop();
    }
    ScrollControl::OnMouseMove(message);
}
