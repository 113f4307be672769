/*
 * Edits whether synced files are kept as versions and for how many days, and lists the kept runs
 * of a setup for an undo or a restore. EditKeptVersions copies the preferences into the dialog's
 * members, runs it modally and copies them back after a result of 1. The controls must exist and
 * have their font before OnInitDialog measures and fills them. The members keep the old choice
 * until OK accepts the new one, whereas an undo or a restore acts at once, marks sidesChanged and
 * rebuilds the list through FillRuns.
 */
#include "app/KeptVersionsDlg.h"

#include "app/RestoreDlg.h"
#include "cg/Font.h"
#include "base/Units.h"
#include "engine/DiffEngine.h"
#include "engine/UndoSync.h"
#include "win/DialogFit.h"
#include "win/DialogTemplate.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {
enum : int {
    ID_KEEP = 1000,
    ID_DAYS = 1001,
    ID_DAYS_LABEL = 1002,
    ID_PERMANENT = 1003,
    ID_NOTE = 1004,
    ID_OK = 1005,
    ID_CANCEL = 1006,
    ID_RUNS_LABEL = 1007,
    ID_RUNS = 1008,
    ID_UNDO = 1009,
    ID_RESTORE = 1010,
};

const DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;
// With the automatic style Windows clears the other choice of the group on a click, so reading
// keepButton alone tells which one is chosen.
const DWORD RADIO_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
const DWORD LABEL_STYLE = WS_CHILD | WS_VISIBLE;

// The box's text as a number of days, or 0 when it is none in the kept period's range.
int32_t ReadDays(Win::Textbox& box) {
    wchar_t text[16] = {};
    GetWindowTextW(box.GetHwnd(), text, 16);
    int32_t days = 0;
    int digits = 0;
    for (const wchar_t* c = text; *c; ++c) {
        // Leading spaces are skipped; a space after a digit fails the next test and makes the
        // whole text invalid.
        if (*c == L' ' && digits == 0)
            continue;
        // The limit of four digits also keeps days from overflowing, as it can reach 9999 at most.
        // "365" runs through 3, 36 and 365, while "36x" gives 0 at the x.
        if (*c < L'0' || *c > L'9' || ++digits > 4)
            return 0;
        days = days * 10 + (*c - L'0');
    }
    // An empty box arrives here with days still 0. Because 0 means refused, the lower bound has to
    // stay above 0.
    return days >= MIN_VERSION_DAYS && days <= MAX_VERSION_DAYS ? days : 0;
}
// The width a radio button needs for its circle, the gap after it and its whole text with the
// focus frame drawn around it.
int ChoiceWidth(HWND button) {
    wchar_t text[256] = {};
    const int length = GetWindowTextW(button, text, 256);
    HDC dc = GetDC(button);
    if (!dc)
        return 0;
    // A fresh DC holds the system font, so the button's own font is selected first; otherwise the
    // width would be that of another font.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, text, length, &extent);
    // The old font goes back before the release, so that the dialog's font does not stay selected
    // in a DC.
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    const int FOCUS_ROOM = 6;
    // With a check mark of 15 pixels, an edge of 2 and a text of 200, the width is 15 + 4 + 200 +
    // 6 = 225.
    return GetSystemMetrics(SM_CXMENUCHECK) + 2 * GetSystemMetrics(SM_CXEDGE) + int(extent.cx) + FOCUS_ROOM;
}

// The control's place in the dialog's client area.
RECT PlaceOf(HWND dialog, HWND control) {
    RECT place = {0, 0, 0, 0};
    GetWindowRect(control, &place);
    // GetWindowRect answers in screen coordinates, but MoveWindow wants those of the parent. The
    // rectangle is converted as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}
} // namespace

void KeptVersionsDlg::GetDialogTemplate(DLGTEMPLATE& dialogTemplate) {
    Win::SetDefaultTemplate(dialogTemplate);
    // Only a starting size: FitToTexts fits the client area to the controls once these have their
    // final places.
    Win::SetTemplateSizeCm(dialogTemplate, 17.0, 10.0);
}

