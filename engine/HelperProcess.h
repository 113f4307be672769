#pragma once
// A helper program of PairVane's run as a child process that talks through its standard input and
// output. It is started only from the running program's own folder, by its full path (never from
// the current folder or along PATH), with no window and with no handle of this process but its
// own two pipe ends. It ends with its owner, with this process (through a job that kills what it
// holds when the job is closed) and when its input ends.
#include "base/UniqueHandle.h"
#include "fs/SystemError.h"

#include <windows.h>

#include <mutex>

class HelperProcess {
public:
    HelperProcess() = default;
    ~HelperProcess() { End(); }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Starts program, the name of a file in the running program's folder.
    SystemResult Start(const wchar_t* program);
    // What is written to the helper's input, and read from its output.
    HANDLE Input() const { return toChild.get(); }
    HANDLE Output() const { return fromChild.get(); }
    // Ends the helper now, also while another thread reads or writes its pipes (which then fail),
    // and before it started: then it is never started.
    void End();

private:
    std::mutex lock;
    bool ended = false;
    Sys::UniqueKernelHandle job;
    Sys::UniqueKernelHandle process;
    Sys::UniqueFile toChild;
    Sys::UniqueFile fromChild;
};
