// Pictures of the comparison view with a real result and of the dialogs, for a person to look
// at. They are not checks and ctest does not run them: tools/screenshots runs this program with
// --gtest_also_run_disabled_tests, and the BMP files land in the working folder (their fourth
// byte is not an alpha channel; the script turns them into PNG files).
#include "app/Difference.h"
#include "app/HelpDlg.h"
#include "app/IncludeExcludeDlg.h"
#include "app/KeptVersionsDlg.h"
#include "app/SyncInfoDlg.h"
#include "app/TextDlg.h"
#include "cg/Font.h"
#include "engine/DiffEngine.h"
#include "tests/app/ScriptedDialog.h"
#include "tests/app/WindowPicture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {
const int64_t DAY = 86400;
} // namespace

// Fills two folders, compares them in a view hosted by a bare popup window, and saves the picture.
// The steps depend on each other: the settings and the direction come before PrepareComparison,
// the scan after it, and the folders are opened only once the tree is complete.
TEST(Screenshots, DISABLED_ComparisonView) {
    TempDir dir;
    // Taken once, so both sides of an equal pair get exactly the same time; ages relative to it
    // stay the same whenever the pictures are made.
    const int64_t now = CurrentTimeSeconds();
    struct Entry {
        const wchar_t* path;
        const char* content;
        int64_t time;
    };
    const Entry entries[] = {
        {L"L\\Documents\\report.docx", "same", now - 40 * DAY},
        {L"R\\Documents\\report.docx", "same", now - 40 * DAY},
        {L"L\\Documents\\notes.txt", "newer and longer on the left", now - 3600},
        {L"R\\Documents\\notes.txt", "older", now - 30 * DAY},
        {L"L\\Documents\\Budget 2024.xlsx", "a", now - 2 * DAY},
        {L"R\\Documents\\Budget 2024.xlsx", "changed on the right, newer", now - DAY},
        {L"L\\Photos\\Trips\\beach.jpg", "only on the left", now - 400 * DAY},
        {L"R\\Photos\\Trips\\mountain.png", "only on the right", now - 500 * DAY},
        {L"L\\Photos\\portrait.jpg", "same", now - 90 * DAY},
        {L"R\\Photos\\portrait.jpg", "same", now - 90 * DAY},
        {L"L\\Projects\\tool\\main.cpp", "int main() {}", now - 5 * DAY},
        {L"R\\Projects\\tool\\main.cpp", "int main() { return 0; }", now - 6 * DAY},
        {L"L\\Projects\\tool\\backup.pvn", "settings", now - 7 * DAY},
        {L"L\\Music\\song.mp3", "la", now - 100 * DAY},
        {L"R\\Old\\archive.zip", "zip", now - 1000 * DAY},
        {L"L\\readme.txt", "read me", now - 10 * DAY},
        {L"R\\readme.txt", "read me too, newer", now - 9 * DAY},
        {L"L\\A rather long file name that needs more room than the column has.txt", "x", now - 12 * DAY},
    };
    for (const Entry& e : entries) {
        ASSERT_TRUE(dir.WriteFile(e.path, e.content));
        // Writing stamps a file with the current time, so the wanted time is set after the
        // content.
        ASSERT_TRUE(dir.SetWriteTime(e.path, e.time));
    }
    ASSERT_TRUE(dir.MakeFolder(L"L\\Empty"));
    ASSERT_TRUE(dir.MakeFolder(L"R\\Empty"));

    const int width = 1000;
    const int height = 460;
    // STATIC is a class Windows registers itself, and a popup without caption or border leaves
    // nothing around the view in the picture.
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, width, height, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    {
        Difference view;
        ASSERT_NE(view.Create(WS_EX_CLIENTEDGE, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, width,
                              height, host, 1000),
                  nullptr);
        HFONT font = nullptr;
        CreateArialFontCm(font, 0.3175);
        view.SetFont(font);
        RECT client;
        GetClientRect(view.hwnd, &client);
        // The client area leaves out the border and a visible scroll bar, so the two columns share
        // what can be seen: a width of 980 would give 980 / 2 - 4 = 486 each.
        view.columnWidth = client.right / 2 - 4;
        view.rowSelectMode = true;
        view.verticalLines = false;
        view.engine.settings.leftDrive.letter = FOLDER_LETTER;
        view.engine.settings.rightDrive.letter = FOLDER_LETTER;
        wcscpy(view.engine.settings.leftPath, (dir / L"L").c_str());
        wcscpy(view.engine.settings.rightPath, (dir / L"R").c_str());
        view.engine.syncDirection = SyncDirection::RIGHT_LIKE_LEFT;
        view.model.showMode = ShowMode::SHOW_ALL;
        view.engine.PrepareComparison();
        view.TakeDayStamps();
        UnstoppableJob job;
        // The engine is called directly, without a worker thread, so the tree is complete when
        // this returns.
        view.engine.ScanAndCompare(job);
        view.OpenAllFolders();
        // The file is looked up in the rows, which hold song.mp3 only because its folder Music is
        // open by now.
        for (DiffNode* row : view.model.rows)
            if (wcscmp(row->first.name, L"song.mp3") == 0)
                row->second.flags |= DiffFlag::EXCLUDED;
        // Rows count from 0. With all folders open the list starts with Documents, Budget
        // 2024.xlsx, notes.txt and report.docx, so this selects report.docx.
        view.SelectRow(3);
        view.RebuildRows(false);
        EXPECT_TRUE(SaveWindowPicture(host, L"shot-view.bmp"));
        // The view's window goes before the font it draws with.
        DestroyWindow(view.hwnd);
        DeleteObject(font);
    }
    DestroyWindow(host);
}

