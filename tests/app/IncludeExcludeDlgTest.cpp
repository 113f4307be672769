// The Include or Exclude dialog run for real: boxes filled from the filters, typed into, and read
// back when the user presses "OK".
#include "app/IncludeExcludeDlg.h"
#include "tests/app/ControlPlacement.h"
#include "tests/app/ScriptedDialog.h"
#include "tests/app/ShownText.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Shows the real dialog modally and lets a script act inside it through these control ids, then
// checks the dialog's members once BeginDialog has returned 1 for OK or 0 for any other ending.
// The values go from Settings through CopyFrom into the members, from there into the boxes, back
// into the members on OK only, and out through CopyTo. Patterns are single texts, while lists are
// kept as items joined by '#' and shown one per line. A script has to end the dialog itself, so
// each one finishes with a click or another way of closing.
enum : int {
    OK_BUTTON = 1000,
    CANCEL_BUTTON = 1001,
    EXCLUDE_FILE = 1004,
    EXCLUDE_EXTENSION = 1006,
    EXCLUDE_MAIN_FOLDER = 1009,
    INCLUDE_FILE = 1011,
    INCLUDE_MAIN_FOLDER = 1013,
    EXCLUDE_FOLDER = 1016,
    INCLUDE_FOLDER = 1018,
};

using Dialog = ScriptedDialog<IncludeExcludeDlg>;

// The member a box edits, as text.
std::wstring MemberOf(const IncludeExcludeDlg& dialog, int box) {
    // Some members are character arrays and others are strings. Returning a std::wstring for both
    // lets the tests compare any box by its content.
    switch (box) {
    case INCLUDE_FILE:
        return dialog.includeFile;
    case EXCLUDE_FILE:
        return dialog.excludeFile;
    case EXCLUDE_EXTENSION:
        return dialog.excludeExtension;
    case INCLUDE_MAIN_FOLDER:
        return dialog.includeMainFolder;
    case EXCLUDE_MAIN_FOLDER:
        return dialog.excludeMainFolder;
    case INCLUDE_FOLDER:
        return dialog.includeFolder;
    case EXCLUDE_FOLDER:
        return dialog.excludeFolder;
    default:
        return L"?";
    }
}

// Every member gets a different value, so two boxes that were swapped on the way in or out would
// show up as a mismatch.
void Fill(IncludeExcludeDlg& dialog) {
    wcscpy(dialog.includeFile, L"F*.txt");
    dialog.excludeFile = L"desktop.ini#Thumbs.db";
    dialog.excludeExtension = L"tmp#bak";
    wcscpy(dialog.includeMainFolder, L"H?");
    dialog.excludeMainFolder = L"Windows";
    wcscpy(dialog.includeFolder, L"*s");
    dialog.excludeFolder = L"obj#bin#.git";
}

// The seven boxes that can be edited, the same ones MemberOf knows. A new box has to be added in
// both places.
const int allBoxes[] = {INCLUDE_FILE,        EXCLUDE_FILE,   EXCLUDE_EXTENSION, INCLUDE_MAIN_FOLDER,
                        EXCLUDE_MAIN_FOLDER, INCLUDE_FOLDER, EXCLUDE_FOLDER};
} // namespace

TEST(IncludeExcludeDlg, ShowsPatternsAsTheyAreAndListsOneItemPerLine) {
    struct Shown {
        int box;
        const wchar_t* text;
    };
    const Shown expected[] = {
        {INCLUDE_FILE, L"F*.txt"},
        {EXCLUDE_FILE, L"desktop.ini\r\nThumbs.db"},
        {EXCLUDE_EXTENSION, L"tmp\r\nbak"},
        {INCLUDE_MAIN_FOLDER, L"H?"},
        {EXCLUDE_MAIN_FOLDER, L"Windows"},
        {INCLUDE_FOLDER, L"*s"},
        {EXCLUDE_FOLDER, L"obj\r\nbin\r\n.git"},
    };
    Dialog dialog;
    Fill(dialog);
    // The texts are collected while the dialog is up, since its controls are gone once BeginDialog
    // returns, and they are compared afterwards.
    std::vector<std::wstring> shown;
    std::wstring caption;
    dialog.script = [&](HWND window) {
        caption = WindowText(window);
        for (const Shown& s : expected)
            shown.push_back(WindowText(GetDlgItem(window, s.box)));
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
    EXPECT_EQ(caption, L"Include or Exclude");
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], expected[i].text) << "box " << expected[i].box;
}

