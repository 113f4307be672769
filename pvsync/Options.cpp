/*
 * Turns the command line into an Options, or into one message that says why it is refused.
 * ParseOptions takes the arguments from left to right, splits "--name=value", refuses names that
 * KnownOptions lacks, and passes the rest to ReadValueOption, SwitchMember or ReadPlainArgument;
 * CheckTogether judges the combination at the end. The readers signal failure by a non-empty
 * error, so it must be empty when they are called. A new option needs its name in KnownOptions,
 * and either an entry in TakesValue with a branch in ReadValueOption or an entry in the table of
 * SwitchMember.
 */
#include "pvsync/Options.h"

#include "fs/KeptVersions.h"
#include "settings/UserPreferences.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>

namespace {

// The words are matched exactly, case included; for any other text direction keeps its value.
bool ReadDirection(const std::wstring& value, SyncDirection& direction) {
    if (value == L"both")
        direction = SyncDirection::BOTH_EQUAL;
    else if (value == L"right")
        direction = SyncDirection::RIGHT_LIKE_LEFT;
    else if (value == L"left")
        direction = SyncDirection::LEFT_LIKE_RIGHT;
    else
        return false;
    return true;
}

// A whole number from lowest to highest, digits only (at most as many as highest has).
bool ReadWhole(const std::wstring& value, int32_t lowest, int32_t highest, int32_t& number) {
    // The length is limited before any digit is read, which keeps the sum below from overflowing
    // for the small limits used here: with 3650 as highest, at most 9999 can be read. It also
    // refuses surplus leading zeros: with 100 as highest, "050" is read as 50 but "0050" is
    // refused.
    if (value.empty() || value.size() > std::to_wstring(highest).size())
        return false;
    int32_t read = 0;
    for (wchar_t c : value) {
        if (c < L'0' || c > L'9')
            return false;
        // "365" goes 3, then 3 * 10 + 6 = 36, then 36 * 10 + 5 = 365.
        read = read * 10 + (c - L'0');
    }
    if (read < lowest || read > highest)
        return false;
    // Written only after every check has passed, so a refused value leaves the caller's default in
    // place.
    number = read;
    return true;
}

// "yyyy-mm-dd hhmmss", or with " (n)", as a dated folder is named.
bool IsStamp(const std::wstring& value) {
    // Only whether the text parses matters here; the parsed date is dropped and the option keeps
    // the text itself.
    SYSTEMTIME unused;
    return ParseVersionStamp(value.c_str(), unused);
}

} // namespace

const wchar_t* UsageText() {
    // One literal joined from many. The limits and defaults in it are typed by hand, not taken
    // from the constants that ParseOptions checks against, so a changed constant needs its text
    // changed here and in the messages of ReadValueOption.
    return L"Usage: pvsync SETUP.pvn [--direction both|right|left] [--sync] [--allow-delete]\n"
           L"              [--max-delete PERCENT] [--list] [--json] [--fat-times] [--dst-hour]\n"
           L"              [--no-history] [--any-serial] [--log FILE] [--versions-days N | --no-versions]\n"
           L"       pvsync SETUP.pvn --undo-last [--json]\n"
           L"       pvsync SETUP.pvn --restore \"yyyy-mm-dd hhmmss\" [PATH...]\n"
           L"       pvsync SETUP.pvn --list-versions [--json]\n"
           L"\n"
           L"Compares the two sides of a saved PairVane setup and shows what a synchronization would do.\n"
           L"  --direction both   make both sides equal (the default)\n"
           L"  --direction right  make the right side equal to the left side\n"
           L"  --direction left   make the left side equal to the right side\n"
           L"  --sync             carry the plan out\n"
           L"  --allow-delete     also when it deletes files or folders or overwrites newer files\n"
           L"  --max-delete PERCENT\n"
           L"                     refuse a sync that deletes more than PERCENT of the files a side\n"
           L"                     holds (default 50), or that makes both sides equal to a side\n"
           L"                     emptied since the last sync; 100 lets every deletion go\n"
           L"  --list             one line per planned action (a move: \"Move file  Right OLD -> NEW\";\n"
           L"                     a move deletes nothing and needs no --allow-delete)\n"
           L"  --json             one JSON object on standard output\n"
           L"  --fat-times        last-write times at most 2 seconds apart count as equal\n"
           L"                     (without it: where a side keeps 2-second times, as FAT does)\n"
           L"  --dst-hour         last-write times exactly one hour apart count as equal, as after\n"
           L"                     a change of daylight-saving time (always where a side keeps\n"
           L"                     2-second times; also as chosen in PairVane)\n"
           L"  --no-history       make both sides equal without the sync history of the sides\n"
           L"  --any-serial       sync onto a drive of the saved label whose serial number is\n"
           L"                     not the saved one (the saved drive not plugged in)\n"
           L"  --log FILE         append one dated entry per run to FILE\n"
           L"  --versions-days N  keep what the sync deletes or replaces in each side's\n"
           L"                     \"PairVane Versions\" folder for N days (1 to 3650)\n"
           L"  --no-versions      delete and replace files for good\n"
           L"                     (without either: as chosen in PairVane, by default 30 days)\n"
           L"  --undo-last        put both sides back as they were before the last sync of the setup\n"
           L"  --restore STAMP    put the files and folders kept in the run of that date back\n"
           L"                     (the PATHs given, relative to the side, or all of them)\n"
           L"  --list-versions    list the runs kept in both sides' \"PairVane Versions\"\n"
           L"\n"
           L"Exit codes: 0 nothing to do or everything done, 1 differences found, 2 bad usage, an\n"
           L"unreadable setup, a side that is not available or another drive of the saved label,\n"
           L"3 sync refused for want of --allow-delete, 4 sync finished with failed items or with\n"
           L"folders that could not be read, or a comparison or sync that could not be started or\n"
           L"ran out of memory, 5 stopped by Ctrl+C, 6 sync refused: it would delete\n"
           L"more than --max-delete allows, or what it writes does not fit on a side. A comparison\n"
           L"that could not read a folder ends with 1.\n"
           L"An undo or a restore: 0 done, 3 refused (nothing changed), 4 entries left alone or\n"
           L"failed.\n";
}

