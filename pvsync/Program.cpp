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
#include "engine/DiffJob.h"
#include "engine/MassDeletion.h"
#include "engine/RootFolder.h"
#include "fs/SystemError.h"
#include "settings/File.h"
#include "settings/UserPreferences.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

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

// The log, open for appending, or not open with the system's error that refused it.
struct OpenedLog {
    Sys::File file;
    uint32_t error;
};

// Shared for reading, so that the log can be watched while a run writes.
OpenedLog OpenLog(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    return {Sys::File(handle), error};
}

// The entry appended, or the system's error of the write that refused it (a full disk).
SystemResult AppendLog(Sys::File& log, const std::wstring& entry) {
    std::string bytes = ToUtf8(WithCrLf(entry));
    LARGE_INTEGER size = {};
    // A new log starts with the UTF-8 mark, so that editors do not guess another code page.
    if (GetFileSizeEx(log.Handle(), &size) && size.QuadPart == 0)
        bytes.insert(0, "\xEF\xBB\xBF");
    DWORD written = 0;
    const SystemResult result =
        CallResult(WriteFile(log.Handle(), bytes.data(), DWORD(bytes.size()), &written, nullptr) != 0);
    if (result && written != bytes.size())
        return {false, ERROR_WRITE_FAULT};
    return result;
}

// The planned moves and renames by each of their ends, for their failures: a name given another
// case fails under the tree's name, which is either of its two names.
std::map<std::tuple<std::wstring, int8_t, bool>, PlannedAction>
MovesByEnd(const std::vector<PlannedAction>& planned) {
    std::map<std::tuple<std::wstring, int8_t, bool>, PlannedAction> moves;
    for (const PlannedAction& action : planned)
        if (!action.from.empty())
            for (const std::wstring* end : {&action.path, &action.from})
                moves.emplace(std::make_tuple(*end, action.state, action.left), action);
    return moves;
}

// One run of a setup: the engine and its job, and the steps that fill the report, each returning
// the exit code when the run ends there.
class SetupRun {
public:
    SetupRun(const Options& options, UserPreferences& preferences, RunReport& report, Output& out,
             Output& err)
        : options(options), preferences(preferences), report(report), out(out), err(err),
          runner(job, err, preferences) {}

    ExitCode Run() {
        ExitCode code = Open();
        if (code == GO_ON)
            code = Compare();
        if (code == GO_ON)
            code = CheckPlan();
        if (code == GO_ON)
            code = Sync();
        return code;
    }

private:
    static constexpr ExitCode GO_ON = ExitCode(-1);

    void Note(const std::wstring& note) {
        report.notes.push_back(note);
        err.Write(L"Note: " + Printable(note) + L"\n");
    }
    // What the job did on the way (leftovers of copies cut short removed, folders kept).
    void NoteJob(const JobOutcome& outcome) {
        for (const std::wstring& note : outcome.notes)
            Note(note);
    }
    // A note of the job's on the history (damaged, not saved), once; the sides' times, and whether
    // a volume a sync found keeping 2-second times could be kept for the next run.
    void NoteHistoryAndTimes(const JobOutcome& outcome) {
        if (!outcome.historyNote.empty() &&
            std::find(report.notes.begin(), report.notes.end(), outcome.historyNote) == report.notes.end())
            Note(outcome.historyNote);
        report.twoSecondSide[0] = engine.twoSecondSide[0];
        report.twoSecondSide[1] = engine.twoSecondSide[1];
        report.dstHour = engine.IgnoresHour();
        report.hourIgnored = engine.hourIgnored;
        report.timeNotice = outcome.timeNotice;
        if (outcome.timeStepsLost)
            Note(L"The sides' 2-second time steps could not be kept in the user's preferences");
    }

    ExitCode Open();
    ExitCode Compare();
    void CollectPlan();
    void WriteSummary();
    ExitCode CompareResult();
    ExitCode CheckPlan();
    ExitCode Sync();
    void CollectSync();
    ExitCode SyncResult(bool ran);

    const Options& options;
    UserPreferences& preferences;
    RunReport& report;
    Output& out;
    Output& err;
    DiffEngine engine;
    DiffJob job{engine};
    JobRunner runner;
    std::wstring unread; // "; 2 folders could not be read", or empty
};

