/*
 * Previews and prints one document through a single page setup. ShowPreview fetches the default
 * printer, ReadPageData turns its device mode and capabilities into paper size and margins, and
 * MakePageInfo hands these to the document for counting, painting and printing alike. The page
 * setup and print dialogs replace the same device handles, so after either one is accepted they
 * are copied to the other record and ReadPageData runs again. The printer device context is held
 * just for reading the defaults and for a job.
 */
#include "win/PrintConnector.h"

#include "cg/Gdi.h"
#include "cg/PaperSizes.h"
#include "base/Units.h"
#include "base/GdiHandles.h"
#include "win/DialogTemplate.h"
#include "win/HourGlassCursor.h"
#include "win/PrintCancelDialog.h"

#include <algorithm>
#include <cwchar>

namespace Win {

// Both records pass their own sizeof to Windows in lStructSize. The print record is packed without
// padding, which is why 66 is no multiple of 4; other packing or a 64-bit build stops here.
static_assert(sizeof(PAGESETUPDLGW) == 84, "the page setup record of 32-bit Windows");
static_assert(sizeof(PRINTDLGW) == 66, "the print dialog record of 32-bit Windows");

namespace {

const DWORD PreviewStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                           WS_MAXIMIZEBOX | DS_MODALFRAME | DS_CENTER;

// Hundredths of a millimetre of a length in device pixels.
int PixelsToHundredthsMm(int pixels, int pixelsPerInch) {
    // An inch is 2540 hundredths of a millimetre: 5100 pixels at 600 per inch give 5100 * 2540 /
    // 600 = 21590. The product is taken in 64 bits because it passes the int range from about
    // 845,000 pixels. An unknown resolution gives 0, which ReadPageData does not accept as a paper
    // size.
    return pixelsPerInch > 0 ? (int)((long long)pixels * 2540 / pixelsPerInch) : 0;
}

// An information context of the printer named by the device names, with that device mode.
HDC CreatePrinterIc(HGLOBAL devNames, const DEVMODEW* mode) {
    if (!devNames)
        return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(devNames));
    if (!names)
        return nullptr;
    // The offsets in DEVNAMES count characters, not bytes, from the start of the record, hence the
    // wchar_t base. The strings lie inside the locked block, so it stays locked until the context
    // exists.
    const wchar_t* base = reinterpret_cast<const wchar_t*>(names);
    HDC ic = CreateICW(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
    GlobalUnlock(devNames);
    return ic;
}

} // namespace

// The preview gets this pointer while the object is still being built; its constructor only stores
// it.
PrintConnector::PrintConnector() : preview(this) {
    pageSetup = {};
    printDialog = {};
    ResetPageSetup();
}

PrintConnector::~PrintConnector() {
    ForgetPrinterDc();
    FreeDeviceHandles();
}

// printerDc owns the device context and printDialog.hDC is a second copy of the same handle, so
// both are cleared together and no dead handle stays in the record.
void PrintConnector::ForgetPrinterDc() {
    printerDc.reset();
    printDialog.hDC = nullptr;
}

// The page setup owns the two handles; the print dialog shares them.
void PrintConnector::FreeDeviceHandles() {
    // Each handle is freed once, through pageSetup, and then cleared in both records. A handle
    // that sits in printDialog alone would leak here, so callers copy it over first.
    if (pageSetup.hDevMode)
        GlobalFree(pageSetup.hDevMode);
    if (pageSetup.hDevNames)
        GlobalFree(pageSetup.hDevNames);
    pageSetup.hDevMode = nullptr;
    pageSetup.hDevNames = nullptr;
    printDialog.hDevMode = nullptr;
    printDialog.hDevNames = nullptr;
}

void PrintConnector::ResetPageSetup() {
    // The handles are released before the records are zeroed; the other way round their last
    // copies would be lost.
    ForgetPrinterDc();
    FreeDeviceHandles();
    printDialog = {};
    printDialog.lStructSize = sizeof(PRINTDLGW);
    printDialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    printDialog.nFromPage = 1;
    printDialog.nToPage = 1;
    printDialog.nMinPage = 1;
    printDialog.nMaxPage = 1;
    printDialog.nCopies = 1;
    pageSetup = {};
    pageSetup.lStructSize = sizeof(PAGESETUPDLGW);
    pageSetup.Flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_RETURNDEFAULT;
    pageSetup.ptPaperSize = {CG::LETTER_WIDTH_HMM, CG::LETTER_HEIGHT_HMM};
    // Margins are in hundredths of a millimetre, ordered left, top, right, bottom: 12.5, 20, 12.5
    // and 15 mm, with a minimum of 5 mm until ReadPageData asks the printer.
    pageSetup.rtMinMargin = {500, 500, 500, 500};
    pageSetup.rtMargin = {1250, 2000, 1250, 1500};
    portrait = true;
}

void PrintConnector::ReadPageData(HDC printer) {
    // The device mode stays locked until the information context has been created from it. Without
    // one, the printer name and orientation keep their former values.
    auto* mode = pageSetup.hDevMode ? static_cast<DEVMODEW*>(GlobalLock(pageSetup.hDevMode)) : nullptr;
    if (mode) {
        // A name that fills all CCHDEVICENAME characters may lack a terminator, so the length is
        // bounded.
        printerName.assign(mode->dmDeviceName, wcsnlen(mode->dmDeviceName, CCHDEVICENAME));
        if (mode->dmFields & DM_ORIENTATION) {
            if (mode->dmOrientation == DMORIENT_PORTRAIT)
                portrait = true;
            else if (mode->dmOrientation == DMORIENT_LANDSCAPE)
                portrait = false;
        }
    }
    // After the page setup there is no printer device context: the chosen printer's information
    // context tells the same.
    Sys::UniqueDc ownIc(printer ? nullptr : CreatePrinterIc(pageSetup.hDevNames, mode));
    if (mode)
        GlobalUnlock(pageSetup.hDevMode);
    HDC dc = printer ? printer : ownIc.get();

    int logX = 600;
    int logY = 600;
    int physicalWidth = 8500 * 600 / 1000;
    int physicalHeight = 11000 * 600 / 1000;
    int offsetX = 0;
    int offsetY = 0;
    int sizeX = 0;
    int sizeY = 0;
    if (!portrait)
        std::swap(physicalWidth, physicalHeight);
    if (dc) {
        logX = GetDeviceCaps(dc, LOGPIXELSX);
        logY = GetDeviceCaps(dc, LOGPIXELSY);
        physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
        physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
        offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
        offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
        sizeX = GetDeviceCaps(dc, HORZSIZE);
        sizeY = GetDeviceCaps(dc, VERTSIZE);
    }
    ownIc.reset();

    const int paperWidth = PixelsToHundredthsMm(physicalWidth, logX);
    const int paperHeight = PixelsToHundredthsMm(physicalHeight, logY);
    // A driver that reports no usable size leaves the former paper in place.
    if (paperWidth > 0 && paperHeight > 0)
        pageSetup.ptPaperSize = {paperWidth, paperHeight};
    RECT& minimum = pageSetup.rtMinMargin;
    minimum = {0, 0, 0, 0};
    if (offsetX != 0) {
        minimum.left = PixelsToHundredthsMm(offsetX, logX);
        // HORZSIZE is the printable width in whole millimetres, so what is left of the paper is
        // the right border. With paper 21590, left 423 and 207 mm printable, 21590 - 423 - 20700 =
        // 467. Rounding could push it below zero, hence the lower bound.
        minimum.right = std::max<LONG>(0, pageSetup.ptPaperSize.x - minimum.left - sizeX * 100);
    }
    if (offsetY != 0) {
        minimum.top = PixelsToHundredthsMm(offsetY, logY);
        minimum.bottom = std::max<LONG>(0, pageSetup.ptPaperSize.y - minimum.top - sizeY * 100);
    }
    RECT& margin = pageSetup.rtMargin;
    // The user's margins are only ever raised to the printer's minimum. Going back to a printer
    // with narrower borders does not shrink them again.
    margin.left = std::max(margin.left, minimum.left);
    margin.top = std::max(margin.top, minimum.top);
    margin.right = std::max(margin.right, minimum.right);
    margin.bottom = std::max(margin.bottom, minimum.bottom);
}

PrintPageInfo PrintConnector::MakePageInfo(int pageIndex, int originX, int originY) const {
    PrintPageInfo info;
    info.pageIndex = pageIndex;
    info.paperWidth = pageSetup.ptPaperSize.x;
    info.paperHeight = pageSetup.ptPaperSize.y;
    // With paper 21590 by 27940 and the default margins this gives 21590 - 2500 = 19090 by 27940 -
    // 3500 = 24440. Nothing stops large margins from making it negative.
    info.printableWidth = info.paperWidth - pageSetup.rtMargin.left - pageSetup.rtMargin.right;
    info.printableHeight = info.paperHeight - pageSetup.rtMargin.top - pageSetup.rtMargin.bottom;
    info.unitsPerCm = 1000.0;
    info.originX = originX;
    info.originY = originY;
    info.portrait = portrait ? 1 : 0;
    return info;
}

int PrintConnector::CountPages() {
    if (!document)
        return 0;
    // Index -1 tells the document that it is being asked to count, not to draw.
    PrintPageInfo info = MakePageInfo(-1, 0, 0);
    return document->GetPageCount(info);
}

bool PrintConnector::ShowPreview(HWND owner, const wchar_t* name, IPrintDoc* printDoc) {
    // The document is borrowed: it is never deleted here and has to outlive the modal dialog.
    document = printDoc;
    documentName = name && *name ? name : L"Untitled";
    // With PD_RETURNDEFAULT, PrintDlgW shows nothing and returns the default printer, but it
    // requires both device handles to be null. The reset guarantees that and sets the flag.
    ResetPageSetup();
    printDialog.hwndOwner = owner;
    if (!PrintDlgW(&printDialog)) {
        printDialog.hDC = nullptr;
        return false;
    }
    // pageSetup takes ownership at once, so every later exit frees the handles through
    // FreeDeviceHandles.
    pageSetup.hDevMode = printDialog.hDevMode;
    pageSetup.hDevNames = printDialog.hDevNames;
    printerDc.reset(printDialog.hDC);
    if (!pageSetup.hDevMode) {
        ForgetPrinterDc();
        FreeDeviceHandles();
        return false;
    }
    ReadPageData(printerDc.get());
    ForgetPrinterDc();
    return BeginDialog(owner) == 1;
}

void PrintConnector::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    SetDefaultTemplate(dialogTemplate);
    dialogTemplate.style = PreviewStyle;
    SetTemplateSizeCm(dialogTemplate, 20.0, 12.0);
}