const wchar_t* DirectionName(SyncDirection direction) {
    switch (direction) {
    case SyncDirection::BOTH_EQUAL:
        return L"both";
    case SyncDirection::RIGHT_LIKE_LEFT:
        return L"right";
    case SyncDirection::LEFT_LIKE_RIGHT:
        return L"left";
    }
    // Reached only by a value that is none of the three enumerators.
    return L"both";
}

const std::vector<std::wstring>& KnownOptions() {
    // Built at the first call and kept until the process ends, so the returned reference stays
    // valid. "-h" and "/?" are not listed, since ParseOptions looks up only names that begin with
    // two dashes.
    static const std::vector<std::wstring> names = {
        L"--direction",     L"--sync",        L"--allow-delete", L"--max-delete", L"--list",
        L"--json",          L"--fat-times",   L"--dst-hour",     L"--no-history", L"--log",
        L"--versions-days", L"--no-versions", L"--help",         L"--undo-last",  L"--restore",
        L"--list-versions", L"--any-serial",
    };
    return names;
}

namespace {

// The options that take a value ("--log FILE" or "--log=FILE").
bool TakesValue(const std::wstring& name) {
    // Must agree with the branches of ReadValueOption: a name listed here without a branch there
    // would be accepted and its value dropped without a message.
    for (const wchar_t* option :
         {L"--direction", L"--log", L"--max-delete", L"--versions-days", L"--restore"})
        if (name == option)
            return true;
    return false;
}

// The value of an option that takes one read into options; false with the message. given is
// false when the command line ended before the value.
bool ReadValueOption(const std::wstring& name, bool given, const std::wstring& value, Options& options,
                     std::wstring& error) {
    // Each branch either stores the value or sets error. When an option is given twice, the later
    // value replaces the earlier one.
    if (name == L"--direction") {
        if (!given)
            error = L"--direction needs both, right or left";
        else if (!ReadDirection(value, options.direction))
            error = L"Unknown direction \"" + value + L"\": use both, right or left";
    } else if (name == L"--log") {
        // "--log=" counts as given but brings an empty value, so both cases are tested.
        if (!given || value.empty())
            error = L"--log needs a file name";
        else
            options.logFile = value;
    } else if (name == L"--max-delete") {
        // Both ends are allowed, 0 as well as 100. ReadWhole writes straight into the option,
        // which is fine because it leaves the default alone when it fails.
        if (!given || !ReadWhole(value, 0, 100, options.maxDelete))
            error = L"--max-delete needs a percentage from 0 to 100";
    } else if (name == L"--versions-days") {
        if (!given || !ReadWhole(value, MIN_VERSION_DAYS, MAX_VERSION_DAYS, options.versionDays))
            error = L"--versions-days needs a number of days from 1 to 3650";
    } else if (name == L"--restore") {
        // The stored stamp is also the mark of a restore: ReadPlainArgument and CheckTogether
        // recognize the command by restoreStamp not being empty.
        if (!given || !IsStamp(value))
            error = L"--restore needs the date of a kept run, as \"yyyy-mm-dd hhmmss\"";
        else
            options.restoreStamp = value;
    }
    // Works only because ParseOptions cleared error before the first argument and stops at the
    // first failure.
    return error.empty();
}

// The switch's member of Options; null for any other argument.
bool Options::*SwitchMember(const std::wstring& arg) {
    // Pointers to members let one table serve all the switches, with three spellings leading to
    // the same help member.
    static const std::pair<const wchar_t*, bool Options::*> switches[] = {
        {L"--sync", &Options::sync},
        {L"--allow-delete", &Options::allowDelete},
        {L"--list", &Options::list},
        {L"--json", &Options::json},
        {L"--no-versions", &Options::noVersions},
        {L"--undo-last", &Options::undoLast},
        {L"--list-versions", &Options::listVersions},
        {L"--fat-times", &Options::fatTimes},
        {L"--dst-hour", &Options::dstHour},
        {L"--no-history", &Options::noHistory},
        {L"--any-serial", &Options::anySerial},
        {L"--help", &Options::help},
        {L"-h", &Options::help},
        {L"/?", &Options::help},
    };
    for (const auto& entry : switches)
        if (arg == entry.first)
            return entry.second;
    // Null sends ParseOptions on to ReadPlainArgument, so a switch listed in KnownOptions but
    // missing from this table would end there as an unknown option.
    return nullptr;
}

// An argument that is no option: the setup file, or after it a path that --restore puts back.
bool ReadPlainArgument(const std::wstring& arg, bool& haveSetup, Options& options, std::wstring& error) {
    // The order of arguments counts here. With "a.pvn --restore STAMP x.txt" the last one is a
    // path to restore, but in "a.pvn x.txt --restore STAMP" x.txt comes before the stamp is known
    // and is refused as a second setup file. A lone "-" is taken as a name, while longer arguments
    // with a leading dash are refused.
    if (arg.size() > 1 && arg[0] == L'-')
        error = L"Unknown option \"" + arg + L"\"";
    else if (haveSetup && !options.restoreStamp.empty())
        options.restorePaths.push_back(arg);
    else if (haveSetup)
        error = L"Only one setup file can be given";
    else if (arg.empty())
        error = L"The setup file name is empty";
    else {
        // The first plain argument is the setup file, even when --restore came before it.
        options.setup = arg;
        haveSetup = true;
    }
    return error.empty();
}

// The options that cannot be given together, and the setup file that must be given.
bool CheckTogether(const Options& options, bool haveSetup, std::wstring& error) {
    // versionDays is 0 unless --versions-days was given, whose lowest value is 1, so above 0 means
    // that the option was used.
    if (options.noVersions && options.versionDays > 0) {
        error = L"--versions-days and --no-versions cannot be given together";
        return false;
    }
    // Counts the commands given: --undo-last with --list-versions makes 2 and is refused, while
    // --undo-last with --sync makes 1 and is refused for the sync.
    const int commands =
        int(options.undoLast) + int(options.listVersions) + int(!options.restoreStamp.empty());
    if (commands > 1 || (commands == 1 && options.sync)) {
        error = L"--undo-last, --restore, --list-versions and --sync cannot be given together";
        return false;
    }
    // --help alone needs no setup file, but the conflicts above are refused even with it.
    if (!haveSetup && !options.help) {
        error = L"No setup file given";
        return false;
    }
    return true;
}

} // namespace