TEST(IncludeExcludeDlg, UnchangedBoxesComeBackAsTheyWent) {
    Dialog dialog;
    Fill(dialog);
    // Filled the same way but never shown, so it holds what the members were before the round
    // trip.
    IncludeExcludeDlg before;
    Fill(before);
    dialog.script = [](HWND window) { Click(window, OK_BUTTON); };
    ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
    for (int box : allBoxes)
        EXPECT_EQ(MemberOf(dialog, box), MemberOf(before, box)) << "box " << box;
}

TEST(IncludeExcludeDlg, TypedTextIsReadBackByTheRulesOfEachBox) {
    // Longer than either limit below: a pattern keeps 259 characters, and a line of a list keeps
    // 260.
    const std::wstring longLine(300, L'x');
    // An empty file pattern comes back as "*.*" and an empty folder pattern as "*", while an empty
    // list stays empty. Each line break turns into one '#', so a blank line gives "a##b" and a
    // final break leaves a '#' at the end. Only extensions are put into lower case. The length
    // limit applies to each line of a list: 300 x's followed by a line "y" become 260 x's, then
    // "#y".
    struct Typed {
        int box;
        std::wstring text;
        std::wstring expected;
    };
    // Each round types into all seven boxes of one showing.
    const std::vector<Typed> rounds[] = {
        {
            {INCLUDE_FILE, L"", L"*.*"},
            {INCLUDE_MAIN_FOLDER, L"", L"*"},
            {INCLUDE_FOLDER, L"", L"*"},
            {EXCLUDE_FILE, L"a\r\n\r\nb", L"a##b"},
            {EXCLUDE_EXTENSION, L"TXT\r\nJpg", L"txt#jpg"},
            {EXCLUDE_MAIN_FOLDER, L"", L""},
            {EXCLUDE_FOLDER, L"a\r\nb\r\n", L"a#b#"},
        },
        {
            {INCLUDE_FILE, L"a b?.*", L"a b?.*"},
            {INCLUDE_MAIN_FOLDER, L"H?", L"H?"},
            {INCLUDE_FOLDER, longLine, std::wstring(259, L'x')},
            {EXCLUDE_FILE, L"README.TXT", L"README.TXT"},
            {EXCLUDE_EXTENSION, L"TXT\r\n", L"txt#"},
            {EXCLUDE_MAIN_FOLDER, L"Temp\r\nCache", L"Temp#Cache"},
            {EXCLUDE_FOLDER, longLine + L"\r\ny", std::wstring(260, L'x') + L"#y"},
        },
    };
    for (const std::vector<Typed>& round : rounds) {
        Dialog dialog;
        // The members start out filled, so a box typed empty has to replace an old value:
        // "Windows" must become an empty list.
        Fill(dialog);
        dialog.script = [&](HWND window) {
            for (const Typed& typed : round)
                SetWindowTextW(GetDlgItem(window, typed.box), typed.text.c_str());
            Click(window, OK_BUTTON);
        };
        // Fatal, because the members take over the typed text only when the dialog ends with OK.
        ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
        for (const Typed& typed : round)
            EXPECT_EQ(MemberOf(dialog, typed.box), typed.expected) << "box " << typed.box;
    }
}