void PrintConnector::OnInitDialog(WindowMessage* message) {
    SetText(documentName);
    pageCount = CountPages();
    buttonWidth = CmToPixels(3.0);
    buttonHeight = CmToPixels(0.8);
    // The font is 40 percent of the button height, rounded: 30 pixels give (1200 + 50) / 100 = 12.
    font.Create(L"Arial", (buttonHeight * 40 + 50) / 100, false);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    struct Child {
        Button& button;
        const wchar_t* text;
        int id;
    };
    const Child buttons[] = {{printButton, L"Print", PrintId},
                             {pageSetupButton, L"Page Setup", PageSetupId},
                             {closeButton, L"Close", CloseId},
                             {previousButton, L"<< Previous", PreviousId},
                             {nextButton, L"Next >>", NextId}};
    for (const Child& child : buttons) {
        child.button.Create(0, child.text, style, 0, 0, buttonWidth, buttonHeight, hwnd, child.id);
        child.button.SetFont(font);
    }
    // Created without a size; PlaceChildren below gives it one.
    preview.Create(0, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, PreviewId);
    preview.SetFont(font);
    if (printButton.HasWindow())
        SetFocus(printButton.hwnd);
    const int c = GetSystemMetrics(SM_CYCAPTION);
    // Fills the screen but for one caption height at the left, right and top and two at the
    // bottom: with c = 23 on 1024 by 768 the window is 978 by 699.
    MoveWindow(hwnd, c, c, GetSystemMetrics(SM_CXSCREEN) - 2 * c, GetSystemMetrics(SM_CYSCREEN) - 3 * c,
               TRUE);
    // PlaceChildren works from the stored client size, so that is refreshed after the move.
    StoreClientSize();
    PlaceChildren();
    UpdateNavigation();
    // The focus is set.
    message->result = FALSE;
}

