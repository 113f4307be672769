#pragma once
// The system's own text for an error code, as the user is shown it.
#include <cstdint>
#include <string>

// Without the closing line break; "The action could not be done" for 0, "Error N" for a code the
// system has no text for.
std::wstring SystemErrorText(uint32_t error);
