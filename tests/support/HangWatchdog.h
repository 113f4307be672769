#pragma once
// A test program that runs past its time is taken for hung: before ctest's limit ends it without
// a word, the watchdog prints the backtrace of every thread of the program (functions, files and
// lines from the checked build's symbols) and ends it with HUNG_EXIT.
constexpr int HUNG_EXIT = 3;

// Starts the watchdog thread; the program is ended after the given seconds.
void StartHangWatchdog(unsigned seconds);
