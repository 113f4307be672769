// Painting of the comparison view: each row shows the left side of an entry in column 0 and the
// right side in column 1, with date, time, size, the indented icon and name, and a half-width
// status icon on each side of the divider. Only the cells the grid asks for are painted.
#include "app/Difference.h"

#include "app/DifferencePaintRules.h"
#include "cg/Brush.h"
#include "cg/Gdi.h"
#include "engine/SyncActions.h"

#include "app/Stamp.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {
// Positions in a stamp "Www Mmm dd hh:mm:ss yyyy".
constexpr int STAMP_LENGTH = 24;
constexpr int MONTH_AT = 4;
constexpr int DAY_AT = 8;
constexpr int HOUR_AT = 11;
constexpr int MINUTE_AT = 14;
constexpr int SECOND_AT = 17;
constexpr int YEAR_AT = 20;

bool IsStamp(const wchar_t* stamp) {
    return wcslen(stamp) >= size_t(STAMP_LENGTH);
}

// Month, day and year of two stamps; an empty stamp (none taken yet) matches nothing.
bool SameDay(const wchar_t* a, const wchar_t* b) {
    if (!IsStamp(a) || !IsStamp(b))
        return false;
    return wcsncmp(a + MONTH_AT, b + MONTH_AT, 6) == 0 && wcsncmp(a + YEAR_AT, b + YEAR_AT, 4) == 0;
}

// The blanks that stand before each of the date, time and size fields, so that no two touch.
const wchar_t FIELD_GAP[] = L"  ";

// The width of the widest of the texts, with the gap before it.
int WidestField(CG::IGdi& gdi, const std::vector<std::wstring>& texts) {
    SIZE size = {0, 0};
    int widest = 0;
    for (const std::wstring& text : texts)
        if (gdi.GetTextExtent(FIELD_GAP + text, size) && int(size.cx) > widest)
            widest = int(size.cx);
    return widest;
}

// The text with each digit made the font's widest one.
std::wstring WithDigit(std::wstring text, wchar_t digit) {
    for (wchar_t& c : text)
        if (c >= L'0' && c <= L'9')
            c = digit;
    return text;
}

wchar_t WidestDigit(CG::IGdi& gdi) {
    wchar_t widest = L'0';
    int most = -1;
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit) {
        SIZE size = {0, 0};
        const wchar_t text[2] = {digit, 0};
        if (gdi.GetTextExtent(text, size) && int(size.cx) > most) {
            most = int(size.cx);
            widest = digit;
        }
    }
    return widest;
}

int TwoDigits(const wchar_t* at) {
    return (at[0] - L'0') * 10 + (at[1] - L'0');
}

// Draws an icon of the table; an entry that failed to load, or an index past the table, draws
// nothing.
void DrawViewIcon(CG::IGdi& gdi, const SizedIcon (&icons)[VIEW_ICON_COUNT], int index, int x, int y) {
    if (index < 0 || index >= VIEW_ICON_COUNT || !icons[index].GetHandle())
        return;
    gdi.DrawIcon(x, y, icons[index]);
}

// A name cut to the space it has. Painting goes through the device-context wrapper, which knows
// how to end a cut text with "..."; any other target gets the name whole.
void DrawName(CG::IGdi& gdi, int x, int y, const wchar_t* name, int width) {
    if (auto* dc = dynamic_cast<CG::Gdi*>(&gdi))
        dc->TextOutEllipsis(x, y, name, width, false);
    else
        gdi.TextOut(x, y, name);
}
// An empty view keeps its first cell selected, but has no entry to highlight: the first row shows
// the background and the divider only, over the selection band and frame the grid painted.
void PaintEmptyFirstRow(CG::IGdi& gdi, Difference& view, CG::Pen& pen) {
    const bool enabled = !view.hwnd || IsWindowEnabled(view.hwnd);
    CG::Brush background;
    background.Create(enabled ? view.backColor : GetSysColor(COLOR_BTNFACE));
    const RECT row = {0, 0, view.width, view.rowHeight};
    RECT part;
    if (IntersectRect(&part, &row, &gdi.GetPaintRect()))
        gdi.FillRect(part, background);
    const int divider = (1 - view.GetHorizontalPosition()) * view.columnWidth;
    gdi.SelectPen(pen);
    gdi.Line(divider, 0, divider, view.rowHeight);
}
} // namespace