TEST(IncludeExcludeDlg, CancelEscapeAndCloseBoxKeepEverySetting) {
    const std::function<void(HWND)> endings[] = {
        [](HWND window) { Click(window, CANCEL_BUTTON); },
        PressEscape,
        PressCloseBox,
    };
    // None of these is a default, so a setting reset on Cancel shows too.
    Settings original;
    // The same values as in Fill, set on Settings, so that both the dialog's members and the
    // settings can be checked after each ending.
    wcscpy(original.includeFile, L"F*.txt");
    original.excludeFile = L"desktop.ini#Thumbs.db";
    original.excludeExtension = L"tmp#bak";
    wcscpy(original.includeMainFolder, L"H?");
    original.excludeMainFolder = L"Windows";
    wcscpy(original.includeFolder, L"*s");
    original.excludeFolder = L"obj#bin#.git";
    IncludeExcludeDlg filled;
    Fill(filled);
    for (size_t i = 0; i < std::size(endings); ++i) {
        // Each ending works on its own copy, so a change made by one cannot carry over into the
        // next.
        Settings settings = original;
        Dialog dialog;
        dialog.CopyFrom(settings);
        // Typed text that every box would read back differently from what it was given.
        dialog.script = [&](HWND window) {
            // Had it been read back, this text would turn the extensions from "tmp#bak" into
            // "changed#txt#".
            for (int box : allBoxes)
                SetWindowTextW(GetDlgItem(window, box), L"Changed\r\nTXT\r\n");
            endings[i](window);
        };
        EXPECT_EQ(dialog.BeginDialog(nullptr), 0) << "ending " << i;
        for (int box : allBoxes)
            EXPECT_EQ(MemberOf(dialog, box), MemberOf(filled, box)) << "ending " << i << " box " << box;
        // Copied out even though the dialog was cancelled: the members kept their values, so this
        // must not change the settings either.
        dialog.CopyTo(settings);
        // EXPECT_STREQ is needed for the array members, as EXPECT_EQ would compare their
        // addresses. The string members can use EXPECT_EQ.
        EXPECT_STREQ(settings.includeFile, original.includeFile) << "ending " << i;
        EXPECT_EQ(settings.excludeFile, original.excludeFile) << "ending " << i;
        EXPECT_EQ(settings.excludeExtension, original.excludeExtension) << "ending " << i;
        EXPECT_STREQ(settings.includeMainFolder, original.includeMainFolder) << "ending " << i;
        EXPECT_EQ(settings.excludeMainFolder, original.excludeMainFolder) << "ending " << i;
        EXPECT_STREQ(settings.includeFolder, original.includeFolder) << "ending " << i;
        EXPECT_EQ(settings.excludeFolder, original.excludeFolder) << "ending " << i;
    }
}

TEST(IncludeExcludeDlg, SettingsGoInAndComeOutWholeOnOk) {
    Settings settings;
    wcscpy(settings.includeFile, L"*.cpp");
    settings.excludeFile = L"a#b";
    settings.excludeExtension = L"obj";
    wcscpy(settings.includeMainFolder, L"Src*");
    settings.excludeMainFolder = L"Build";
    wcscpy(settings.includeFolder, L"*");
    // The empty item between the two '#' is shown as a blank line and has to survive the way into
    // the box and back.
    settings.excludeFolder = L"x##y";
    Dialog dialog;
    dialog.CopyFrom(settings);
    dialog.script = [](HWND window) {
        // Only this box is changed, so the other six show that untouched values pass through next
        // to an edited one.
        SetWindowTextW(GetDlgItem(window, EXCLUDE_EXTENSION), L"OBJ\r\nPDB");
        Click(window, OK_BUTTON);
    };
    ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
    // Starts as a fresh object, so the values checked below come from CopyTo and not from the
    // settings that went in.
    Settings result;
    dialog.CopyTo(result);
    EXPECT_STREQ(result.includeFile, L"*.cpp");
    EXPECT_EQ(result.excludeFile, L"a#b");
    EXPECT_EQ(result.excludeExtension, L"obj#pdb");
    EXPECT_STREQ(result.includeMainFolder, L"Src*");
    EXPECT_EQ(result.excludeMainFolder, L"Build");
    EXPECT_STREQ(result.includeFolder, L"*");
    EXPECT_EQ(result.excludeFolder, L"x##y");
}