ExitCode SetupRun::Open() {
    engine.syncDirection = options.direction;
    engine.timeTolerance = options.fatTimes ? 2 : 0;
    engine.TakeTimePreferences(preferences);
    engine.ignoreHour = engine.ignoreHour || options.dstHour;
    // The same history as the window's, kept per user; with --no-history it is only kept up to
    // date, so that a later run with it starts from this one.
    engine.history.folder = LocalAppDataFolder(L"History");
    engine.history.use = !options.noHistory;
    engine.keepVersions = report.keepVersions;
    engine.versionDays = report.versionDays;
    std::vector<std::wstring> notes;
    const std::wstring problem =
        OpenSetup(engine, job, options.setup.c_str(), options.sync, options.anySerial, notes);
    if (job.NoHistoryFolder())
        notes.push_back(L"No sync history is kept: %LOCALAPPDATA% is not a folder that can be written");
    report.compareContent = engine.settings.compareContent;
    report.leftRoot = engine.leftRoot;
    report.rightRoot = engine.rightRoot;
    for (const std::wstring& note : notes)
        Note(note);
    if (!problem.empty()) {
        report.result = problem;
        return ExitCode::BAD_USAGE;
    }
    return GO_ON;
}

ExitCode SetupRun::Compare() {
    const JobRunner::Ran compared = runner.Run(JobMode::COMPARE, L"Comparing");
    if (compared.startFailed) {
        report.result = NotStartedText(JobMode::COMPARE, compared.error) + L"; nothing was changed";
        return ExitCode::FAILED_ITEMS;
    }
    if (!compared.ran || JobRunner::StopRequested() || job.Outcome().stopped) {
        report.result = L"Stopped during the comparison; nothing was changed";
        return ExitCode::STOPPED;
    }
    NoteJob(job.Outcome());
    NoteHistoryAndTimes(job.Outcome());
    // The tree was given back: an empty plan here would say that nothing differs.
    if (job.Outcome().outOfMemory) {
        report.result = L"Not enough memory for the comparison; nothing was changed";
        return ExitCode::FAILED_ITEMS;
    }
    report.compared = true;
    report.historyUsed = engine.history.used;
    CollectPlan();
    // A sync says so itself when it gets there.
    if (!options.sync)
        for (const std::wstring& note : CollectKeptFolders(engine))
            Note(note);
    if (!options.json)
        WriteSummary();
    return options.sync ? GO_ON : CompareResult();
}

void SetupRun::CollectPlan() {
    report.counts = CountPlannedActions(engine.root);
    report.planned = CollectActions(engine);
    report.unresolved = CollectUnresolved(engine);
    report.editedOnBothSides = CollectEditedOnBothSides(engine);
    for (const ScanNotice& notice : engine.unsyncableNames)
        report.unsyncable.push_back({notice.left, notice.path, notice.reason});
    for (const ScanNotice& notice : engine.skippedEntries)
        report.skipped.push_back({notice.left, notice.path, notice.reason});
    // The folders the scan could not list, with the system's reason; the root by its path.
    for (const UnreadFolder& folder : engine.unreadFolders) {
        const std::wstring path =
            folder.path.empty() ? ShownRoot(folder.left ? engine.leftRoot : engine.rightRoot) : folder.path;
        report.unread.push_back({folder.left, path, SystemErrorText(folder.error)});
    }
    // What a folder not read holds is unknown: the run is never plainly done.
    unread = report.unread.empty() ? L"" : L"; " + UnreadCountText(report.unread.size());
}

void SetupRun::WriteSummary() {
    out.Write(SummaryText(report));
    if (!options.list)
        return;
    out.Write(ActionLines(report.planned));
    const std::set<std::wstring> edited(report.editedOnBothSides.begin(), report.editedOnBothSides.end());
    for (const std::wstring& path : report.unresolved)
        out.Write(L"Unresolved file       Both  " + Printable(path) +
                  (edited.count(path) ? L"  (changed on both sides since the last sync)\n" : L"\n"));
}

