/*
 * Holds the toolbars' contents as constant tables and exports each as a pointer with a count. The
 * tables themselves are private to this unit, so users reach them only through the four
 * ToolbarButtons objects. A row ties a command to its tooltip and its normal and disabled
 * pictures; a group ends with a separator row, which counts as an entry like the others. Adding a
 * button means adding a row, and the count follows by itself.
 */
#include "app/ToolbarButtons.h"

#include "resources/ResourceIds.h"

// A const object at this level is visible to other units only because the included header declares
// it extern. The adjacent literals form one string, so each piece but the last has to end with the
// blank between the words.
const wchar_t USE_HISTORY_TEXT[] =
    L"Use Sync History: Make Both Sides Equal follows what was deleted or changed on either side "
    L"since the last sync";

const wchar_t IGNORE_HOUR_TEXT[] =
    L"Ignore differences of exactly one hour: a file whose time is an hour off after a change of "
    L"daylight-saving time is unchanged (always on a side that stores times in 2-second steps)";

namespace {
// Has no text, so code that walks a table must test for command 0 before it uses the text.
constexpr ToolButton SEPARATOR = {0, nullptr, 0, 0};

// Eight entries: six commands and two separators.
const ToolButton fileBar[] = {
    {ID_NEW, L"New", IDI_NEW, IDI_NEW_DISABLED},
    {ID_OPEN, L"Open", IDI_OPEN, IDI_OPEN_DISABLED},
    {ID_SAVE, L"Save", IDI_SAVE, IDI_SAVE_DISABLED},
    {ID_SAVE_AS, L"Save As", IDI_SAVE_AS, IDI_SAVE_AS_DISABLED},
    SEPARATOR,
    {ID_EXCLUDE_TEMPORARILY, L"Exclude Temporarily", IDI_EXCLUDE_TEMPORARILY,
     IDI_EXCLUDE_TEMPORARILY_DISABLED},
    SEPARATOR,
    {ID_HELP, L"Help", IDI_HELP, IDI_HELP_DISABLED},
};

// Laid out as a mirror: open, copy, delete for the left side, and delete, copy, open for the
// right, with the three sync directions between them. Each copy command stands in the group of the
// side it writes to, so "Right to Left" belongs to the left group.
const ToolButton itemBar[] = {
    {ID_OPEN_LEFT, L"Open File or Folder on Left Side", IDI_OPEN_LEFT, IDI_OPEN_LEFT_DISABLED},
    {ID_COPY_RIGHT_TO_LEFT, L"Copy File from Right to Left", IDI_COPY_RIGHT_TO_LEFT,
     IDI_COPY_RIGHT_TO_LEFT_DISABLED},
    {ID_DELETE_LEFT, L"Delete from Left Side", IDI_DELETE_LEFT, IDI_DELETE_LEFT_DISABLED},
    SEPARATOR,
    {ID_LEFT_LIKE_RIGHT, L"Display Changes to Make Left Side Equal to Right Side", IDI_LEFT_LIKE_RIGHT,
     IDI_LEFT_LIKE_RIGHT_DISABLED},
    {ID_BOTH_EQUAL, L"Display Changes to Make Both Sides Equal", IDI_BOTH_EQUAL, IDI_BOTH_EQUAL_DISABLED},
    {ID_RIGHT_LIKE_LEFT, L"Display Changes to Make Right Side Equal to Left Side", IDI_RIGHT_LIKE_LEFT,
     IDI_RIGHT_LIKE_LEFT_DISABLED},
    SEPARATOR,
    {ID_DELETE_RIGHT, L"Delete from Right Side", IDI_DELETE_RIGHT, IDI_DELETE_RIGHT_DISABLED},
    {ID_COPY_LEFT_TO_RIGHT, L"Copy File from Left to Right", IDI_COPY_LEFT_TO_RIGHT,
     IDI_COPY_LEFT_TO_RIGHT_DISABLED},
    {ID_OPEN_RIGHT, L"Open File or Folder on Right Side", IDI_OPEN_RIGHT, IDI_OPEN_RIGHT_DISABLED},
};

// The only table without a separator, so its count equals its number of commands.
const ToolButton syncBar[] = {
    {ID_SYNCHRONIZE, L"Synchronize", IDI_SYNCHRONIZE, IDI_SYNCHRONIZE_DISABLED},
    {ID_STOP, L"Stop", IDI_STOP, IDI_STOP_DISABLED},
};

// Fourteen entries in four groups: how to compare, what to show, opening and closing folders, and
// kept versions. Two rows take their tooltips from the named texts above, so the wording here and
// that seen by other users of those constants stay the same.
const ToolButton optionsBar[] = {
    {ID_COMPARE_CONTENT, L"Use File Content for Comparison", IDI_COMPARE_CONTENT,
     IDI_COMPARE_CONTENT_DISABLED},
    {ID_COMPARE_TIME, L"Use Modified Time for Comparison", IDI_COMPARE_TIME, IDI_COMPARE_TIME_DISABLED},
    {ID_USE_HISTORY, USE_HISTORY_TEXT, IDI_USE_HISTORY, IDI_USE_HISTORY_DISABLED},
    {ID_IGNORE_HOUR, IGNORE_HOUR_TEXT, IDI_IGNORE_HOUR, IDI_IGNORE_HOUR_DISABLED},
    {ID_INCLUDE_EXCLUDE, L"Include/Exclude Files or Folders", IDI_INCLUDE_EXCLUDE,
     IDI_INCLUDE_EXCLUDE_DISABLED},
    SEPARATOR,
    {ID_SHOW_ALL, L"Show All Files", IDI_SHOW_ALL, IDI_SHOW_ALL_DISABLED},
    {ID_SHOW_DIFFERENCES, L"Show Differences Only", IDI_SHOW_DIFFERENCES, IDI_SHOW_DIFFERENCES_DISABLED},
    {ID_SHOW_WARNINGS, L"Show Warnings Only", IDI_SHOW_WARNINGS, IDI_SHOW_WARNINGS_DISABLED},
    SEPARATOR,
    {ID_OPEN_ALL_FOLDERS, L"Open All Folders", IDI_OPEN_ALL_FOLDERS, IDI_OPEN_ALL_FOLDERS_DISABLED},
    {ID_CLOSE_ALL_FOLDERS, L"Close All Folder", IDI_CLOSE_ALL_FOLDERS, IDI_CLOSE_ALL_FOLDERS_DISABLED},
    SEPARATOR,
    {ID_KEPT_VERSIONS, L"Kept Versions of Deleted and Replaced Files", IDI_KEPT_VERSIONS,
     IDI_KEPT_VERSIONS_DISABLED},
};
} // namespace

// The length has to be taken here, where the arrays are visible: through a ToolButton pointer,
// sizeof would give the size of a pointer. The element type cancels out, so the counts stay right
// if ToolButton gains a field.
const ToolbarButtons fileBarButtons = {fileBar, sizeof fileBar / sizeof fileBar[0]};
const ToolbarButtons itemBarButtons = {itemBar, sizeof itemBar / sizeof itemBar[0]};
const ToolbarButtons syncBarButtons = {syncBar, sizeof syncBar / sizeof syncBar[0]};
const ToolbarButtons optionsBarButtons = {optionsBar, sizeof optionsBar / sizeof optionsBar[0]};
