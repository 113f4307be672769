#pragma once
// Points %LOCALAPPDATA% of this process (and of the programs it starts) at a folder of the
// test's own for the scope's life, so that tests keep what the program keeps per user apart from
// each other and from the prefix's real user.
#include <windows.h>

#include <string>

class LocalAppDataScope {
public:
    explicit LocalAppDataScope(const std::wstring& folder) {
        wchar_t buffer[32768];
        const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, 32768);
        hadValue = length > 0 && length < 32768;
        if (hadValue)
            oldValue.assign(buffer, length);
        SetEnvironmentVariableW(L"LOCALAPPDATA", folder.c_str());
    }
    ~LocalAppDataScope() { SetEnvironmentVariableW(L"LOCALAPPDATA", hadValue ? oldValue.c_str() : nullptr); }
    LocalAppDataScope(const LocalAppDataScope&) = delete;
    LocalAppDataScope& operator=(const LocalAppDataScope&) = delete;

private:
    bool hadValue = false;
    std::wstring oldValue;
};
