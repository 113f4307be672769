// The drive choosers' owner-drawn items, drawn by the real window into a picture through the draw
// request a chooser sends, and compared with the texts and colours a user must see: the label
// and file system, "NAME ERROR (...)" for a drive without a label, "Unavailable" for a letter
// with no drive, and the letter at the right.
#include "tests/app/MainWindowFixture.h"
#include "tests/cg/Canvas.h"
#include "tests/support/MissingDrive.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 220;
constexpr int HEIGHT = 20;

// A 32-bit picture the size of one chooser item, with the chooser's font selected, as the
// chooser's own drawing context would have it.
class ItemPicture : public Canvas {
public:
    // Black until drawn, as a new bitmap is.
    explicit ItemPicture(HFONT font)
        : Canvas(WIDTH, HEIGHT, RGB(0, 0, 0)), oldFont(SelectObject(Dc(), font)) {}
    ~ItemPicture() { SelectObject(Dc(), oldFont); }
    ItemPicture(const ItemPicture&) = delete;
    ItemPicture& operator=(const ItemPicture&) = delete;

    COLORREF At(int x, int y) const { return Pixel(x, y); }
    // Whether any pixel of the column differs from the background.
    bool ColumnHasInk(int x, COLORREF background) const {
        for (int y = 0; y < HEIGHT; ++y)
            if (At(x, y) != background)
                return true;
        return false;
    }
    bool HasPixel(COLORREF colour) const {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (At(x, y) == colour)
                    return true;
        return false;
    }

private:
    HGDIOBJ oldFont;
};

// The file-system name Windows gives a drive; empty when the letter has no drive.
std::wstring FileSystemOf(wchar_t letter) {
    const wchar_t root[] = {letter, L':', L'\\', 0};
    wchar_t name[MAX_PATH] = {};
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH))
        return L"";
    return name;
}

struct Expected {
    const char* what;
    wchar_t letter; // 0: the folder entry
    UINT state;
    bool disabled;
    COLORREF background;
    COLORREF text;
    std::wstring label;
};

class DriveChooserDrawing : public MainWindowFixture {
protected:
    // The chooser's item drawn by the main window on the chooser's request.
    void Draw(const ItemPicture& picture, int index, UINT state) {
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = UINT(GetDlgCtrlID(window.leftDrive.hwnd));
        item.itemID = UINT(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = window.leftDrive.hwnd;
        item.hDC = picture.Dc();
        item.rcItem = {0, 0, WIDTH, HEIGHT};
        SendMessageW(window.hwnd, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }

    // The same texts drawn plainly: the label at the top-left, the letter right-aligned 2 pixels
    // from the right edge.
    void DrawReference(const ItemPicture& picture, const Expected& e) {
        HBRUSH brush = CreateSolidBrush(e.background);
        const RECT all = {0, 0, WIDTH, HEIGHT};
        FillRect(picture.Dc(), &all, brush);
        DeleteObject(brush);
        if (e.letter == 0)
            return;
        SetBkMode(picture.Dc(), TRANSPARENT);
        SetTextColor(picture.Dc(), e.text);
        SetTextAlign(picture.Dc(), TA_LEFT | TA_TOP);
        TextOutW(picture.Dc(), 0, 0, e.label.c_str(), int(e.label.size()));
        const wchar_t letter[] = {e.letter, L':', L'\\'};
        SetTextAlign(picture.Dc(), TA_RIGHT | TA_TOP);
        TextOutW(picture.Dc(), WIDTH - 2, 0, letter, 3);
        SetTextAlign(picture.Dc(), TA_LEFT | TA_TOP);
    }
};

} // namespace

TEST_F(DriveChooserDrawing, ItemsShowLabelOrStateInTheirColoursAndTheLetterAtTheRight) {
    const std::wstring backupSystem = FileSystemOf(L'P');
    const std::wstring noLabelSystem = FileSystemOf(L'R');
    ASSERT_FALSE(backupSystem.empty()) << "the test drive P: is missing";
    ASSERT_FALSE(noLabelSystem.empty()) << "the test drive R: is missing";
    const wchar_t none = MissingDriveLetter();
    ASSERT_NE(none, 0) << "every letter has a drive here";

    const COLORREF list = RGB(220, 225, 235);
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF grey = RGB(180, 180, 180);
    const COLORREF red = RGB(255, 21, 20);
    const std::wstring backup = L"BACKUP (" + backupSystem + L")";
    const std::wstring nameError = L"NAME ERROR (" + noLabelSystem + L")";
    const std::vector<Expected> cases = {
        {"a drive with a label", L'P', 0, false, list, windowText, backup},
        {"a drive without a label", L'R', 0, false, list, red, nameError},
        {"a letter without a drive", none, 0, false, list, grey, L"Unavailable"},
        {"the selected item of the open list", L'P', ODS_SELECTED, false, GetSysColor(COLOR_HIGHLIGHT),
         GetSysColor(COLOR_HIGHLIGHTTEXT), backup},
        {"the item in the closed chooser", L'P', ODS_SELECTED | ODS_COMBOBOXEDIT, false,
         GetSysColor(COLOR_WINDOW), windowText, backup},
        {"a disabled chooser", L'P', ODS_COMBOBOXEDIT, true, GetSysColor(COLOR_BTNFACE),
         GetSysColor(COLOR_GRAYTEXT), backup},
        {"a drive without a label in a disabled chooser", L'R', ODS_COMBOBOXEDIT, true,
         GetSysColor(COLOR_BTNFACE), red, nameError},
        {"the folder entry", 0, 0, false, list, windowText, L""},
    };
    // The window's drive records are what the chooser lists when it opens.
    SendMessageW(window.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window.leftDrive.hwnd), CBN_DROPDOWN),
                 LPARAM(window.leftDrive.hwnd));
    const HFONT font = HFONT(SendMessageW(window.leftDrive.hwnd, WM_GETFONT, 0, 0));
    for (const Expected& e : cases) {
        EnableWindow(window.leftDrive.hwnd, e.disabled ? FALSE : TRUE);
        ItemPicture drawn(font), reference(font);
        Draw(drawn, e.letter ? e.letter - L'C' : FOLDER_INDEX, e.state);
        DrawReference(reference, e);

        EXPECT_EQ(drawn.At(WIDTH / 2, HEIGHT - 1), e.background) << e.what;
        int differing = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                differing += drawn.At(x, y) != reference.At(x, y);
        EXPECT_EQ(differing, 0) << e.what << ": the picture is not the expected texts in their colours";
        if (e.letter == 0)
            continue;
        EXPECT_TRUE(drawn.HasPixel(e.text)) << e.what << ": no pixel in the text colour";
        // The letter ends at the right edge, with a gap between it and the label.
        int lastInk = WIDTH - 1;
        while (lastInk > 0 && !drawn.ColumnHasInk(lastInk, e.background))
            --lastInk;
        EXPECT_GE(lastInk, WIDTH - 6) << e.what;
        EXPECT_LE(lastInk, WIDTH - 2) << e.what;
        int gap = 0;
        for (int x = WIDTH * 2 / 3; x < lastInk; ++x)
            gap = drawn.ColumnHasInk(x, e.background) ? gap : gap + 1;
        EXPECT_GT(gap, 10) << e.what << ": the letter runs into the label";
    }
    EnableWindow(window.leftDrive.hwnd, TRUE);
}
