#pragma once
// The test print queue (tools/print-queue, started by tools/run-tests): a virtual PDF printer set as
// the default printer, which writes every job as a PDF named after the document into the build
// folder's print-queue\out. The pages' texts are read back with poppler's pdftotext.
#include <windows.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace PrintQueue {

// The tests run in the build folder.
inline std::wstring OutputFolder() {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    return std::wstring(current) + L"\\print-queue\\out";
}

inline std::wstring DefaultPrinter() {
    wchar_t name[256] = {};
    DWORD size = 256;
    return GetDefaultPrinterW(name, &size) ? name : L"";
}

// The queue runs for this test run (its socket is in CUPS_SERVER), its printer is the default and
// its output folder exists.
inline bool Available() {
    if (GetEnvironmentVariableW(L"CUPS_SERVER", nullptr, 0) == 0)
        return false;
    DWORD attributes = GetFileAttributesW(OutputFolder().c_str());
    return DefaultPrinter().rfind(L"PairVanePDF", 0) == 0 && attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline std::set<std::wstring> Files() {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((OutputFolder() + L"\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.insert(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

inline long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

inline std::string UnixPath(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    // Wine's own export; the void* step keeps the cast between function types explicit.
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!convert)
        return "";
    char* unix = convert(path.c_str());
    if (!unix)
        return "";
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

inline std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Runs a command of the Linux side through the shell and waits up to limitMs for the file it
// makes last (Wine starts Linux programs but cannot wait for them).
inline bool RunLinux(const std::string& script, const std::wstring& madeFile, DWORD limitMs) {
    DeleteFileW(madeFile.c_str());
    std::wstring command = L"Z:\\bin\\sh -c \"" + Widen(script) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(50)) {
        if (GetFileAttributesW(madeFile.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
    }
    return false;
}

// The text of every page of the PDF ("\f" ends each page in pdftotext's output), each page's
// words joined by single spaces; empty when it cannot be read (yet).
inline std::vector<std::string> PageTexts(const std::wstring& pdf) {
    std::vector<std::string> pages;
    const std::wstring text = pdf + L".txt";
    const std::string unixText = UnixPath(text);
    // An unreadable PDF leaves an empty text.
    const std::string part = "'" + unixText + ".part'";
    if (!RunLinux("pdftotext -enc UTF-8 '" + UnixPath(pdf) + "' " + part + " 2>/dev/null || : >" + part +
                      "; mv " + part + " '" + unixText + "'",
                  text, 30000))
        return pages;
    HANDLE file =
        CreateFileW(text.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return pages;
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    DeleteFileW(text.c_str());
    std::string page;
    for (char c : content) {
        if (c != '\f') {
            page += c;
            continue;
        }
        std::istringstream words(page);
        std::string word;
        std::string joined;
        while (words >> word)
            joined += (joined.empty() ? "" : " ") + word;
        pages.push_back(joined);
        page.clear();
    }
    return pages;
}

// Waits for a PDF that was not there before, named after the document, to be complete; its
// path, or empty when none came within the limit.
inline std::wstring WaitForJob(const std::set<std::wstring>& before, const std::wstring& documentName,
                               DWORD limitMs = 60000) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limitMs) {
        for (const std::wstring& name : Files()) {
            if (before.count(name) || name.rfind(documentName, 0) != 0)
                continue;
            const std::wstring path = OutputFolder() + L"\\" + name;
            long long size = FileSize(path);
            Sleep(300);
            if (size > 0 && size == FileSize(path) && !PageTexts(path).empty())
                return path;
        }
        Sleep(200);
    }
    return L"";
}

} // namespace PrintQueue