TEST(IncludeExcludeDlg, EveryBoxHasItsTooltipAndEveryControlTheFont) {
    struct Tip {
        int box;
        const wchar_t* text;
    };
    const Tip tips[] = {
        {INCLUDE_FILE, L"i.e. F*.txt represents all text files that start with F"},
        {EXCLUDE_FILE, L"Write one file name in each row, i.e. readme.txt"},
        {EXCLUDE_EXTENSION, L"Write one file extension in each row, i.e. txt"},
        {INCLUDE_MAIN_FOLDER,
         L"i.e. H? represents all folders with names of two characters that start with H"},
        {EXCLUDE_MAIN_FOLDER, L"Write one folder name in each row"},
        {INCLUDE_FOLDER, L"i.e. *s represents all folders that end with s"},
        {EXCLUDE_FOLDER, L"Write one folder name in each row"},
    };
    Dialog dialog;
    std::vector<std::wstring> found;
    // A count can never be -1, so this value also shows that the script did not run.
    int toolCount = -1;
    std::vector<int> withoutFont;
    dialog.script = [&](HWND window) {
        // Read inside the script, while the tooltip window exists along with the dialog.
        HWND tooltip = dialog.tips.GetHwnd();
        toolCount = int(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
        for (const Tip& tip : tips) {
            // Zeroed for every box, so a tooltip that is not found gives an empty text rather than
            // the one before it.
            wchar_t text[256] = {};
            TOOLINFOW info = {};
            info.cbSize = sizeof info;
            // The tooltip control finds a tool by its window and id together. Here the window is
            // the box itself, not the dialog, so the dialog has to register its tools in the same
            // way.
            info.hwnd = GetDlgItem(window, tip.box);
            info.uId = UINT_PTR(tip.box);
            info.lpszText = text;
            SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
            found.push_back(text);
        }
        // Covers all 20 controls, including the labels and group boxes, which have no tooltip.
        for (int id = 1000; id <= 1019; ++id)
            if (HFONT(SendMessageW(GetDlgItem(window, id), WM_GETFONT, 0, 0)) != dialog.font.get())
                withoutFont.push_back(id);
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
    // One tool for each of the seven boxes and none for any other control.
    EXPECT_EQ(toolCount, 7);
    ASSERT_EQ(found.size(), std::size(tips));
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], tips[i].text) << "box " << tips[i].box;
    // The message is built only when the check fails, and then the list has at least one entry, so
    // front() is valid.
    EXPECT_TRUE(withoutFont.empty()) << "first control without the font: " << withoutFont.front();
}

