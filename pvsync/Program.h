#pragma once
// pvsync's whole run: arguments in, exit code out.
int RunPvsync(int argc, const wchar_t* const* argv);
