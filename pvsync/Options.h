#pragma once
// The command line of pvsync: a setup file and the switches that say what to do with it.
#include "engine/DiffTree.h"
#include "engine/MassDeletion.h"

#include <cstdint>
#include <string>
#include <vector>

struct Options {
    std::wstring setup;                     // the .pvn file
    SyncDirection direction = SyncDirection::BOTH_EQUAL; // --direction both|right|left
    bool sync = false;                      // --sync: carry the plan out
    bool allowDelete = false;               // --allow-delete: also when it deletes or overwrites newer files
    int32_t maxDelete = DEFAULT_MAX_DELETE; // --max-delete PERCENT: most of a side's files a sync may delete
    bool list = false;                      // --list: one line per planned action
    bool json = false;                      // --json: one JSON object on standard output
    bool fatTimes = false;                  // --fat-times: times 2 seconds apart count as equal
    bool dstHour = false;                   // --dst-hour: times exactly an hour apart count as equal
    bool noHistory = false;                 // --no-history: both sides equal by today's trees only
    bool anySerial = false;                 // --any-serial: sync onto another drive of the saved label
    std::wstring logFile;                   // --log FILE: one entry appended per run
    int32_t versionDays = 0;                // --versions-days N: keep versions N days; 0: as the user chose
    bool noVersions = false;                // --no-versions: delete and overwrite for good
    bool help = false;                      // --help, -h or /?
    bool undoLast = false;                  // --undo-last: put both sides back as before the last sync
    bool listVersions = false;              // --list-versions: the kept runs of both sides
    std::wstring restoreStamp;              // --restore STAMP: put kept entries of that run back
    std::vector<std::wstring> restorePaths; // the paths after --restore STAMP; none: all of them
};

// Every option pvsync takes, by its name ("--sync"). An option missing here is refused as
// unknown, and the manual is held to this list: each must be told on the pvsync page.
const std::vector<std::wstring>& KnownOptions();

// Reads the arguments after the program's name. False with a message for bad usage.
bool ParseOptions(int argc, const wchar_t* const* argv, Options& options, std::wstring& error);

// The usage text, lines ending in "\n".
const wchar_t* UsageText();

// "both", "right" or "left".
const wchar_t* DirectionName(SyncDirection direction);
