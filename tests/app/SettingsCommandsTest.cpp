// The settings-file commands in a real main window: New, Open, Save and Save As with their
// dialogs and questions, the title, what an opened file shows, dropped files and closing.
#include "base/Version.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ModalAnswers.h"
#include "tests/settings/CustomSettings.h"
#include "tests/support/HeldFile.h"
#include "tests/support/MissingDrive.h"

#include "fs/Volume.h"
#include "settings/SettingsFile.h"

#include <cstring>
#include <cwchar>

namespace {
const wchar_t* const NEW_QUESTION = L"Would you like to save the current file before creating a new one?";
const wchar_t* const OPEN_QUESTION = L"Would you like to save the current file before opening another one?";
const wchar_t* const CLOSE_QUESTION = L"Would you like to save the current file?";
const wchar_t* const OPEN_DIALOG = L"Open a Pair Vane file";
const wchar_t* const SAVE_DIALOG = L"Save a Pair Vane file";
const wchar_t* const FILE_SYSTEM_WARNING =
    L"It is strongly recommended that both storage devices have the NTFS format. Using storage "
    L"devices with different formats may result in future problems with file timestamps.  \r\n\r\n"
    L"USB devices can be formatted to NTFS using the context menu in Windows Explorer.\r\n\r\n"
    L"Do you want to continue?";

DriveInfo Saved(wchar_t letter, const wchar_t* label, uint32_t serial) {
    DriveInfo drive = ClearedDrive(letter);
    wcsncpy(drive.volumeLabel, label, 259);
    drive.serialNumber = serial;
    return drive;
}

// The record the drive gives now, as choosing it in a chooser takes it.
DriveInfo Real(wchar_t letter) {
    DriveInfo drive = ClearedDrive(letter);
    QueryDrive(drive);
    return drive;
}

int IndexOf(wchar_t letter) {
    return letter - L'C';
}

// A folder of one test on the drive P:, removed with what it holds when the test ends.
struct FolderOnP {
    const std::wstring name;
    const bool made;
    explicit FolderOnP(const wchar_t* stem)
        : name(stem + std::to_wstring(GetCurrentProcessId())),
          made(CreateDirectoryW((L"P:\\" + name).c_str(), nullptr) != 0) {}
    ~FolderOnP() { RemoveTree(L"P:\\" + name); }
};

// The header of a drop (DROPFILES of shlobj.h, whose other names clash with the program's).
struct DropHeader {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};

// A drop of these files, as the shell hands it to the window; the window frees it.
HDROP MakeDrop(const std::vector<std::wstring>& files) {
    size_t units = 1;
    for (const std::wstring& f : files)
        units += f.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DropHeader) + units * sizeof(wchar_t));
    auto* drop = static_cast<DropHeader*>(GlobalLock(memory));
    drop->pFiles = sizeof(DropHeader);
    drop->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& f : files) {
        wmemcpy(names, f.c_str(), f.size() + 1);
        names += f.size() + 1;
    }
    *names = 0;
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class SettingsCommandsTest : public MainWindowFixture {
protected:
    TempDir dir;

    std::wstring Write(const std::wstring& name, const Settings& s) {
        const std::wstring path = dir / name;
        EXPECT_EQ(L"", WriteSettingsFile(s, path.c_str()));
        return path;
    }

    // Two folder sides: both have no file system, so no warning comes with Save As.
    static Settings FolderSetup(const std::wstring& left, const std::wstring& right) {
        Settings s;
        s.leftDrive = s.rightDrive = ClearedDrive(FOLDER_LETTER);
        wcscpy(s.leftPath, left.c_str());
        wcscpy(s.rightPath, right.c_str());
        return s;
    }

    void TypeLeftPath(const std::wstring& text) {
        SetWindowTextW(window.leftPath.hwnd, text.c_str());
        Pump();
    }

    Settings ReadBack(const std::wstring& path) {
        Settings s;
        EXPECT_EQ(L"", ReadSettingsFile(s, path.c_str()));
        return s;
    }

    bool ShowsDefaults() {
        return window.leftDrive.GetSelectedIndex() == IndexOf(L'E') &&
               window.rightDrive.GetSelectedIndex() == IndexOf(L'C') && window.leftPath.GetText().empty() &&
               window.rightPath.GetText() == L"Users";
    }

    void Close() {
        SendMessageW(window.hwnd, WM_CLOSE, 0, 0);
        Pump();
    }
};
} // namespace

