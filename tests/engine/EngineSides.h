#pragma once
// Two real folders under a temporary folder, compared and synchronized by a real engine whose
// jobs run on the job object's worker thread and end, through the window's report, with a real
// message to a message-only window.
#include "app/EndOfJobPoster.h"
#include "engine/DiffEngine.h"
#include "engine/DiffJob.h"
#include "tests/support/EndOfJobWindow.h"
#include "tests/support/HeldFile.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

// Makes folders L and R under dir and sets them as the two folder sides; false when a folder
// could not be made.
inline bool UseFoldersLR(TempDir& dir, Settings& settings) {
    const bool made = dir.MakeFolder(L"L") && dir.MakeFolder(L"R");
    settings.leftDrive.letter = FOLDER_LETTER;
    settings.rightDrive.letter = FOLDER_LETTER;
    wcscpy(settings.leftPath, (dir / L"L").c_str());
    wcscpy(settings.rightPath, (dir / L"R").c_str());
    return made;
}

// The window's report of a job, which also keeps the failed actions and the notes it hears of.
class RecordingReport : public EndOfJobPoster {
public:
    std::vector<FailedAction> failures; // written on the worker, read after the wait
    std::vector<std::wstring> notes;
    void ActionFailed(const FailedAction& failure) override { failures.push_back(failure); }
    void JobNote(const std::wstring& text) override { notes.push_back(text); }
    // The failed actions as "L\path" or "R\path" with the reason, in the order they came.
    std::vector<std::wstring> FailureTexts() const {
        std::vector<std::wstring> texts;
        for (const FailedAction& failure : failures)
            texts.push_back(std::wstring(failure.left ? L"L\\" : L"R\\") + failure.path + L": " +
                            failure.reason);
        return texts;
    }
};

// Runs one job on the job's worker to its end, heard of by report, which posts it to window; the
// end-of-job message, or none when the job could not start.
inline MSG RunJobToItsEnd(DiffJob& job, JobMode mode, RecordingReport& report, EndOfJobWindow& window) {
    if (!job.Start(mode, &report))
        return MSG{};
    MSG msg = window.WaitForEndOfJob();
    job.Finish(nullptr);
    return msg;
}

// An entry of a table-made fixture: a file with its content and time, or an empty folder.
struct SideEntry {
    const wchar_t* path; // "L\..." or "R\..."
    const char* content; // null: an empty folder
    int64_t time;
};

class EngineSides {
public:
    TempDir dir;
    DiffEngine engine;
    EndOfJobWindow window;
    RecordingReport report;
    DiffJob job{engine}; // last: a running job is waited for before the rest goes

    EngineSides() {
        UseFoldersLR(dir, engine.settings);
        report.target = window.Handle();
    }

    // A file on one side ("L\..." or "R\..."), with its last-write time.
    void File(const std::wstring& path, const std::string& content, int64_t time = 1500000000) {
        dir.WriteFile(path, content);
        dir.SetWriteTime(path, time);
    }
    // Every entry of a table; false when a folder could not be made.
    bool Make(const std::vector<SideEntry>& entries) {
        for (const SideEntry& e : entries) {
            if (e.content)
                File(e.path, e.content, e.time);
            else if (!dir.MakeFolder(e.path))
                return false;
        }
        return true;
    }

    MSG RunJob(JobMode mode) { return RunJobToItsEnd(job, mode, report, window); }
    void Compare(SyncDirection direction, bool byContent = false) {
        engine.settings.compareContent = byContent;
        engine.syncDirection = direction;
        engine.PrepareComparison();
        RunJob(JobMode::COMPARE);
    }
    void Sync() { RunJob(JobMode::SYNC); }

    // The node at a relative path ("Sub\\file.txt"), the last part a folder when folder is set.
    DiffRecord* Node(const std::wstring& path, bool folder = false) {
        DiffRecord* record = &engine.root;
        size_t start = 0;
        for (;;) {
            size_t end = path.find(L'\\', start);
            std::wstring part =
                path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            bool last = end == std::wstring::npos;
            DiffTree& map = (last && !folder) ? record->files : record->folders;
            auto it = map.find(DiffNameKey(part.c_str()));
            if (it == map.end())
                return nullptr;
            record = &it->second;
            if (last)
                return record;
            start = end + 1;
        }
    }
    int State(const std::wstring& path, bool folder = false) {
        DiffRecord* record = Node(path, folder);
        return record ? record->state : 0;
    }
    // The node at a relative path with its name, as a command on one entry takes it; null when
    // there is none.
    DiffNode* Entry(const std::wstring& path, bool folder = false) {
        const size_t slash = path.rfind(L'\\');
        DiffRecord* parent = slash == std::wstring::npos ? &engine.root : Node(path.substr(0, slash), true);
        if (!parent)
            return nullptr;
        DiffTree& map = folder ? parent->folders : parent->files;
        auto it = map.find(DiffNameKey(path.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str()));
        return it == map.end() ? nullptr : &*it;
    }
};
