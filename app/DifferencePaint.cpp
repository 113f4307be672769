// Painting of the comparison view's rows. For now each side shows the entry's name next to the
// divider; the full row with dates, sizes, icons and status halves comes here.
#include "app/Difference.h"

#include "cg/Gdi.h"

#include <cstdio>
#include <cwchar>

namespace {
enum : int { PHASE_BEGIN = 25, PHASE_CELL = 26, PHASE_END = 27 };

// Month, day and year of a stamp "Www Mmm dd hh:mm:ss yyyy".
bool SameDay(const wchar_t* a, const wchar_t* b) {
    if (wcslen(a) < 24 || wcslen(b) < 24)
        return false;
    return wcsncmp(a + 4, b + 4, 6) == 0 && wcsncmp(a + 20, b + 20, 4) == 0;
}
} // namespace

int Difference::PaintCell(int phase, CG::IGdi& gdi, const RECT& rect, int row, int column, bool selected) {
    (void)selected;
    if (phase == PHASE_BEGIN) {
        gdi.GetTextMetrics(textMetrics);
        gdi.SetBkTransparent(true);
        rowPen.Create(1, RGB(200, 200, 200));
        return 0;
    }
    if (phase == PHASE_END) {
        // The pen stays selected until the Gdi's release puts the initial pen back; the next
        // paint makes a new one.
        gdi.SetBkTransparent(false);
        return 0;
    }
    if (phase != PHASE_CELL)
        return 0;
    gdi.SelectPen(rowPen);
    if (column == 1)
        gdi.Line(rect.left, rect.top, rect.left, rect.bottom);
    if (row < 0 || row >= int(rows.size()))
        return 0;
    const DiffNode& node = *rows[size_t(row)];
    const DiffRecord& record = node.second;
    bool present = column == 0 ? record.Has(ON_LEFT) : record.Has(ON_RIGHT);
    if (!present)
        return 0;
    int indent = 10 * record.depth;
    int y = rect.top + 2 + textMetrics.tmInternalLeading;
    gdi.SetTextColor(record.Has(IS_FOLDER) ? RGB(0, 0, 0) : RGB(60, 60, 60));
    if (column == 0) {
        gdi.SetTextAlign(TA_RIGHT);
        gdi.TextOut(rect.right - iconSize - indent, y, node.first.name);
    } else {
        gdi.SetTextAlign(TA_LEFT);
        gdi.TextOut(rect.left + iconSize + indent, y, node.first.name);
    }
    return 0;
}

int Difference::StatusIcon(int side, const DiffNode& node) const {
    const DiffRecord& n = node.second;
    int b = side == 1 ? 0 : 1;
    if (n.Has(EXCLUDED))
        return side == 1 ? 65 : 66;
    if (n.Has(IS_FOLDER)) {
        switch (n.state) {
        case FOLDER_NONE:
            return 63 + b;
        case FOLDER_CREATE_LEFT:
            return 59 + b;
        case FOLDER_CREATE_RIGHT:
            return 57 + b;
        case FOLDER_DELETE_LEFT:
        case FOLDER_DELETE_RIGHT:
            return 61 + b;
        default:
            return -1;
        }
    }
    switch (n.state) {
    case FILE_UNRESOLVED:
        return 63 + b;
    case FILE_DELETE_LEFT:
    case FILE_DELETE_RIGHT:
        return 61 + b;
    case FILE_COPY_TO_LEFT:
        return 59 + b;
    case FILE_OVERWRITE_NEWER_LEFT:
        return 55 + b;
    case FILE_COPY_TO_RIGHT:
        return 57 + b;
    case FILE_OVERWRITE_NEWER_RIGHT:
        return 53 + b;
    default:
        return -1;
    }
}

void Difference::FormatStamp(int64_t time, wchar_t (&dateText)[14], wchar_t (&timeText)[14]) const {
    dateText[0] = 0;
    timeText[0] = 0;
    wchar_t stamp[STAMP_SIZE];
    if (!LocalStampText(time, stamp) || wcslen(stamp) < 24)
        return;
    if (SameDay(stamp, todayStamp))
        wcscpy(dateText, L"Today");
    else if (SameDay(stamp, yesterdayStamp))
        wcscpy(dateText, L"Yesterday");
    else
        _snwprintf(dateText, 13, L"%.3ls %.2ls/%.2ls", stamp + 4, stamp + 8, stamp + 22);
    dateText[13] = 0;
    int hour = (stamp[11] - L'0') * 10 + (stamp[12] - L'0');
    int minute = (stamp[14] - L'0') * 10 + (stamp[15] - L'0');
    int second = (stamp[17] - L'0') * 10 + (stamp[18] - L'0');
    _snwprintf(timeText, 13, L"%d:%02d:%02d", hour, minute, second);
    timeText[13] = 0;
}
