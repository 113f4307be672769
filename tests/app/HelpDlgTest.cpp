// The Help dialog run for real: where it looks for the help file and in which order, the about
// text, the default button, and what the shell is asked to open, through the dialog and through
// the main window's help command.
#include "app/HelpDlg.h"
#include "base/UniqueHandle.h"
#include "base/Version.h"
#include "tests/app/ControlPlacement.h"
#include "tests/app/DialogAnswerer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"
#include "tests/app/ScriptedDialog.h"
#include "tests/app/ShownText.h"
#include "tests/support/HeldFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <sstream>
#include <string>
#include <vector>

namespace {
enum : int {
    ABOUT_TEXT = 1000,
    HELP_AND_TUTORIAL = 1001,
    LOGO = 1002,
    MANUAL = 1004,
    SHORTCUTS = 1005,
    ENJOY = 1006,
    LIMITS = 1007,
    STORAGE_TEXT = 1009,
    PVSYNC = 1012,
};

using Dialog = ScriptedDialog<HelpDlg>;

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = wchar_t(towlower(c));
    return text;
}

// The long, full form of an existing path, so that two spellings of a folder compare equal.
std::wstring Canonical(const std::wstring& path) {
    wchar_t full[2048] = {};
    wchar_t longForm[2048] = {};
    GetFullPathNameW(path.c_str(), 2048, full, nullptr);
    if (GetLongPathNameW(full, longForm, 2048) == 0)
        return Lower(full);
    return Lower(longForm);
}

std::wstring Environment(const wchar_t* name, bool& present) {
    wchar_t value[2048] = {};
    DWORD length = GetEnvironmentVariableW(name, value, 2048);
    present = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    return value;
}

struct RegistryKeyTraits : Sys::NullHandleTraits<HKEY> {
    static void Close(HKEY key) noexcept { RegCloseKey(key); }
};

// Sets a variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const wchar_t* value) : name(name) {
        old = Environment(name, hadValue);
        SetEnvironmentVariableW(name, value);
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name, hadValue ? old.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name;
    std::wstring old;
    bool hadValue = false;
};

class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::wstring& folder) {
        GetCurrentDirectoryW(2048, old);
        SetCurrentDirectoryW(folder.c_str());
    }
    ~ScopedCurrentFolder() { SetCurrentDirectoryW(old); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    wchar_t old[2048] = {};
};

// The folders the search may visit, all empty at first: the program's folder, the "ProgramFiles"
// folder and the current folder, each with room for a "PairVane" sub-folder.
struct SearchPlaces {
    TempDir dir;
    std::wstring program = dir / L"program";
    std::wstring programFiles = dir / L"program files";
    std::wstring current = dir / L"current";
    ScopedVariable programFilesVariable{L"ProgramFiles", programFiles.c_str()};

    SearchPlaces() {
        dir.MakeFolder(L"program\\PairVane");
        dir.MakeFolder(L"program files\\PairVane");
        dir.MakeFolder(L"current\\PairVane");
    }
    std::wstring Folder(const std::wstring& relative) const {
        return relative.empty() ? L"" : dir / relative;
    }
};

const char CHM_BYTES[] = "ITSF";

// Lines written by the recorder that stands in for the viewer.
std::vector<std::wstring> RecordedLines(const std::wstring& record) {
    std::vector<std::wstring> lines;
    std::string bytes = ReadBytes(record);
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        int size = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0);
        std::wstring wide(size, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.c_str(), int(line.size()), &wide[0], size);
        lines.push_back(wide);
    }
    return lines;
}