ExitCode SetupRun::CompareResult() {
    // What a sync leaves unresolved is still a difference: a scheduled task hears of it (exit 1).
    const bool differences = !report.planned.empty() || !report.unresolved.empty() || !report.unread.empty();
    report.result = (differences ? L"Differences found" : L"Nothing to do") + unread;
    return differences ? ExitCode::DIFFERENCES : ExitCode::NOTHING_TO_DO;
}

ExitCode SetupRun::CheckPlan() {
    if (report.planned.empty() && !report.unread.empty()) {
        report.result = L"Nothing done" + unread;
        return ExitCode::FAILED_ITEMS;
    }
    if (report.planned.empty()) {
        if (!report.unresolved.empty()) {
            report.result =
                L"Nothing to do but " + Count(int32_t(report.unresolved.size())) + L" unresolved left alone";
            return ExitCode::DIFFERENCES;
        }
        report.result = L"Nothing to do";
        return ExitCode::NOTHING_TO_DO;
    }
    bool missingLeft = false;
    if (job.MissingRootInTheWay(missingLeft)) {
        report.result = ShownRoot(missingLeft ? engine.leftRoot : engine.rightRoot) + L" is not available";
        return ExitCode::BAD_USAGE;
    }
    const PlanRisks risks = job.Risks(options.maxDelete);
    // The rule by which the window asks first: anything deleted or a newer file overwritten.
    if (risks.Deletes() && !options.allowDelete) {
        report.result =
            L"Sync refused: the plan deletes files or folders or overwrites newer files; nothing was "
            L"changed (run with --allow-delete to carry it out)";
        return ExitCode::REFUSED;
    }
    // Allowed deletions are still not most of a side.
    if (risks.massDeletion) {
        report.result =
            MassDeletionText(risks.deletion) +
            (risks.deletion.followsEmptySide
                 ? std::wstring(L"; only --max-delete 100 allows that.")
                 : L"; more than --max-delete " + std::to_wstring(options.maxDelete) + L" allows.") +
            L" Nothing was changed. Most of them in: " + MassDeletionFolders(risks.deletion) + L".";
        return ExitCode::SIDE_AT_RISK;
    }
    for (bool left : {true, false})
        if (!risks.Fits(left)) {
            report.result =
                L"Sync refused: " + SpaceText(risks.space[left ? 0 : 1], left) +
                L" Nothing was changed (remove kept versions there, or run with --versions-days N or "
                L"--no-versions)";
            return ExitCode::SIDE_AT_RISK;
        }
    return GO_ON;
}

ExitCode SetupRun::Sync() {
    bool failedLeft = false;
    uint32_t error = 0;
    bool made[2] = {false, false};
    const bool rootsMade = job.MakeMissingRoots(failedLeft, error, made);
    for (bool left : {true, false})
        if (made[left ? 0 : 1])
            Note(L"Created " + ShownRoot(left ? engine.leftRoot : engine.rightRoot) +
                 L", which did not exist yet");
    if (!rootsMade) {
        report.result = L"Unable to create " + ShownRoot(failedLeft ? engine.leftRoot : engine.rightRoot) +
                        L": " + SystemErrorText(error);
        return ExitCode::FAILED_ITEMS;
    }
    const JobRunner::Ran ran = runner.Run(JobMode::SYNC, L"Synchronizing");
    if (ran.startFailed) {
        report.result = NotStartedText(JobMode::SYNC, ran.error) + L"; nothing was changed";
        return ExitCode::FAILED_ITEMS;
    }
    report.synchronized = ran.ran;
    const std::wstring noticeBefore = report.timeNotice;
    NoteHistoryAndTimes(job.Outcome());
    // A copy may have found a side keeping 2-second times.
    if (report.timeNotice != noticeBefore && !report.timeNotice.empty())
        Note(report.timeNotice);
    CollectSync();
    return SyncResult(ran.ran);
}

