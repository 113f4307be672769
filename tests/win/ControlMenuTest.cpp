// The right-click menu of a drawn control through its real window: the items per colour scheme,
// the colour dialog and the schemes, and saving through the real save dialog in each format, with
// the messages for another extension and for a disk that is full.
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"
#include "tests/win/ModalDriver.h"
#include "tests/win/RecordingParent.h"
#include "tests/win/WindowTestSupport.h"
#include "win/ColorDisplay.h"
#include "win/ProgressBar.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using WinTest::MenuEntry;
using WinTest::ModalDriver;

namespace {

const int controlId = 1003;

std::vector<std::wstring> Captions(const std::vector<MenuEntry>& entries) {
    std::vector<std::wstring> captions;
    for (const MenuEntry& e : entries)
        captions.push_back(e.caption);
    return captions;
}

class ControlMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(
            bar.Create(0, L"Copying 40%", WS_CHILD | WS_VISIBLE, 10, 10, 240, 30, parent.hwnd, controlId),
            nullptr);
        bar.position = 40;
    }

    void RightClick() {
        SendMessageW(bar.hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 10));
        WinTest::Pump();
    }
    // Opens the menu and reads it; the menu is closed without a choice.
    std::vector<MenuEntry> ReadMenu() {
        std::vector<MenuEntry> entries;
        ModalDriver menu(WinTest::IsPopupMenu, [&](HWND window) {
            entries = WinTest::MenuEntries(window);
            EndMenu();
        });
        menu.Arm();
        RightClick();
        EXPECT_EQ(1, menu.acted);
        return entries;
    }
    // Opens the menu and picks the command with the keyboard; answer acts on the dialog it opens.
    void Choose(UINT command, const wchar_t* dialog = nullptr, std::function<void(HWND)> answer = {}) {
        ModalDriver menu(WinTest::IsPopupMenu,
                         [&](HWND window) { WinTest::ChooseMenuItem(window, command); });
        ModalDriver answering(WinTest::DialogCalled(dialog ? dialog : L""), std::move(answer));
        menu.Arm();
        if (dialog)
            answering.Arm();
        RightClick();
        ASSERT_EQ(1, menu.acted);
        if (dialog) {
            ASSERT_EQ(1, answering.acted) << "the dialog did not show";
        }
    }
    // Saves through the menu's "Save" and the save dialog under that path; the messages shown.
    std::vector<WinTest::MessageBoxWatcher::Box> SaveAs(const std::wstring& path) {
        WinTest::MessageBoxWatcher boxes;
        Choose(Win::Control::CommandSave, L"Save", [path](HWND dialog) {
            // The name box of the explorer-style dialog is a combo box; older layouts have an edit.
            SetDlgItemTextW(dialog, cmb13, path.c_str());
            SetDlgItemTextW(dialog, edt1, path.c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        WinTest::Pump();
        // The watcher sees the save dialog too.
        std::vector<WinTest::MessageBoxWatcher::Box> messages;
        for (const auto& box : boxes.boxes) {
            if (box.caption != L"Save")
                messages.push_back(box);
        }
        return messages;
    }

    RecordingParent parent{400, 200};
    Win::ProgressBar bar;
};

} // namespace

TEST_F(ControlMenu, RightClickListsTheItemsInOrderForEachScheme) {
    const std::vector<std::wstring> head = {L"Save", L"Copy", L"Print", L"-"};
    const std::vector<std::wstring> tail = {L"-", L"Background Color", L"Text Color", L"Line Color",
                                            L"Subgrid Color"};
    struct Case {
        int scheme;
        std::vector<std::wstring> schemes;
        std::vector<UINT> ids;
    };
    const std::vector<Case> cases = {
        {0, {L"Show in Black and White", L"Show in Dark Colors"}, {112, 113}},
        {1, {L"Show in Color", L"Show in Dark Colors"}, {111, 113}},
        {2, {L"Show in Color", L"Show in Black and White"}, {111, 112}},
        {7, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        bar.SetColorMode(c.scheme);
        std::vector<std::wstring> expected = head;
        expected.insert(expected.end(), c.schemes.begin(), c.schemes.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        std::vector<UINT> ids = {101, 104, 105, 0};
        ids.insert(ids.end(), c.ids.begin(), c.ids.end());
        ids.insert(ids.end(), {0, 119, 120, 121, 125});

        parent.events.clear();
        const std::vector<MenuEntry> entries = ReadMenu();
        EXPECT_EQ(expected, Captions(entries));
        std::vector<UINT> seen;
        for (const MenuEntry& e : entries)
            seen.push_back(e.id);
        EXPECT_EQ(ids, seen);
        // The parent heard of the right click before the menu opened.
        EXPECT_EQ(std::vector<int>{2}, parent.Codes(controlId));
    }
}

TEST_F(ControlMenu, ADisabledControlOpensNoMenu) {
    EnableWindow(bar.hwnd, FALSE);
    ModalDriver menu(WinTest::IsPopupMenu, [](HWND) { EndMenu(); });
    menu.Arm(5);
    RightClick();
    for (int i = 0; i < 10; ++i) {
        Sleep(10);
        WinTest::Pump();
    }
    EXPECT_EQ(0, menu.acted);
}

TEST_F(ControlMenu, ChosenColourIsCurrentAndTheSchemesBringBackTheirOwn) {
    const COLORREF schemeBack = bar.schemeBackColor;
    bar.backColor = RGB(200, 100, 50);
    bool fullOpen = false;
    COLORREF shown = 0;
    Choose(Win::Control::CommandBackColor, L"Color", [&](HWND dialog) {
        // The dialog opens full, on the current colour.
        fullOpen = IsWindowVisible(GetDlgItem(dialog, 706)) != 0;
        shown = RGB(GetDlgItemInt(dialog, 706, nullptr, FALSE), GetDlgItemInt(dialog, 707, nullptr, FALSE),
                    GetDlgItemInt(dialog, 708, nullptr, FALSE));
        // The red, green and blue boxes of the full colour dialog.
        SetDlgItemInt(dialog, 706, 10, FALSE);
        SetDlgItemInt(dialog, 707, 20, FALSE);
        SetDlgItemInt(dialog, 708, 30, FALSE);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    WinTest::Pump();
    EXPECT_TRUE(fullOpen);
    EXPECT_EQ(RGB(200, 100, 50), shown);
    EXPECT_EQ(RGB(10, 20, 30), bar.backColor);
    EXPECT_EQ(schemeBack, bar.schemeBackColor) << "the scheme copy keeps its colour";

    Choose(Win::Control::CommandShowInBlackAndWhite);
    WinTest::Pump();
    EXPECT_EQ(1, bar.colorMode);
    EXPECT_EQ(RGB(255, 255, 255), bar.backColor);
    EXPECT_EQ(RGB(0, 0, 0), bar.textColor);

    Choose(Win::Control::CommandShowInColor);
    WinTest::Pump();
    EXPECT_EQ(0, bar.colorMode);
    EXPECT_EQ(schemeBack, bar.backColor) << "scheme 0 brings back the copy, not the chosen colour";

    // A cancelled colour dialog changes nothing.
    const COLORREF text = bar.textColor;
    Choose(Win::Control::CommandTextColor, L"Color", [](HWND dialog) {
        SetDlgItemInt(dialog, 706, 99, FALSE);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    WinTest::Pump();
    EXPECT_EQ(text, bar.textColor);
}

TEST_F(ControlMenu, CopyLeavesAMetafileOnTheClipboard) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    Choose(Win::Control::CommandCopy);
    WinTest::Pump();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    HENHMETAFILE copied = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ENHMETAHEADER header = {};
    EXPECT_TRUE(copied && GetEnhMetaFileHeader(copied, sizeof header, &header));
    CloseClipboard();
    EXPECT_GT(header.nRecords, 2u);
}

TEST_F(ControlMenu, SavesByTheExtensionInLowerCase) {
    TempDir dir;
    EXPECT_TRUE(SaveAs(dir / L"picture.BMP").empty());
    const std::string bmp = ReadBytes(dir / L"picture.BMP");
    ASSERT_EQ(54u + 240 * 30 * 4, bmp.size());
    EXPECT_EQ("BM", bmp.substr(0, 2));

    EXPECT_TRUE(SaveAs(dir / L"picture.Emf").empty());
    const std::string emf = ReadBytes(dir / L"picture.Emf");
    ASSERT_GT(emf.size(), 88u);
    EXPECT_EQ(std::string(" EMF"), emf.substr(40, 4)) << "the metafile header's signature";

    EXPECT_TRUE(SaveAs(dir / L"picture.pdf").empty());
    EXPECT_EQ("%PDF-1.4", ReadBytes(dir / L"picture.pdf").substr(0, 8));

    const auto boxes = SaveAs(dir / L"picture.gif");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"Win::Control", boxes[0].caption);
    EXPECT_EQ(L"Format not supported", boxes[0].text);
    EXPECT_FALSE(dir.Exists(L"picture.gif"));
}

// The save dialog offers the three formats, PDF chosen; a PDF saved through it is titled by the
// name the user chose, not by the temporary file it is written to first.
TEST_F(ControlMenu, TheSaveDialogListsItsThreeTypesAndThePdfKeepsTheChosenName) {
    std::vector<std::wstring> types;
    int chosen = -1;
    Choose(Win::Control::CommandSave, L"Save", [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, cmb1);
        const int count = int(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t type[128] = {};
            if (SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(i), 0) < 128)
                SendMessageW(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(type));
            types.push_back(type);
        }
        chosen = int(SendMessageW(list, CB_GETCURSEL, 0, 0));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(types, (std::vector<std::wstring>{L"Bitmap (*.bmp)", L"Enhanced Metafile (*.emf)",
                                                L"Adobe PDF (*.pdf)"}));
    EXPECT_EQ(chosen, 2);

    TempDir dir;
    EXPECT_TRUE(SaveAs(dir / L"Quarter \u00e9tat.v2.pdf").empty());
    const std::string pdf = ReadBytes(dir / L"Quarter \u00e9tat.v2.pdf");
    // The title as UTF-16 after the byte-order mark, in a hexadecimal string: "Quarter état".
    std::string title = "/Title <feff";
    for (wchar_t c : std::wstring(L"Quarter \u00e9tat")) {
        char unit[8];
        snprintf(unit, sizeof unit, "%04x", unsigned(c));
        title += unit;
    }
    title += ">";
    EXPECT_NE(pdf.find(title), std::string::npos) << pdf.substr(0, 400);
    EXPECT_EQ(EntryNames(dir.Path()).size(), 1u) << "no temporary file is left";
}

TEST_F(ControlMenu, ASaveOntoAFullDiskTellsTheFormatThatFailed) {
    SmallDiskFolder disk(L"T:\\menu_full");
    if (!disk.Enter())
        GTEST_SKIP() << "T: is not a small disk here";
    struct Case {
        const wchar_t* name;
        const wchar_t* message;
    };
    const Case cases[] = {Case{L"picture.bmp", L"Unable to save BMP file"},
                          Case{L"picture.emf", L"Unable to save EMF file"},
                          Case{L"picture.pdf", L"Unable to save PDF file"}};
    // Each save replaces an earlier picture the user chose to overwrite.
    for (const Case& c : cases)
        ASSERT_TRUE(WriteBytes(disk / c.name, "the earlier picture"));
    const unsigned long long free = FreeBytes();
    ASSERT_TRUE(WriteBytes(disk / L"filler", std::string(size_t(free), 'f')));
    ASSERT_EQ(0u, FreeBytes());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message);
        const auto boxes = SaveAs(disk / c.name);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(L"Win::Control", boxes[0].caption);
        EXPECT_EQ(c.message, boxes[0].text);
        EXPECT_TRUE(IsWindow(bar.hwnd));
        EXPECT_EQ("the earlier picture", ReadBytes(disk / c.name))
            << "a failed save keeps the file it was to replace";
    }
    // Nothing of the failed saves is left beside them.
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((disk / L"*").c_str(), &entry);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    int files = 0;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++files;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    EXPECT_EQ(4, files);
}
