#include "engine/HelperProcess.h"

#include "fs/ProgramFolder.h"

#include <string>
#include <vector>

namespace {

// Room in each pipe: the helper streams a large folder ahead while the last batch is read.
constexpr DWORD PIPE_ROOM = 256 * 1024;
// How long End waits for the ended helper to be gone.
constexpr DWORD END_WAIT_MS = 100;

// One helper starts at a time: a child's pipe ends are inheritable while it starts, and no other
// child started meanwhile may take them along (which would keep the pipe open after the helper
// ended).
std::mutex startLock;

SystemResult MakePipe(Sys::UniqueFile& readEnd, Sys::UniqueFile& writeEnd) {
    HANDLE reading = nullptr, writing = nullptr;
    if (!CreatePipe(&reading, &writing, nullptr, PIPE_ROOM))
        return CallResult(false);
    readEnd.reset(reading);
    writeEnd.reset(writing);
    return Succeeded();
}

// A job that kills the helper when its last handle closes, as it does when this process ends;
// empty when the system gives none (the helper then still ends with its input).
Sys::UniqueKernelHandle KillingJob() {
    Sys::UniqueKernelHandle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job && !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        job.reset();
    return job;
}

// Creates the process suspended, inheriting only the two handles given as its input and output.
SystemResult CreateChild(const std::wstring& path, const std::wstring& folder, HANDLE input, HANDLE output,
                         PROCESS_INFORMATION& started) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> room(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(room.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return CallResult(false);
    HANDLE inherited[2] = {input, output};
    SystemResult result = CallResult(UpdateProcThreadAttribute(
        attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr, nullptr));
    if (result) {
        STARTUPINFOEXW info = {};
        info.StartupInfo.cb = sizeof info;
        info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        info.StartupInfo.hStdInput = input;
        info.StartupInfo.hStdOutput = output;
        info.lpAttributeList = attributes;
        std::wstring commandLine = L"\"" + path + L"\"";
        result = CallResult(CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                           CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT,
                                           nullptr, folder.c_str(), &info.StartupInfo, &started));
    }
    DeleteProcThreadAttributeList(attributes);
    return result;
}

} // namespace

SystemResult HelperProcess::Start(const wchar_t* program) {
    const std::wstring folder = ProgramFolder();
    if (folder.empty())
        return FailedWith(ERROR_FILE_NOT_FOUND);
    Sys::UniqueFile childInput, childOutput, ourInput, ourOutput;
    SystemResult made = MakePipe(childInput, ourInput);
    if (made)
        made = MakePipe(ourOutput, childOutput);
    if (!made)
        return made;
    Sys::UniqueKernelHandle newJob = KillingJob();
    PROCESS_INFORMATION started = {};
    {
        std::lock_guard<std::mutex> guard(startLock);
        SetHandleInformation(childInput.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        SetHandleInformation(childOutput.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        made = CreateChild(folder + L"\\" + program, folder, childInput.get(), childOutput.get(), started);
        childInput.reset();
        childOutput.reset();
    }
    if (!made)
        return made;
    Sys::UniqueKernelHandle child(started.hProcess), thread(started.hThread);
    // Outside a job (the system may refuse a nested one) the helper still ends with its input.
    if (newJob && !AssignProcessToJobObject(newJob.get(), child.get()))
        newJob.reset();
    std::lock_guard<std::mutex> guard(lock);
    if (ended) {
        TerminateProcess(child.get(), 1);
        return FailedWith(ERROR_OPERATION_ABORTED);
    }
    ResumeThread(thread.get());
    job = std::move(newJob);
    process = std::move(child);
    toChild = std::move(ourInput);
    fromChild = std::move(ourOutput);
    return Succeeded();
}

void HelperProcess::End() {
    std::lock_guard<std::mutex> guard(lock);
    ended = true;
    if (process && TerminateProcess(process.get(), 1))
        WaitForSingleObject(process.get(), END_WAIT_MS);
}
