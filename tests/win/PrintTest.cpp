// Printing and the print preview on a real print queue: what reaches the printer (read back from
// the PDFs of the test queue's virtual printer), copies and collation, cancelling a job, the
// preview's pages, navigation, picture and page setup, and a machine without a default printer.
#include "cg/DDBitmap.h"
#include "cg/Font.h"
#include "cg/IGdi.h"
#include "base/Units.h"
#include "tests/app/DialogAnswerer.h"
#include "tests/app/ScriptedDialog.h"
#include "tests/win/PrintQueue.h"
#include "tests/win/WindowTestSupport.h"
#include "win/PrintCancelDialog.h"
#include "win/Control.h"
#include "win/PrintConnector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Controls of the system's print and page setup dialogs.
const int CopiesBox = 0x482;
const int CollateBox = 0x411;
const int AllPages = 0x420;
const int PageRange = 0x422;
const int FromBox = 0x480;
const int ToBox = 0x481;
// The same number as AllPages, but a button of the page setup dialog, not of the print dialog.
const int PortraitButton = 0x420;
const int LandscapeButton = 0x421;

using Preview = ScriptedDialog<Win::PrintConnector>;

bool OnPrinter(CG::IGdi& gdi) {
    return gdi.GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
}

// A document of a number of pages, each with its text "Page N" 8 mm high at the printable
// area's corner, beside a black 1 cm square. It notes which pages it drew where.
class TestDoc : public Win::IPrintDoc {
public:
    explicit TestDoc(int pages) : pages(pages) {}

    int GetPageCount(PrintPageInfo&) override { return pages; }
    void BeginPrint(CG::IGdi&, PrintPageInfo&) override {}
    bool PrintPage(CG::IGdi& gdi, PrintPageInfo& info) override {
        // The index counts from 0, the noted page numbers from 1. A page drawn again for another
        // copy is noted again, so printed shows the copies and their order.
        const bool printer = OnPrinter(gdi);
        (printer ? printed : previewed).push_back(info.pageIndex + 1);
        lastInfo = info;
        // The numbers are hundredths of a millimetre: 1000 is the 1 cm side, the font's 800 is 8
        // mm, and the text at 1500 leaves 5 mm after the square.
        gdi.FillRect(RECT{0, 0, 1000, 1000}, blackBrush);
        CG::Font font;
        font.Create(L"Arial", 800, false);
        gdi.SelectFont(font);
        gdi.SetBkTransparent(true);
        gdi.TextOut(1500, 0, L"Page " + std::to_wstring(info.pageIndex + 1));
        // Runs in the middle of the job, before PrintPage returns, so a test can act while
        // printing is under way. The preview's drawings do not call it.
        if (printer && onPrinted)
            onPrinted(info.pageIndex);
        return true;
    }
    void EndPrint(CG::IGdi&) override {}

    int pages;
    std::vector<int> printed;
    std::vector<int> previewed;
    PrintPageInfo lastInfo;
    std::function<void(int)> onPrinted;

private:
    HBRUSH blackBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
};

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body,
// before anything that has to be released. It expands to a bare if, which the semicolon at its use
// ends; an else after it would attach to that if.
#define REQUIRE_PRINT_QUEUE()                                                                                \
    if (!PrintQueue::Available())                                                                            \
    GTEST_SKIP() << "no test print queue as the default printer (tools/run-tests starts it)"

bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// What the screen shows of a window's client area.
class ScreenPicture {
public:
    // The pixels are copied from the screen, so the window has to be visible and uncovered. It is
    // redrawn with its children and the waiting messages are handled first, or the copy could show
    // an older picture.
    explicit ScreenPicture(HWND window) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        WinTest::Pump();
        GetClientRect(window, &client);
        POINT corner = {0, 0};
        ClientToScreen(window, &corner);
        memory = bitmap.Create(window, client.right, client.bottom);
        HDC screen = GetDC(nullptr);
        BitBlt(memory, 0, 0, client.right, client.bottom, screen, corner.x, corner.y, SRCCOPY);
        ReleaseDC(nullptr, screen);
    }
    COLORREF At(int x, int y) const { return GetPixel(memory, x, y); }
    // The length of the run of white pixels through the middle, across and down.
    int WhiteWidth(int y) const {
        // Counts the white pixels of the whole row, not one run, so a row through the page's text
        // or square gives less than the page's width.
        int count = 0;
        for (int x = 0; x < client.right; ++x)
            count += At(x, y) == RGB(255, 255, 255);
        return count;
    }
    int FirstWhite(int y) const {
        for (int x = 0; x < client.right; ++x)
            if (At(x, y) == RGB(255, 255, 255))
                return x;
        return -1;
    }
    int WhiteHeight(int x) const {
        int count = 0;
        for (int y = 0; y < client.bottom; ++y)
            count += At(x, y) == RGB(255, 255, 255);
        return count;
    }
    RECT client = {0, 0, 0, 0};

