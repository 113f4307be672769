// The engine's side of the settings file: reset, save and load.
#include "engine/DiffEngine.h"

#include "settings/SettingsFile.h"

void DiffEngine::ResetSettings() {
    settings.Reset();
    ClearTree();
    leftRoot[0] = 0;
    rightRoot[0] = 0;
    filePath[0] = 0;
    saved = true;
}

std::wstring DiffEngine::Save(const wchar_t* path) {
    return WriteSettingsFile(settings, path);
}

std::wstring DiffEngine::Load(const wchar_t* path) {
    // The path may be filePath itself, which the reset empties.
    const std::wstring file = path ? path : L"";
    ResetSettings();
    return ReadSettingsFile(settings, file.c_str());
}