int Difference::PaintCell(int phase, CG::IGdi& gdi, const RECT& rect, int row, int column, bool selected) {
    (void)selected; // the grid has painted the selection before the cell
    switch (phase) {
    case PaintBegin:
        BeginRowPainting(gdi);
        break;
    case PaintCellPhase:
        gdi.SelectPen(rowPen);
        PaintRowSide(gdi, rect, row, column);
        break;
    case PaintEnd:
        if (model.rows.empty())
            PaintEmptyFirstRow(gdi, *this, rowPen);
        // The grid takes rowPen out of the device context before the Gdi is released; the next
        // paint replaces it, so it is never deleted while selected.
        gdi.SetBkTransparent(false);
        break;
    default:
        break;
    }
    return 0;
}

void Difference::BeginRowPainting(CG::IGdi& gdi) {
    gdi.GetTextMetrics(textMetrics);
    gdi.SetBkTransparent(true);
    rowPen.Create(1, RGB(200, 200, 200));
    // Each field is as wide as the widest text it can hold in this font, whatever the DPI made
    // of it: every month's date with the widest digits, "Yesterday", a time, and the largest size
    // of the tree (a sync only copies sizes the scan found, so it stays the largest).
    const wchar_t digit = WidestDigit(gdi);
    std::vector<std::wstring> dates = {L"Today", L"Yesterday"};
    for (int month = 0; month < 12; ++month)
        dates.push_back(WithDigit(std::wstring(MonthAbbreviation(month)) + L" 00/00", digit));
    dateWidth = WidestField(gdi, dates);
    timeWidth = WidestField(gdi, {WithDigit(L"00:00:00", digit)});
    wchar_t largest[SIZE_TEXT_SIZE];
    FormatSizeText(std::max<uint64_t>(engine.largestSize, 999999999u), largest);
    sizeWidth = WidestField(gdi, {WithDigit(largest, digit)});
    nameWidth = columnWidth - timeWidth - sizeWidth - dateWidth;
}

void Difference::PaintRowSide(CG::IGdi& gdi, const RECT& rect, int row, int column) {
    const DiffNode* found = model.At(row);
    if (!found) {
        // No entry here (an empty list shows one row): only the divider.
        if (column == 1)
            gdi.Line(rect.left, rect.top, rect.left, rect.bottom);
        return;
    }
    const DiffNode& node = *found;
    const DiffRecord& n = node.second;
    const std::wstring shown = ShownName(node, column == 0);
    const wchar_t* name = shown.c_str();
    const int textY = rect.top + 2 + textMetrics.tmInternalLeading;
    const int iconY = rect.top + 2;
    const int indent = 10 * n.depth;
    int nameMax = nameWidth - iconSize / 2 - iconSize - indent;
    if (nameMax <= 4)
        nameMax = 4;
    const int gap = textMetrics.tmAveCharWidth;
    const bool folder = n.IsFolder();
    const bool equal = !folder && n.state == DiffState::FILE_EQUAL;
    const int fileIcon = (equal || n.Has(DiffFlag::EXCLUDED)) ? n.icon + GRAY_VARIANT : n.icon;

    gdi.SetTextColor(RowTextColor(n));

    wchar_t dateText[14];
    wchar_t timeText[14];
    wchar_t sizeText[SIZE_TEXT_SIZE];
    if (column == 0) {
        gdi.SetTextAlign(TA_RIGHT);
        const bool present = n.Has(DiffFlag::ON_LEFT);
        int x = rect.left + dateWidth;
        if (folder) {
            x += timeWidth + sizeWidth;
        } else {
            FormatStamp(n.timeLeft, dateText, timeText);
            if (present && !equal)
                gdi.TextOut(x, textY, dateText);
            x += timeWidth;
            if (present && !equal)
                gdi.TextOut(x, textY, timeText);
            x += sizeWidth;
            if (n.sizeLeft != 0 && n.sizeLeft != n.sizeRight && !equal) {
                FormatSizeText(n.sizeLeft, sizeText);
                gdi.TextOut(x, textY, sizeText);
            }
        }
        gdi.SetTextAlign(TA_LEFT);
        x += indent;
        if (present) {
            DrawViewIcon(gdi, viewIcons, folder ? n.icon : fileIcon, x, iconY);
            DrawName(gdi, x + iconSize + gap, textY, name, nameMax);
        }
        DrawViewIcon(gdi, viewIcons, StatusIcon(1, node), rect.right - iconSize / 2, iconY);
        return;
    }

    gdi.Line(rect.left, rect.top, rect.left, rect.bottom);
    DrawViewIcon(gdi, viewIcons, StatusIcon(0, node), rect.left, iconY);
    const bool present = n.Has(DiffFlag::ON_RIGHT);
    if (!folder) {
        gdi.SetTextAlign(TA_RIGHT);
        FormatStamp(n.timeRight, dateText, timeText);
        int x = rect.right - 8;
        if (n.sizeRight != 0 && n.sizeRight != n.sizeLeft && !equal) {
            FormatSizeText(n.sizeRight, sizeText);
            gdi.TextOut(x, textY, sizeText);
        }
        x -= sizeWidth;
        if (present && !equal)
            gdi.TextOut(x, textY, timeText);
        x -= timeWidth;
        if (present && !equal)
            gdi.TextOut(x, textY, dateText);
    }
    gdi.SetTextAlign(TA_LEFT);
    const int x = rect.left - 10 + indent + iconSize;
    if (present) {
        DrawViewIcon(gdi, viewIcons, folder ? n.icon : fileIcon, x, iconY);
        DrawName(gdi, x + iconSize + gap, textY, name, nameMax);
    }
}