// While it lives, the shell opens ".chm" files with the recorder, which writes each path it is
// given into a file of its own. Wine's shell reads only the machine's classes, Windows also the
// user's: the association goes into the first that takes it, and the old one comes back after.
class RecordingViewer {
public:
    RecordingViewer() : recordVariable(L"PV_HELP_RECORD", (dir / L"opened.txt").c_str()) {
        for (const wchar_t* classes : {L"", L"Software\\Classes\\"}) {
            root = *classes ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT;
            prefix = classes;
            if (Associate())
                break;
        }
        registered = ReadDefault(HKEY_CLASSES_ROOT, L".chm") == PROG_ID;
    }
    ~RecordingViewer() {
        if (original.empty())
            RegDeleteTreeW(root, (prefix + L".chm").c_str());
        else
            SetValue(prefix + L".chm", nullptr, original.c_str());
        RegDeleteTreeW(root, (prefix + PROG_ID).c_str());
    }
    RecordingViewer(const RecordingViewer&) = delete;
    RecordingViewer& operator=(const RecordingViewer&) = delete;

    bool registered = false;

    // What the viewer was asked to open, once count paths arrived (or after half a minute).
    std::vector<std::wstring> Opened(size_t count) const {
        DWORD start = GetTickCount();
        while (RecordedLines(dir / L"opened.txt").size() < count && GetTickCount() - start < 30000) {
            WinTest::Pump();
            Sleep(50);
        }
        return RecordedLines(dir / L"opened.txt");
    }

private:
    static constexpr const wchar_t* PROG_ID = L"PairVaneTest.HelpFile";

    bool Associate() {
        original = ReadDefault(root, (prefix + L".chm").c_str());
        // A run that ended before putting the old association back kept it here.
        if (original == PROG_ID)
            original = ReadValue(root, (prefix + PROG_ID).c_str(), L"Original");
        const std::wstring command = L"\"" + ProgramFolder() + L"\\HelpViewerRecorder.exe\" \"%1\"";
        return SetValue(prefix + PROG_ID, L"Original", original.c_str()) &&
               SetValue(prefix + PROG_ID + L"\\shell\\open\\command", nullptr, command.c_str()) &&
               SetValue(prefix + L".chm", nullptr, PROG_ID);
    }

    static std::wstring ReadValue(HKEY root, const wchar_t* key, const wchar_t* name) {
        wchar_t value[1024] = {};
        DWORD size = sizeof(value) - sizeof(wchar_t);
        if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
            return L"";
        return value;
    }
    static std::wstring ReadDefault(HKEY root, const wchar_t* key) { return ReadValue(root, key, nullptr); }

    bool SetValue(const std::wstring& key, const wchar_t* name, const wchar_t* value) const {
        HKEY created = nullptr;
        if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr) !=
            ERROR_SUCCESS)
            return false;
        Sys::UniqueHandle<RegistryKeyTraits> handle(created);
        return RegSetValueExW(handle.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                              DWORD((wcslen(value) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    TempDir dir;
    ScopedVariable recordVariable;
    HKEY root = HKEY_CLASSES_ROOT;
    std::wstring prefix;
    std::wstring original;
};

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L"\r\n", start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return lines;
        start = end + 2;
    }
}

SIZE BitmapSize(HANDLE bitmap) {
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

void PressEnter(HWND dialog) {
    HWND focus = GetFocus();
    PostMessageW(focus ? focus : dialog, WM_KEYDOWN, VK_RETURN, 0);
}
} // namespace

