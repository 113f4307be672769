// The engine's side of the settings file: reset, save and load.
#include "engine/DiffEngine.h"

#include "settings/SettingsFile.h"

#include <windows.h>

namespace {
// Shows the wait cursor while it lives and puts the earlier cursor back.
class WaitCursor {
public:
    WaitCursor() : previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous;
};
} // namespace

void DiffEngine::ResetSettings() {
    WaitCursor wait;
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