std::wstring Difference::ShownName(const DiffNode& node, bool left) const {
    std::wstring name = engine.SideName(node, left);
    const MovePlan* move =
        node.second.Has(DiffFlag::NAME_CASE_DIFFERS) ? engine.moves.Of(node.second) : nullptr;
    if (move && move->caseOnly && move->left == left && FindSyncAction(node.second.state))
        name = L"renamed: " + name + L" \u2192 " + engine.SideName(node, !left);
    return name;
}

int Difference::StatusIcon(int side, const DiffNode& node) const {
    const DiffRecord& n = node.second;
    // Each pair holds the right side's picture first.
    const int b = side == 1 ? 0 : 1;
    if (n.Has(DiffFlag::EXCLUDED))
        return ICON_STATUS_EXCLUDED + b;
    if (n.state == (n.IsFolder() ? DiffState::FOLDER_NONE : DiffState::FILE_UNRESOLVED))
        return ICON_STATUS_UNRESOLVED + b;
    const SyncAction* action = FindSyncAction(n.state);
    return action ? action->statusIcons + b : -1;
}

void Difference::FormatStamp(int64_t time, wchar_t (&dateText)[14], wchar_t (&timeText)[14]) const {
    dateText[0] = 0;
    timeText[0] = 0;
    wchar_t stamp[STAMP_SIZE];
    // A time the run time cannot convert (before 1970, or far ahead) shows no date or time.
    if (!LocalStampText(time, stamp) || !IsStamp(stamp))
        return;
    if (SameDay(stamp, todayStamp)) {
        wcscpy(dateText, L"Today");
    } else if (SameDay(stamp, yesterdayStamp)) {
        wcscpy(dateText, L"Yesterday");
    } else {
        // "Mmm dd/yy"
        wchar_t* out = dateText;
        for (int i = 0; i < 3; ++i)
            *out++ = stamp[MONTH_AT + i];
        *out++ = L' ';
        *out++ = stamp[DAY_AT];
        *out++ = stamp[DAY_AT + 1];
        *out++ = L'/';
        *out++ = stamp[YEAR_AT + 2];
        *out++ = stamp[YEAR_AT + 3];
        *out = 0;
    }
    _snwprintf(timeText, 13, L"%d:%02d:%02d", TwoDigits(stamp + HOUR_AT), TwoDigits(stamp + MINUTE_AT),
               TwoDigits(stamp + SECOND_AT));
    timeText[13] = 0;
}