TEST(FindHelpFolder, TakesTheFirstFolderOfTheSearchOrderThatHoldsTheFile) {
    struct Case {
        const char* name;
        std::vector<const wchar_t*> copies; // folders holding "vantry.chm"
        const wchar_t* found;               // empty: none found
    };
    const Case cases[] = {
        {"next to the program wins over the ProgramFiles copy",
         {L"program", L"program files\\PairVane"},
         L"program"},
        {"the program's PairVane folder comes next",
         {L"program\\PairVane", L"program files\\PairVane", L"current"},
         L"program\\PairVane"},
        {"only under ProgramFiles\\PairVane", {L"program files\\PairVane"}, L"program files\\PairVane"},
        {"ProgramFiles\\PairVane before the current folder",
         {L"current", L"program files\\PairVane"},
         L"program files\\PairVane"},
        {"not in the ProgramFiles folder itself", {L"program files"}, L""},
        // A help file can carry script: one planted where the program is started from is not run.
        {"not in the current folder", {L"current", L"current\\PairVane"}, L""},
        {"none anywhere", {}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchPlaces places;
        ScopedCurrentFolder current(places.current);
        for (const wchar_t* copy : c.copies)
            ASSERT_TRUE(places.dir.WriteFile(std::wstring(copy) + L"\\vantry.chm", CHM_BYTES));
        std::wstring folder = L"unchanged";
        const bool found = FindHelpFolder(places.program, folder);
        EXPECT_EQ(found, *c.found != 0);
        if (found) {
            EXPECT_EQ(Canonical(folder), Canonical(places.Folder(c.found)));
        }
    }
}

TEST(FindHelpFolder, PassesOverCopiesThatCannotBeOpenedForReading) {
    SearchPlaces places;
    ScopedCurrentFolder current(places.current);
    // A folder of that name, and a copy that another program holds without sharing.
    ASSERT_TRUE(places.dir.MakeFolder(L"program\\vantry.chm"));
    ASSERT_TRUE(places.dir.WriteFile(L"program\\PairVane\\vantry.chm", CHM_BYTES));
    HeldFile held(places.dir / L"program\\PairVane\\vantry.chm");
    ASSERT_TRUE(held.IsHeld());
    ASSERT_TRUE(places.dir.WriteFile(L"program files\\PairVane\\vantry.chm", CHM_BYTES));
    std::wstring folder;
    ASSERT_TRUE(FindHelpFolder(places.program, folder));
    EXPECT_EQ(Canonical(folder), Canonical(places.programFiles + L"\\PairVane"));
}

TEST(FindHelpFolder, AFolderThatCannotBeToldIsLeftOutWithItsSubFolder) {
    SearchPlaces places;
    ScopedCurrentFolder current(places.current);
    // Taken as empty, an unset variable or an unknown program folder would find "\\PairVane" at
    // the current drive's root.
    const std::wstring rootFolder = L"\\PairVane";
    ASSERT_EQ(GetFileAttributesW(rootFolder.c_str()), INVALID_FILE_ATTRIBUTES) << "left from an earlier run";
    ASSERT_TRUE(CreateDirectoryW(rootFolder.c_str(), nullptr));
    struct RemovedAfter {
        std::wstring path;
        ~RemovedAfter() { RemoveTree(path); }
    } removed{Canonical(rootFolder)};
    ASSERT_TRUE(WriteBytes(rootFolder + L"\\vantry.chm", CHM_BYTES));
    struct Case {
        const char* name;
        bool programFilesSet;
        bool programFolderKnown;
    };
    for (const Case& c :
         {Case{"ProgramFiles unset", false, true}, Case{"program folder unknown", true, false}}) {
        SCOPED_TRACE(c.name);
        ScopedVariable unset(L"ProgramFiles", c.programFilesSet ? places.programFiles.c_str() : nullptr);
        std::wstring folder;
        EXPECT_FALSE(FindHelpFolder(c.programFolderKnown ? places.program : L"", folder))
            << Canonical(folder);
    }
}

TEST(FindHelpFolder, StartsFromTheFolderOfTheProgramFile) {
    // The tests run in the build folder, where the test programs are.
    wchar_t working[2048] = {};
    GetCurrentDirectoryW(2048, working);
    EXPECT_EQ(Canonical(ProgramFolder()), Canonical(working));
    EXPECT_EQ(Canonical(HelpDlg().programFolder), Canonical(working));
}

TEST(HelpDlg, ShowsTheVersionAndTheYearsUpToThisYear) {
    Dialog dialog;
    std::wstring caption, about, enjoy;
    std::vector<std::wstring> texts;
    SYSTEMTIME before = {}, after = {};
    GetLocalTime(&before);
    dialog.script = [&](HWND window) {
        caption = WindowText(window);
        about = WindowText(GetDlgItem(window, ABOUT_TEXT));
        enjoy = WindowText(GetDlgItem(window, ENJOY));
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            texts.push_back(WindowText(child));
    };
    dialog.BeginDialog(nullptr);
    GetLocalTime(&after);
    EXPECT_EQ(caption, L"Help");
    EXPECT_EQ(enjoy, L"If you enjoy using this software:");
    const std::vector<std::wstring> lines = Lines(about);
    ASSERT_EQ(lines.size(), 4u) << std::string(about.begin(), about.end());
    // The version the window's title and the resources carry, not one of its own.
    EXPECT_EQ(lines[0], L"Pair Vane Version " PV_VERSION_WTEXT);
    // The year line ends with the year of the local clock (at a new year's midnight, either).
    const std::wstring year = lines[1].substr(lines[1].size() < 4 ? 0 : lines[1].size() - 4);
    EXPECT_TRUE(year == std::to_wstring(before.wYear) || year == std::to_wstring(after.wYear))
        << std::string(lines[1].begin(), lines[1].end());
    EXPECT_NE(lines[2].find(L"PairVane"), std::wstring::npos);
    EXPECT_FALSE(lines[3].empty());
    EXPECT_EQ(lines[3], [&] {
        std::wstring upper = lines[3];
        for (wchar_t& c : upper)
            c = wchar_t(towupper(c));
        return upper;
    }());
    // Nothing in the dialog points at a web page or a mail address.
    ASSERT_GT(texts.size(), 10u);
    for (const std::wstring& text : texts)
        for (const wchar_t* link : {L"http", L"www", L"@", L".com", L".org"})
            EXPECT_EQ(Lower(text).find(link), std::wstring::npos) << std::string(text.begin(), text.end());
}

TEST(HelpDlg, HelpAndTutorialIsTheDefaultButtonAndShowsItsPicture) {
    Dialog dialog;
    LRESULT defaultId = 0;
    LONG buttonStyle = 0;
    SIZE buttonPicture = {}, logoPicture = {};
    RECT client = {};
    std::wstring buttonText;
    LOGFONTW font = {};
    dialog.script = [&](HWND window) {
        defaultId = SendMessageW(window, DM_GETDEFID, 0, 0);
        HWND button = GetDlgItem(window, HELP_AND_TUTORIAL);
        buttonStyle = GetWindowLongW(button, GWL_STYLE);
        buttonText = WindowText(button);
        buttonPicture =
            BitmapSize(reinterpret_cast<HANDLE>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0)));
        logoPicture = BitmapSize(
            reinterpret_cast<HANDLE>(SendMessageW(GetDlgItem(window, LOGO), STM_GETIMAGE, IMAGE_BITMAP, 0)));
        GetClientRect(window, &client);
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(window, ABOUT_TEXT), WM_GETFONT, 0, 0)),
                   sizeof(font), &font);
    };
    dialog.BeginDialog(nullptr);
    EXPECT_EQ(defaultId, MAKELRESULT(HELP_AND_TUTORIAL, DC_HASDEFID));
    EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(buttonStyle & BS_BITMAP);
    EXPECT_EQ(buttonText, L"Help and Tutorial");
    EXPECT_EQ(buttonPicture.cx, 159);
    EXPECT_EQ(buttonPicture.cy, 85);
    EXPECT_EQ(logoPicture.cx, 128);
    EXPECT_EQ(logoPicture.cy, 128);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Arial");
    EXPECT_EQ(abs(font.lfHeight), 14);
    // 627 pixels wide, rounded to whole dialog units of the system font; as tall as its controls.
    const LONG base = GetDialogBaseUnits();
    EXPECT_LE(abs(client.right - 627), LOWORD(base) / 4 + 1);
}