TEST_F(SettingsCommandsTest, TheTitleNamesTheFileAndMarksWhatClosingWouldAskAbout) {
    ModalAnswers answers;
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE);
    UseFolders(dir / L"a", dir / L"b");
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE L"*");
    EXPECT_TRUE(window.HasUnsavedChanges());

    answers.Then(SAVE_DIALOG, ModalAnswers::ChooseFile(dir / L"photos.backup.pvn"));
    Command(ID_SAVE_AS);
    ASSERT_EQ(answers.Left(), 0u);
    ASSERT_TRUE(dir.Exists(L"photos.backup.pvn"));
    EXPECT_EQ(Title(), L"photos");
    EXPECT_EQ(window.difference.engine.filePath, dir / L"photos.backup.pvn");

    TypeLeftPath(dir / L"c");
    EXPECT_EQ(Title(), L"photos*");
    Command(ID_SAVE);
    EXPECT_EQ(Title(), L"photos");
    EXPECT_EQ(ReadBack(dir / L"photos.backup.pvn").leftPath, dir / L"c");

    // New shows the defaults: nothing to lose, so no mark and no question on closing.
    TypeLeftPath(dir / L"d");
    answers.Then(L"PairVane", ModalAnswers::Press(IDNO));
    Command(ID_NEW);
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE);
    EXPECT_FALSE(window.HasUnsavedChanges());
    EXPECT_TRUE(ShowsDefaults());
    // An untitled setup typed back to the defaults is a new setup again.
    TypeLeftPath(L"x");
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE L"*");
    TypeLeftPath(L"");
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE);
    for (const ModalAnswers::Seen& s : answers.seen)
        EXPECT_TRUE(s.expected) << s.caption;
}

TEST_F(SettingsCommandsTest, AFileShowsItsDrivesPathsAndMethod) {
    // A result on screen first, so that opening has something to discard.
    TwoFolders f;
    ASSERT_TRUE(f.left.WriteFile(L"a.txt", "a"));
    UseFolders(f.left.Path(), f.right.Path());
    ASSERT_TRUE(Compare(ID_BOTH_EQUAL));
    ASSERT_TRUE(SyncEnabled());
    {
        ModalAnswers answers;
        answers.Then(L"PairVane", ModalAnswers::Press(IDNO));
        window.OpenSettings(Write(L"first.pvn", FolderSetup(L"C:\\x", L"C:\\y")).c_str());
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_EQ(answers.seen[0].text, OPEN_QUESTION);
    }
    EXPECT_FALSE(SyncEnabled());
    EXPECT_TRUE(window.difference.model.rows.empty());

    struct Case {
        const char* what;
        DriveInfo left, right;
        int leftIndex, rightIndex;
    } cases[] = {
        {"label and serial find P and Q", Saved(L'F', L"BACKUP", 0x1234), Saved(L'G', L"BACKUP", 0x5678),
         IndexOf(L'P'), IndexOf(L'Q')},
        {"without a label, or without a drive of that label, the letter", Saved(L'R', L"", 0),
         Saved(L'S', L"NO SUCH", 0x1234), IndexOf(L'R'), IndexOf(L'S')},
        {"a folder side shows the folder entry", ClearedDrive(FOLDER_LETTER), Saved(L'P', L"", 0),
         FOLDER_INDEX, IndexOf(L'P')},
    };
    bool content = false;
    for (const Case& c : cases) {
        ModalAnswers answers;
        Settings s = Custom();
        s.compareContent = content = !content;
        s.leftDrive = c.left;
        s.rightDrive = c.right;
        wcscpy(s.leftPath, L"C:\\Left side \u00e9");
        const std::wstring path = Write(L"setup.one.pvn", s);
        window.OpenSettings(path.c_str());
        EXPECT_TRUE(answers.seen.empty()) << c.what;
        EXPECT_EQ(window.leftDrive.GetSelectedIndex(), c.leftIndex) << c.what;
        EXPECT_EQ(window.rightDrive.GetSelectedIndex(), c.rightIndex) << c.what;
        EXPECT_EQ(window.leftPath.GetText(), L"C:\\Left side \u00e9") << c.what;
        EXPECT_EQ(window.rightPath.GetText(), s.rightPath) << c.what;
        EXPECT_EQ(PairVane::IsButtonChecked(window.optionsBar, ID_COMPARE_CONTENT), content) << c.what;
        EXPECT_EQ(PairVane::IsButtonChecked(window.optionsBar, ID_COMPARE_TIME), !content) << c.what;
        EXPECT_EQ(window.difference.engine.settings.excludeFolder, s.excludeFolder) << c.what;
        EXPECT_EQ(Title(), L"setup") << c.what;
        EXPECT_EQ(window.difference.engine.filePath, path) << c.what;
        EXPECT_FALSE(window.HasUnsavedChanges()) << c.what;
        EXPECT_FALSE(SyncEnabled()) << c.what;
    }

    // A letter no chooser lists leaves the chooser as it was.
    Settings s = FolderSetup(L"C:\\x", L"C:\\y");
    s.leftDrive = Saved(L'A', L"", 0);
    window.leftDrive.SetSelectedIndex(IndexOf(L'K'));
    window.OpenSettings(Write(L"floppy.pvn", s).c_str());
    EXPECT_EQ(window.leftDrive.GetSelectedIndex(), IndexOf(L'K'));
    EXPECT_EQ(window.rightDrive.GetSelectedIndex(), FOLDER_INDEX);
}