bool ParseOptions(int argc, const wchar_t* const* argv, Options& options, std::wstring& error) {
    // Starts from the defaults, so nothing from an earlier use of options remains. After a failure
    // it may hold what was read up to that point.
    options = Options();
    error.clear();
    bool haveSetup = false;
    // Starts at 0 because argv begins after the program's name.
    for (int i = 0; i < argc; ++i) {
        const std::wstring arg = argv[i];
        // "--name=value" is taken as "--name value".
        std::wstring name = arg, value;
        bool hasValue = false;
        // Only arguments with two dashes are split, so a setup file named "a=b.pvn" stays whole.
        if (arg.compare(0, 2, L"--") == 0) {
            // The first equals sign splits: "--log=a=b.txt" gives the name "--log" and the value
            // "a=b.txt".
            const size_t equals = arg.find(L'=');
            if (equals != std::wstring::npos) {
                name = arg.substr(0, equals);
                value = arg.substr(equals + 1);
                hasValue = true;
            }
        }
        const std::vector<std::wstring>& known = KnownOptions();
        // A bare "--" is refused here too; it does not end the options.
        if (name.compare(0, 2, L"--") == 0 && std::find(known.begin(), known.end(), name) == known.end()) {
            error = L"Unknown option \"" + arg + L"\"";
            return false;
        }
        if (TakesValue(name)) {
            // The next argument is the value whatever it looks like: "--log --json" names a log
            // file "--json".
            const bool given = hasValue || i + 1 < argc;
            // Moving i past the value keeps the loop from reading it again as an argument of its
            // own.
            if (!hasValue && given)
                value = argv[++i];
            if (!ReadValueOption(name, given, value, options, error))
                return false;
        } else if (hasValue) {
            // A switch takes no value, so "--sync=1" is refused rather than read as "--sync".
            error = L"Unknown option \"" + arg + L"\"";
            return false;
        } else if (bool Options::*member = SwitchMember(arg)) {
            options.*member = true;
        } else if (!ReadPlainArgument(arg, haveSetup, options, error)) {
            return false;
        }
    }
    // Combinations are judged only after the last argument, so the order in which conflicting
    // options were given makes no difference.
    return CheckTogether(options, haveSetup, error);
}
