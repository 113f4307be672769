/*
 * Turns a RunReport into the texts a run prints or stores, without changing the report or keeping
 * any state between calls. Small helpers build one line or one JSON array, and the public
 * functions string these together. The text forms pass names through Printable, while the JSON
 * form hands paths to JsonWriter as they are. LogEntry reuses SummaryText and KeptLines and
 * indents their lines, so a change to the console text also changes the log. The result and exit
 * code must be in the report before JsonText or LogEntry is called.
 */
#include "pvsync/Report.h"

#include "base/Units.h"
#include "pvsync/Json.h"
#include "pvsync/Options.h"
#include "pvsync/Output.h"
#include "settings/UserPreferences.h"

#include <cwchar>

namespace {

// Fills up to the width with spaces, but a text that already reaches it still gets one space, so
// that neighbouring columns never run together. With width 6, "Left" gets two spaces, and a text
// of 6 characters comes out as 7.
std::wstring Padded(const std::wstring& text, size_t width) {
    return text.size() >= width ? text + L' ' : text + std::wstring(width - text.size(), L' ');
}

// A non-empty from marks a move or rename, shown as both ends with an arrow. The widths 22 and 6
// are also built into the "Unresolved file ... Both" line that WriteSummary writes by hand, so
// change them together.
std::wstring ActionLine(const PlannedAction& action) {
    const std::wstring where = action.from.empty()
                                   ? Printable(action.path)
                                   : Printable(action.from) + L" -> " + Printable(action.path);
    return Padded(ActionText(action.state), 22) + Padded(SideText(action.left), 6) + where;
}

std::wstring NoticeLine(const NoticeItem& item) {
    return L"  " + Padded(SideText(item.left), 6) + Printable(item.path) + L": " + item.reason + L"\n";
}

// The key is written even for an empty list, so a reader finds an array in either case.
void JsonNotices(JsonWriter& json, const wchar_t* key, const std::vector<NoticeItem>& items) {
    json.BeginArray(key);
    for (const NoticeItem& item : items) {
        json.BeginObject();
        json.String(L"side", SideText(item.left));
        json.String(L"path", item.path);
        json.String(L"reason", item.reason);
        json.EndObject();
    }
    json.EndArray();
}

// The reason is a pointer that is null when there is none to give. Failure lines use ActionLine
// directly and so leave it out.
std::wstring ListedAction(const PlannedAction& action) {
    std::wstring line = ActionLine(action);
    if (action.reason)
        line += std::wstring(L"  (") + action.reason + L")";
    return line;
}

std::wstring MethodText(const RunReport& report) {
    std::wstring text = report.compareContent ? L"file content" : L"modified time";
    if (report.fatTimes)
        text += L", times up to 2 seconds apart count as equal";
    return text;
}

void JsonActions(JsonWriter& json, const wchar_t* key, const std::vector<PlannedAction>& actions) {
    json.BeginArray(key);
    for (const PlannedAction& action : actions) {
        json.BeginObject();
        const bool moved = !action.from.empty();
        // Relies on the order of DiffState: the states before FILE_UNRESOLVED are taken as folder
        // states. A new state must go on the right side of it.
        const bool folder = action.state < DiffState::FILE_UNRESOLVED;
        // A moved folder is called "rename" and a moved file "move"; other actions keep the name
        // the text lines use.
        json.String(L"action", moved ? (folder ? L"rename" : L"move") : ActionText(action.state));
        json.String(L"side", SideText(action.left));
        json.String(L"path", action.path);
        // For a move, "to" repeats "path", and both hold the new place.
        if (moved) {
            json.String(L"from", action.from);
            json.String(L"to", action.path);
        }
        json.Bool(L"history", action.reason != nullptr);
        if (action.reason)
            json.String(L"reason", action.reason);
        json.EndObject();
    }
    json.EndArray();
}

} // namespace

std::wstring VersionsText(const RunReport& report) {
    if (!report.keepVersions)
        return L"Deleted and replaced files are not kept (--no-versions)";
    return L"Kept in PairVane Versions: deleted and replaced files, for " +
           KeptPeriodText(report.versionDays);
}