TEST_F(SettingsCommandsTest, TheOpenDialogChoosesTheFileOrLeavesTheSetupShown) {
    const std::wstring path = Write(L"chosen.pvn", FolderSetup(L"C:\\chosen", L"C:\\other"));
    ModalAnswers answers;
    std::wstring filterShown;
    bool readOnlyBoxShown = true;
    answers.Then(OPEN_DIALOG, [&](HWND dialog) {
        wchar_t text[128] = {};
        SendDlgItemMessageW(dialog, 0x470 /* cmb1, the file types */, CB_GETLBTEXT, 0,
                            reinterpret_cast<LPARAM>(text));
        filterShown = text;
        readOnlyBoxShown = IsWindowVisible(GetDlgItem(dialog, 0x410 /* chx1 */)) != FALSE;
        ModalAnswers::ChooseFile(path)(dialog);
    });
    Command(ID_OPEN);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(filterShown, L"PairVane Files (*.pvn)");
    EXPECT_FALSE(readOnlyBoxShown);
    EXPECT_EQ(Title(), L"chosen");
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\chosen");

    // Cancelled: the setup of the file is shown again, without what was typed (the user declined
    // to save it).
    TypeLeftPath(L"C:\\typed");
    answers.Then(L"PairVane", ModalAnswers::Press(IDNO)).Then(OPEN_DIALOG, ModalAnswers::Press(IDCANCEL));
    Command(ID_OPEN);
    EXPECT_EQ(answers.Left(), 0u);
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\chosen");
    EXPECT_EQ(Title(), L"chosen");
    EXPECT_FALSE(SyncEnabled());
    for (const ModalAnswers::Seen& s : answers.seen)
        EXPECT_TRUE(s.expected) << s.caption;
}

