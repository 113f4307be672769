#pragma once
// Where the running program's own file lies: the help and the helper programs are looked for
// there, never in the current folder or along PATH.
#include <string>

// The folder of the running program's file, without a closing backslash; empty when the system
// cannot tell it.
std::wstring ProgramFolder();
