#pragma once
// What the benchmarks share: a clock, the process's private memory and the fixtures on disk,
// made once and kept for later runs.
#include "engine/DiffEngine.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

inline double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// Processor time of this process (user and kernel), seconds.
inline double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

inline double TimeOf(const std::function<void()>& work) {
    const double start = Seconds();
    work();
    return Seconds() - start;
}

// Committed private memory of the process, region by region (the process counters read 0 under
// some systems).
inline SIZE_T PrivateBytes() {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const char* address = nullptr; VirtualQuery(address, &info, sizeof info) == sizeof info;) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            total += info.RegionSize;
        const char* next = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return total;
}

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool WriteText(const std::wstring& path, const std::string& text) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(file);
    return ok;
}

inline bool WriteFileOfSize(const std::wstring& path, DWORD size, unsigned seed, const FILETIME* time) {
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::vector<char> block(std::min<DWORD>(size, 1 << 20));
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char('a' + (i * 7 + seed) % 26);
    DWORD left = size;
    bool ok = true;
    while (ok && left > 0) {
        DWORD part = std::min<DWORD>(left, DWORD(block.size())), written = 0;
        ok = WriteFile(h, block.data(), part, &written, nullptr) && written == part;
        left -= part;
    }
    if (time)
        SetFileTime(h, nullptr, nullptr, time);
    CloseHandle(h);
    return ok;
}

inline void MarkComplete(const std::wstring& folder) {
    WriteFileOfSize(folder + L"\\complete", 0, 0, nullptr);
}

inline FILETIME FixedTime() {
    SYSTEMTIME st = {2024, 3, 0, 14, 10, 30, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

// 2 x 100,000 equal files, 100 in each of 1,000 folders a side, in base\L and base\R.
inline void MakeCompareFixture(const std::wstring& base) {
    if (Exists(base + L"\\complete"))
        return;
    wprintf(L"making 2 x 100,000 files in %ls (once)...\n", base.c_str());
    const FILETIME time = FixedTime();
    CreateDirectoryW(base.c_str(), nullptr);
    for (const wchar_t* side : {L"\\L", L"\\R"}) {
        const std::wstring root = base + side;
        CreateDirectoryW(root.c_str(), nullptr);
        for (int d = 0; d < 1000; ++d) {
            const std::wstring folder = root + L"\\folder" + std::to_wstring(d);
            CreateDirectoryW(folder.c_str(), nullptr);
            for (int f = 0; f < 100; ++f)
                WriteFileOfSize(folder + L"\\file" + std::to_wstring(f) + L".txt", 16, unsigned(f), &time);
        }
    }
    MarkComplete(base);
}

// A tree in memory of about `entries` nodes, 1000 files a folder.
inline bool BuildTree(DiffEngine& engine, int entries) {
    engine.ClearTree();
    for (int n = 0; n < entries; n += 1001) {
        wchar_t name[32];
        swprintf(name, 32, L"folder%07d", n);
        DiffRecord& folder = engine.root.folders[DiffNameKey(name)];
        folder.flags = ON_LEFT | ON_RIGHT | IS_FOLDER | EXPANDED;
        folder.state = FOLDER_BOTH;
        folder.depth = 1;
        engine.folderPaths.push_back(name);
        folder.folderIndex = int32_t(engine.folderPaths.size() - 1);
        for (int f = 0; f < 1000; ++f) {
            swprintf(name, 32, L"file%04d.dat", f);
            DiffRecord& file = folder.files[DiffNameKey(name)];
            file.flags = ON_LEFT | ON_RIGHT;
            file.state = f % 3 ? FILE_EQUAL : FILE_COPY_TO_RIGHT;
            file.depth = 2;
            file.folderIndex = folder.folderIndex;
        }
    }
    engine.itemTotal = entries;
    return true;
}

} // namespace Bench