TEST_F(SettingsCommandsTest, NewAndOpenAskBeforeChangesAreLost) {
    ModalAnswers answers;
    const std::wstring other = Write(L"other.pvn", FolderSetup(L"C:\\other", L"C:\\y"));
    UseFolders(L"C:\\typed", L"C:\\y");

    answers.Then(L"PairVane", ModalAnswers::Press(IDCANCEL));
    Command(ID_NEW);
    ASSERT_EQ(answers.seen.size(), 1u);
    const ModalAnswers::Seen& question = answers.seen[0];
    EXPECT_EQ(question.text, NEW_QUESTION);
    EXPECT_TRUE(question.yes && question.no && question.cancel);
    EXPECT_EQ(question.icon, LoadIconW(nullptr, IDI_WARNING));
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\typed");

    answers.Then(L"PairVane", ModalAnswers::Press(IDNO));
    Command(ID_NEW);
    EXPECT_TRUE(ShowsDefaults());

    // Yes on an untitled setup is Save As; cancelling its dialog keeps the setup and opens nothing.
    UseFolders(L"C:\\typed", L"C:\\y");
    answers.Then(L"PairVane", ModalAnswers::Press(IDYES)).Then(SAVE_DIALOG, ModalAnswers::Press(IDCANCEL));
    window.OpenSettings(other.c_str());
    EXPECT_EQ(answers.Left(), 0u);
    EXPECT_EQ(answers.seen[2].text, OPEN_QUESTION);
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\typed");
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE L"*");

    answers.Then(L"PairVane", ModalAnswers::Press(IDNO));
    window.OpenSettings(other.c_str());
    EXPECT_EQ(Title(), L"other");

    // Yes with a file saves into it, then goes on.
    TypeLeftPath(L"C:\\changed");
    answers.Then(L"PairVane", ModalAnswers::Press(IDYES));
    Command(ID_NEW);
    EXPECT_TRUE(ShowsDefaults());
    EXPECT_STREQ(ReadBack(other).leftPath, L"C:\\changed");

    // Nothing to lose: no question.
    const size_t before = answers.seen.size();
    Command(ID_NEW);
    window.OpenSettings(other.c_str());
    EXPECT_EQ(answers.seen.size(), before);
    for (const ModalAnswers::Seen& s : answers.seen)
        EXPECT_TRUE(s.expected) << s.caption;
}

TEST_F(SettingsCommandsTest, SaveWritesAnOpenedFileBackByteForByte) {
    Settings s = Custom();
    s.leftDrive = Real(L'P');
    s.rightDrive = Real(L'S');
    wcscpy(s.leftPath, L"\\Photos\\2024 \u65e5\u672c");
    wcscpy(s.rightPath, std::wstring(511, L'r').c_str());
    ASSERT_STRNE(s.leftDrive.fileSystem, L"");
    const std::wstring path = Write(L"photos.pvn", s);
    const std::string bytes = dir.ReadFile(L"photos.pvn");
    window.OpenSettings(path.c_str());
    ASSERT_EQ(Title(), L"photos");
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    Command(ID_SAVE);
    EXPECT_TRUE(dir.ReadFile(L"photos.pvn") == bytes);
    EXPECT_EQ(Title(), L"photos");
}

TEST_F(SettingsCommandsTest, SaveAsWarnsWhenTheFileSystemsDiffer) {
    ModalAnswers answers;
    ASSERT_STRNE(Real(L'P').fileSystem, L"");
    window.leftDrive.SetSelectedIndex(IndexOf(L'P'));
    window.rightDrive.SetSelectedIndex(FOLDER_INDEX);
    TypeLeftPath(L"\\Photos");

    answers.Then(L"PairVane", ModalAnswers::Press(IDNO));
    Command(ID_SAVE_AS);
    ASSERT_EQ(answers.seen.size(), 1u);
    const ModalAnswers::Seen& warning = answers.seen[0];
    EXPECT_EQ(warning.text, FILE_SYSTEM_WARNING);
    EXPECT_TRUE(warning.yes && warning.no && !warning.cancel);
    EXPECT_EQ(warning.icon, LoadIconW(nullptr, IDI_QUESTION));
    EXPECT_EQ(Title(), PV_PROGRAM_TITLE L"*");

    answers.Then(L"PairVane", ModalAnswers::Press(IDYES))
        .Then(SAVE_DIALOG, ModalAnswers::ChooseFile(dir / L"mixed"));
    Command(ID_SAVE_AS);
    EXPECT_EQ(answers.Left(), 0u);
    // The dialog adds the extension.
    EXPECT_TRUE(dir.Exists(L"mixed.pvn"));
    EXPECT_EQ(Title(), L"mixed");

    // Two drives formatted alike pass without a question.
    window.rightDrive.SetSelectedIndex(IndexOf(L'Q'));
    ASSERT_STREQ(Real(L'P').fileSystem, Real(L'Q').fileSystem);
    answers.Then(SAVE_DIALOG, ModalAnswers::ChooseFile(dir / L"alike.pvn"));
    Command(ID_SAVE_AS);
    EXPECT_EQ(answers.Left(), 0u);
    EXPECT_EQ(ReadBack(dir / L"alike.pvn").rightDrive.serialNumber, 0x5678u);
    for (const ModalAnswers::Seen& s : answers.seen)
        EXPECT_TRUE(s.expected) << s.caption;
}