void PrintConnector::PlaceChildren() {
    // Distances are rounded percentages of the button height. At 30 pixels the margin is 6, the
    // first button starts at y = 8 and the next ones follow every 38, at 46, 84 and so on.
    const int m = (buttonHeight * 20 + 50) / 100;
    const int x = width - buttonWidth - m - GetSystemMetrics(SM_CXBORDER);
    const int step = (buttonHeight * 125 + 50) / 100;
    int y = (buttonHeight * 25 + 50) / 100;
    for (Button* button : {&printButton, &pageSetupButton, &closeButton, &previousButton, &nextButton}) {
        // A size message can come before the children exist, so each window is checked; y advances
        // regardless, which keeps every button in its own slot.
        if (button->HasWindow())
            MoveWindow(button->hwnd, x, y, buttonWidth, buttonHeight, TRUE);
        y += step;
    }
    if (preview.HasWindow())
        MoveWindow(preview.hwnd, 0, 0, std::max(0, width - 2 * m - buttonWidth), height, TRUE);
}

void PrintConnector::OnSize(WindowMessage* message) {
    // The buttons and the preview follow the client size by their own rules, not by anchors.
    PlaceChildren();
    message->result = 0;
}

void PrintConnector::OnGetMinMaxInfo(WindowMessage* message) {
    auto* info = reinterpret_cast<MINMAXINFO*>(message->lParam);
    info->ptMinTrackSize.x = CmToPixels(14.0);
    info->ptMinTrackSize.y = CmToPixels(8.5);
    message->result = 0;
}

