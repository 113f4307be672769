#pragma once
// The copy journal of this test program's own %LOCALAPPDATA% as a file, for tests that list a
// copy of an ended program themselves or hand the program a damaged journal.
#include "base/Strings.h"
#include "fs/LocalAppData.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

inline std::wstring CopyJournalPath() {
    return LocalAppDataFolder() + L"\\copy-journal.txt";
}

// A journal line as the program writes one: the token, the process that listed it with that
// process's creation time, and the two roots.
inline std::string CopyJournalLine(uint64_t token, uint32_t process, uint64_t started,
                                   const std::wstring& left, const std::wstring& right) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%016llx\t%lx\t%llx\t", static_cast<unsigned long long>(token),
                  static_cast<unsigned long>(process), static_cast<unsigned long long>(started));
    return numbers + ToUtf8(left) + "\t" + ToUtf8(right) + "\n";
}

// A journal line of a copy by a program that has ended (process 0 never runs a copy).
inline std::string EndedCopyLine(uint64_t token, const std::wstring& left = L"X:\\left",
                                 const std::wstring& right = L"X:\\right") {
    return CopyJournalLine(token, 0, 0, left, right);
}

inline bool WriteCopyJournal(const std::string& lines) {
    return WriteBytes(CopyJournalPath(), "PairVane copy journal 1\n" + lines);
}
