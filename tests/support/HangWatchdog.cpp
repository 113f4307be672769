/*
 * Ends a test program that runs too long, after printing the stack of its other threads to stderr.
 * StartHangWatchdog stores the limit and starts Watch on a thread of its own, which sleeps for
 * that time. If the process is still there afterwards, Watch suspends the other threads one by
 * one, has PrintFrames walk each, and terminates the process. A run that finishes in time ends the
 * sleeping thread with it.
 */
#include "tests/support/HangWatchdog.h"

#include "base/UniqueHandle.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <dbghelp.h>
#include <tlhelp32.h>

#include <cstdio>

namespace {

// Set before the watchdog thread is created and not changed by it, so Watch reads it without a
// lock.
unsigned limitSeconds = 0;

// Walks from the registers in context, which StackWalk64 updates at each step; the thread must
// stay suspended meanwhile. The depth limit ends a walk through a damaged or endlessly recursive
// stack.
void PrintFrames(HANDLE process, HANDLE thread, CONTEXT& context) {
    STACKFRAME64 frame = {};
    frame.AddrPC.Offset = context.Eip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Ebp;
    frame.AddrFrame.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Esp;
    frame.AddrStack.Mode = AddrModeFlat;
    for (int depth = 0; depth < 100; ++depth) {
        if (!StackWalk64(IMAGE_FILE_MACHINE_I386, process, thread, &frame, &context, nullptr,
                         SymFunctionTableAccess64, SymGetModuleBase64, nullptr) ||
            frame.AddrPC.Offset == 0)
            return;
        // SYMBOL_INFO ends in a name of variable length, so the buffer has room for it behind the
        // struct.
        char buffer[sizeof(SYMBOL_INFO) + 512] = {};
        auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
        symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
        symbol->MaxNameLen = 511;
        DWORD64 offset = 0;
        const char* name = SymFromAddr(process, frame.AddrPC.Offset, &offset, symbol) ? symbol->Name : "?";
        IMAGEHLP_LINE64 line = {};
        line.SizeOfStruct = sizeof(line);
        DWORD column = 0;
        if (SymGetLineFromAddr64(process, frame.AddrPC.Offset, &column, &line))
            std::fprintf(stderr, "  %2d 0x%08lx %s [%s:%lu]\n", depth, DWORD(frame.AddrPC.Offset), name,
                         line.FileName, line.LineNumber);
        else
            std::fprintf(stderr, "  %2d 0x%08lx %s\n", depth, DWORD(frame.AddrPC.Offset), name);
    }
}

DWORD WINAPI Watch(void* started) {
    // The event belongs to StartHangWatchdog, which closes it on returning: started must not be
    // used after this call.
    SetEvent(started);
    // Sleep takes milliseconds: a limit of 60 waits 60000.
    Sleep(limitSeconds * 1000);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\n*** Still running after %u s, taken for hung%s%s%s%s. Its threads:\n",
                 limitSeconds, test ? " in " : "", test ? test->test_suite_name() : "", test ? "." : "",
                 test ? test->name() : "");
    const HANDLE process = GetCurrentProcess();
    SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS);
    SymInitialize(process, nullptr, TRUE);
    const HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(threads, &entry); more; more = Thread32Next(threads, &entry)) {
        // The snapshot lists the threads of the whole system. Watch also skips itself, since
        // suspending its own thread would stop the report.
        if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId())
            continue;
        const HANDLE thread = OpenThread(
            THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        // A thread may have ended since the snapshot.
        if (!thread)
            continue;
        SuspendThread(thread);
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_FULL;
        std::fprintf(stderr, "thread %lu:\n", entry.th32ThreadID);
        if (GetThreadContext(thread, &context))
            PrintFrames(process, thread, context);
        CloseHandle(thread);
    }
    // TerminateProcess does not flush C streams.
    std::fflush(stderr);
    // The program's other threads stay suspended: nothing runs on after the report.
    TerminateProcess(process, HUNG_EXIT);
    return 0;
}

} // namespace

// Returns once the thread runs. Wine brings the whole process down with a fault on the Linux side
// when the process ends while one of its threads is still being set up, and a test program whose
// tests take no time ends that soon when the machine is busy.
void StartHangWatchdog(unsigned seconds) {
    limitSeconds = seconds;
    const Sys::UniqueKernelHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!started)
        return;
    const Sys::UniqueKernelHandle thread(CreateThread(nullptr, 0, &Watch, started.get(), 0, nullptr));
    // Without a thread nobody would set the event, and this wait would never end.
    if (thread)
        WaitForSingleObject(started.get(), INFINITE);
}
