// The real program started with a settings file on its command line, as the shell and users
// start it: the file's setup is shown, Alt+S saves it, and closing asks about changes.
#include "base/Version.h"
#include "tests/app/ProcessDriver.h"
#include "tests/settings/CustomSettings.h"
#include "tests/support/TempDir.h"

#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {
// Child ids of the main window.
constexpr int LEFT_DRIVE = 1000, LEFT_PATH = 1001, RIGHT_DRIVE = 1002, RIGHT_PATH = 1003;
// The drive choosers list C to Z as 0 to 23, so the entry for a plain folder follows at 24.
constexpr int FOLDER_INDEX = 24;

// Asks with WM_GETTEXT because GetWindowTextW cannot fetch the text of a control in another
// process. A text longer than 1023 characters would be cut.
std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    ProcessDriver::Ask(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

// A message box's message: its first static control with a text.
BOOL CALLBACK FirstText(HWND child, LPARAM lParam) {
    wchar_t name[32] = {}, text[512] = {};
    GetClassNameW(child, name, 32);
    GetWindowTextW(child, text, 512);
    // A static control without text, such as one that shows an icon, is passed over and the
    // enumeration goes on.
    if (_wcsicmp(name, L"Static") != 0 || !text[0])
        return TRUE;
    *reinterpret_cast<std::wstring*>(lParam) = text;
    // Ends the enumeration, so a later static control cannot replace the text found.
    return FALSE;
}

// The name is resolved against the current directory, so the tests have to run in the program's
// folder.
std::wstring ProgramPath() {
    wchar_t path[MAX_PATH] = {};
    GetFullPathNameW(L"PairVane.exe", MAX_PATH, path, nullptr);
    return path;
}

// P: by its label and serial, and a folder.
Settings SetupOnP(const wchar_t* leftPath) {
    Settings s = Custom();
    // The stored letter is F while the test expects P to be selected, so a program that went by
    // the letter alone would fail.
    s.leftDrive = Drive(L'F', L"BACKUP", L"NTFS", 0x1234);
    s.rightDrive = Drive(L'0', L"", L"", 0);
    wcscpy(s.leftPath, leftPath);
    wcscpy(s.rightPath, L"C:\\Users\\Public \u00e9");
    return s;
}

class CommandLineTest : public ::testing::Test {
protected:
    // Runs also after a failed ASSERT has left a test early, when the program may still be open.
    void TearDown() override { program.Kill(); }

    std::wstring Write(const std::wstring& relative, const wchar_t* leftPath = L"\\Photos") {
        const std::wstring path = dir / relative;
        EXPECT_TRUE(dir.WriteFile(relative, ""));
        // The settings replace the empty file written just before; an empty answer means that they
        // were written.
        EXPECT_EQ(L"", WriteSettingsFile(SetupOnP(leftPath), path.c_str()));
        return path;
    }

    // Starts the program and waits until its title reads so.
    bool StartShowing(const std::wstring& commandLine, const std::wstring& title) {
        program.Kill();
        if (!program.Start(commandLine))
            return false;
        // The window can be there before its title is, so both are awaited. On a timeout main
        // keeps the last window found, or null, and the caller can report its title.
        return ProcessDriver::WaitFor([&] {
            main = program.FindWindowOf(L"PAIRVANE");
            return main && TextOf(main) == title;
        });
    }

    HWND Child(int id) const { return GetDlgItem(main, id); }
    int Selected(int chooser) const { return int(ProcessDriver::Ask(Child(chooser), CB_GETCURSEL)); }

    // The message box with this caption, once it is there.
    HWND WaitForBox(const wchar_t* caption) {
        HWND box = nullptr;
        // The lambda stores each search result in box, so after a timeout box is null and callers
        // must check it.
        ProcessDriver::WaitFor([&] { return (box = program.FindWindowOf(nullptr, caption)) != nullptr; });
        return box;
    }
    static std::wstring Message(HWND box) {
        std::wstring text;
        EnumChildWindows(box, FirstText, reinterpret_cast<LPARAM>(&text));
        return text;
    }
    static void Answer(HWND box, int button) {
        // Posted, not sent: this returns before the program has dealt with the button, so callers
        // wait for the effect.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }

    // The exit code is asked for only once the process has ended; a crash or an exit with another
    // code counts as a failure.
    bool Exits() {
        return ProcessDriver::WaitFor([&] { return program.HasExited(); }) && program.ExitCode() == 0;
    }

    TempDir dir;
    ProcessDriver program;
    HWND main = nullptr;
};
} // namespace

TEST_F(CommandLineTest, EachFormOfTheCommandLineOpensTheFile) {
    struct Case {
        const char* what;
        std::wstring file;
        bool quoted;
        bool shellForm; // the program's own path first, as a file type's "open" gives it
    } cases[] = {
        {"quoted", L"Sets\\photos.backup.pvn", true, false},
        {"with blanks, unquoted", L"My Sets\\photos.pvn", false, false},
        {"with blanks and other scripts, quoted", L"S\u00e4tze \u65e5\u672c\\photos.pvn", true, false},
        {"from the shell", L"Shell Sets\\photos.pvn", true, true},
    };
    for (const Case& c : cases) {
        const std::wstring path = Write(c.file);
        // Unquoted, the blank in "My Sets" splits the path for an ordinary argument parser; the
        // program has to take it as one path all the same.
        std::wstring arguments = c.quoted ? L"\"" + path + L"\"" : path;
        std::wstring line =
            (c.shellForm ? L"\"" + ProgramPath() + L"\"" : std::wstring(L"PairVane.exe")) + L" " + arguments;
        // The title is the file name up to its first dot: "photos.backup.pvn" also shows as
        // "photos".
        ASSERT_TRUE(StartShowing(line, L"photos")) << c.what << ": title " << (main ? TextOf(main) : L"none");
        EXPECT_EQ(Selected(LEFT_DRIVE), L'P' - L'C') << c.what;
        EXPECT_EQ(Selected(RIGHT_DRIVE), FOLDER_INDEX) << c.what;
        EXPECT_EQ(TextOf(Child(LEFT_PATH)), L"\\Photos") << c.what;
        EXPECT_EQ(TextOf(Child(RIGHT_PATH)), L"C:\\Users\\Public \u00e9") << c.what;
        // Nothing changed: closing asks nothing.
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Exits()) << c.what;
    }
}