// Sized from what it holds: it ends a small margin under and right of its last controls, with
// no empty band, and as a dialog it can be neither minimised nor maximised.
TEST(HelpDlg, EndsUnderItsLastGroupWithoutMinimiseOrMaximise) {
    Dialog dialog;
    RECT client = {}, used = {};
    LONG style = 0;
    dialog.script = [&](HWND window) {
        style = GetWindowLongW(window, GWL_STYLE);
        GetClientRect(window, &client);
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT place = {};
            GetWindowRect(child, &place);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
            used.right = std::max(used.right, place.right);
            used.bottom = std::max(used.bottom, place.bottom);
        }
    };
    dialog.BeginDialog(nullptr);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    for (const auto& edge :
         {std::make_pair(client.right, used.right), std::make_pair(client.bottom, used.bottom)}) {
        EXPECT_GE(edge.first, edge.second);
        EXPECT_LE(edge.first, edge.second + 16) << "an empty band past the last control";
    }
}

TEST(HelpDlg, HelpAndTutorialOpensWhatTheSearchFoundAndAlwaysEndsTheDialog) {
    RecordingViewer viewer;
    ASSERT_TRUE(viewer.registered);
    struct Case {
        const char* name;
        const wchar_t* copy;             // folder holding "vantry.chm", or null
        std::function<void(HWND)> press; // how the user ends the dialog
        int result;
    };
    const Case cases[] = {
        {"Escape ends it and opens nothing", L"program", PressEscape, 0},
        {"no help file anywhere: Enter ends it after saying so", nullptr, PressEnter, 1},
        {"a copy only in the current folder is not opened", L"current",
         [](HWND window) { Click(window, HELP_AND_TUTORIAL); }, 1},
        {"the click opens the copy under ProgramFiles", L"program files\\PairVane",
         [](HWND window) { Click(window, HELP_AND_TUTORIAL); }, 1},
    };
    std::wstring opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchPlaces places;
        ScopedCurrentFolder current(places.current);
        if (c.copy) {
            ASSERT_TRUE(places.dir.WriteFile(std::wstring(c.copy) + L"\\vantry.chm", CHM_BYTES));
            if (c.result == 1 && std::wstring(c.copy) != L"current")
                opened = places.Folder(c.copy) + L"\\vantry.chm";
        }
        // The message that no help file was found is answered as a user would.
        ModalAnswers answers;
        answers.Always(L"Help", [](HWND) {}).Always(L"PairVane", ModalAnswers::Press(IDOK));
        ASSERT_TRUE(places.dir.WriteFile(L"current\\PairVane\\vantry.chm", CHM_BYTES));
        Dialog dialog;
        dialog.programFolder = places.program;
        dialog.script = c.press;
        EXPECT_EQ(dialog.BeginDialog(nullptr), c.result);
        if (opened.empty())
            continue;
        // The one path the viewer was given is the last case's, so the first two opened nothing.
        const std::vector<std::wstring> paths = viewer.Opened(1);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(Canonical(paths[0]), Canonical(opened));
    }
}

