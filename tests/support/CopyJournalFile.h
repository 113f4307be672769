#pragma once
// The copy journal of this test program's own %LOCALAPPDATA% as a file, for tests that list a
// copy of an ended program themselves or hand the program a damaged journal.
#include "fs/LocalAppData.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

inline std::wstring CopyJournalPath() {
    return LocalAppDataFolder() + L"\\copy-journal.txt";
}

// A journal line of a copy by a program that has ended (process 0 never runs a copy).
inline std::string EndedCopyLine(uint64_t token) {
    char line[80];
    std::snprintf(line, sizeof line, "%016llx\t0\t0\tX:\\left\tX:\\right\n",
                  static_cast<unsigned long long>(token));
    return line;
}

inline bool WriteCopyJournal(const std::string& lines) {
    return WriteBytes(CopyJournalPath(), "PairVane copy journal 1\n" + lines);
}