TEST_F(SettingsCommandsTest, AFileThatCannotBeReadShowsWhyAndTheDefaults) {
    const std::string good = WriteSettingsFile(Custom(), (dir / L"good.pvn").c_str()).empty()
                                 ? dir.ReadFile(L"good.pvn")
                                 : std::string();
    ASSERT_FALSE(good.empty());
    std::string version2 = good;
    version2[0] = 2;
    ASSERT_TRUE(dir.WriteFile(L"empty.pvn", ""));
    ASSERT_TRUE(dir.WriteFile(L"three.pvn", good.substr(0, 3)));
    ASSERT_TRUE(dir.WriteFile(L"version2.pvn", version2));
    ASSERT_TRUE(dir.MakeFolder(L"folder.pvn"));
    ASSERT_TRUE(dir.WriteFile(L"held.pvn", good));
    HeldFile held(dir / L"held.pvn");
    ASSERT_TRUE(held.IsHeld());
    const std::wstring longName = dir / (std::wstring(250, L'n') + L".pvn");

    struct Case {
        std::wstring path;
        const wchar_t* message;
    } cases[] = {
        {dir / L"empty.pvn", L"Unable to read version"},
        {dir / L"three.pvn", L"Unable to read version"},
        {dir / L"version2.pvn", L"The file is from a different version of Pair Vane"},
        {dir / L"folder.pvn", L"The file couldn't be read"},
        {dir / L"held.pvn", L"The file couldn't be read"},
        {dir / L"missing.pvn", L"The file couldn't be read"},
        {L"NUL", L"The file couldn't be read"},
        {longName, L"The file couldn't be read"},
    };
    for (const Case& c : cases) {
        window.OpenSettings(Write(L"before.pvn", FolderSetup(L"C:\\x", L"C:\\y")).c_str());
        ASSERT_EQ(Title(), L"before");
        ModalAnswers answers;
        answers.Then(L"PairVane", ModalAnswers::Press(IDOK));
        window.OpenSettings(c.path.c_str());
        ASSERT_EQ(answers.seen.size(), 1u) << c.message;
        EXPECT_EQ(answers.seen[0].text, c.message);
        EXPECT_TRUE(answers.seen[0].ok && !answers.seen[0].yes);
        EXPECT_EQ(answers.seen[0].icon, LoadIconW(nullptr, IDI_ERROR));
        EXPECT_EQ(Title(), PV_PROGRAM_TITLE) << c.message;
        EXPECT_TRUE(ShowsDefaults()) << c.message;
        EXPECT_FALSE(window.HasUnsavedChanges()) << c.message;
    }

    // A file cut inside a list keeps what came before the cut.
    Settings s = FolderSetup(L"C:\\kept", L"C:\\too");
    s.excludeFile = L"a#b";
    s.excludeExtension = L"tmp";
    Write(L"cut.pvn", s);
    // Into the pattern of the main folders, the third field from the end.
    const std::string bytes = dir.ReadFile(L"cut.pvn");
    ASSERT_TRUE(dir.WriteFile(L"cut.pvn", bytes.substr(0, bytes.size() - 300)));
    ModalAnswers answers;
    answers.Then(L"PairVane", ModalAnswers::Press(IDOK));
    window.OpenSettings((dir / L"cut.pvn").c_str());
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].text, L"Unable to read includeMainFolder");
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\kept");
    EXPECT_EQ(window.difference.engine.settings.excludeFile, L"a#b");
    EXPECT_STREQ(window.difference.engine.settings.includeFolder, L"*");
}