private:
    CG::DDBitmap bitmap;
    HDC memory = nullptr;
};

// A drawn control that notes the size, font height and device resolution it printed with.
class NotingControl : public Win::Control {
public:
    // Runs for the preview's screen drawing as well as for the printer; just the printer's values
    // are noted.
    void Paint(CG::IGdi& gdi) override {
        gdi.FillRect(gdi.GetPaintRect(), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (font)
            gdi.SelectFontHandle(font);
        gdi.SetBkTransparent(true);
        gdi.TextOut(0, 0, text);
        if (!OnPrinter(gdi))
            return;
        // Taken during the drawing because the control's size, font and option are changed for the
        // print and given back afterwards.
        printedWidth = width;
        printedHeight = height;
        printedFontHeight = fontHeight;
        printedOption = option;
        printerDpi = gdi.GetDeviceCaps(LOGPIXELSY);
        printerPaperWidth = gdi.GetDeviceCaps(PHYSICALWIDTH);
    }
    int printedWidth = 0;
    int printedHeight = 0;
    int printedFontHeight = 0;
    int printedOption = 0;
    int printerDpi = 0;
    int printerPaperWidth = 0;
};

TEST(Printing, ControlMenuPrintsTheControlsPictureOnOnePage) {
    REQUIRE_PRINT_QUEUE();
    HWND host = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    CG::Font screenFont;
    screenFont.Create(L"Arial", 16, false);
    NotingControl control;
    ASSERT_NE(control.Create(0, L"Printed control", WS_CHILD | WS_VISIBLE, 0, 0, 300, 40, host, 1000),
              nullptr);
    control.SetFont(screenFont);
    control.SetOption(3);

    const auto before = PrintQueue::Files();
    DialogAnswerer printDialog(L"Print", L"OK");
    // The command below opens the preview, the click in it opens the print dialog, and
    // SendMessageW returns when both are closed. Either answerer is armed right before the action
    // that opens its dialog.
    DialogAnswerer preview(L"LattixControl", L"Close", [&](HWND dialog) {
        printDialog.Arm();
        Click(dialog, Win::PrintConnector::PrintId);
    });
    preview.Arm();
    SendMessageW(control.hwnd, WM_COMMAND, MAKEWPARAM(Win::Control::CommandPrint, 0), 0);
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(printDialog.shown, 1);

    const std::wstring pdf = PrintQueue::WaitForJob(before, L"LattixControl");
    ASSERT_FALSE(pdf.empty()) << "no PDF came out of the print queue";
    EXPECT_EQ(PrintQueue::PageTexts(pdf), std::vector<std::string>{"Printed control"});

    // Drawn at the printer's resolution over the printable area (margins of 12.5 mm at the sides),
    // the font and the option scaled from the display's pixels to the printer's.
    ASSERT_GT(control.printerDpi, 0);
    const int dpi = control.printerDpi;
    const int screenDpi = GetDisplayDpi();
    // PHYSICALWIDTH is in device pixels, so it is turned into hundredths of a millimetre. At 600
    // dpi a paper 4960 pixels wide gives 20997; less 2500 for the margins that is 18497, or 4369
    // pixels.
    const int paperWidth = control.printerPaperWidth * 2540 / dpi;
    EXPECT_NEAR(control.printedWidth, (paperWidth - 2500) * dpi / 2540, 1);
    // Scaled by the ratio of the resolutions and rounded to the nearest whole number: from 96 to
    // 600 dpi the font height 16 becomes 100 and the option 3 becomes 18.75, so 19.
    EXPECT_EQ(control.printedFontHeight, (int)(16.0 * dpi / screenDpi + 0.5));
    EXPECT_EQ(control.printedOption, (int)(3.0 * dpi / screenDpi + 0.5));
    // And given back afterwards.
    EXPECT_EQ(control.width, 300);
    EXPECT_EQ(control.height, 40);
    EXPECT_EQ(control.GetFont(), screenFont.GetHandle());
    EXPECT_EQ(control.option, 3);
    DestroyWindow(host);
}

// order holds one page number per expected sheet. The document names differ because WaitForJob
// finds a PDF by the start of its name.
struct CopiesCase {
    const wchar_t* documentName;
    bool collate;
    std::vector<int> order;
};

TEST(Printing, CopiesOfAPageRangeComeInTheirOrder) {
    REQUIRE_PRINT_QUEUE();
    // Two copies of pages 1 to 3 of a four-page document: without collation the copies of a page
    // follow one another, with it the whole range is repeated. Page 4 must not come out.
    const CopiesCase cases[] = {{L"CopiesInRows", false, {1, 1, 2, 2, 3, 3}},
                                {L"CopiesCollated", true, {1, 2, 3, 1, 2, 3}}};
    for (const CopiesCase& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(test.documentName)));
        TestDoc doc(4);
        const auto before = PrintQueue::Files();
        DialogAnswerer printDialog(L"Print", L"OK", [&](HWND dialog) {
            SetDlgItemInt(dialog, CopiesBox, 2, FALSE);
            // Clears the group's buttons from AllPages to PageRange and checks the last, so that
            // the From and To boxes count.
            CheckRadioButton(dialog, AllPages, PageRange, PageRange);
            SetDlgItemInt(dialog, FromBox, 1, FALSE);
            SetDlgItemInt(dialog, ToBox, 3, FALSE);
            CheckDlgButton(dialog, CollateBox, test.collate ? BST_CHECKED : BST_UNCHECKED);
        });
        Preview preview;
        bool printed = false;
        preview.script = [&](HWND dialog) {
            printDialog.Arm();
            printed = preview.PrintWithDialog();
            Click(dialog, Win::PrintConnector::CloseId);
        };
        // Leaving through Close gives false even though a job was printed; whether it was printed
        // comes from PrintWithDialog.
        EXPECT_FALSE(preview.ShowPreview(nullptr, test.documentName, &doc));
        EXPECT_EQ(printDialog.shown, 1);
        EXPECT_TRUE(printed);
        // The document is asked to draw the copies too: six calls for two copies of three pages.
        EXPECT_EQ(doc.printed, test.order);