TEST(HelpDlg, PageButtonsOpenTheManualAtTheirPagesInTheViewerAndLeaveTheDialogOpen) {
    RecordingViewer viewer;
    SearchPlaces places;
    ScopedCurrentFolder current(places.current);
    // A folder with a space: the viewer takes the whole line, unquoted.
    ASSERT_TRUE(places.dir.WriteFile(L"program files\\PairVane\\vantry.chm", CHM_BYTES));
    const std::wstring file = places.Folder(L"program files\\PairVane") + L"\\vantry.chm";
    struct Page {
        int button;
        const wchar_t* text;
        std::wstring page;
    };
    const Page pages[] = {
        {MANUAL, L"Manual", L"index.html"},
        {SHORTCUTS, L"Keyboard shortcuts", L"keyboard.html"},
        {LIMITS, L"Known limits", L"limits.html"},
        {PVSYNC, L"About pvsync", L"pvsync.html"},
    };
    Dialog dialog;
    dialog.programFolder = places.program;
    dialog.pageViewer = ProgramFolder() + L"\\HelpViewerRecorder.exe";
    dialog.script = [&](HWND window) {
        for (const Page& page : pages) {
            EXPECT_EQ(WindowText(GetDlgItem(window, page.button)), page.text);
            EXPECT_TRUE(ShowsWholeText(GetDlgItem(window, page.button), page.text));
            Click(window, page.button);
        }
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), Dialog::LEFT_OPEN);
    // Each press started a viewer of its own; they may end in any order.
    std::vector<std::wstring> opened = viewer.Opened(std::size(pages));
    ASSERT_EQ(opened.size(), std::size(pages));
    std::vector<std::wstring> openedPages, wanted;
    for (const std::wstring& line : opened) {
        const size_t topic = line.find(L"::/");
        ASSERT_NE(topic, std::wstring::npos) << std::string(line.begin(), line.end());
        EXPECT_EQ(Canonical(line.substr(0, topic)), Canonical(file));
        openedPages.push_back(line.substr(topic + 3));
    }
    // The pages are in the built manual.
    const std::string built = ReadBytes(ProgramFolder() + L"\\vantry.chm");
    for (const Page& page : pages) {
        wanted.push_back(page.page);
        EXPECT_NE(built.find("/" + std::string(page.page.begin(), page.page.end())), std::string::npos);
    }
    std::sort(openedPages.begin(), openedPages.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(openedPages, wanted);
}