TEST(IncludeExcludeDlg, ControlsFitTheDialogWithoutOverlapAndEachLabelBesideItsBox) {
    // Pairs each label with its box by id. The Include labels and the two pattern boxes of the
    // folder groups do not follow the order of the list boxes, so the pairs are written out.
    const struct {
        int label, box;
    } labelled[] = {
        {1003, EXCLUDE_FILE},   {1005, EXCLUDE_EXTENSION},   {1008, EXCLUDE_MAIN_FOLDER},
        {1010, INCLUDE_FILE},   {1012, INCLUDE_MAIN_FOLDER}, {1015, EXCLUDE_FOLDER},
        {1017, INCLUDE_FOLDER},
    };
    Dialog dialog;
    dialog.script = [&](HWND window) {
        // The checks in a script are EXPECT ones, since a failed ASSERT would return before the
        // click that ends the dialog.
        EXPECT_TRUE(LayoutIsSound(window));
        for (const auto& pair : labelled)
            EXPECT_TRUE(LabelIsBeside(window, pair.label, pair.box));
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

TEST(IncludeExcludeDlg, EveryLabelIsAsWideAsItsTextAndShowsItWhole) {
    Dialog dialog;
    dialog.script = [&](HWND window) {
        // The seven labels that belong to a box, and 1019, the note at the bottom, which belongs
        // to none.
        for (int label : {1003, 1005, 1008, 1010, 1012, 1015, 1017, 1019}) {
            SCOPED_TRACE(label);
            HWND control = GetDlgItem(window, label);
            RECT client = {0, 0, 0, 0};
            GetClientRect(control, &client);
            // A client rectangle starts at 0, so its right edge is the width of the control.
            EXPECT_GE(client.right, TextWidth(control));
            EXPECT_TRUE(ShowsWholeText(control, WindowText(control)));
        }
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

TEST(IncludeExcludeDlg, ControlsStandWhereTheirCentimetresPutThemWithTheirTextsAndStyles) {
    const DWORD BUTTON = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;
    const DWORD GROUP = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    const DWORD LABEL = WS_CHILD | WS_VISIBLE;
    // ES_WANTRETURN makes Enter start a new line in the box instead of pressing the default
    // button. ES_AUTOHSCROLL keeps a long name on one line, so what looks like one row is one
    // item.
    const DWORD LIST =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN;
    // Without ES_MULTILINE, as a pattern is a single text. Enter here goes to the dialog.
    const DWORD PATTERN = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    const wchar_t* const EXCLUDE_FOLDERS = L"Exclude folders with these names";
    // A place is the id, then left, top, width and height in centimetres. OK, for example, ends at
    // 11.57817 + 1.8415 = 13.41967, inside the client width of 13.56783. A null text means that
    // the content is not checked, as for the edit boxes.
    const struct {
        PlacedCm place;
        const wchar_t* text;
        DWORD style;
        DWORD exStyle;
    } controls[] = {
        {{1000, 11.57817, 0.1905, 1.8415, 0.59267}, L"OK", BUTTON, 0},
        {{1001, 11.57817, 0.9525, 1.8415, 0.59267}, L"Cancel", BUTTON, 0},
        {{1002, 0.23283, 0.10583, 11.19717, 5.29167}, L"Files", GROUP, WS_EX_TRANSPARENT},
        {{1003, 0.52917, 1.35467, 4.953, 0.52917}, L"Exclude files with these names", LABEL, 0},
        {{1004, 0.46567, 1.905, 4.8895, 3.28083}, nullptr, LIST, WS_EX_CLIENTEDGE},
        {{1005, 6.2865, 1.35467, 5.10117, 0.52917}, L"Exclude files with these extensions", LABEL, 0},
        {{1006, 6.2865, 1.905, 4.8895, 3.28083}, nullptr, LIST, WS_EX_CLIENTEDGE},
        {{1007, 0.23283, 5.56683, 5.461, 5.3975}, L"Main Folder", GROUP, WS_EX_TRANSPARENT},
        {{1008, 0.48683, 6.94267, 5.0165, 0.52917}, EXCLUDE_FOLDERS, LABEL, 0},
        {{1009, 0.46567, 7.47183, 4.8895, 3.302}, nullptr, LIST, WS_EX_CLIENTEDGE},
        {{1010, 0.5715, 0.67733, 1.4605, 0.52917}, L"Include", LABEL, 0},
        {{1011, 1.98967, 0.59267, 3.47133, 0.52917}, nullptr, PATTERN, WS_EX_CLIENTEDGE},
        {{1012, 0.48683, 6.223, 1.4605, 0.52917}, L"Include", LABEL, 0},
        {{1013, 1.9685, 6.20183, 3.47133, 0.52917}, nullptr, PATTERN, WS_EX_CLIENTEDGE},
        {{1014, 6.01133, 5.56683, 5.461, 5.3975}, L"Sub-Folders", GROUP, WS_EX_TRANSPARENT},
        {{1015, 6.2865, 6.94267, 5.0165, 0.52917}, EXCLUDE_FOLDERS, LABEL, 0},
        {{1016, 6.2865, 7.47183, 4.8895, 3.302}, nullptr, LIST, WS_EX_CLIENTEDGE},
        {{1017, 6.2865, 6.223, 1.4605, 0.52917}, L"Include", LABEL, 0},
        {{1018, 7.76817, 6.20183, 3.429, 0.52917}, nullptr, PATTERN, WS_EX_CLIENTEDGE},
        {{1019, 0.254, 11.07017, 11.19717, 0.52917},
         L"Note: * represents any set of characters and ? represents one character",
         LABEL,
         0},
    };
    Dialog dialog;
    dialog.script = [&](HWND window) {
        EXPECT_TRUE(ClientSizeIsCm(window, 13.56783, 11.70517));
        for (const auto& c : controls) {
            HWND control = GetDlgItem(window, c.place.id);
            // A label whose text is wider than its centimetres is as wide as the text.
            int grow = 0;
            // The whole style is compared, and only labels have exactly this one. A label whose
            // text is 10 pixels wider than its place may grow by 10, while a shorter text gives 0
            // and never shrinks the label.
            if (c.style == LABEL)
                grow = std::max(0, TextWidth(control) - CmToPixels(c.place.width));
            // Only the width may differ from the table, by grow. The position stays as listed.
            EXPECT_TRUE(StandsAt(window, c.place, 0, grow));
            EXPECT_TRUE(HasStyles(control, c.style, c.exStyle)) << c.place.id;
            EXPECT_TRUE(HasArialFontCm(control, 0.3175)) << c.place.id;
            if (c.text) {
                EXPECT_EQ(WindowText(control), c.text) << c.place.id;
            }
        }
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}