        const std::wstring pdf = PrintQueue::WaitForJob(before, test.documentName);
        ASSERT_FALSE(pdf.empty()) << "no PDF came out of the print queue";
        std::vector<std::string> expected;
        for (int page : test.order)
            expected.push_back("Page " + std::to_string(page));
        // The PDF must hold those same six pages; more would mean that the copies had been
        // multiplied again on the way to the printer.
        EXPECT_EQ(PrintQueue::PageTexts(pdf), expected);
    }
}

TEST(Printing, CancelInTheCancelDialogEndsTheJob) {
    REQUIRE_PRINT_QUEUE();
    const wchar_t* name = L"CancelledJob";
    TestDoc doc(5);
    HWND cancelDialog = nullptr;
    std::wstring status;
    // Called while page 1 is being drawn, when the cancel dialog is open and the job still has
    // four pages to go.
    doc.onPrinted = [&](int pageIndex) {
        if (pageIndex != 0)
            return;
        cancelDialog = FindWindowW(L"#32770", name);
        ASSERT_NE(cancelDialog, nullptr);
        status = WindowText(GetDlgItem(cancelDialog, Win::PrintCancelDialog::StatusId));
        HWND cancel = GetDlgItem(cancelDialog, Win::PrintCancelDialog::CancelId);
        // Posted, so the drawing of page 1 can finish; the press takes effect when the job next
        // handles its messages.
        PostMessageW(cancelDialog, WM_COMMAND, MAKEWPARAM(Win::PrintCancelDialog::CancelId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(cancel));
    };
    const auto before = PrintQueue::Files();
    DialogAnswerer printDialog(L"Print", L"OK");
    Preview preview;
    // These flags start with the opposite of what is expected, so a script that did not run fails
    // the test.
    bool printed = true;
    bool enabledAfter = false;
    std::vector<int> printedBeforeNextJob;
    bool nextJobPrinted = false;
    preview.script = [&](HWND dialog) {
        printDialog.Arm();
        printed = preview.PrintWithDialog();
        enabledAfter = IsWindowEnabled(dialog) != FALSE;
        // Copied now, as the next job adds its pages to doc.printed.
        printedBeforeNextJob = doc.printed;
        // A whole job after it: the queue prints in order, so once this one is out, anything of
        // the cancelled job would be too.
        doc.onPrinted = nullptr;
        preview.documentName = L"AfterCancel";
        printDialog.Arm();
        nextJobPrinted = preview.PrintWithDialog();
        Click(dialog, Win::PrintConnector::CloseId);
    };
    preview.ShowPreview(nullptr, name, &doc);
    EXPECT_EQ(printDialog.shown, 2);
    EXPECT_FALSE(printed);
    EXPECT_EQ(status, L"Printing page: 1");
    EXPECT_EQ(printedBeforeNextJob, std::vector<int>{1});
    EXPECT_FALSE(cancelDialog && IsWindow(cancelDialog));
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(nextJobPrinted);

    const std::wstring next = PrintQueue::WaitForJob(before, L"AfterCancel");
    ASSERT_FALSE(next.empty()) << "no PDF came out of the print queue";
    EXPECT_EQ(PrintQueue::PageTexts(next).size(), 5u);
    for (const std::wstring& file : PrintQueue::Files())
        EXPECT_NE(file.rfind(name, 0), 0u)
            << "the cancelled job was printed: " << testing::PrintToString(file);
}

TEST(PrintPreview, OnePageDocumentDisablesBothNavigationButtons) {
    REQUIRE_PRINT_QUEUE();
    TestDoc doc(1);
    Preview preview;
    bool previous = true;
    bool next = true;
    std::wstring caption;
    std::wstring captionAfterNext;
    preview.script = [&](HWND dialog) {
        previous = Enabled(dialog, Win::PrintConnector::PreviousId);
        next = Enabled(dialog, Win::PrintConnector::NextId);
        caption = WindowText(dialog);
        // The button is disabled, so the click must change neither the page nor the caption.
        Click(dialog, Win::PrintConnector::NextId);
        captionAfterNext = WindowText(dialog);
        Click(dialog, Win::PrintConnector::CloseId);
    };
    EXPECT_FALSE(preview.ShowPreview(nullptr, L"One page", &doc));
    EXPECT_FALSE(previous);
    EXPECT_FALSE(next);
    EXPECT_EQ(caption, L"One page");
    EXPECT_EQ(captionAfterNext, L"One page");
    EXPECT_EQ(preview.currentPage, 0);
    // The test printer has no unprintable border: no minimum margins, the default margins kept.
    const RECT& minimum = preview.pageSetup.rtMinMargin;
    const RECT& margin = preview.pageSetup.rtMargin;
    EXPECT_EQ(std::vector<LONG>({minimum.left, minimum.top, minimum.right, minimum.bottom}),
              std::vector<LONG>({0, 0, 0, 0}));
    // Left, top, right and bottom in hundredths of a millimetre: 12.5, 20, 12.5 and 15 mm.
    EXPECT_EQ(std::vector<LONG>({margin.left, margin.top, margin.right, margin.bottom}),
              std::vector<LONG>({1250, 2000, 1250, 1500}));
    EXPECT_EQ(preview.printerName, PrintQueue::DefaultPrinter());
}

TEST(PrintPreview, NavigationStopsAtTheFirstAndTheLastPage) {
    REQUIRE_PRINT_QUEUE();
    TestDoc doc(3);
    Preview preview;
    struct Seen {
        int page;
        bool previous;
        bool next;
        std::wstring caption;
    };
    std::vector<Seen> seen;
    preview.script = [&](HWND dialog) {
        auto note = [&] {
            seen.push_back({preview.currentPage, Enabled(dialog, Win::PrintConnector::PreviousId),
                            Enabled(dialog, Win::PrintConnector::NextId), WindowText(dialog)});
        };
        note();
        // Previous is tried on the first page and Next once more on the last; both clicks must
        // leave the page as it is, hence 0, 0, 1, 2, 2 below.
        for (int id : {Win::PrintConnector::PreviousId, Win::PrintConnector::NextId,
                       Win::PrintConnector::NextId, Win::PrintConnector::NextId}) {
            Click(dialog, id);
            // Paints now, so the document notes the page before the next click moves on.
            UpdateWindow(preview.preview.hwnd);
            note();
        }
        Click(dialog, Win::PrintConnector::CloseId);
    };
    preview.ShowPreview(nullptr, L"Walk", &doc);
    const std::wstring printer = PrintQueue::DefaultPrinter();
    ASSERT_EQ(seen.size(), 5u);
    const int pages[] = {0, 0, 1, 2, 2};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].page, pages[i]);
        EXPECT_EQ(seen[i].previous, pages[i] > 0);
        EXPECT_EQ(seen[i].next, pages[i] < 2);
        EXPECT_EQ(seen[i].caption, L"Walk " + std::to_wstring(pages[i] + 1) + L"/3 - " + printer);
    }
    // The preview drew the pages it was walked to.
    ASSERT_FALSE(doc.previewed.empty());
    EXPECT_EQ(doc.previewed.back(), 3);
    EXPECT_TRUE(doc.printed.empty());
}