void SetupRun::CollectSync() {
    report.keptLeft = engine.KeptVersionsFolder(true);
    report.keptRight = engine.KeptVersionsFolder(false);
    // Out of memory the tree is gone: what it still planned is not known, so nothing counts as done.
    const std::vector<PlannedAction> left =
        job.Outcome().outOfMemory ? report.planned : CollectActions(engine);
    const std::set<PlannedAction> remaining(left.begin(), left.end());
    for (const PlannedAction& action : report.planned)
        if (!remaining.count(action))
            report.done.push_back(action);
    std::set<PlannedAction> failed;
    const auto moves = MovesByEnd(report.planned);
    for (const FailedAction& failure : job.Outcome().failures) {
        const auto move = moves.find(std::make_tuple(failure.path, failure.state, failure.left));
        const PlannedAction action =
            move != moves.end() ? move->second : PlannedAction{failure.state, failure.left, failure.path};
        failed.insert(action);
        report.failed.push_back({action, failure.reason});
    }
    for (const PlannedAction& action : left)
        if (!failed.count(action))
            report.notDone.push_back(action);
    NoteJob(job.Outcome());
    err.Write(FailureLines(report.failed));
}

ExitCode SetupRun::SyncResult(bool ran) {
    const std::wstring doneText = Count(int32_t(report.done.size())) + L" of " +
                                  Count(int32_t(report.planned.size())) + L" actions done";
    if (!ran || JobRunner::StopRequested() || job.Outcome().stopped) {
        report.result = L"Stopped: " + doneText;
        return ExitCode::STOPPED;
    }
    if (job.Outcome().outOfMemory) {
        report.result = L"Not enough memory for the synchronization; compare again to see what is left";
        return ExitCode::FAILED_ITEMS;
    }
    if (!report.failed.empty() || !report.notDone.empty()) {
        report.result = L"Finished with failed items: " + doneText + L", " +
                        Count(int32_t(report.failed.size())) + L" failed" + unread;
        return ExitCode::FAILED_ITEMS;
    }
    if (!report.unread.empty()) {
        report.result = L"Finished with folders not read: " + doneText + unread;
        return ExitCode::FAILED_ITEMS;
    }
    if (!report.unresolved.empty()) {
        report.result = L"Finished with unresolved files left alone: " + doneText + L", " +
                        Count(int32_t(report.unresolved.size())) + L" unresolved";
        return ExitCode::DIFFERENCES;
    }
    report.result = L"Done: " + doneText;
    return ExitCode::NOTHING_TO_DO;
}

} // namespace

int RunPvsync(int argc, const wchar_t* const* argv) {
    Output out(STD_OUTPUT_HANDLE);
    Output err(STD_ERROR_HANDLE);
    Options options;
    std::wstring error;
    if (!ParseOptions(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0), options, error)) {
        err.Write(L"pvsync: " + error + L"\n\n" + UsageText());
        return int(ExitCode::BAD_USAGE);
    }
    if (options.help) {
        out.Write(UsageText());
        return int(ExitCode::NOTHING_TO_DO);
    }

    if (options.undoLast || options.listVersions || !options.restoreStamp.empty())
        return int(RunVersionsCommand(options, out, err));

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
        OpenedLog opened = OpenLog(options.logFile);
        log = std::move(opened.file);
        if (!log.IsOpen()) {
            const std::wstring message = L"Unable to write the log file " + FullPath(options.logFile) +
                                         L": " + SystemErrorText(opened.error);
            err.Write(L"pvsync: " + message + L"\n");
            report.result = message;
            report.exitCode = ExitCode::BAD_USAGE;
            if (options.json)
                out.Write(JsonText(report));
            return int(ExitCode::BAD_USAGE);
        }
    }

    report.exitCode = SetupRun(options, preferences, report, out, err).Run();
    // A run that did not get to its work says why on standard error, also beside the JSON.
    const bool trouble = report.exitCode == ExitCode::BAD_USAGE || report.exitCode == ExitCode::REFUSED ||
                         report.exitCode == ExitCode::STOPPED || report.exitCode == ExitCode::SIDE_AT_RISK;
    if (trouble)
        err.Write(Printable((report.exitCode == ExitCode::BAD_USAGE ? report.setup + L": " : std::wstring()) +
                            report.result) +
                  L"\n");
    if (options.json)
        out.Write(JsonText(report));
    else if (!trouble)
        out.Write(KeptLines(report) + Printable(report.result) + L"\n");
    if (log.IsOpen()) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        if (const SystemResult appended = AppendLog(log, LogEntry(report, now)); !appended)
            err.Write(L"pvsync: Unable to write the log file " + FullPath(options.logFile) + L": " +
                      SystemErrorText(appended.error) + L"\n");
    }
    return int(report.exitCode);
}
