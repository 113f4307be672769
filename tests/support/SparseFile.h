#pragma once
// Files of many gigabytes that take no room on disk, for the sizes of 4 GB and more.
#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <cwchar>
#include <string>

// A file of that many bytes, made sparse so that it takes no room; writeTime, when given, becomes
// its last-write time.
inline bool MakeSparseFile(const std::wstring& path, uint64_t size, const FILETIME* writeTime = nullptr) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(size);
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    if (writeTime)
        SetFileTime(file, nullptr, nullptr, writeTime);
    CloseHandle(file);
    return sized;
}

// The same made by the Linux side (truncate) when the tests run under Wine, so that the file takes
// no room whatever Wine does when a file grows; elsewhere (or without truncate) MakeSparseFile.
inline bool MakeSparseFileFromLinux(const std::wstring& path, uint64_t size,
                                    const FILETIME* writeTime = nullptr) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const wchar_t truncate[] = L"Z:\\usr\\bin\\truncate";
    if (!unixName || GetFileAttributesW(truncate) == INVALID_FILE_ATTRIBUTES)
        return MakeSparseFile(path, size, writeTime);
    DeleteFileW(path.c_str());
    char* name = unixName(path.c_str());
    if (!name)
        return false;
    const int length = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    std::wstring unixPath(size_t(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, &unixPath[0], length);
    unixPath.resize(wcslen(unixPath.c_str()));
    HeapFree(GetProcessHeap(), 0, name);
    std::wstring command =
        std::wstring(truncate) + L" -s " + std::to_wstring(size) + L" \"" + unixPath + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(truncate, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine may not wait for a Linux program: the file is there once it has its size.
    for (int i = 0; i < 200; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
            ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow) == size)
            break;
        Sleep(50);
    }
    HANDLE file =
        CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER found = {};
    const bool sized = GetFileSizeEx(file, &found) && uint64_t(found.QuadPart) == size;
    if (writeTime)
        SetFileTime(file, nullptr, nullptr, writeTime);
    CloseHandle(file);
    return sized;
}
