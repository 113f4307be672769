#pragma once
// The file-type table: which icon a file gets by its extension, and which files are text.
#include "engine/Extension.h"

#include <string>

// Inserts the 88 extensions with their icon indices (1 to 44).
void FillExtensionIcons(ExtensionIconMap& icons);

// True for the extensions the text viewer shows; extension in lower case, without the dot.
bool IsTextType(const std::wstring& extension);
