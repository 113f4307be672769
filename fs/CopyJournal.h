#pragma once
// The journal of the temporary files that copies make, kept among the user's local application
// data (%LOCALAPPDATA%\PairVane\copy-journal.txt). Before the first temporary file of a job is
// made, the job lists its token there with its process and its two sides; every temporary file
// of the job carries that token in its name; the token is struck out when the job ends, all its
// temporary files renamed or deleted. A file whose name carries a listed token of a process that
// has ended is provably a leftover of a copy cut short; any other file, whatever its name, is the
// user's. The journal is read as untrusted input and written to another name and renamed, under
// a lock shared by every program of the user's session.
#include <cstdint>
#include <string>
#include <vector>

struct CopyJournalEntry {
    uint64_t token = 0;
    uint32_t process = 0; // the id of the process that listed it
    uint64_t started = 0; // that process's creation time, so that a reused id is told apart
    std::wstring left, right;
};

// Lists a new token for copies between the two roots; 0 when the journal cannot be written (the
// copies then go on with an unlisted token, and a leftover of theirs counts as the user's).
uint64_t BeginCopies(const std::wstring& left, const std::wstring& right);
// Strikes the tokens out (0 is ignored).
void EndCopies(const std::vector<uint64_t>& tokens);
inline void EndCopies(uint64_t token) {
    EndCopies(std::vector<uint64_t>{token});
}
// The listed tokens; lines that are not well formed are left out. Empty when there is no journal.
std::vector<CopyJournalEntry> ReadCopyJournal();
// The process that listed the entry is still running.
bool CopyJournalOwnerRuns(const CopyJournalEntry& entry);

// The token of a copy temporary's name ("report.docx.~pv0123456789abcdef", "~pv0123456789abcdef",
// either followed by "-" and a number); 0 when the name is no such name.
uint64_t CopyTemporaryToken(const wchar_t* name);
// The token that copies outside a job use: unlisted, unique to this process.
uint64_t UnlistedCopyToken();
