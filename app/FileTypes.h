#pragma once
// The file-type table of the comparison view: which icon a file gets by its extension, and which
// files are text.
#include "engine/Extension.h"

#include <map>
#include <string>
#include <string_view>

// Lower-case extension (without the dot) to file-type icon index.
using ExtensionIconMap = std::map<std::wstring, int, std::less<>>;

// Inserts the 88 extensions with their icon indices (1 to 44).
void FillExtensionIcons(ExtensionIconMap& icons);

// True for the extensions the text viewer shows; extension in lower case, without the dot.
bool IsTextType(const std::wstring& extension);

// The icon stored for an extension as ExtensionOf gives it, 0 when it is not listed.
inline int IconOfExtension(const ExtensionIconMap& icons, std::wstring_view ext) {
    if (ext.empty())
        return 0;
    auto found = icons.find(ext);
    return found == icons.end() ? 0 : found->second;
}

// The icon stored for the name's extension, 0 when it is not listed.
inline int IconOfFile(const ExtensionIconMap& icons, const wchar_t* name) {
    wchar_t ext[EXTENSION_LENGTH + 1];
    size_t length = ExtensionOf(name, ext);
    return IconOfExtension(icons, std::wstring_view(ext, length));
}
