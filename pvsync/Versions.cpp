/*
 * Runs one of three commands on the kept versions of a setup's sides: listing the runs, undoing
 * the last sync, or putting entries back from one dated run. RunVersionsCommand opens the setup
 * first and stops if that fails; the chosen function then works on the engine that OpenSetup
 * filled. Listing alone opens the setup for reading. Undo and restore change files, so they open
 * it for writing and get the stricter drive checks of OpenSetup.
 */
#include "pvsync/Versions.h"

#include "engine/DiffEngine.h"
#include "engine/UndoSync.h"
#include "fs/FilePrimitives.h"
#include "fs/KeptVersions.h"
#include "fs/LocalAppData.h"
#include "pvsync/Json.h"
#include "pvsync/Report.h"
#include "pvsync/Setup.h"

#include <windows.h>

namespace {

// The blank after "Left" pads it to the five characters of "Right", so that the columns of RunLine
// line up.
std::wstring SideWord(bool left) {
    return left ? L"Left " : L"Right";
}

std::wstring Counts(const RunRecord& record) {
    return L"added " + std::to_wstring(CountChanges(record, RunChange::Added)) + L", replaced " +
           std::to_wstring(CountChanges(record, RunChange::Replaced)) + L", deleted " +
           std::to_wstring(CountChanges(record, RunChange::Deleted)) + L", moved " +
           std::to_wstring(CountMoves(record));
}

// Damage is tested before recorded, so a damaged record shows its damage and no counts. A good one
// ends like "added 3, replaced 1, deleted 0, moved 2", followed by "(undone)" when the record is
// marked so.
std::wstring RunLine(const KeptRun& run) {
    std::wstring line = SideWord(run.left) + L"  " + run.name + L"  ";
    if (!run.damage.empty())
        return line + L"record damaged (" + run.damage + L")";
    if (!run.recorded)
        // Single-entry commands, undos and restores keep files aside without a record of a sync.
        return line + L"no record (kept by a single-entry command, an undo or a restore)";
    return line + run.record.leftRoot + L" <-> " + run.record.rightRoot + L"  " + Counts(run.record) +
           (run.record.undone ? L"  (undone)" : L"");
}

std::wstring RunsJson(const std::vector<KeptRun>& runs) {
    JsonWriter json;
    json.BeginObject();
    json.BeginArray(L"runs");
    for (const KeptRun& run : runs) {
        json.BeginObject();
        json.String(L"side", run.left ? L"left" : L"right");
        json.String(L"name", run.name);
        json.String(L"folder", run.folder);
        // The same precedence as in RunLine: damage wins over recorded, and "none" is left for a
        // run with neither.
        json.String(L"record", !run.damage.empty() ? L"damaged" : run.recorded ? L"good" : L"none");
        if (run.recorded) {
            json.String(L"left", run.record.leftRoot);
            json.String(L"right", run.record.rightRoot);
            json.Number(L"added", CountChanges(run.record, RunChange::Added));
            json.Number(L"replaced", CountChanges(run.record, RunChange::Replaced));
            json.Number(L"deleted", CountChanges(run.record, RunChange::Deleted));
            json.Number(L"moved", CountMoves(run.record));
            json.Bool(L"undone", run.record.undone != 0);
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Text() + L"\n";
}

ExitCode ListVersions(const DiffEngine& engine, const Options& options, Output& out) {
    const std::vector<KeptRun> runs = ListKeptRuns(engine.leftRoot, engine.rightRoot);
    // With no runs the JSON still has its "runs" array, only empty; the text form prints a
    // sentence instead.
    if (options.json) {
        out.Write(RunsJson(runs));
        return ExitCode::NOTHING_TO_DO;
    }
    if (runs.empty())
        out.Write(L"No kept versions on either side\n");
    for (const KeptRun& run : runs)
        out.Write(Printable(RunLine(run)) + L"\n");
    return ExitCode::NOTHING_TO_DO;
}

// In JSON mode the list becomes one array under key, present even when empty, and out is not
// touched. In text mode each line goes to out behind the heading, and json stays as it was.
void WriteList(Output& out, JsonWriter& json, const wchar_t* key, const wchar_t* heading,
               const std::vector<std::wstring>& lines, bool asJson) {
    if (asJson) {
        json.BeginArray(key);
        for (const std::wstring& line : lines)
            json.String(nullptr, line);
        json.EndArray();
        return;
    }
    for (const std::wstring& line : lines)
        out.Write(heading + Printable(line) + L"\n");
}

ExitCode Undo(DiffEngine& engine, const Options& options, Output& out, Output& err) {
    const UndoResult result = UndoLastSync(engine);
    // A refusal outranks the rest. Otherwise one entry left alone or failed is enough for
    // FAILED_ITEMS: no failures and one entry left alone give FAILED_ITEMS. NOTHING_TO_DO is the
    // code of an undo with neither.
    const ExitCode code = result.refused                                        ? ExitCode::REFUSED
                          : result.leftAlone.empty() && result.failures.empty() ? ExitCode::NOTHING_TO_DO
                                                                                : ExitCode::FAILED_ITEMS;
    JsonWriter json;
    json.BeginObject();
    WriteList(out, json, L"leftAlone", L"Left alone: ", result.leftAlone, options.json);
    WriteList(out, json, L"failed", L"Failed: ", result.failures, options.json);
    WriteList(err, json, L"notes", L"Note: ", result.notes, options.json);
    for (bool left : {true, false}) {
        const std::wstring& aside = result.aside[left ? 0 : 1];
        if (aside.empty())
            continue;
        if (options.json)
            json.String(left ? L"asideLeft" : L"asideRight", aside);
        else
            out.Write(L"Moved aside into " + Printable(aside) + L"\n");
    }
    if (options.json) {
        json.String(L"result", result.message);
        json.Number(L"exitCode", int(code));
        json.EndObject();
        out.Write(json.Text() + L"\n");
    } else {
        (result.refused ? err : out).Write(Printable(result.message) + L"\n");
    }
    return code;
}

// Goes through left, then right, restoring from each side that has a folder of the asked stamp. A
// path counts as found when either side keeps it: with paths a and b, a kept only on the left and
// b nowhere, used ends as {true, false} and only b is reported as not kept.
ExitCode Restore(const DiffEngine& engine, const Options& options, Output& out, Output& err) {
    std::vector<std::wstring> failures;
    bool found = false;
    std::vector<bool> used(options.restorePaths.size(), false);
    for (bool left : {true, false}) {
        const std::wstring root = left ? engine.leftRoot : engine.rightRoot;
        const std::wstring dated = root + L"\\" + VERSIONS_FOLDER_NAME + L"\\" + options.restoreStamp;
        // When both sides are the same folder the right pass is skipped, as it would work on the
        // left's kept run a second time.
        if ((!left && engine.sameFolder) ||
            GetFileAttributesW(LongPath(dated.c_str()).c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        found = true;
        std::vector<std::wstring> paths;
        for (size_t i = 0; i < options.restorePaths.size(); ++i)
            if (GetFileAttributesW(LongPath((dated + L"\\" + options.restorePaths[i]).c_str()).c_str()) !=
                INVALID_FILE_ATTRIBUTES) {
                paths.push_back(options.restorePaths[i]);
                used[i] = true;
            }
        // Paths were asked for, but this side keeps none of them. Passing the empty list on would
        // look the same as a request without paths.
        if (!options.restorePaths.empty() && paths.empty())
            continue;
        const RestoreResult result = RestoreKept(root, options.restoreStamp, paths);
        for (const std::wstring& path : result.restored)
            out.Write(L"Put back on the " + std::wstring(left ? L"left: " : L"right: ") + Printable(path) +
                      L"\n");
        for (const std::wstring& failure : result.failures)
            failures.push_back(SideWord(left) + L": " + failure);
        if (!result.aside.empty())
            out.Write(L"Moved aside into " + Printable(result.aside) + L"\n");
    }
    if (!found) {
        err.Write(L"No run of " + options.restoreStamp + L" is kept on either side\n");
        return ExitCode::BAD_USAGE;
    }
    for (size_t i = 0; i < used.size(); ++i)
        if (!used[i])
            failures.push_back(options.restorePaths[i] + L": not kept in " + options.restoreStamp);
    for (const std::wstring& failure : failures)
        err.Write(L"Failed: " + Printable(failure) + L"\n");
    return failures.empty() ? ExitCode::NOTHING_TO_DO : ExitCode::FAILED_ITEMS;
}

} // namespace

ExitCode RunVersionsCommand(const Options& options, Output& out, Output& err) {
    DiffEngine engine;
    DiffJob job(engine);
    engine.history.folder = LocalAppDataFolder(L"History");
    std::vector<std::wstring> notes;
    const std::wstring problem =
        OpenSetup(engine, job, options.setup.c_str(), !options.listVersions, options.anySerial, notes);
    // Notes are written before the problem is looked at, so those gathered ahead of a failure are
    // still shown.
    for (const std::wstring& note : notes)
        err.Write(L"Note: " + Printable(note) + L"\n");
    if (!problem.empty()) {
        err.Write(Printable(options.setup + L": " + problem) + L"\n");
        return ExitCode::BAD_USAGE;
    }
    if (options.listVersions)
        return ListVersions(engine, options, out);
    if (options.undoLast)
        return Undo(engine, options, out, err);
    return Restore(engine, options, out, err);
}