bool PrintConnector::OnControlEvent(WindowMessage* message) {
    if (printButton.IsEvent(message, BN_CLICKED)) {
        PrintWithDialog();
        return true;
    }
    if (pageSetupButton.IsEvent(message, BN_CLICKED)) {
        ShowPageSetup();
        return true;
    }
    if (closeButton.IsEvent(message, BN_CLICKED)) {
        Destroy(0);
        return true;
    }
    if (previousButton.IsEvent(message, BN_CLICKED)) {
        Navigate(-1);
        return true;
    }
    if (nextButton.IsEvent(message, BN_CLICKED)) {
        Navigate(1);
        return true;
    }
    return Dialog::OnControlEvent(message);
}

void PrintConnector::RedrawPreview() {
    // Only marks the view as stale, without erasing, since its paint covers everything. The page
    // is drawn when the paint message arrives, with the values in force by then.
    if (preview.HasWindow())
        InvalidateRect(preview.hwnd, nullptr, FALSE);
}

bool PrintConnector::ShowPageSetup() {
    pageSetup.hwndOwner = hwnd;
    // The flags are set afresh because PSD_RETURNDEFAULT from the reset would suppress the dialog.
    // The margin flags make it start from rtMargin and refuse anything below rtMinMargin.
    pageSetup.Flags = PSD_MINMARGINS | PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    const bool accepted = PageSetupDlgW(&pageSetup) != FALSE;
    HourGlassCursor wait;
    if (accepted) {
        // The dialog may have put new handles into pageSetup; the print dialog must not keep the
        // old ones.
        printDialog.hDevMode = pageSetup.hDevMode;
        printDialog.hDevNames = pageSetup.hDevNames;
        ReadPageData(nullptr);
        RedrawPreview();
        pageCount = CountPages();
        // New paper or margins can move the page breaks, so the view returns to the first page.
        if (currentPage != 0) {
            currentPage = 0;
            RedrawPreview();
        }
    }
    UpdateNavigation();
    return accepted;
}

void PrintConnector::Navigate(int step) {
    HourGlassCursor wait;
    // The upper bound is at least 0 because std::clamp needs ordered limits even for an empty
    // document. On the last of 5 pages, index 4, a step of 1 is clamped back to 4 and nothing is
    // redrawn.
    const int page = std::clamp(currentPage + step, 0, std::max(0, pageCount - 1));
    if (page != currentPage && page <= LastPreviewPage) {
        currentPage = page;
        RedrawPreview();
    }
    UpdateNavigation();
}