TEST_F(SettingsCommandsTest, AFileNamedRelativelyIsSavedWhereItWasFound) {
    Write(L"relative.pvn", FolderSetup(L"C:\\x", L"C:\\y"));
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.Path().c_str()));
    window.OpenSettings(L"relative.pvn");
    // A file dialog, for one, may move the current folder elsewhere.
    SetCurrentDirectoryW(before);
    EXPECT_EQ(window.difference.engine.filePath, dir / L"relative.pvn");
    TypeLeftPath(L"C:\\changed");
    Command(ID_SAVE);
    EXPECT_STREQ(ReadBack(dir / L"relative.pvn").leftPath, L"C:\\changed");
    EXPECT_EQ(GetFileAttributesW((std::wstring(before) + L"\\relative.pvn").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

TEST_F(SettingsCommandsTest, AFailedSaveKeepsTheOlderFileAndTheMark) {
    const std::wstring path = Write(L"kept.pvn", FolderSetup(L"C:\\x", L"C:\\y"));
    const std::string older = dir.ReadFile(L"kept.pvn");
    window.OpenSettings(path.c_str());
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    TypeLeftPath(L"C:\\changed");
    ModalAnswers answers;
    answers.Then(L"PairVane", ModalAnswers::Press(IDOK));
    Command(ID_SAVE);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].text, L"Unable to write file");
    EXPECT_EQ(answers.seen[0].icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_TRUE(dir.ReadFile(L"kept.pvn") == older);
    EXPECT_EQ(Title(), L"kept*");
    EXPECT_TRUE(window.HasUnsavedChanges());
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SettingsCommandsTest, ADropOpensTheFirstFileOnly) {
    EXPECT_TRUE(GetWindowLongW(window.hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    const std::wstring first = Write(L"first.pvn", FolderSetup(L"C:\\first", L"C:\\y"));
    const std::wstring second = Write(L"second.pvn", FolderSetup(L"C:\\second", L"C:\\y"));
    ModalAnswers answers;
    SendMessageW(window.hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({first, second})), 0);
    EXPECT_EQ(Title(), L"first");
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\first");

    // A path of three characters is no file to open.
    SendMessageW(window.hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\", second})), 0);
    EXPECT_EQ(Title(), L"first");

    // While a job runs the tree and the settings are the worker's: a drop opens nothing.
    window.SetBusy(true);
    SendMessageW(window.hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({second})), 0);
    window.SetBusy(false);
    EXPECT_EQ(Title(), L"first");
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\first");
    EXPECT_TRUE(answers.seen.empty());
}

TEST_F(SettingsCommandsTest, CloseAsksOnlyWhenChangesWouldBeLost) {
    ModalAnswers answers;
    UseFolders(L"C:\\typed", L"C:\\y");
    answers.Then(L"Program", ModalAnswers::Press(IDCANCEL));
    Close();
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].text, CLOSE_QUESTION);
    EXPECT_TRUE(answers.seen[0].yes && answers.seen[0].no && answers.seen[0].cancel);
    EXPECT_EQ(answers.seen[0].icon, LoadIconW(nullptr, IDI_WARNING));
    ASSERT_TRUE(IsWindow(window.hwnd));

    // Yes on an untitled setup whose Save As is cancelled keeps the window and the changes.
    answers.Then(L"Program", ModalAnswers::Press(IDYES)).Then(SAVE_DIALOG, ModalAnswers::Press(IDCANCEL));
    Close();
    EXPECT_EQ(answers.Left(), 0u);
    ASSERT_TRUE(IsWindow(window.hwnd));
    EXPECT_EQ(window.leftPath.GetText(), L"C:\\typed");

    // After New nothing is asked.
    answers.Then(L"PairVane", ModalAnswers::Press(IDNO));
    Command(ID_NEW);
    const size_t before = answers.seen.size();
    const HWND closed = window.hwnd;
    Close();
    EXPECT_EQ(answers.seen.size(), before);
    EXPECT_FALSE(IsWindow(closed));
    for (const ModalAnswers::Seen& s : answers.seen)
        EXPECT_TRUE(s.expected) << s.caption;
}

