#pragma once
// The base of the framework's drawn controls: a child window that keeps its text, font and colours
// in the object, paints through an off-screen bitmap by drawing its picture with Draw (so that the
// window, files, the clipboard and printers all get the same picture), has four colours with three
// colour schemes, and tells its parent about clicks.
//
// A derived control overrides Paint (or Draw, to take over the whole picture) and, when it lays
// out its content, OnLayoutChanged. It draws at width x height, which exporters change for their
// target and put back.
#include "cg/DDBitmap.h"
#include "cg/IExportableEx.h"
#include "win/IPrintDoc.h"
#include "win/Window.h"

namespace Win {

class Control : public Window, public IExportableEx, public IPrintElement, public IPrintDoc {
public:
    // Colour schemes (colorMode).
    enum ColorScheme : int { SchemeColor = 0, SchemeBlackAndWhite = 1, SchemeDark = 2 };
    // Commands of the right-click menu.
    enum MenuCommand : int {
        CommandSave = 101,
        CommandCopy = 104,
        CommandPrint = 105,
        CommandShowInColor = 111,
        CommandShowInBlackAndWhite = 112,
        CommandShowInDarkColors = 113,
        CommandBackColor = 119,
        CommandTextColor = 120,
        CommandLineColor = 121,
        CommandSubgridColor = 125,
    };
    // Codes of the WM_COMMAND notifications sent to the parent: wParam = MAKEWPARAM(id, code),
    // lParam = the mouse message's lParam.
    enum Notification : int { NotifyClick = 1, NotifyRightClick = 2, NotifyDoubleClick = 3 };

    // Registers the window class "LATTIX_CONTROL" once per process.
    Control();
    ~Control() override;

    // The text goes into the object; the window itself has none.
    HWND Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                HWND parent, int controlId) override;
    bool IsEvent(WindowMessage* message, int code) override;
    void SetText(const wchar_t* newText) override;
    int GetText(std::wstring& out) override;
    // At most maxCount - 1 characters and a terminating NUL; the number of characters copied.
    int GetText(wchar_t* buffer, int maxCount) override;
    std::wstring& GetText() override;
    void SetText(const std::wstring& newText) override;
    // The font is not owned; it must outlive the control's use of it.
    void SetFont(CG::Font& newFont) override;
    void SetFont(HFONT newFont) override;
    HFONT GetFont() override { return font; }
    int GetTextLength() override;
    const wchar_t* GetClassName() override { return L"LATTIX_CONTROL"; }
    // The commands of the right-click menu.
    bool OnControlEvent(WindowMessage* message) override;

    void OnCreate(WindowMessage* message) override;
    void OnLButtonDblClk(WindowMessage* message) override;
    void OnLButtonDown(WindowMessage* message) override;
    void OnRButtonDown(WindowMessage* message) override;
    void OnPaint(WindowMessage* message) override;
    void OnSize(WindowMessage* message) override;

    // Each sets the colour of scheme 0 and, when it differs, the current colour, and repaints.
    virtual void SetBackColor(COLORREF color);
    virtual void SetTextColor(COLORREF color);
    virtual void SetLineColor(COLORREF color);
    virtual void SetSubgridColor(COLORREF color);
    // Asks for a BMP, EMF or PDF file and saves the control's picture in it; failures are told
    // in a message box.
    virtual void ShowSaveDialog(const wchar_t* initialName);
    // Saves the control's picture in the file, in the format its extension names (BMP, EMF or
    // PDF); the failure's message, null when saved (or when the name has no extension).
    const wchar_t* SaveToFile(const wchar_t* fileName);
    // Hook after a change of size or font.
    virtual void OnLayoutChanged();

    // IExportableEx
    void SetExportSize(int exportWidth, int exportHeight) override;
    void GetExportSize(int& exportWidth, int& exportHeight) override;
    void SetOption(int value) override;
    int GetOption() override { return option; }
    void Draw(CG::IGdi& gdi) override;
    void Paint(CG::IGdi& gdi) override;

    // Printing: one page, the control's picture filling the printable area at the device's
    // resolution, its font and option scaled from the display's pixels to the device's.
    bool PrintElement(CG::IGdi& gdi, const RECT& area) override;
    int GetPageCount(PrintPageInfo& info) override;
    void BeginPrint(CG::IGdi& gdi, PrintPageInfo& info) override;
    bool PrintPage(CG::IGdi& gdi, PrintPageInfo& info) override;
    void EndPrint(CG::IGdi& gdi) override;

    // Makes a scheme's colours current (scheme 0: the colours kept by the Set...Color operations)
    // and repaints; an unknown scheme keeps the current colours.
    void SetColorMode(int mode);
    // Prints the control as one page (the menu's "Print").
    void OnPrintCommand();

    CG::DDBitmap offscreen;
    int colorMode = SchemeColor;
    HFONT font = nullptr;
    COLORREF textColor = RGB(60, 60, 140);
    COLORREF backColor = RGB(250, 250, 250);
    COLORREF lineColor = RGB(225, 225, 235);
    int option = 1;
    COLORREF subgridColor = RGB(243, 243, 250);
    // The colours of scheme 0.
    COLORREF schemeBackColor = RGB(250, 250, 250);
    COLORREF schemeTextColor = RGB(60, 60, 140);
    COLORREF schemeLineColor = RGB(225, 225, 235);
    COLORREF schemeSubgridColor = RGB(243, 243, 250);
    // Absolute character height of font, in logical units.
    int fontHeight = 12;

protected:
    void Invalidate(bool erase);
    bool Enabled() const { return hwnd && IsWindowEnabled(hwnd); }

private:
    void Click(WindowMessage* message, int code);
    // The right-click menu at a point of the client area.
    void ShowMenu(POINT at);
    // The colour dialog for one of the current colours; repaints when the user confirms.
    void PickColor(COLORREF& current);
    void StoreColor(COLORREF& scheme, COLORREF& current, COLORREF color);
};

} // namespace Win
