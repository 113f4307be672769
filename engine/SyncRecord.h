#pragma once
// The record a sync keeps of what it did on one side, so that the sync can be undone: a small text
// file in the run's dated folder under "PairVane Versions", beside the kept copies. It sits in the
// dated folder's own "PairVane Versions" folder, a name no kept entry can take (the scan never
// lists that name at a side's root), together with a copy of the sync history as it was before
// the run.
//
// The file is UTF-8, one line per field or change, fields separated by tabs, paths relative to the
// side's root with control characters and "%" written as "%" and four hexadecimal digits:
//
//   PairVane sync record	1
//   run	<16 hexadecimal digits>        the run's identity, the same on both sides
//   time	<seconds since 1970, UTC>
//   stamp	<yyyy-mm-dd hhmmss>
//   side	left|right
//   left	<the setup's left root>
//   right	<the setup's right root>
//   versions	kept|none
//   history	kept|none
//   undone	<seconds since 1970>          only once the run was undone
//   recorded	left|right|both              in the note of a pair's last sync: the sides that have a record
//   added	<size>	<time>	<path>
//   replaced	<size>	<time>	<kept size>	<kept time>	<path>
//   deleted	<kept size>	<kept time>	<path>
//   moved	<size>	<time>	<from>	<to>
//   folder renamed	<from>	<to>
//   folder made	<path>
//   folder deleted	<path>
//   end	<check sum of every byte before this line, 16 hexadecimal digits>
//
// It is read as untrusted input: any line that is not of this form, a path that leaves the root,
// a missing end or a wrong check sum makes the whole record damaged.
#include "fs/FileStamp.h"

#include <cstdint>
#include <string>
#include <vector>

enum class RunChange {
    Added,         // a file the sync made where there was none
    Replaced,      // a file it overwrote, the old one kept
    Deleted,       // a file it deleted, kept
    Moved,         // a file it renamed from one place to another, or gave its name another case
    FolderRenamed, // a folder it renamed (moved) with everything in it, or gave another case
    FolderMade,    // a folder it created
    FolderDeleted, // an empty folder it removed
};

struct RunEntry {
    RunChange change = RunChange::Added;
    std::wstring path; // where the sync left it (a move: the new place)
    std::wstring from; // a move's or a rename's old place
    FileStamp left;    // the file the sync left at path: added, replaced, moved
    FileStamp kept;    // the old file as the comparison saw it, kept under the same path: replaced, deleted
};

struct RunRecord {
    uint64_t run = 0;
    int64_t time = 0; // when the sync started
    std::wstring stamp;
    bool left = true; // the side this record is of
    std::wstring leftRoot, rightRoot;
    bool versionsKept = true;
    bool historyKept = false;                         // the history before the run is kept beside the record
    int64_t undone = 0;                               // when it was undone; 0: not undone
    bool recordedLeft = false, recordedRight = false; // the last sync's note: sides with a record
    std::vector<RunEntry> entries;
};

// The record's folder in a dated folder, and the two files in it.
std::wstring RunRecordFolder(const std::wstring& datedFolder);
std::wstring RunRecordPath(const std::wstring& datedFolder);
std::wstring RunHistoryPath(const std::wstring& datedFolder);

std::string FormatRunRecord(const RunRecord& record);
// False with the reason (the line that is wrong) when the bytes are no whole record.
bool ParseRunRecord(const std::string& bytes, RunRecord& record, std::wstring& why);

// Reads the record of a dated folder. False with why; why is empty when the folder holds none.
bool ReadRunRecord(const std::wstring& datedFolder, RunRecord& record, std::wstring& why);
// Writes the record into its folder in the dated folder (made when missing), as a temporary file
// renamed over the old one.
bool WriteRunRecord(const std::wstring& datedFolder, const RunRecord& record, std::wstring& why);
// The same for a record at a path of its own (the note of a pair's last sync).
bool ReadRunRecordFile(const std::wstring& path, RunRecord& record, std::wstring& why);
bool WriteRunRecordFile(const std::wstring& path, const RunRecord& record, std::wstring& why);

// A relative path a record may name: not empty, no drive, no leading or doubled "\", no "." or
// ".." part, no "/" or ":".
bool IsPlainRelativePath(const std::wstring& path);

// The number of entries of a change, and of moves of files and folders together.
int CountChanges(const RunRecord& record, RunChange change);
int CountMoves(const RunRecord& record);