TEST_F(SettingsCommandsTest, CloseWithYesSavesTheFileFirst) {
    const std::wstring path = Write(L"closing.pvn", FolderSetup(L"C:\\x", L"C:\\y"));
    window.OpenSettings(path.c_str());
    TypeLeftPath(L"C:\\changed");
    ModalAnswers answers;
    answers.Then(L"Program", ModalAnswers::Press(IDYES));
    const HWND closed = window.hwnd;
    Close();
    EXPECT_EQ(answers.Left(), 0u);
    EXPECT_FALSE(IsWindow(closed));
    EXPECT_STREQ(ReadBack(path).leftPath, L"C:\\changed");
}

// A setup whose drive is not plugged in shows the saved letter, whose record is empty now. Save
// and Save As keep the saved record, so that the drive is found again by its label and serial when
// it comes back under another letter; a saved empty record would match whatever has the letter.
TEST_F(SettingsCommandsTest, ASavedDriveThatIsNotPluggedInKeepsItsRecordOnSave) {
    const wchar_t away = MissingDriveLetter();
    ASSERT_NE(away, 0);
    // A drive no letter has now: the record it was saved with.
    DriveInfo saved = Real(L'P');
    saved.letter = away;
    wcscpy(saved.volumeLabel, L"ROAMING");
    saved.serialNumber = 0x2612;
    Settings s = FolderSetup(L"", dir.Path());
    s.leftDrive = saved;
    wcscpy(s.leftPath, L"Photos");
    const std::wstring path = Write(L"roaming.pvn", s);
    auto isSaved = [&](const DriveInfo& drive) { return memcmp(&drive, &saved, sizeof drive) == 0; };

    ModalAnswers answers;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as saved with the drive" : "as saved without it");
        window.OpenSettings(path.c_str());
        ASSERT_EQ(window.leftDrive.GetSelectedIndex(), IndexOf(away));
        Command(ID_SAVE);
        EXPECT_TRUE(isSaved(ReadBack(path).leftDrive));
        EXPECT_EQ(Title(), L"roaming");
    }
    // Save As too, and a comparison in between (it reads the choosers as Save does).
    answers.Then(L"Storage Drive Error", ModalAnswers::Press(IDOK)); // the drive is not available
    Command(ID_BOTH_EQUAL);
    Pump();
    answers
        .Then(L"PairVane", ModalAnswers::Press(IDYES)) // the file systems differ
        .Then(SAVE_DIALOG, ModalAnswers::ChooseFile(dir / L"copy.pvn"));
    Command(ID_SAVE_AS);
    EXPECT_TRUE(isSaved(ReadBack(dir / L"copy.pvn").leftDrive));
    // Another letter chosen by the user is saved as chosen, with what that drive is.
    window.leftDrive.SetSelectedIndex(IndexOf(L'P'));
    Command(ID_SAVE);
    const DriveInfo chosen = ReadBack(dir / L"copy.pvn").leftDrive;
    EXPECT_EQ(chosen.letter, L'P');
    EXPECT_EQ(chosen.serialNumber, 0x1234u);

    // The kept record finds the drive again by its label and serial, whatever its letter: P: is
    // BACKUP 1234, saved here under the missing letter.
    saved = Real(L'P');
    saved.letter = away;
    s.leftDrive = saved;
    Write(L"roaming.pvn", s);
    window.OpenSettings(path.c_str());
    EXPECT_EQ(window.leftDrive.GetSelectedIndex(), IndexOf(L'P'));
    EXPECT_EQ(answers.Left(), 0u);
    for (const ModalAnswers::Seen& seen : answers.seen)
        EXPECT_TRUE(seen.expected) << seen.caption;
}