// Gives an empty text when neither side kept anything, so callers can add it without a check.
std::wstring KeptLines(const RunReport& report) {
    std::wstring text;
    for (const std::wstring* folder : {&report.keptLeft, &report.keptRight})
        if (!folder->empty())
            text += L"Kept in " + Printable(*folder) + L"\n";
    return text;
}

// The longest value, -2,147,483,648, takes 14 characters and fits the buffer easily.
std::wstring Count(int32_t value) {
    wchar_t text[64];
    FormatThousands(value, text, 64);
    return text;
}

std::wstring SummaryText(const RunReport& report) {
    std::wstring text;
    for (bool left : {true, false}) {
        text += left ? L"Left (" + Printable(report.leftRoot) + L")\n"
                     : L"Right (" + Printable(report.rightRoot) + L")\n";
        int rowCount = 0;
        const SummaryRow* rows = SideRows(left, rowCount);
        bool any = false;
        for (int i = 0; i < rowCount; ++i) {
            const int32_t value = report.counts[rows[i].index];
            // Rows without a count are left out; a side with none left gets "Nothing to change"
            // instead.
            if (value <= 0)
                continue;
            any = true;
            const std::wstring number = Count(value);
            // Right-aligns the number in 12 places: "1,234" gets 7 spaces before it. The size is
            // tested first because the unsigned subtraction would wrap for a longer number.
            text += L"  " + Padded(rows[i].text, 24) +
                    std::wstring(number.size() < 12 ? 12 - number.size() : 0, L' ') + number + L"\n";
        }
        if (!any)
            text += L"  Nothing to change\n";
    }
    if (!report.unresolved.empty())
        text += L"Unresolved files (left alone): " + Count(int32_t(report.unresolved.size())) + L"\n";
    if (!report.editedOnBothSides.empty())
        text += L"Of them edited on both sides since the last sync: " +
                Count(int32_t(report.editedOnBothSides.size())) + L"\n";
    for (const NoticeItem& item : report.unsyncable)
        text += NoticeLine(item);
    if (!report.skipped.empty())
        text += L"Skipped by the scan: " + Count(int32_t(report.skipped.size())) + L"\n";
    for (const NoticeItem& item : report.skipped)
        text += NoticeLine(item);
    for (const NoticeItem& item : report.unread)
        text += L"Could not read: " + Printable(item.path) + L": " + item.reason + L"\n";
    if (!report.timeNotice.empty())
        text += report.timeNotice + L"\n";
    // With nothing planned, nothing would be deleted or replaced, so the line on kept versions is
    // dropped.
    if (!report.planned.empty())
        text += VersionsText(report) + L"\n";
    return text;
}

std::wstring UnreadCountText(size_t count) {
    return Count(int32_t(count)) +
           (count == 1 ? L" folder could not be read" : L" folders could not be read");
}

std::wstring ActionLines(const std::vector<PlannedAction>& actions) {
    std::wstring text;
    for (const PlannedAction& action : actions)
        text += ListedAction(action) + L"\n";
    return text;
}

// LogEntry builds the same line with an indent of its own; keep the two alike.
std::wstring FailureLines(const std::vector<FailedItem>& failed) {
    std::wstring text;
    for (const FailedItem& item : failed)
        text += L"Failed: " + ActionLine(item.action) + L": " + item.error + L"\n";
    return text;
}

