#pragma once
// The print preview dialog: shows a printable document page by page, lets the user change the page
// setup and walk through the pages, and prints the document on a chosen printer with copies,
// collation and a cancel dialog. Preview and printer draw with the document's same code.
#include "cg/Font.h"
#include "base/GdiHandles.h"
#include "win/Button.h"
#include "win/Dialog.h"
#include "win/IPrintDoc.h"
#include "win/PrintPreview.h"

#include <commdlg.h>

#include <string>

namespace CG {
class IGdi;
}

namespace Win {

class PrintConnector : public Dialog {
public:
    enum : int {
        PrintId = 1000,
        PageSetupId = 1001,
        CloseId = 1002,
        PreviewId = 1004,
        PreviousId = 1005,
        NextId = 1006,
        // The preview never goes beyond this page index.
        LastPreviewPage = 1000
    };

    PrintConnector();
    ~PrintConnector() override;

    // Shows the document in the modal preview on the default printer; false without one (nothing
    // opens then). True when the dialog ended with 1.
    bool ShowPreview(HWND owner, const wchar_t* name, IPrintDoc* printDoc);

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    void OnInitDialog(WindowMessage* message) override;
    void OnSize(WindowMessage* message) override;
    void OnGetMinMaxInfo(WindowMessage* message) override;
    bool OnControlEvent(WindowMessage* message) override;

    // The print dialog, then the job on the printer it chose; false when cancelled or failed.
    bool PrintWithDialog();
    // Prints the dialog's page range with its copies on printerDc; false when the job failed.
    bool PrintAll();
    // The page setup dialog; true when accepted.
    bool ShowPageSetup();
    // One page back (-1) or on (+1), then the navigation update.
    void Navigate(int step);
    // Enables the navigation buttons for the current page and shows it in the caption.
    void UpdateNavigation();
    int CountPages();
    // Frees the device mode and names, forgets the printer device context, sets the defaults.
    void ResetPageSetup();
    // Paper size, minimum margins, orientation and printer name from the device mode and the
    // printer's device context (an information context of the chosen printer when null).
    void ReadPageData(HDC printer);
    // The document's current page, for the preview's drawing whose window origin is origin.
    void PaintPage(CG::IGdi& gdi, POINT origin);
    // The record of the document calls; printable size from the paper less the margins.
    PrintPageInfo MakePageInfo(int pageIndex, int originX, int originY) const;

    IPrintDoc* document = nullptr;
    std::wstring documentName = L"Untitled";
    std::wstring printerName;
    PAGESETUPDLGW pageSetup;
    PRINTDLGW printDialog;
    Sys::UniqueDc printerDc;
    bool portrait = true;
    int pageCount = 0;
    int currentPage = 0;
    Button printButton;
    Button pageSetupButton;
    Button closeButton;
    Button previousButton;
    Button nextButton;
    PrintPreview preview;
    int buttonWidth = 0;
    int buttonHeight = 0;
    CG::Font font;

private:
    void ForgetPrinterDc();
    void FreeDeviceHandles();
    void PlaceChildren();
    void RedrawPreview();
};

} // namespace Win