// Needs no printer: the connector keeps its initial paper and margins, and the document and the
// preview window are set up by hand instead of by ShowPreview.
TEST(PrintPreview, LetterPageInAWidePreviewIsCentredAtItsProportions) {
    TestDoc doc(1);
    Win::PrintConnector connector;
    connector.document = &doc;
    HWND host = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000,
                                500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(connector.preview.Create(0, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1000, 500, host,
                                       Win::PrintConnector::PreviewId),
              nullptr);
    ScreenPicture picture(connector.preview.hwnd);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // 500 x 21590 / 27940 = 386 pixels, from x = (1000 - 386) / 2 = 307.
    EXPECT_EQ(picture.WhiteWidth(480), 386);
    EXPECT_EQ(picture.FirstWhite(480), 307);
    // 306 is the last column left of the page and 307 + 386 = 693 the first one right of it; both
    // must show the button face colour.
    EXPECT_EQ(picture.At(306, 250), face);
    EXPECT_EQ(picture.At(693, 250), face);
    EXPECT_EQ(picture.WhiteHeight(500), 500);
    // The document's (0, 0) is the printable area's corner: 12.5 mm and 20 mm into the paper.
    const int left = 307 + 1250 * 386 / 21590;
    // 1250 x 386 / 21590 = 22 and 2000 x 500 / 27940 = 35, so the corner is at (329, 35). The
    // probes below stay two pixels off it to leave room for rounding.
    const int top = 2000 * 500 / 27940;
    EXPECT_EQ(picture.At(left + 2, top + 2), RGB(0, 0, 0));
    EXPECT_EQ(picture.At(left - 2, top + 2), RGB(255, 255, 255));
    EXPECT_EQ(picture.At(left + 2, top - 2), RGB(255, 255, 255));
    EXPECT_EQ(doc.previewed, std::vector<int>{1});
    // The paper less the left and right margins, 1250 + 1250, and in the height less the top and
    // bottom ones, 2000 + 1500.
    EXPECT_EQ(doc.lastInfo.printableWidth, 21590 - 2500);
    EXPECT_EQ(doc.lastInfo.printableHeight, 27940 - 3500);
    // The host takes its child window down with it, and the connector lives on to the end of the
    // test, so its wrapper gives up the handle first.
    connector.preview.hwnd = nullptr;
    DestroyWindow(host);
}

