// The Include or Exclude dialog run for real: boxes filled from the filters, typed into, and read
// back when the user presses "OK".
#include "app/IncludeExcludeDlg.h"
#include "tests/app/ScriptedDialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {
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

void Fill(IncludeExcludeDlg& dialog) {
    wcscpy(dialog.includeFile, L"F*.txt");
    dialog.excludeFile = L"desktop.ini#Thumbs.db";
    dialog.excludeExtension = L"tmp#bak";
    wcscpy(dialog.includeMainFolder, L"H?");
    dialog.excludeMainFolder = L"Windows";
    wcscpy(dialog.includeFolder, L"*s");
    dialog.excludeFolder = L"obj#bin#.git";
}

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
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], expected[i].text) << "box " << expected[i].box;
}

TEST(IncludeExcludeDlg, UnchangedBoxesComeBackAsTheyWent) {
    Dialog dialog;
    Fill(dialog);
    IncludeExcludeDlg before;
    Fill(before);
    dialog.script = [](HWND window) { Click(window, OK_BUTTON); };
    ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
    for (int box : allBoxes)
        EXPECT_EQ(MemberOf(dialog, box), MemberOf(before, box)) << "box " << box;
}

TEST(IncludeExcludeDlg, TypedTextIsReadBackByTheRulesOfEachBox) {
    const std::wstring longLine(300, L'x');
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
        Fill(dialog);
        dialog.script = [&](HWND window) {
            for (const Typed& typed : round)
                SetWindowTextW(GetDlgItem(window, typed.box), typed.text.c_str());
            Click(window, OK_BUTTON);
        };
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
    for (size_t i = 0; i < std::size(endings); ++i) {
        Settings settings;
        Settings original;
        Dialog dialog;
        dialog.CopyFrom(settings);
        dialog.script = [&](HWND window) {
            for (int box : allBoxes)
                SetWindowTextW(GetDlgItem(window, box), L"CHANGED");
            endings[i](window);
        };
        EXPECT_EQ(dialog.BeginDialog(nullptr), 0) << "ending " << i;
        for (int box : allBoxes)
            EXPECT_NE(MemberOf(dialog, box), L"CHANGED") << "ending " << i << " box " << box;
        dialog.CopyTo(settings);
        EXPECT_STREQ(settings.includeFile, original.includeFile);
        EXPECT_EQ(settings.excludeFile, original.excludeFile);
        EXPECT_EQ(settings.excludeFolder, original.excludeFolder);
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
    settings.excludeFolder = L"x##y";
    Dialog dialog;
    dialog.CopyFrom(settings);
    dialog.script = [](HWND window) {
        SetWindowTextW(GetDlgItem(window, EXCLUDE_EXTENSION), L"OBJ\r\nPDB");
        Click(window, OK_BUTTON);
    };
    ASSERT_EQ(dialog.BeginDialog(nullptr), 1);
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
    int toolCount = -1;
    std::vector<int> withoutFont;
    dialog.script = [&](HWND window) {
        HWND tooltip = dialog.tips.GetHwnd();
        toolCount = int(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
        for (const Tip& tip : tips) {
            wchar_t text[256] = {};
            TOOLINFOW info = {};
            info.cbSize = sizeof info;
            info.hwnd = GetDlgItem(window, tip.box);
            info.uId = UINT_PTR(tip.box);
            info.lpszText = text;
            SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
            found.push_back(text);
        }
        for (int id = 1000; id <= 1019; ++id)
            if (HFONT(SendMessageW(GetDlgItem(window, id), WM_GETFONT, 0, 0)) != dialog.font.Get())
                withoutFont.push_back(id);
        Click(window, CANCEL_BUTTON);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
    EXPECT_EQ(toolCount, 7);
    ASSERT_EQ(found.size(), std::size(tips));
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], tips[i].text) << "box " << tips[i].box;
    EXPECT_TRUE(withoutFont.empty()) << "first control without the font: " << withoutFont.front();
}
