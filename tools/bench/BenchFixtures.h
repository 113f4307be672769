#pragma once
// What the benchmarks share: a clock, the process's private memory and the fixtures on disk,
// made once and kept for later runs.
#include "engine/DiffEngine.h"

#include "base/UniqueHandle.h"

#include <process.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

// Every line a benchmark prints reaches its reader at once: a run that faults keeps all it
// printed up to the fault (a buffer would die with the process).
inline void PrintEachLineAtOnce() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
}

// The targets of one run: each is counted as it is checked, and the run ends by printing how many
// were met (tools/bench-run fails a run that ends without that line) and its exit code.
class Targets {
public:
    bool Check(bool met) {
        ++checked;
        met_ += met ? 1 : 0;
        return met;
    }
    int Missed() const { return checked - met_; }
    int Finish() const {
        wprintf(L"%d of %d targets met\n", met_, checked);
        return Missed() == 0 ? 0 : 1;
    }

private:
    int checked = 0;
    int met_ = 0;
};

// The least any layout can do: every node's address once into a list.
inline void PlainListing(const DiffRecord& folder, std::vector<const void*>& list) {
    for (const DiffNode& node : folder.folders) {
        list.push_back(&node);
        PlainListing(node.second, list);
    }
    for (const DiffNode& node : folder.files)
        list.push_back(&node);
}

// Entries of a tree by the plainest enumeration there is.
inline int64_t BareWalk(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int64_t count = 0;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (data.cFileName[0] == L'.' &&
                (data.cFileName[1] == 0 || (data.cFileName[1] == L'.' && data.cFileName[2] == 0)))
                continue;
            count += 1 + BareWalk(folder + L"\\" + data.cFileName);
        } else {
            ++count;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

// Both trees walked at once, the right one on a thread of its own; the entries of both.
inline int64_t BareWalkBoth(const std::wstring& left, const std::wstring& right) {
    struct Walk {
        std::wstring folder;
        int64_t count = 0;
        static unsigned __stdcall Run(void* self) {
            auto* walk = static_cast<Walk*>(self);
            walk->count = BareWalk(walk->folder);
            return 0;
        }
    } other{right};
    unsigned id = 0;
    Sys::UniqueKernelHandle thread(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Walk::Run, &other, 0, &id)));
    const int64_t count = BareWalk(left);
    if (!thread)
        return count + BareWalk(right);
    WaitForSingleObject(thread.get(), INFINITE);
    return count + other.count;
}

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