void KeptVersionsDlg::CreateChildControls() {
    SetText(L"Kept Versions");
    // WS_GROUP opens the radio group here; permanentButton lacks it and so joins the same group,
    // although the days controls are created between the two.
    keepButton.CreateCm(0, L"Keep what a sync deletes or replaces in \"PairVane Versions\" for",
                        RADIO_STYLE | WS_GROUP, 0.4, 0.4, 10.6, 0.6, hwnd, ID_KEEP);
    // ES_NUMBER holds back typed letters but not pasted ones, which is why ReadDays still checks
    // each character.
    daysBox.CreateCm(WS_EX_CLIENTEDGE, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_RIGHT, 11.0,
                     0.4, 1.2, 0.6, hwnd, ID_DAYS);
    daysLabel.CreateCm(0, L"days", LABEL_STYLE, 12.35, 0.5, 1.1, 0.6, hwnd, ID_DAYS_LABEL);
    permanentButton.CreateCm(0, L"Delete and replace files permanently", RADIO_STYLE, 0.4, 1.2, 12.4, 0.6,
                             hwnd, ID_PERMANENT);
    noteLabel.CreateCm(0,
                       L"The folder \"PairVane Versions\" is at the root of each side, with a dated folder "
                       L"for each sync. Versions older than the kept period are removed at the next sync.",
                       LABEL_STYLE, 0.4, 2.0, 12.8, 1.2, hwnd, ID_NOTE);
    runsLabel.CreateCm(0, L"Runs kept on the two sides of this setup:", LABEL_STYLE, 0.4, 3.3, 16.2, 0.5,
                       hwnd, ID_RUNS_LABEL);
    // With a single selection RestoreChosen can take the first selected row as the run meant.
    // LVS_SHOWSELALWAYS keeps that row marked when the focus moves to a button.
    runsList.CreateCm(WS_EX_CLIENTEDGE, L"",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                      0.4, 3.9, 16.2, 4.4, hwnd, ID_RUNS);
    undoButton.CreateCm(0, L"Undo Last Sync", BUTTON_STYLE, 0.4, 8.5, 3.2, 0.6, hwnd, ID_UNDO);
    restoreButton.CreateCm(0, L"Restore...", BUTTON_STYLE, 3.8, 8.5, 2.4, 0.6, hwnd, ID_RESTORE);
    okButton.CreateCm(0, L"OK", BUTTON_STYLE | BS_DEFPUSHBUTTON, 12.4, 9.2, 2.0, 0.6, hwnd, ID_OK);
    cancelButton.CreateCm(0, L"Cancel", BUTTON_STYLE, 14.6, 9.2, 2.0, 0.6, hwnd, ID_CANCEL);

    CreateArialFontCm(font, 0.3175);
    // The controls share one font, which the dialog owns as a member and which therefore has to
    // outlive their use of it.
    for (Win::Module* control : std::initializer_list<Win::Module*>{
             &keepButton, &daysBox, &daysLabel, &permanentButton, &noteLabel, &runsLabel, &runsList,
             &undoButton, &restoreButton, &okButton, &cancelButton})
        control->SetFont(font.get());
}

void KeptVersionsDlg::FitToTexts() {
    // Each choice as wide as its text needs in the dialog's font; the days follow the first one.
    for (Win::Button* choice : {&keepButton, &permanentButton}) {
        const RECT place = PlaceOf(hwnd, choice->GetHwnd());
        MoveWindow(choice->GetHwnd(), place.left, place.top, ChoiceWidth(choice->GetHwnd()),
                   place.bottom - place.top, TRUE);
    }
    const int gap = CmToPixels(0.15);
    // Starts from the new right edge of the first choice, so the widening above must come first.
    // With that edge at 400, a gap of 6 and a box 45 wide, the box goes to 406 and the label to
    // 457.
    int x = int(PlaceOf(hwnd, keepButton.GetHwnd()).right) + gap;
    for (Win::Module* after : std::initializer_list<Win::Module*>{&daysBox, &daysLabel}) {
        const RECT place = PlaceOf(hwnd, after->GetHwnd());
        MoveWindow(after->GetHwnd(), x, place.top, place.right - place.left, place.bottom - place.top, TRUE);
        x += int(place.right - place.left) + gap;
    }
    // Fitted before the right edge is taken below, since that calculation reads the label's final
    // width.
    daysLabel.FitWidthToText();
    // The buttons stay at the right edge, under the days and the runs.
    const int right = std::max({int(PlaceOf(hwnd, daysLabel.GetHwnd()).right),
                                int(PlaceOf(hwnd, noteLabel.GetHwnd()).right),
                                int(PlaceOf(hwnd, runsList.GetHwnd()).right)});
    // Both buttons move by the same amount, which keeps their distance. If the widest content ends
    // at 640 and Cancel at 620, each moves 20 to the right; a negative shift moves them left.
    const int shift = right - int(PlaceOf(hwnd, cancelButton.GetHwnd()).right);
    for (Win::Module* button : std::initializer_list<Win::Module*>{&okButton, &cancelButton}) {
        const RECT place = PlaceOf(hwnd, button->GetHwnd());
        MoveWindow(button->GetHwnd(), place.left + shift, place.top, place.right - place.left,
                   place.bottom - place.top, TRUE);
    }
    // Comes last because it measures the children where they now stand.
    Win::FitClientToChildren(hwnd, CmToPixels(0.4));
}

