#include "pvsync/Program.h"

#include "base/Strings.h"
#include "fs/LocalAppData.h"

#include "pvsync/JobRunner.h"
#include "pvsync/Options.h"
#include "pvsync/Output.h"
#include "pvsync/Report.h"
#include "pvsync/Setup.h"
#include "fs/WholeFile.h"
#include "pvsync/Versions.h"
#include "engine/MassDeletion.h"
#include "engine/RootFolder.h"
#include "fs/SystemError.h"
#include "settings/File.h"
#include "settings/UserPreferences.h"

#include <windows.h>

#include <algorithm>
#include <set>

namespace {

std::wstring FullPath(const std::wstring& path) {
    wchar_t buffer[1024];
    const DWORD length = GetFullPathNameW(path.c_str(), 1024, buffer, nullptr);
    return length > 0 && length < 1024 ? std::wstring(buffer, length) : path;
}

std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

// Opens the log for appending, shared for reading so that it can be watched while a run writes.
Sys::File OpenLog(const std::wstring& path) {
    return Sys::File(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool AppendLog(Sys::File& log, const std::wstring& entry) {
    std::string bytes = ToUtf8(WithCrLf(entry));
    LARGE_INTEGER size = {};
    // A new log starts with the UTF-8 mark, so that editors do not guess another code page.
    if (GetFileSizeEx(log.Handle(), &size) && size.QuadPart == 0)
        bytes.insert(0, "\xEF\xBB\xBF");
    return log.Write(bytes.data(), int(bytes.size())) == int(bytes.size());
}

// A note of the engine's on the history (damaged, not saved), once.
void NoteHistory(const DiffEngine& engine, RunReport& report, Output& err) {
    if (engine.historyNote.empty() ||
        std::find(report.notes.begin(), report.notes.end(), engine.historyNote) != report.notes.end())
        return;
    report.notes.push_back(engine.historyNote);
    err.Write(L"Note: " + engine.historyNote + L"\n");
}

// The folders the scan could not list, with the system's reason; the root by its path.
void CollectUnread(const DiffEngine& engine, RunReport& report) {
    for (const UnreadFolder& folder : engine.unreadFolders) {
        const std::wstring path =
            folder.path.empty() ? ShownRoot(folder.left ? engine.leftRoot : engine.rightRoot) : folder.path;
        report.unread.push_back({folder.left, path, SystemErrorText(folder.error)});
    }
}

// What the engine knows of the sides' times; a volume a sync found keeping 2-second times is
// kept in the user's preferences for the next run and the window.
void NoteTimes(const DiffEngine& engine, UserPreferences& preferences, RunReport& report, Output& err) {
    report.twoSecondSide[0] = engine.twoSecondSide[0];
    report.twoSecondSide[1] = engine.twoSecondSide[1];
    report.dstHour = engine.IgnoresHour();
    report.hourIgnored = engine.hourIgnored;
    report.timeNotice = engine.TimeNotice();
    if (engine.KeepLearnedTimeSteps(preferences) && !SaveUserPreferences(preferences)) {
        report.notes.push_back(L"The sides' 2-second time steps could not be kept in the user's preferences");
        err.Write(L"Note: " + report.notes.back() + L"\n");
    }
}

// A plan that would delete most of a side, refused unless --max-delete allows it.
bool RefuseMassDeletion(const DiffEngine& engine, const Options& options, RunReport& report) {
    MassDeletion deletion;
    if (!FindMassDeletion(engine, options.maxDelete, deletion))
        return false;
    report.result = MassDeletionText(deletion) +
                    (deletion.followsEmptySide
                         ? std::wstring(L"; only --max-delete 100 allows that.")
                         : L"; more than --max-delete " + std::to_wstring(options.maxDelete) + L" allows.") +
                    L" Nothing was changed. Most of them in: " + MassDeletionFolders(deletion) + L".";
    return true;
}

// Compares, and with --sync synchronizes; fills the report and returns the exit code.
int Run(const Options& options, UserPreferences& preferences, RunReport& report, Output& out, Output& err) {
    DiffEngine engine;
    engine.syncDirection = options.direction;
    engine.timeTolerance = options.fatTimes ? 2 : 0;
    engine.TakeTimePreferences(preferences);
    engine.ignoreHour = engine.ignoreHour || options.dstHour;
    // The same history as the window's, kept per user; with --no-history it is only kept up to
    // date, so that a later run with it starts from this one.
    engine.historyFolder = LocalAppDataFolder(L"History");
    engine.useHistory = !options.noHistory;
    engine.keepVersions = report.keepVersions;
    engine.versionDays = report.versionDays;
    const std::wstring problem =
        OpenSetup(engine, options.setup.c_str(), options.sync, options.anySerial, report.notes);
    if (engine.historyFolder.empty() && engine.useHistory && options.direction == SyncDirection::BOTH_EQUAL)
        report.notes.push_back(
            L"No sync history is kept: %LOCALAPPDATA% is not a folder that can be written");
    report.compareContent = engine.settings.compareContent;
    report.leftRoot = engine.leftRoot;
    report.rightRoot = engine.rightRoot;
    for (const std::wstring& note : report.notes)
        err.Write(L"Note: " + Printable(note) + L"\n");
    if (!problem.empty()) {
        report.result = problem;
        return EXIT_BAD_USAGE;
    }

    JobRunner runner(engine, err);
    if (!runner.Run(JobMode::COMPARE, L"Comparing") || JobRunner::StopRequested()) {
        report.result = L"Stopped during the comparison; nothing was changed";
        return EXIT_STOPPED;
    }
    // What the comparison did on the way (leftovers of copies cut short removed).
    for (const std::wstring& note : runner.notes) {
        report.notes.push_back(note);
        err.Write(L"Note: " + Printable(note) + L"\n");
    }
    runner.notes.clear();
    report.compared = true;
    report.historyUsed = engine.historyUsed;
    NoteHistory(engine, report, err);
    NoteTimes(engine, preferences, report, err);
    report.counts = CountPlannedActions(engine.root);
    report.planned = CollectActions(engine);
    report.unresolved = CollectUnresolved(engine);
    report.editedOnBothSides = CollectEditedOnBothSides(engine);
    for (const ScanNotice& notice : engine.unsyncableNames)
        report.unsyncable.push_back({notice.left, notice.path, notice.reason});
    for (const ScanNotice& notice : engine.skippedEntries)
        report.skipped.push_back({notice.left, notice.path, notice.reason});
    CollectUnread(engine, report);
    // What a folder not read holds is unknown: the run is never plainly done.
    const std::wstring unread = report.unread.empty() ? L"" : L"; " + UnreadCountText(report.unread.size());
    // A sync says so itself when it gets there.
    if (!options.sync)
        for (const std::wstring& note : CollectKeptFolders(engine)) {
            report.notes.push_back(note);
            err.Write(L"Note: " + Printable(note) + L"\n");
        }
    if (!options.json) {
        out.Write(SummaryText(report));
        if (options.list) {
            out.Write(ActionLines(report.planned));
            const std::set<std::wstring> edited(report.editedOnBothSides.begin(),
                                                report.editedOnBothSides.end());
            for (const std::wstring& path : report.unresolved)
                out.Write(L"Unresolved file       Both  " + Printable(path) +
                          (edited.count(path) ? L"  (changed on both sides since the last sync)\n" : L"\n"));
        }
    }
    // What a sync leaves unresolved is still a difference: a scheduled task hears of it (exit 1).
    if (!options.sync) {
        const bool differences =
            !report.planned.empty() || !report.unresolved.empty() || !report.unread.empty();
        report.result = (differences ? L"Differences found" : L"Nothing to do") + unread;
        return differences ? EXIT_DIFFERENCES : EXIT_NOTHING_TO_DO;
    }
    if (report.planned.empty() && !report.unread.empty()) {
        report.result = L"Nothing done" + unread;
        return EXIT_FAILED_ITEMS;
    }
    if (report.planned.empty()) {
        if (!report.unresolved.empty()) {
            report.result =
                L"Nothing to do but " + Count(int32_t(report.unresolved.size())) + L" unresolved left alone";
            return EXIT_DIFFERENCES;
        }
        report.result = L"Nothing to do";
        return EXIT_NOTHING_TO_DO;
    }
    // A side whose folder is not there yet is made only for a plan that writes into it alone:
    // one that changes the other side would take an empty side for the truth.
    bool missing[2] = {false, false};
    for (bool left : {true, false}) {
        const wchar_t* root = left ? engine.leftRoot : engine.rightRoot;
        missing[left] = CheckRootFolder(root) == RootFolder::MISSING;
        if (missing[left])
            for (const PlannedAction& action : report.planned)
                if (action.left != left) {
                    report.result = ShownRoot(root) + L" is not available";
                    return EXIT_BAD_USAGE;
                }
    }
    // The rule by which the window asks first: anything deleted or a newer file overwritten.
    if (report.counts.HasWarnings() && !options.allowDelete) {
        report.result =
            L"Sync refused: the plan deletes files or folders or overwrites newer files; nothing was "
            L"changed (run with --allow-delete to carry it out)";
        return EXIT_REFUSED;
    }
    // Allowed deletions are still not most of a side.
    if (RefuseMassDeletion(engine, options, report))
        return EXIT_SIDE_AT_RISK;

    // A side without room for what it receives would fail every copy with "Disk full.".
    for (bool left : {true, false}) {
        const SideSpace space = engine.SpaceFor(left);
        if (!space.Fits()) {
            report.result =
                L"Sync refused: " + SpaceText(space, left) +
                L" Nothing was changed (remove kept versions there, or run with --versions-days N or "
                L"--no-versions)";
            return EXIT_SIDE_AT_RISK;
        }
    }
    for (bool left : {true, false}) {
        if (!missing[left])
            continue;
        const std::wstring root = ShownRoot(left ? engine.leftRoot : engine.rightRoot);
        if (!WholeFile::MakeFolderWithParents(root).made) {
            report.result = L"Unable to create " + root + L": " + SystemErrorText(GetLastError());
            return EXIT_FAILED_ITEMS;
        }
        report.notes.push_back(L"Created " + root + L", which did not exist yet");
        err.Write(L"Note: " + Printable(report.notes.back()) + L"\n");
    }

    engine.rows.clear();
    const bool ran = runner.Run(JobMode::SYNC, L"Synchronizing");
    report.synchronized = ran;
    NoteHistory(engine, report, err);
    // A copy may have found a side keeping 2-second times.
    const std::wstring noticeBefore = report.timeNotice;
    NoteTimes(engine, preferences, report, err);
    if (report.timeNotice != noticeBefore && !report.timeNotice.empty()) {
        report.notes.push_back(report.timeNotice);
        err.Write(L"Note: " + report.timeNotice + L"\n");
    }
    report.keptLeft = engine.KeptVersionsFolder(true);
    report.keptRight = engine.KeptVersionsFolder(false);
    const std::vector<PlannedAction> left = CollectActions(engine);
    const std::set<PlannedAction> remaining(left.begin(), left.end());
    for (const PlannedAction& action : report.planned)
        if (!remaining.count(action))
            report.done.push_back(action);
    std::set<PlannedAction> failed;
    for (const FailedAction& failure : runner.failures) {
        PlannedAction action{failure.state, failure.left, failure.path};
        failed.insert(action);
        report.failed.push_back({action, failure.reason});
    }
    report.notes.insert(report.notes.end(), runner.notes.begin(), runner.notes.end());
    for (const std::wstring& note : runner.notes)
        err.Write(L"Note: " + Printable(note) + L"\n");
    for (const PlannedAction& action : left)
        if (!failed.count(action))
            report.notDone.push_back(action);
    err.Write(FailureLines(report.failed));

    const std::wstring doneText = Count(int32_t(report.done.size())) + L" of " +
                                  Count(int32_t(report.planned.size())) + L" actions done";
    if (!ran || JobRunner::StopRequested()) {
        report.result = L"Stopped: " + doneText;
        return EXIT_STOPPED;
    }
    if (!report.failed.empty() || !report.notDone.empty()) {
        report.result = L"Finished with failed items: " + doneText + L", " +
                        Count(int32_t(report.failed.size())) + L" failed" + unread;
        return EXIT_FAILED_ITEMS;
    }
    if (!report.unread.empty()) {
        report.result = L"Finished with folders not read: " + doneText + unread;
        return EXIT_FAILED_ITEMS;
    }
    if (!report.unresolved.empty()) {
        report.result = L"Finished with unresolved files left alone: " + doneText + L", " +
                        Count(int32_t(report.unresolved.size())) + L" unresolved";
        return EXIT_DIFFERENCES;
    }
    report.result = L"Done: " + doneText;
    return EXIT_NOTHING_TO_DO;
}

} // namespace

int RunPvsync(int argc, const wchar_t* const* argv) {
    Output out(STD_OUTPUT_HANDLE);
    Output err(STD_ERROR_HANDLE);
    Options options;
    std::wstring error;
    if (!ParseOptions(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0), options, error)) {
        err.Write(L"pvsync: " + error + L"\n\n" + UsageText());
        return EXIT_BAD_USAGE;
    }
    if (options.help) {
        out.Write(UsageText());
        return EXIT_NOTHING_TO_DO;
    }

    if (options.undoLast || options.listVersions || !options.restoreStamp.empty())
        return RunVersionsCommand(options, out, err);

    RunReport report;
    report.setup = FullPath(options.setup);
    report.direction = options.direction;
    report.fatTimes = options.fatTimes;
    report.sync = options.sync;
    // The user's choice in the window, unless the command line makes its own.
    UserPreferences preferences = LoadUserPreferences();
    report.keepVersions = !options.noVersions && (options.versionDays > 0 || preferences.keepVersions);
    report.versionDays = options.versionDays > 0 ? options.versionDays : preferences.versionDays;

    Sys::File log;
    if (!options.logFile.empty()) {
        log = OpenLog(options.logFile);
        if (!log.IsOpen()) {
            const std::wstring message = L"Unable to write the log file " + FullPath(options.logFile) +
                                         L": " + SystemErrorText(GetLastError());
            err.Write(L"pvsync: " + message + L"\n");
            report.result = message;
            report.exitCode = EXIT_BAD_USAGE;
            if (options.json)
                out.Write(JsonText(report));
            return EXIT_BAD_USAGE;
        }
    }

    report.exitCode = Run(options, preferences, report, out, err);
    // A run that did not get to its work says why on standard error, also beside the JSON.
    const bool trouble = report.exitCode == EXIT_BAD_USAGE || report.exitCode == EXIT_REFUSED ||
                         report.exitCode == EXIT_STOPPED || report.exitCode == EXIT_SIDE_AT_RISK;
    if (trouble)
        err.Write(Printable((report.exitCode == EXIT_BAD_USAGE ? report.setup + L": " : std::wstring()) +
                            report.result) +
                  L"\n");
    if (options.json)
        out.Write(JsonText(report));
    else if (!trouble)
        out.Write(KeptLines(report) + Printable(report.result) + L"\n");
    if (log.IsOpen()) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        if (!AppendLog(log, LogEntry(report, now)))
            err.Write(L"pvsync: Unable to write the log file " + FullPath(options.logFile) + L"\n");
    }
    return report.exitCode;
}