// 2 x 100,000 equal files, 100 in each of 1,000 folders a side, in base\L and base\R; with
// distinct, every file of a side has a size and a time of its own (16 bytes and more, a second
// later per folder).
inline void MakeCompareFixture(const std::wstring& base, bool distinct = false) {
    if (Exists(base + L"\\complete"))
        return;
    wprintf(L"making 2 x 100,000 files in %ls (once)...\n", base.c_str());
    fflush(stdout);
    FILETIME time = FixedTime();
    CreateDirectoryW(base.c_str(), nullptr);
    for (const wchar_t* side : {L"\\L", L"\\R"}) {
        const std::wstring root = base + side;
        CreateDirectoryW(root.c_str(), nullptr);
        for (int d = 0; d < 1000; ++d) {
            const std::wstring folder = root + L"\\folder" + std::to_wstring(d);
            CreateDirectoryW(folder.c_str(), nullptr);
            if (distinct) {
                ULARGE_INTEGER stamp = {{FixedTime().dwLowDateTime, FixedTime().dwHighDateTime}};
                stamp.QuadPart += uint64_t(d) * 10000000;
                time = {stamp.LowPart, stamp.HighPart};
            }
            for (int f = 0; f < 100; ++f)
                WriteFileOfSize(folder + L"\\file" + std::to_wstring(f) + L".txt",
                                DWORD(distinct ? 16 + f : 16), unsigned(f), &time);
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
        folder.flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::IS_FOLDER | DiffFlag::EXPANDED;
        folder.state = DiffState::FOLDER_BOTH;
        folder.depth = 1;
        engine.folderPaths.push_back(name);
        folder.folderIndex = int32_t(engine.folderPaths.size() - 1);
        for (int f = 0; f < 1000; ++f) {
            swprintf(name, 32, L"file%04d.dat", f);
            DiffRecord& file = folder.files[DiffNameKey(name)];
            file.flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT;
            file.state = f % 3 ? DiffState::FILE_EQUAL : DiffState::FILE_COPY_TO_RIGHT;
            file.depth = 2;
            file.folderIndex = folder.folderIndex;
        }
    }
    engine.itemTotal = entries;
    return true;
}

// Names as people and programs give them, from a few characters to some thirty.
class NameMaker {
public:
    // A folder name: a word, often with a year or a number.
    std::wstring Folder() {
        static const wchar_t* const words[] = {L"Projects",       L"Photos",      L"src",    L"Invoices",
                                               L"Trip to Lisbon", L"Backup",      L"Music",  L"Clients",
                                               L"Drafts",         L"build",       L"Family", L"Taxes",
                                               L"assets",         L"Old letters", L"Scans",  L"docs"};
        wchar_t name[64];
        switch (Next(3)) {
        case 0:
            swprintf(name, 64, L"%ls", words[Next(16)]);
            break;
        case 1:
            swprintf(name, 64, L"%ls %u", words[Next(16)], 1990 + Next(35));
            break;
        default:
            swprintf(name, 64, L"%u-%02u %ls", 2000 + Next(25), 1 + Next(12), words[Next(16)]);
            break;
        }
        return name;
    }
    // A file name with an extension.
    std::wstring File() {
        static const wchar_t* const stems[] = {L"IMG_",         L"Report ", L"main_window", L"invoice-",
                                               L"notes",        L"Scan ",   L"track ",      L"README",
                                               L"Budget plan ", L"a"};
        static const wchar_t* const extensions[] = {L".jpg", L".docx", L".cpp", L".pdf",  L".txt",
                                                    L".png", L".mp3",  L".h",   L".xlsx", L".md"};
        wchar_t name[96];
        const unsigned kind = Next(10);
        switch (Next(3)) {
        case 0:
            swprintf(name, 96, L"%ls%08u_%06u%ls", stems[kind], 20000000 + Next(250000), Next(240000),
                     extensions[kind]);
            break;
        case 1:
            swprintf(name, 96, L"%ls%u%ls", stems[kind], Next(1000), extensions[kind]);
            break;
        default:
            swprintf(name, 96, L"%ls (%u) final%ls", stems[kind], Next(20), extensions[Next(10)]);
            break;
        }
        return name;
    }

private:
    unsigned Next(unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    }
    unsigned seed = 2024;
};

// A tree in memory of exactly `entries` nodes in nested folders, as a scan of two sides leaves
// it: four levels of folders (20, 20, 25 and 25 a folder), the files in the innermost ones. Most
// files are on both sides and equal; some are newer on one side, some on one side only. Adds the
// characters of all names (without terminators) to nameCharacters.
inline bool BuildNestedTree(DiffEngine& engine, int entries, size_t& nameCharacters) {
    engine.ClearTree();
    const int fanOut[] = {20, 20, 25, 25};
    int leaves = 1, folders = 0;
    for (int width : fanOut) {
        leaves *= width;
        folders += leaves;
    }
    const int files = entries - folders;
    if (files < 0)
        return false;
    NameMaker names;
    int leaf = 0, made = 0;
    nameCharacters = 0;
    std::function<void(DiffRecord&, int, const std::wstring&)> fill = [&](DiffRecord& parent, int level,
                                                                          const std::wstring& path) {
        if (level == 4) {
            const int count = files / leaves + (leaf < files % leaves ? 1 : 0);
            ++leaf;
            for (int f = 0; f < count;) {
                const std::wstring name = names.File();
                auto added = parent.files.emplace(DiffNameKey(name.c_str()), DiffRecord());
                if (!added.second)
                    continue; // the same name twice in one folder: another one
                ++f;
                ++made;
                nameCharacters += name.size();
                DiffRecord& file = added.first->second;
                const int kind = made % 40;
                file.flags = kind == 1   ? DiffFlag::ON_LEFT
                             : kind == 2 ? DiffFlag::ON_RIGHT
                                         : DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT;
                file.state = DiffState::FILE_UNRESOLVED;
                file.icon = uint8_t(made % 45);
                file.depth = level + 1;
                file.folderIndex = parent.folderIndex;
                file.sizeLeft = file.sizeRight = 1000u + unsigned(made % 900000);
                file.timeLeft = file.timeRight = 1600000000 + made;
                if (kind == 3)
                    file.timeLeft += 3600;
                if (kind == 4)
                    file.timeRight += 3600;
                if (!(file.flags & DiffFlag::ON_LEFT))
                    file.sizeLeft = file.timeLeft = 0;
                if (!(file.flags & DiffFlag::ON_RIGHT))
                    file.sizeRight = file.timeRight = 0;
            }
            return;
        }
        for (int d = 0; d < fanOut[level];) {
            const std::wstring name = names.Folder();
            auto added = parent.folders.emplace(DiffNameKey(name.c_str()), DiffRecord());
            if (!added.second)
                continue;
            ++d;
            ++made;
            nameCharacters += name.size();
            DiffRecord& folder = added.first->second;
            folder.flags = DiffFlag::ON_LEFT | DiffFlag::ON_RIGHT | DiffFlag::IS_FOLDER;
            folder.state = DiffState::FOLDER_NONE;
            folder.depth = level + 1;
            engine.folderPaths.push_back(path.empty() ? name : path + L"\\" + name);
            folder.folderIndex = int32_t(engine.folderPaths.size() - 1);
            const std::wstring own = engine.folderPaths.back(); // the list may move as it grows
            fill(folder, level + 1, own);
        }
    };
    fill(engine.root, 0, std::wstring());
    engine.itemTotal = made;
    return made == entries;
}

} // namespace Bench