void KeptVersionsDlg::OnInitDialog(WindowMessage* message) {
    FitToTexts();
    // The same four digits that ReadDays accepts.
    daysBox.SetMaxLength(4);
    daysBox.SetText(std::to_wstring(versionDays));
    // BM_SETCHECK neither clears the other button of the group nor reports a click, so both
    // buttons are set here and ShowChoice is called by hand.
    SendMessageW(keepButton.GetHwnd(), BM_SETCHECK, keepVersions ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(permanentButton.GetHwnd(), BM_SETCHECK, keepVersions ? BST_UNCHECKED : BST_CHECKED, 0);
    ShowChoice();
    runsList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Each column as wide as its widest text in the list's font; the setup's sides take the rest.
    const struct {
        const wchar_t* title;
        const wchar_t* widest;
        int format;
    } columns[] = {{L"Side", L"Right", LVCFMT_LEFT},
                   {L"Date", L"2026-12-31 235959 (99)", LVCFMT_LEFT},
                   {L"Sides of the setup", nullptr, LVCFMT_LEFT},
                   {L"Added", L"999999", LVCFMT_RIGHT},
                   {L"Replaced", L"999999", LVCFMT_RIGHT},
                   {L"Deleted", L"999999", LVCFMT_RIGHT},
                   {L"Moved", L"999999", LVCFMT_RIGHT}};
    RECT list = {0, 0, 0, 0};
    GetClientRect(runsList.GetHwnd(), &list);
    // Leaves room for the vertical scroll bar, so that a long list does not need a horizontal one
    // as well.
    int rest = list.right - GetSystemMetrics(SM_CXVSCROLL);
    int widths[7] = {};
    const auto textWidth = [this](const wchar_t* text) {
        // The message returns the bare width of the text; the 16 pixels make up for the padding
        // inside a column.
        return int(SendMessageW(runsList.GetHwnd(), LVM_GETSTRINGWIDTHW, 0, LPARAM(text))) + 16;
    };
    // Each fixed column takes its width from rest; the null entry, column 2, is left out. With 583
    // pixels to share and 420 taken by the other six, 163 remain for it.
    for (int i = 0; i < 7; ++i)
        if (columns[i].widest)
            rest -= widths[i] = std::max(textWidth(columns[i].title), textWidth(columns[i].widest));
    // When little is left, or rest has gone negative, the title's width still applies and the
    // columns together become wider than the list.
    widths[2] = std::max(rest, textWidth(columns[2].title));
    for (int i = 0; i < 7; ++i)
        runsList.InsertColumn(i, columns[i].title, widths[i], columns[i].format);
    // The columns have to exist by now, as FillRuns writes texts into them by index.
    FillRuns();
    message->result = TRUE;
}

void KeptVersionsDlg::FillRuns() {
    runsList.DeleteAllItems();
    // The null test comes first, so the roots are read only when there is an engine. UndoLast and
    // RestoreChosen dereference engine without a test and depend on their buttons being disabled
    // otherwise.
    const bool haveSides = engine && engine->leftRoot[0] && engine->rightRoot[0];
    EnableWindow(undoButton.GetHwnd(), haveSides);
    // The emptied list has no selection; OnOtherMessage enables the button again when a row is
    // chosen.
    EnableWindow(restoreButton.GetHwnd(), FALSE);
    runsLabel.SetText(haveSides ? L"Runs kept on the two sides of this setup:"
                                : L"Compare the two sides first to see the runs kept on them.");
    if (!haveSides)
        return;
    for (const KeptRun& run : ListKeptRuns(engine->leftRoot, engine->rightRoot)) {
        // RestoreChosen reads the side and the run's name back from columns 0 and 1, so these two
        // texts serve as the key of the run and must not be decorated.
        const int item = runsList.InsertItem(runsList.GetItemCount(), run.left ? L"Left" : L"Right", -1);
        runsList.SetItemText(item, 1, run.name.c_str());
        // Damage is shown ahead of the recorded sides; a run with neither damage nor a record
        // counts as kept by a command.
        std::wstring sides = !run.damage.empty() ? L"record damaged: " + run.damage
                             : run.recorded      ? run.record.leftRoot + L" <-> " + run.record.rightRoot
                                                 : std::wstring(L"kept by a command");
        if (run.recorded && run.record.undone)
            sides = L"(undone) " + sides;
        runsList.SetItemText(item, 2, sides.c_str());
        // Without a record there is nothing to count, and the last four columns stay blank.
        if (!run.recorded)
            continue;
        // The order must match columns 3 to 6 as OnInitDialog sets them up: added, replaced,
        // deleted, moved.
        const int counts[] = {CountChanges(run.record, RunChange::Added),
                              CountChanges(run.record, RunChange::Replaced),
                              CountChanges(run.record, RunChange::Deleted), CountMoves(run.record)};
        for (int i = 0; i < 4; ++i)
            runsList.SetItemText(item, 3 + i, std::to_wstring(counts[i]).c_str());
    }
}

void KeptVersionsDlg::UndoLast() {
    const UndoResult result = UndoLastSync(*engine);
    std::wstring text = result.message;
    for (const std::wstring& line : result.leftAlone)
        text += L"\nLeft alone: " + line;
    for (const std::wstring& line : result.failures)
        text += L"\nFailed: " + line;
    for (const std::wstring& line : result.notes)
        text += L"\n" + line;
    for (const std::wstring& aside : result.aside)
        if (!aside.empty())
            text += L"\nMoved aside into " + aside;
    // Once true it stays true, so a refused undo cannot hide an earlier change. An undo with
    // failures counts too, since part of it may have been done.
    sidesChanged = sidesChanged || !result.refused;
    ::MessageBoxW(hwnd, text.c_str(), L"Undo Last Sync",
                  MB_OK | (result.refused                                        ? MB_ICONWARNING
                           : result.leftAlone.empty() && result.failures.empty() ? MB_ICONINFORMATION
                                                                                 : MB_ICONWARNING));
    // Lists the runs anew, so that a run now marked as undone shows it.
    FillRuns();
}

void KeptVersionsDlg::RestoreChosen() {
    const int item = runsList.GetNextSelected(-1);
    if (item < 0)
        return;
    const bool left = runsList.GetItemText(item, 0) == L"Left";
    const std::wstring root = left ? engine->leftRoot : engine->rightRoot;
    // The flag is set only on success, but the list is rebuilt either way.
    if (RestoreFromRun(hwnd, root, runsList.GetItemText(item, 1)))
        sidesChanged = true;
    FillRuns();
}

void KeptVersionsDlg::ShowChoice() {
    // Asks the button and not keepVersions, because the member changes only on OK.
    const bool keep = SendMessageW(keepButton.GetHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    EnableWindow(daysBox.GetHwnd(), keep);
    EnableWindow(daysLabel.GetHwnd(), keep);
}

bool KeptVersionsDlg::OnControlEvent(WindowMessage* message) {
    if (keepButton.IsEvent(message, BN_CLICKED) || permanentButton.IsEvent(message, BN_CLICKED)) {
        ShowChoice();
        return true;
    }
    if (okButton.IsEvent(message, BN_CLICKED)) {
        const bool keep = SendMessageW(keepButton.GetHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The days matter only when versions are kept; a box left wrong otherwise keeps the old value.
        const int32_t days = ReadDays(daysBox);
        if (keep && days == 0) {
            ::MessageBoxW(hwnd, L"Enter a number of days from 1 to 3650.", L"PairVane",
                          MB_OK | MB_ICONWARNING);
            SetFocus(daysBox.GetHwnd());
            // Selects the whole text, so that the next key typed replaces it.
            SendMessageW(daysBox.GetHwnd(), EM_SETSEL, 0, -1);
            return true;
        }
        // Reached only after the check above, so a refused entry leaves both members as they were.
        keepVersions = keep;
        if (days != 0)
            versionDays = days;
        Destroy(1);
        return true;
    }
    if (cancelButton.IsEvent(message, BN_CLICKED)) {
        Destroy(0);
        return true;
    }
    if (undoButton.IsEvent(message, BN_CLICKED)) {
        UndoLast();
        return true;
    }
    if (restoreButton.IsEvent(message, BN_CLICKED)) {
        RestoreChosen();
        return true;
    }
    return false;
}

bool KeptVersionsDlg::OnOtherMessage(WindowMessage* message) {
    if (runsList.IsEvent(message, LVN_ITEMCHANGED)) {
        // This notification comes for deselected rows as well as selected ones, so the list itself
        // is asked what is selected now.
        EnableWindow(restoreButton.GetHwnd(), runsList.GetNextSelected(-1) >= 0);
        return true;
    }
    return Win::Dialog::OnOtherMessage(message);
}

bool EditKeptVersions(HWND owner, UserPreferences& preferences, DiffEngine* engine, bool* sidesChanged) {
    KeptVersionsDlg dialog;
    dialog.keepVersions = preferences.keepVersions;
    dialog.versionDays = preferences.versionDays;
    dialog.engine = engine;
    const int result = dialog.BeginDialog(owner);
    // Handed over before the result is tested: Cancel discards the choice but does not take back
    // an undo or a restore already made.
    if (sidesChanged)
        *sidesChanged = dialog.sidesChanged;
    if (result != 1)
        return false;
    preferences.keepVersions = dialog.keepVersions;
    preferences.versionDays = dialog.versionDays;
    return true;
}