// The saved drive is not plugged in, and the drive at its saved letter has its name: it is
// chosen (the letter decides when label and serial find no drive), and the line above the tree
// says which drive that is, also after a comparison, until the user picks a drive.
TEST_F(SettingsCommandsTest, AnotherDriveOfTheSavedNameAtItsLetterIsSaidAboveTheTree) {
    const std::wstring notice = L"The saved drive BACKUP (1111-AAAA) is not plugged in; P: is another drive "
                                L"named BACKUP (0000-1234).";
    struct Case {
        const char* what;
        DriveInfo right;
        const wchar_t* said; // the notice line
    } cases[] = {
        {"another serial", Saved(L'P', L"BACKUP", 0x1111AAAA), notice.c_str()},
        {"the saved drive", Saved(L'P', L"BACKUP", 0x1234), L""},
        {"another name", Saved(L'P', L"HOLIDAY", 0x1111AAAA), L""},
    };
    TwoFolders f;
    const FolderOnP folder(L"pvnotice_");
    ASSERT_TRUE(folder.made);
    const std::wstring& onP = folder.name;
    auto Setup = [&](const DriveInfo& right) {
        Settings s = FolderSetup(f.left.Path(), L"");
        s.rightDrive = right;
        wcscpy(s.rightPath, onP.c_str());
        return Write(L"stick.pvn", s);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.OpenSettings(Setup(c.right).c_str());
        EXPECT_EQ(window.rightDrive.GetSelectedIndex(), IndexOf(L'P'));
        EXPECT_EQ(window.leftStatus.GetText(), c.said);
    }
    window.OpenSettings(Setup(Saved(L'P', L"BACKUP", 0x1111AAAA)).c_str());
    ASSERT_TRUE(Compare(ID_LEFT_LIKE_RIGHT));
    EXPECT_EQ(0u, window.leftStatus.GetText().find(notice));
    // A drive picked for the other side leaves this side's notice as it is.
    window.leftDrive.SetSelectedIndex(IndexOf(L'Q'));
    SendMessageW(window.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window.leftDrive.hwnd), CBN_SELCHANGE),
                 LPARAM(window.leftDrive.hwnd));
    Pump();
    EXPECT_EQ(window.leftStatus.GetText(), notice);
    window.rightDrive.SetSelectedIndex(IndexOf(L'Q'));
    SendMessageW(window.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window.rightDrive.hwnd), CBN_SELCHANGE),
                 LPARAM(window.rightDrive.hwnd));
    Pump();
    EXPECT_EQ(window.leftStatus.GetText(), L"");
}

// Opening such a setup and saving it, also after a comparison, keeps the saved drive's serial
// number in the file, so that a run of the setup still tells the two drives apart; only a drive
// the user picks in the chooser becomes the side's.
TEST_F(SettingsCommandsTest, SaveKeepsTheSavedDriveWhileAnotherOfItsNameHasTheLetter) {
    TwoFolders f;
    const FolderOnP folder(L"pvkeep_");
    ASSERT_TRUE(folder.made);
    const std::wstring& onP = folder.name;
    Settings s = FolderSetup(f.left.Path(), L"");
    s.rightDrive = Saved(L'P', L"BACKUP", 0x1111AAAA);
    wcscpy(s.rightPath, onP.c_str());
    const std::wstring path = Write(L"rotated.pvn", s);

    window.OpenSettings(path.c_str());
    ASSERT_NE(window.leftStatus.GetText(), L"");
    Command(ID_SAVE);
    EXPECT_EQ(ReadBack(path).rightDrive.serialNumber, 0x1111AAAAu);
    EXPECT_EQ(Title(), L"rotated");
    ASSERT_TRUE(Compare(ID_LEFT_LIKE_RIGHT));
    Command(ID_SAVE);
    EXPECT_EQ(ReadBack(path).rightDrive.serialNumber, 0x1111AAAAu);
    EXPECT_STREQ(ReadBack(path).rightDrive.volumeLabel, L"BACKUP");

    // Picked by the user, the drive at P: is the side's from then on.
    window.rightDrive.SetSelectedIndex(IndexOf(L'P'));
    SendMessageW(window.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window.rightDrive.hwnd), CBN_SELCHANGE),
                 LPARAM(window.rightDrive.hwnd));
    Pump();
    Command(ID_SAVE);
    EXPECT_EQ(ReadBack(path).rightDrive.serialNumber, 0x1234u);
}