void PrintConnector::UpdateNavigation() {
    // A single page leaves nothing to walk through, and the caption keeps the text it has.
    if (pageCount == 1) {
        previousButton.Enable(false);
        nextButton.Enable(false);
        return;
    }
    nextButton.Enable(currentPage < pageCount - 1);
    previousButton.Enable(currentPage > 0);
    wchar_t caption[512];
    // Pages are counted from 0 inside and from 1 for the user: index 2 of 12 shows as 3/12.
    swprintf(caption, 512, L"%ls %d/%d - %ls", documentName.c_str(), currentPage + 1, pageCount,
             printerName.c_str());
    SetText(caption);
}

void PrintConnector::PaintPage(CG::IGdi& gdi, POINT origin) {
    if (!document)
        return;
    // Counted anew at each paint, so the page shown fits the document and page setup as they are
    // now. An empty document leaves before the clamp, whose upper limit would be -1.
    pageCount = CountPages();
    if (pageCount <= 0)
        return;
    currentPage = std::clamp(currentPage, 0, pageCount - 1);
    PrintPageInfo info = MakePageInfo(currentPage, origin.x, origin.y);
    document->BeginPrint(gdi, info);
    document->PrintPage(gdi, info);
    document->EndPrint(gdi);
}

bool PrintConnector::PrintWithDialog() {
    pageCount = CountPages();
    printDialog.hwndOwner = hwnd;
    printDialog.nMinPage = 1;
    printDialog.nFromPage = 1;
    printDialog.nMaxPage = static_cast<WORD>(std::max(0, pageCount));
    printDialog.nToPage = printDialog.nMaxPage;
    printDialog.nCopies = 1;
    // Replaces PD_RETURNDEFAULT from the reset, so this time the dialog appears. The page range
    // and copy count start over at each call.
    printDialog.Flags = PD_RETURNDC | PD_NOSELECTION;
    printDialog.hDevMode = pageSetup.hDevMode;
    printDialog.hDevNames = pageSetup.hDevNames;
    const bool accepted = PrintDlgW(&printDialog) != FALSE;
    // The dialog may have replaced the handles.
    pageSetup.hDevMode = printDialog.hDevMode;
    pageSetup.hDevNames = printDialog.hDevNames;
    if (!accepted) {
        // After a cancel the field may hold no context of ours; clearing it keeps it in step with
        // the empty printerDc.
        printDialog.hDC = nullptr;
        return false;
    }
    printerDc.reset(printDialog.hDC);
    if (!pageSetup.hDevMode || !printerDc) {
        ForgetPrinterDc();
        return false;
    }
    // The chosen printer may have other paper or wider borders, so the page record is refreshed
    // before PrintAll builds on it.
    ReadPageData(printerDc.get());
    SetText(printerName);

    PrintCancelDialog cancelDialog;
    cancelDialog.Create(hwnd, documentName);
    // Disabling this window makes the modeless cancel dialog act as a modal one: messages pumped
    // during the job cannot start a second job or close the preview.
    EnableWindow(hwnd, FALSE);
    // Has to be installed before StartDocW, which PrintAll calls.
    SetAbortProc(printerDc.get(), PrintCancelDialog::AbortProcedure);
    const bool printed = PrintAll();
    // Enabled before the cancel dialog is destroyed, so that activation can return to this window.
    EnableWindow(hwnd, TRUE);
    cancelDialog.Destroy();
    ForgetPrinterDc();
    return printed;
}