TEST(HelpDlg, WithoutAHelpFileEachButtonSaysWhereItLooked) {
    struct Case {
        const char* name;
        int button;
        int result;
    };
    for (const Case& c : {Case{"Help and Tutorial ends the dialog after", HELP_AND_TUTORIAL, 1},
                          Case{"a page button leaves it open", LIMITS, Dialog::LEFT_OPEN}}) {
        SCOPED_TRACE(c.name);
        SearchPlaces places;
        ScopedCurrentFolder current(places.current);
        ModalAnswers answers;
        answers.Always(L"Help", [](HWND) {}).Then(L"PairVane", ModalAnswers::Press(IDOK));
        Dialog dialog;
        dialog.programFolder = places.program;
        dialog.pageViewer = ProgramFolder() + L"\\HelpViewerRecorder.exe";
        dialog.script = [&](HWND window) { Click(window, c.button); };
        EXPECT_EQ(dialog.BeginDialog(nullptr), c.result);
        EXPECT_EQ(answers.Left(), 0u);
        std::wstring said;
        for (const ModalAnswers::Seen& seen : answers.seen)
            if (seen.caption == L"PairVane")
                said += seen.text;
        EXPECT_NE(said.find(L"vantry.chm was not found"), std::wstring::npos);
        for (const std::wstring& folder :
             {places.program, places.program + L"\\PairVane", places.programFiles + L"\\PairVane"})
            EXPECT_NE(Lower(said).find(Lower(folder)), std::wstring::npos)
                << std::string(folder.begin(), folder.end());
        // The current folder is not searched, so it is not listed either.
        EXPECT_EQ(Lower(said).find(Lower(places.current)), std::wstring::npos);
    }
}

TEST(HelpDlg, TellsWhereTheProgramKeepsWhatItStores) {
    TempDir dir;
    const std::wstring local = dir / L"App Data\\Local";
    struct Case {
        const char* name;
        const wchar_t* localAppData;
    };
    for (const Case& c : {Case{"with LOCALAPPDATA", local.c_str()}, Case{"without it", nullptr}}) {
        SCOPED_TRACE(c.name);
        ScopedVariable variable(L"LOCALAPPDATA", c.localAppData);
        std::wstring text;
        bool sound = false;
        std::vector<std::wstring> cut;
        Dialog dialog;
        dialog.script = [&](HWND window) {
            HWND storage = GetDlgItem(window, STORAGE_TEXT);
            text = WindowText(storage);
            for (const std::wstring& line : Lines(text))
                if (!ShowsWholeText(storage, line))
                    cut.push_back(line);
            sound = LayoutIsSound(window);
        };
        dialog.BeginDialog(nullptr);
        EXPECT_TRUE(sound);
        EXPECT_TRUE(cut.empty()) << "a line cut: " << std::string(cut[0].begin(), cut[0].end());
        for (const wchar_t* place : {L".pvn", L"%LOCALAPPDATA%\\PairVane\\preferences.txt",
                                     L"%LOCALAPPDATA%\\PairVane\\History", L"\"PairVane Versions\""})
            EXPECT_NE(text.find(place), std::wstring::npos) << std::string(text.begin(), text.end());
        // The folder the variable names, when it names one.
        EXPECT_EQ(text.find(L"%LOCALAPPDATA% is " + local) != std::wstring::npos, c.localAppData != nullptr);
        EXPECT_EQ(text.find(L"%LOCALAPPDATA% is") != std::wstring::npos, c.localAppData != nullptr);
    }
}

