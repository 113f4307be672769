#pragma once
// What one run found and did, and its forms: the summary lines, the action list, the JSON object
// for standard output and the entry of the log file.
#include "engine/SyncCounts.h"
#include "pvsync/Plan.h"

#include <windows.h>

#include <string>
#include <vector>

enum class ExitCode : int {
    NOTHING_TO_DO = 0, // also: everything done
    DIFFERENCES = 1,
    BAD_USAGE = 2, // also: an unreadable setup, a side that is not available, another drive
                   // of the saved label without --any-serial
    REFUSED = 3,
    FAILED_ITEMS = 4,
    STOPPED = 5,
    // The sync was refused before anything was written, to keep a side from harm: the plan would
    // delete most of a side's files (--max-delete), or what it writes does not fit on a side.
    SIDE_AT_RISK = 6,
};
// Every exit code above; the manual's pvsync page is held to it.
constexpr ExitCode EXIT_CODES[] = {ExitCode::NOTHING_TO_DO, ExitCode::DIFFERENCES,  ExitCode::BAD_USAGE,
                                   ExitCode::REFUSED,       ExitCode::FAILED_ITEMS, ExitCode::STOPPED,
                                   ExitCode::SIDE_AT_RISK};

struct FailedItem {
    PlannedAction action;
    std::wstring error; // the system's text
};

// An entry the scan saw that the run leaves alone (a link not followed, a name that cannot be
// acted on), with the reason.
struct NoticeItem {
    bool left;
    std::wstring path; // relative to the roots
    std::wstring reason;
};

struct RunReport {
    std::wstring setup; // the setup file as given
    std::wstring leftRoot, rightRoot;
    SyncDirection direction = SyncDirection::BOTH_EQUAL;
    bool compareContent = false;
    bool fatTimes = false;
    bool dstHour = false;       // times an hour apart counted as equal on this pair
    bool twoSecondSide[2] = {}; // left, right: the side keeps 2-second times
    int32_t hourIgnored = 0;    // files taken as equal though an hour apart
    std::wstring timeNotice;    // the comparison's line on the times; empty when none
    bool sync = false;          // a sync was asked for
    bool compared = false;      // the comparison ran to its end, so the plan below is known
    bool synchronized = false;  // the sync job ran
    SyncCounts counts;
    std::vector<std::wstring> unresolved;
    std::vector<std::wstring> editedOnBothSides; // unresolved by the history: edits on both sides
    bool historyUsed = false;                    // the sync history took part in the plan
    std::vector<NoticeItem> unsyncable;          // among the unresolved: names that cannot be acted on
    std::vector<NoticeItem> skipped;             // links the scan did not follow
    std::vector<NoticeItem> unread;              // folders that could not be listed, with the system's reason
    std::vector<PlannedAction> planned;
    std::vector<PlannedAction> done;    // after a sync
    std::vector<FailedItem> failed;     // after a sync
    std::vector<PlannedAction> notDone; // after a stopped sync: neither done nor failed
    std::vector<std::wstring> notes;
    // Kept versions: whether what the sync deletes or replaces is kept, for how many days, and
    // the dated folders this run kept files in ("" for a side where it kept nothing).
    bool keepVersions = true;
    int32_t versionDays = 0;
    std::wstring keptLeft, keptRight;
    ExitCode exitCode = ExitCode::NOTHING_TO_DO;
    std::wstring result; // one line saying how the run ended
};

// A count with "," between groups of three digits, as the Sync Summary writes it.
std::wstring Count(int32_t value);
// "Left"/"Right" headings with the Sync Summary's rows that are not 0 and their counts, the
// number of unresolved files with the names that cannot be acted on, and the entries skipped by
// the scan. Names are Printable. Lines end in "\n".
std::wstring SummaryText(const RunReport& report);
// Whether, and for how long, what a sync deletes or replaces is kept (no line end).
std::wstring VersionsText(const RunReport& report);
// "Kept in FOLDER" for each side where the run kept files, lines ending in "\n".
std::wstring KeptLines(const RunReport& report);
// "1 folder could not be read", "2 folders could not be read".
std::wstring UnreadCountText(size_t count);
// One line per action: its text, the side it changes and the relative path, and in brackets why
// the sync history planned it when it did.
std::wstring ActionLines(const std::vector<PlannedAction>& actions);
// One line per failed item, with the error text.
std::wstring FailureLines(const std::vector<FailedItem>& failed);
// The whole run as one JSON object.
std::wstring JsonText(const RunReport& report);
// The dated entry of the log file for the run, ending in a blank line.
std::wstring LogEntry(const RunReport& report, const SYSTEMTIME& now);