bool PrintConnector::PrintAll() {
    if (!printerDc || !document)
        return false;
    DOCINFOW docInfo = {};
    docInfo.cbSize = sizeof(DOCINFOW);
    docInfo.lpszDocName = documentName.c_str();
    // Nothing has to be undone here: BeginPrint has not been called and there is no job to abort.
    if (StartDocW(printerDc.get(), &docInfo) <= 0)
        return false;
    const int offsetX = GetDeviceCaps(printerDc.get(), PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(printerDc.get(), PHYSICALOFFSETY);
    const int physicalWidth = GetDeviceCaps(printerDc.get(), PHYSICALWIDTH);
    const int physicalHeight = GetDeviceCaps(printerDc.get(), PHYSICALHEIGHT);
    PrintPageInfo info = MakePageInfo(-1, 0, 0);
    CG::Gdi gdi(printerDc.get(), RECT{0, 0, info.printableWidth, info.printableHeight});
    // The mapping mode comes first because GDI ignores extents in the fixed modes. Paper size
    // against physical pixels makes one logical unit a hundredth of a millimetre, scaled
    // separately in each direction for printers with unequal resolutions.
    gdi.SetMapMode(MM_ANISOTROPIC);
    gdi.SetWindowExt(info.paperWidth, info.paperHeight, nullptr);
    gdi.SetViewportExt(physicalWidth, physicalHeight, nullptr);
    SIZE window = {0, 0};
    SIZE viewport = {0, 0};
    gdi.GetWindowExt(window);
    gdi.GetViewportExt(viewport);
    if (viewport.cx != 0 && viewport.cy != 0) {
        // Device pixel 0 is the corner of the printable area, not of the paper. With 21590 units
        // on 5100 pixels, an offset of 100 pixels is 423 units; less a left margin of 1250 the
        // origin is -827, which puts logical 0 exactly 1250 units from the paper's edge.
        info.originX = (int)((long long)window.cx * offsetX / viewport.cx) - pageSetup.rtMargin.left;
        info.originY = (int)((long long)window.cy * offsetY / viewport.cy) - pageSetup.rtMargin.top;
    }
    gdi.SetWindowOrg(info.originX, info.originY, nullptr);
    gdi.SetViewportOrg(0, 0, nullptr);
    // Saved after the mapping is set; each exit below restores it, and each also calls EndPrint to
    // match BeginPrint.
    const int state = gdi.SaveState();
    document->BeginPrint(gdi, info);

    // With collation the whole range prints once per copy; without, each page as many times in a row.
    const int copies = std::max<int>(1, printDialog.nCopies);
    const bool collate = (printDialog.Flags & PD_COLLATE) != 0;
    // Pages 1 to 3 in 2 copies: collated, 2 rounds of 1 repeat give 1 2 3 1 2 3; otherwise 1 round
    // of 2 repeats gives 1 1 2 2 3 3.
    const int rounds = collate ? copies : 1;
    const int repeats = collate ? 1 : copies;
    for (int round = 0; round < rounds; ++round) {
        for (int page = printDialog.nFromPage; page <= printDialog.nToPage; ++page) {
            for (int repeat = 0; repeat < repeats; ++repeat) {
                // A cancelled job prints nothing more, also where the abort procedure was not asked.
                if (PrintCancelDialog::Cancelled()) {
                    gdi.RestoreState(state);
                    AbortDoc(printerDc.get());
                    document->EndPrint(gdi);
                    return false;
                }
                wchar_t status[64];
                swprintf(status, 64, L"Printing page: %d", page);
                PrintCancelDialog::SetStatus(status);
                if (StartPage(printerDc.get()) <= 0) {
                    document->EndPrint(gdi);
                    gdi.RestoreState(state);
                    AbortDoc(printerDc.get());
                    return false;
                }
                // The dialog's page numbers start at 1, the document's at 0.
                info.pageIndex = page - 1;
                if (!document->PrintPage(gdi, info)) {
                    gdi.RestoreState(state);
                    // When the document itself stops, the job is closed normally instead of
                    // aborted, so the pages sent so far still print; the caller gets false all the
                    // same.
                    EndPage(printerDc.get());
                    EndDoc(printerDc.get());
                    document->EndPrint(gdi);
                    return false;
                }
                if (EndPage(printerDc.get()) <= 0) {
                    gdi.RestoreState(state);
                    AbortDoc(printerDc.get());
                    document->EndPrint(gdi);
                    return false;
                }
                // The spooler asks the abort procedure during EndPage on Windows; Wine's never
                // does, so the cancel dialog gets its turn here too.
                if (!PrintCancelDialog::AbortProcedure(printerDc.get(), 0))
                    break;
            }
        }
    }
    gdi.RestoreState(state);
    const bool ended = EndDoc(printerDc.get()) > 0;
    document->EndPrint(gdi);
    return ended;
}

} // namespace Win
