#pragma once
// The buttons of the main window's four toolbars: command, tooltip text and the two pictures.
#include <cstddef>

struct ToolButton {
    int command; // 0 for a separator
    const wchar_t* text;
    int icon;
    int disabledIcon;
};

struct ToolbarButtons {
    const ToolButton* buttons;
    size_t count;
};

// The tooltip of the sync history's toggle, which says what it does.
extern const wchar_t USE_HISTORY_TEXT[];
// The tooltip of the toggle that ignores differences of exactly one hour.
extern const wchar_t IGNORE_HOUR_TEXT[];

extern const ToolbarButtons fileBarButtons;
extern const ToolbarButtons itemBarButtons;
extern const ToolbarButtons syncBarButtons;
extern const ToolbarButtons optionsBarButtons;
