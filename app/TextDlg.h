#pragma once
// The text viewer: two copies of a text file side by side, line against line, the lines that
// differ in red; "Show All" or only the differences; one pair of scroll bars moves both panes.
#include "app/TextEditor.h"
#include "base/GdiHandles.h"
#include "win/Dialog.h"
#include "win/ImageList.h"
#include "win/Toolbar.h"

#include <string>

class TextDlg : public Win::Dialog {
public:
    TextDlg() = default;
    ~TextDlg() override;

    void GetDialogTemplate(DLGTEMPLATE& dialogTemplate) override;
    void CreateChildControls() override;
    // "Show All" and "Show Differences"; Cancel and the close box end the dialog.
    bool OnControlEvent(WindowMessage* message) override;
    // Reads and aligns both files, builds the toolbar, shows all lines.
    void OnInitDialog(WindowMessage* message) override;
    void OnGetMinMaxInfo(WindowMessage* message) override;
    void OnMouseWheel(WindowMessage* message) override;
    // A pane's size changed: the vertical scroll bar follows its height.
    void OnUser0(WindowMessage* message) override;
    void OnVScroll(WindowMessage* message) override;
    void OnHScroll(WindowMessage* message) override;

    // Set by the caller before BeginDialog.
    std::wstring title;
    std::wstring leftPath;
    std::wstring rightPath;

    Win::Toolbar toolbar;
    TextEditor leftPane;
    TextEditor rightPane;
    Sys::UniqueFont font;
    Win::ImageList images;
    int wheelStep = 0;
    // The system scrolls a page per wheel notch.
    bool wheelPage = false;

private:
    // Reads a file's lines; false (after telling the user) when it cannot be read.
    bool ReadLines(const std::wstring& path, std::vector<std::wstring>& lines);
    // Both panes' lists from the two files; false when the files could not be read or memory ran
    // out (the user has been told).
    bool FillPanes();
    void BuildToolbar();
    // Show All (differences false) or Show Differences.
    void ShowMode(bool differences);
    // The vertical range of the list shown, one page of the left pane's lines.
    void SetVerticalRange(bool keepPosition);
};
