#pragma once
// One pane of the text viewer: paints its side's lines, red where the sides differ, and leaves
// scrolling to the dialog, which moves both panes together.
#include "app/TextAlign.h"
#include "cg/DDBitmap.h"
#include "cg/IGdi.h"
#include "win/Window.h"

#include <vector>

class TextEditor : public Win::Window {
public:
    // Registers the "TEXTEDITOR" class the first time.
    TextEditor();
    ~TextEditor() override;

    // Keeps the font's handle (not owned), measures it and repaints.
    void SetFont(CG::Font& font) override;
    void SetFont(HFONT font) override;
    const wchar_t* GetClassName() override { return L"TEXTEDITOR"; }
    void OnCreate(WindowMessage* message) override;
    // The arrow keys scroll the panes instead of moving the dialog's focus.
    void OnGetDlgCode(WindowMessage* message) override;
    void OnKeyDown(WindowMessage* message) override;
    void OnKillFocus(WindowMessage* message) override;
    void OnLButtonDown(WindowMessage* message) override;
    void OnPaint(WindowMessage* message) override;
    void OnSetFocus(WindowMessage* message) override;
    void OnSize(WindowMessage* message) override;

    // The list the pane shows: all lines, or the differing ones.
    const std::vector<DiffLine>& ShownLines() const { return showDifferences ? diffLines : allLines; }
    // Shows that list from its first line and column.
    void ShowList(bool differences);
    // The dialog's scroll bar moved by distance (old - new position): the content moves with it
    // and only the uncovered strip is painted.
    void ScrollToLine(int line, int distance);
    void ScrollToColumn(int column, int distance);
    // Paints the lines of the rectangle into gdi (the pane's own painting goes through the
    // off-screen bitmap).
    void PaintLines(CG::IGdi& gdi);

    std::vector<DiffLine> allLines;
    std::vector<DiffLine> diffLines;
    bool showDifferences = false;
    int topLine = 0;
    int leftColumn = 0;
    int lineHeight = 20;
    int charWidth = 6;
    HFONT font = nullptr;
    HWND partner = nullptr;
    CG::DDBitmap offscreen;

    // The screen row highlighted in both panes, -1 for none; shared by every pane of the process.
    static int selectedLine;

private:
    void MeasureFont();
    // Invalidates one screen row of a pane (nothing for -1).
    static void InvalidateRow(HWND pane, int row, int lineHeight);
    void MoveContent(int dx, int dy);
};