// Also called for a run that ended early, even before the setup was opened. The lists are then
// empty, and "compared" and "synchronized" tell whether that means anything.
std::wstring JsonText(const RunReport& report) {
    JsonWriter json;
    json.BeginObject();
    json.String(L"setup", report.setup);
    json.String(L"left", report.leftRoot);
    json.String(L"right", report.rightRoot);
    json.String(L"direction", DirectionName(report.direction));
    json.String(L"method", report.compareContent ? L"content" : L"time");
    json.Bool(L"fatTimes", report.fatTimes);
    json.BeginObject(L"times");
    json.Bool(L"leftTwoSecondSteps", report.twoSecondSide[0]);
    json.Bool(L"rightTwoSecondSteps", report.twoSecondSide[1]);
    json.Bool(L"dstHour", report.dstHour);
    json.Number(L"hourIgnored", report.hourIgnored);
    json.String(L"notice", report.timeNotice);
    json.EndObject();
    json.Bool(L"history", report.historyUsed);
    json.Bool(L"sync", report.sync);
    json.Bool(L"compared", report.compared);
    json.Bool(L"synchronized", report.synchronized);
    json.BeginObject(L"counts");
    for (bool left : {true, false}) {
        json.BeginObject(left ? L"left" : L"right");
        int rowCount = 0;
        const SummaryRow* rows = SideRows(left, rowCount);
        // Unlike the summary, rows with a count of 0 are written too. The row's display text is
        // the key, so rewording a row renames a JSON field.
        for (int i = 0; i < rowCount; ++i)
            json.Number(rows[i].text, report.counts[rows[i].index]);
        json.EndObject();
    }
    json.EndObject();
    json.BeginArray(L"unresolved");
    // Array elements have no name, hence the null key.
    for (const std::wstring& path : report.unresolved)
        json.String(nullptr, path);
    json.EndArray();
    json.BeginArray(L"editedOnBothSides");
    for (const std::wstring& path : report.editedOnBothSides)
        json.String(nullptr, path);
    json.EndArray();
    JsonNotices(json, L"unresolvedNames", report.unsyncable);
    JsonNotices(json, L"skipped", report.skipped);
    JsonNotices(json, L"unread", report.unread);
    // Without a sync the actions are the plan; after one, what was done.
    JsonActions(json, L"actions", report.synchronized ? report.done : report.planned);
    json.BeginArray(L"failed");
    // A failed move is named by ActionText here, not "move" or "rename" as in JsonActions.
    for (const FailedItem& item : report.failed) {
        json.BeginObject();
        json.String(L"action", ActionText(item.action.state));
        json.String(L"side", SideText(item.action.left));
        json.String(L"path", item.action.path);
        json.String(L"error", item.error);
        json.EndObject();
    }
    json.EndArray();
    JsonActions(json, L"notDone", report.notDone);
    json.BeginArray(L"notes");
    for (const std::wstring& note : report.notes)
        json.String(nullptr, note);
    json.EndArray();
    json.BeginObject(L"versions");
    json.Bool(L"keep", report.keepVersions);
    json.Number(L"days", report.versionDays);
    json.String(L"left", report.keptLeft);
    json.String(L"right", report.keptRight);
    json.EndObject();
    json.String(L"result", report.result);
    json.Number(L"exitCode", int(report.exitCode));
    json.EndObject();
    return json.Text() + L"\n";
}

std::wstring LogEntry(const RunReport& report, const SYSTEMTIME& now) {
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond);
    std::wstring text = std::wstring(stamp) + L"  " + Printable(report.setup) + L"\n";
    if (!report.leftRoot.empty() || !report.rightRoot.empty()) {
        text += L"  Direction " + std::wstring(DirectionName(report.direction)) + L", by " +
                MethodText(report) + (report.sync ? L", sync" : L", compare only") + L"\n";
    }
    // Without a finished comparison the summary would wrongly read as if nothing differed.
    if (report.compared) {
        std::wstring summary = SummaryText(report);
        // Indented under the entry's first line.
        for (size_t start = 0; start < summary.size();) {
            // Each piece keeps its line end: in "ab\ncd\n" the first end is 2, 3 characters are
            // taken and the next start is 3. The text must end in "\n"; otherwise find gives npos,
            // end + 1 wraps to 0 and the loop starts over without end.
            const size_t end = summary.find(L'\n', start);
            text += L"  " + summary.substr(start, end - start + 1);
            start = end + 1;
        }
    }
    for (const std::wstring& note : report.notes)
        text += L"  Note: " + Printable(note) + L"\n";
    for (const FailedItem& item : report.failed)
        text += L"  Failed: " + ActionLine(item.action) + L": " + item.error + L"\n";
    const std::wstring kept = KeptLines(report);
    // The same walk as for the summary, with the same need for a final "\n"; an empty text skips
    // it.
    for (size_t start = 0; start < kept.size();) {
        const size_t end = kept.find(L'\n', start);
        text += L"  " + kept.substr(start, end - start + 1);
        start = end + 1;
    }
    // Line ends stay plain "\n" here, since AppendLog adds the carriage returns when it writes the
    // entry.
    text += L"  Result: " + Printable(report.result) + L" (exit code " +
            std::to_wstring(int(report.exitCode)) + L")\n\n";
    return text;
}
