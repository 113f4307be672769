#pragma once
// A real folder under %TEMP% for one test, removed with everything in it afterwards.
#include <cstdint>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::wstring& Path() const { return path; }
    // Full path of a name inside the folder (relative names with "\" allowed).
    std::wstring operator/(const std::wstring& relative) const { return path + L"\\" + relative; }

    // Creates the file (and its parent folders) with the given bytes.
    bool WriteFile(const std::wstring& relative, const std::string& content) const;
    bool MakeFolder(const std::wstring& relative) const;
    // Sets the last-write time, given as seconds since 1970 in UTC.
    bool SetWriteTime(const std::wstring& relative, int64_t unixSeconds) const;
    bool Exists(const std::wstring& relative) const;
    std::string ReadFile(const std::wstring& relative) const;

private:
    std::wstring path;
};

// The whole content of a file (empty when it cannot be read), and writing one anew.
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& content);

// Deletes a folder tree (used by TempDir; handy for tests that build their own).
void RemoveTree(const std::wstring& path);

// Names of a folder's entries other than "." and "..", in the file system's order; none when
// the folder cannot be read.
std::vector<std::wstring> EntryNames(const std::wstring& folder);

// The last-write time of a file as seconds since 1970, -1 when it cannot be read.
int64_t WriteTimeOf(const std::wstring& path);
// Sets the last-write time of a file or folder, given as seconds since 1970 in UTC.
bool SetWriteTimeOf(const std::wstring& path, int64_t unixSeconds);
