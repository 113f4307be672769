#pragma once
// pvsync's commands on the kept versions of a setup's two sides: undo the last sync, put kept
// entries back, list the kept runs.
#include "pvsync/Options.h"
#include "pvsync/Output.h"
#include "pvsync/Report.h"

// Runs --undo-last, --restore or --list-versions; the exit code.
ExitCode RunVersionsCommand(const Options& options, Output& out, Output& err);