class HelpThroughMainWindow : public MainWindowFixture {};

TEST_F(HelpThroughMainWindow, HelpAndTutorialOpensTheBuiltHelpFileBesideTheProgram) {
    RecordingViewer viewer;
    ASSERT_TRUE(viewer.registered);
    const std::wstring built = ProgramFolder() + L"\\vantry.chm";
    ASSERT_EQ(ReadBytes(built).substr(0, 4), CHM_BYTES) << "the build makes the help file beside the program";
    DialogAnswerer answerer(L"Help", L"Help and Tutorial");
    answerer.Arm();
    Command(ID_HELP);
    EXPECT_EQ(answerer.shown, 1);
    const std::vector<std::wstring> paths = viewer.Opened(1);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(Canonical(paths[0]), Canonical(built));
}

namespace {
BOOL CALLBACK AddViewerWindow(HWND window, LPARAM lParam) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (wcscmp(className, L"HH Parent") == 0)
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

// The top-level windows of the system's help viewer.
std::vector<HWND> ViewerWindows() {
    std::vector<HWND> windows;
    EnumWindows(AddViewerWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Closes every viewer and waits for its process: one left running would keep the test runner
// waiting on the output it inherited.
void CloseViewers() {
    for (HWND window : ViewerWindows()) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        Sys::UniqueKernelHandle handle(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process));
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (!handle)
            continue;
        if (WaitForSingleObject(handle.get(), 10000) != WAIT_OBJECT_0)
            TerminateProcess(handle.get(), 0);
        WaitForSingleObject(handle.get(), 10000);
    }
}
} // namespace

TEST_F(HelpThroughMainWindow, KeyboardShortcutsOpensTheBuiltHelpFileInTheSystemsViewer) {
    CloseViewers();
    DialogAnswerer press(L"Help", L"Keyboard shortcuts");
    // The dialog stays open after a page button: the user closes it.
    DialogAnswerer close(L"Help", L"(no such button)",
                         [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
    press.Arm();
    close.Arm();
    Command(ID_HELP);
    ASSERT_EQ(press.shown, 1);
    std::vector<HWND> viewers;
    EXPECT_TRUE(PumpUntil([&] {
        viewers = ViewerWindows();
        return !viewers.empty();
    }));
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(WindowText(viewers[0]), L"PairVane Help");
    CloseViewers();
}

TEST_F(HelpThroughMainWindow, TheSystemsViewerShowsTheBuiltHelpFile) {
    CloseViewers();
    DialogAnswerer answerer(L"Help", L"Help and Tutorial");
    answerer.Arm();
    Command(ID_HELP);
    ASSERT_EQ(answerer.shown, 1);
    std::vector<HWND> viewers;
    EXPECT_TRUE(PumpUntil([&] {
        viewers = ViewerWindows();
        return !viewers.empty();
    }));
    ASSERT_EQ(viewers.size(), 1u);
    // The viewer's caption is the help file's own title.
    EXPECT_EQ(WindowText(viewers[0]), L"PairVane Help");
    CloseViewers();
    EXPECT_TRUE(ViewerWindows().empty());
}
