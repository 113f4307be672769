#pragma once
// Opening a saved setup for an unattended run: the same loading as the window's, each drive side
// found again (by label and serial first, then by letter), and both sides checked before anything
// is compared.
#include "engine/DiffEngine.h"
#include "engine/DiffJob.h"

#include <string>
#include <vector>

// Loads the setup into the engine, finds its drives, and has the job prepare and check the sides. Empty on
// success, else the message to show: the settings file's own message, "X:\ is not available" for
// a drive side, or the same for a side's folder that does not exist; when writing (a sync), a
// drive found by its letter whose label is not the saved one is refused too, and so is one of the
// saved label with another serial number unless anySerial. notes gets remarks worth showing (a
// drive found only by its letter).
std::wstring OpenSetup(DiffEngine& engine, DiffJob& job, const wchar_t* path, bool writing, bool anySerial,
                       std::vector<std::wstring>& notes);

// "X:\" with the letter in upper case ("?" for anything that is not a letter).
std::wstring DriveRoot(wchar_t letter);
// "X:\ is not available", the letter as in DriveRoot.
std::wstring DriveNotAvailable(wchar_t letter);