// Shows made-up numbers, so no folders are compared. The script runs while the dialog is open and
// has to close it with a click, since BeginDialog returns only after that.
TEST(Screenshots, DISABLED_SyncSummary) {
    ScriptedDialog<SyncInfoDlg> dialog;
    // One number for each kind of action, in the order of the SyncCounts indexes. If COUNT grows,
    // the new kinds show 0 until numbers are added here.
    const int32_t counts[SyncCounts::COUNT] = {2, 5, 1, 0, 3, 1200, 14, 0, 7, 2};
    for (int i = 0; i < SyncCounts::COUNT; ++i)
        dialog.counts.counts[i] = counts[i];
    dialog.keepVersions = true;
    dialog.editedOnBothSides = 2;
    dialog.script = [](HWND window) {
        EXPECT_TRUE(SaveWindowPicture(window, L"shot-summary.bmp"));
        Click(window, 1002);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

TEST(Screenshots, DISABLED_IncludeExclude) {
    ScriptedDialog<IncludeExcludeDlg> dialog;
    Settings settings;
    // The defaults are copied first; done after the two assignments below, this would replace
    // them.
    dialog.CopyFrom(settings);
    dialog.excludeExtension = L"tmp#bak";
    dialog.excludeFolder = L"obj#.git";
    dialog.script = [](HWND window) {
        EXPECT_TRUE(SaveWindowPicture(window, L"shot-filters.bmp"));
        Click(window, 1001);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

// The two files differ in three ways for the panes to show: changed lines (target and port), a
// line only on the right (compress) and one only on the left (secure).
TEST(Screenshots, DISABLED_TextViewer) {
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile(L"L\\settings.ini", "[Backup]\r\nsource=D:\\Data\r\ntarget=E:\\Mirror\r\n"
                                                  "keep=30\r\n\r\n[Mail]\r\nserver=mail.example.org\r\n"
                                                  "port=587\r\nsecure=yes\r\n"));
    ASSERT_TRUE(dir.WriteFile(L"R\\settings.ini", "[Backup]\r\nsource=D:\\Data\r\ntarget=F:\\Mirror\r\n"
                                                  "keep=30\r\ncompress=zip\r\n\r\n[Mail]\r\n"
                                                  "server=mail.example.org\r\nport=465\r\n"));
    ScriptedDialog<TextDlg> dialog;
    dialog.title = L"settings.ini";
    dialog.leftPath = dir / L"L\\settings.ini";
    dialog.rightPath = dir / L"R\\settings.ini";
    dialog.script = [](HWND window) {
        // It opens maximised; a smaller window shows the panes at a size that reads well.
        ShowWindow(window, SW_RESTORE);
        // Restoring comes first, as SetWindowPos alone would leave the window in its maximised
        // state. With SWP_NOZORDER the null second argument is ignored.
        SetWindowPos(window, nullptr, 10, 10, 820, 300, SWP_NOZORDER);
        EXPECT_TRUE(SaveWindowPicture(window, L"shot-text.bmp", 300));
        PressEscape(window);
    };
    dialog.BeginDialog(nullptr);
}

TEST(Screenshots, DISABLED_HelpDialog) {
    ScriptedDialog<HelpDlg> dialog;
    dialog.script = [](HWND window) {
        EXPECT_TRUE(SaveWindowPicture(window, L"shot-help.bmp", 300));
        PressEscape(window);
    };
    EXPECT_EQ(dialog.BeginDialog(nullptr), 0);
}

// Writes two run records into dated folders under R and lets the dialog find them through the
// engine, the only thing it is given. No comparison runs, so the engine's roots are filled in by
// hand.
TEST(Screenshots, DISABLED_KeptVersions) {
    // Two runs kept on the right of a backup, the older one undone already.
    TempDir dir;
    dir.MakeFolder(L"L");
    dir.MakeFolder(L"R");
    DiffEngine engine;
    wcscpy(engine.leftRoot, (dir / L"L").c_str());
    wcscpy(engine.rightRoot, (dir / L"R").c_str());
    const struct {
        const wchar_t* stamp;
        int added, replaced, deleted;
        bool undone;
    } runs[] = {{L"2026-03-05 090501", 12, 3, 2, false}, {L"2026-03-04 214410", 1, 0, 5, true}};
    for (const auto& run : runs) {
        RunRecord record;
        record.run = 1 + uint64_t(run.added);
        record.time = 1772700000;
        record.stamp = run.stamp;
        record.left = false;
        record.leftRoot = L"C:\\Users\\Anna\\Documents";
        record.rightRoot = L"E:\\Backup\\Documents";
        // 0 stands for a run not undone; otherwise this is the time of the undo, later than the
        // run's own.
        record.undone = run.undone ? 1772800000 : 0;
        const RunChange changes[] = {RunChange::Added, RunChange::Replaced, RunChange::Deleted};
        const int counts[] = {run.added, run.replaced, run.deleted};
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i < counts[kind]; ++i) {
                RunEntry entry;
                entry.change = changes[kind];
                // The hundreds tell the kind and the rest the file, so names stay distinct up to
                // 100 files a kind: the third replaced file is 1 * 100 + 2, file102.txt.
                entry.path = L"file" + std::to_wstring(kind * 100 + i) + L".txt";
                record.entries.push_back(entry);
            }
        const std::wstring dated = std::wstring(L"R\\PairVane Versions\\") + run.stamp;
        std::wstring why;
        dir.MakeFolder(L"R\\PairVane Versions");
        dir.MakeFolder(dated);
        EXPECT_TRUE(WriteRunRecord(dir / dated, record, why)) << why.c_str();
    }
    ScriptedDialog<KeptVersionsDlg> dialog;
    dialog.engine = &engine;
    dialog.script = [](HWND window) {
        EXPECT_TRUE(SaveWindowPicture(window, L"shot-undo.bmp", 300));
        PressEscape(window);
    };
    dialog.BeginDialog(nullptr);
}