TEST(PrintPreview, PageSetupTurnsThePageAndThePreviewFollows) {
    REQUIRE_PRINT_QUEUE();
    TestDoc doc(2);
    Preview preview;
    auto turn = [](HWND dialog) {
        // CheckRadioButton just moves the mark. The dialog learns of a choice from the click's
        // notification, so that is sent by hand.
        CheckRadioButton(dialog, PortraitButton, LandscapeButton, LandscapeButton);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(LandscapeButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, LandscapeButton)));
    };
    // Windows calls its page setup dialog "Page Setup", Wine "Setup Page".
    DialogAnswerer pageSetup(L"Page Setup", L"OK", turn);
    DialogAnswerer wineSetupPage(L"Setup Page", L"OK", turn);
    bool portraitBefore = false;
    POINT paperBefore = {0, 0};
    POINT paperAfter = {0, 0};
    int pageAfter = -1;
    int widthBefore = 0;
    int widthAfter = 0;
    int expectedBefore = 0;
    int expectedAfter = 0;
    preview.script = [&](HWND dialog) {
        portraitBefore = preview.portrait;
        paperBefore = preview.pageSetup.ptPaperSize;
        {
            ScreenPicture picture(preview.preview.hwnd);
            RECT page = Win::PrintPreview::FitPage(picture.client, paperBefore.x, paperBefore.y);
            expectedBefore = page.right - page.left;
            // The middle row is clear of the square and the text at the top of the page.
            widthBefore = picture.WhiteWidth((page.top + page.bottom) / 2);
        }
        // Goes to the second page first, so that pageAfter being 0 shows that the page setup went
        // back to the first.
        Click(dialog, Win::PrintConnector::NextId);
        // Both answerers are armed because just one of the two captions will turn up; their counts
        // must add up to 1.
        pageSetup.Arm();
        wineSetupPage.Arm();
        Click(dialog, Win::PrintConnector::PageSetupId);
        paperAfter = preview.pageSetup.ptPaperSize;
        pageAfter = preview.currentPage;
        {
            ScreenPicture picture(preview.preview.hwnd);
            RECT page = Win::PrintPreview::FitPage(picture.client, paperAfter.x, paperAfter.y);
            expectedAfter = page.right - page.left;
            widthAfter = picture.WhiteWidth((page.top + page.bottom) / 2);
        }
        Click(dialog, Win::PrintConnector::CloseId);
    };
    preview.ShowPreview(nullptr, L"Turned", &doc);
    EXPECT_EQ(pageSetup.shown + wineSetupPage.shown, 1);
    EXPECT_TRUE(portraitBefore);
    EXPECT_LT(paperBefore.x, paperBefore.y);
    EXPECT_FALSE(preview.portrait);
    EXPECT_EQ(paperAfter.x, paperBefore.y);
    EXPECT_EQ(paperAfter.y, paperBefore.x);
    EXPECT_EQ(doc.lastInfo.portrait, 0);
    EXPECT_EQ(pageAfter, 0);
    EXPECT_EQ(widthBefore, expectedBefore);
    EXPECT_EQ(widthAfter, expectedAfter);
    EXPECT_GT(widthAfter, widthBefore);
}