TEST_F(CommandLineTest, NoFileOrAnUnreadableOne) {
    // One character is no path.
    ASSERT_TRUE(StartShowing(L"PairVane.exe \"x\"", PV_PROGRAM_TITLE));
    // That no box comes cannot be waited for, so one gets half a second to appear.
    Sleep(500);
    EXPECT_EQ(program.FindWindowOf(nullptr, L"PairVane"), nullptr) << "a message box came";
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Exits());

    // Not StartShowing: the message box has to be answered before the title is awaited.
    ASSERT_TRUE(program.Start(L"PairVane.exe \"" + (dir / L"missing.pvn") + L"\""));
    HWND box = WaitForBox(L"PairVane");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Message(box), L"The file couldn't be read");
    Answer(box, IDOK);
    // Sets main anew, since it still holds the window of the process that ended above.
    ASSERT_TRUE(ProcessDriver::WaitFor([&] {
        main = program.FindWindowOf(L"PAIRVANE");
        return main && TextOf(main) == PV_PROGRAM_TITLE;
    }));
    EXPECT_EQ(TextOf(Child(RIGHT_PATH)), L"Users");
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Exits());
}

TEST_F(CommandLineTest, AltSSavesAndClosingAsksAboutChanges) {
    const std::wstring path = Write(L"Sets\\photos.pvn");
    const std::wstring line = L"PairVane.exe \"" + path + L"\"";
    // Reads the file from disk at each call, so the checks see what was really saved and not what
    // the window shows.
    auto savedLeftPath = [&] {
        Settings s;
        ReadSettingsFile(s, path.c_str());
        return std::wstring(s.leftPath);
    };
    ASSERT_TRUE(StartShowing(line, L"photos"));
    ProcessDriver::Ask(Child(LEFT_PATH), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\\Changed"));
    // Checked without waiting: an edit box reports the change to its parent while it handles
    // WM_SETTEXT.
    EXPECT_EQ(TextOf(main), L"photos*");

    // Cancel keeps the program and the change.
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND question = WaitForBox(L"Program");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(Message(question), L"Would you like to save the current file?");
    Answer(question, IDCANCEL);
    // Until the box is gone Cancel may not have been handled, and the checks below would pass too
    // early.
    ASSERT_TRUE(ProcessDriver::WaitFor([&] { return !IsWindow(question); }));
    EXPECT_FALSE(program.HasExited());
    EXPECT_EQ(TextOf(Child(LEFT_PATH)), L"\\Changed");

    // Alt+S typed on the keyboard, into the program's window.
    SetForegroundWindow(main);
    // SendInput types into whichever window is in front, and Windows may refuse
    // SetForegroundWindow, so the keys wait for this.
    ASSERT_TRUE(ProcessDriver::WaitFor([&] { return GetForegroundWindow() == main; }));
    INPUT keys[4] = {};
    // Alt goes down first and comes up last, so that S is pressed while it is held.
    const WORD sequence[4][2] = {{VK_MENU, 0}, {'S', 0}, {'S', KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = sequence[i][0];
        keys[i].ki.dwFlags = sequence[i][1];
    }
    ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
    // The star leaves the title once the save is done; only then is the file worth reading.
    ASSERT_TRUE(ProcessDriver::WaitFor([&] { return TextOf(main) == L"photos"; }));
    EXPECT_EQ(savedLeftPath(), L"\\Changed");

    // No closes without saving.
    ProcessDriver::Ask(Child(LEFT_PATH), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\\Not saved"));
    PostMessageW(main, WM_CLOSE, 0, 0);
    question = WaitForBox(L"Program");
    ASSERT_NE(question, nullptr);
    Answer(question, IDNO);
    EXPECT_TRUE(Exits());
    // Still the text saved with Alt+S. The process has ended, so no late write can follow this
    // check.
    EXPECT_EQ(savedLeftPath(), L"\\Changed");

    // Yes saves, then closes.
    ASSERT_TRUE(StartShowing(line, L"photos"));
    ProcessDriver::Ask(Child(LEFT_PATH), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\\Saved on closing"));
    PostMessageW(main, WM_CLOSE, 0, 0);
    question = WaitForBox(L"Program");
    ASSERT_NE(question, nullptr);
    Answer(question, IDYES);
    // The file is read only after the exit, when the save that Yes asked for must be complete.
    EXPECT_TRUE(Exits());
    EXPECT_EQ(savedLeftPath(), L"\\Saved on closing");
}