// Without a default printer, as Windows keeps it for the user.
class NoDefaultPrinter {
public:
    // Reads the user's default printer from the registry and deletes it; the destructor writes it
    // back. The value is deleted just when it was read whole, so there is something to restore;
    // one longer than the buffer stays in place, and had stays false.
    NoDefaultPrinter() {
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
        DWORD size = sizeof saved;
        had = key && RegQueryValueExW(key, L"Device", nullptr, nullptr, reinterpret_cast<BYTE*>(saved),
                                      &size) == ERROR_SUCCESS;
        if (had)
            RegDeleteValueW(key, L"Device");
    }
    ~NoDefaultPrinter() {
        // The size is in bytes and includes the terminating zero, as REG_SZ data should be stored.
        if (had)
            RegSetValueExW(key, L"Device", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved),
                           (DWORD)((wcslen(saved) + 1) * sizeof(wchar_t)));
        if (key)
            RegCloseKey(key);
    }
    NoDefaultPrinter(const NoDefaultPrinter&) = delete;
    NoDefaultPrinter& operator=(const NoDefaultPrinter&) = delete;

private:
    HKEY key = nullptr;
    wchar_t saved[1024] = {};
    bool had = false;
};

TEST(PrintPreview, WithoutADefaultPrinterNothingOpens) {
    TestDoc doc(1);
    Preview preview;
    bool opened = false;
    preview.script = [&](HWND dialog) {
        opened = true;
        // Closes a preview that should not have opened, so that the test fails instead of hanging
        // in it.
        Click(dialog, Win::PrintConnector::CloseId);
    };
    bool shown = true;
    {
        // The scope ends before the checks, and the destructor also runs when the ASSERT leaves
        // the test, so the default printer is put back either way.
        NoDefaultPrinter none;
        ASSERT_EQ(PrintQueue::DefaultPrinter(), L"");
        shown = preview.ShowPreview(nullptr, L"Nowhere", &doc);
    }
    EXPECT_FALSE(shown);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(doc.previewed.empty());
}

} // namespace
