#pragma once
// A real main window in the test's own process, with helpers that act on it the way the user's
// clicks and typing do (commands, text in the path boxes) and pump its messages.
#include "app/PairVane.h"
#include "cg/Brush.h"
#include "resources/ResourceIds.h"
#include "tests/support/TempDir.h"
#include "tests/win/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <cwchar>
#include <string>
#include <vector>

class MainWindowFixture : public ::testing::Test {
public:
    // Handles every message waiting in the thread's queue.
    static void Pump() { WinTest::Pump(); }

protected:
    // The folder entry is the last of the choosers' 25 items.
    static constexpr int FOLDER_INDEX = 24;

    void SetUp() override {
        background.Create(WINDOW_COLOR);
        ASSERT_NE(window.CreateMainWindow(SW_SHOW, background.GetHandle(), GetModuleHandleW(nullptr)),
                  nullptr);
        Pump();
    }

    void TearDown() override {
        if (window.HasWindow())
            DestroyWindow(window.hwnd);
        Pump();
        // Each test registers the main class anew for its own window.
        UnregisterClassW(L"PAIRVANE", GetModuleHandleW(nullptr));
    }

    // Pumps messages until done() holds; false when it still does not after a minute.
    static bool PumpUntil(const std::function<bool()>& done) {
        DWORD start = GetTickCount();
        while (!done()) {
            Pump();
            if (done())
                return true;
            if (GetTickCount() - start > 60000)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_ALLINPUT);
        }
        return true;
    }

    bool WaitForJobEnd() {
        return PumpUntil([this] { return !window.IsBusy(); });
    }

    // A toolbar button's command, as the toolbar sends it.
    void Command(int command) { SendMessageW(window.hwnd, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0); }

    // Both sides are folders typed into the path boxes.
    void UseFolders(const std::wstring& left, const std::wstring& right) {
        window.leftDrive.SetSelectedIndex(FOLDER_INDEX);
        window.rightDrive.SetSelectedIndex(FOLDER_INDEX);
        SetWindowTextW(window.leftPath.hwnd, left.c_str());
        SetWindowTextW(window.rightPath.hwnd, right.c_str());
    }

    // Compares and waits for the result.
    bool Compare(int directionCommand) {
        Command(directionCommand);
        return WaitForJobEnd();
    }

    std::vector<std::wstring> RowNames() {
        std::vector<std::wstring> names;
        for (const DiffNode* node : window.difference.model.rows)
            names.push_back(node->first.name);
        return names;
    }

    // The tip shown over the first row of this name, from the middle of its left cell; empty
    // when no row has the name.
    std::wstring TipOfRow(const wchar_t* name) {
        for (size_t row = 0; row < window.difference.model.rows.size(); ++row) {
            if (wcscmp(window.difference.model.rows[row]->first.name, name) != 0)
                continue;
            const RECT cell = window.difference.GetCellRect(int(row), 0);
            return window.difference.HistoryTipAt(
                POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        }
        return std::wstring();
    }

    std::vector<int> RowStates() {
        std::vector<int> states;
        for (const DiffNode* node : window.difference.model.rows)
            states.push_back(node->second.state);
        return states;
    }

    std::wstring Title() {
        wchar_t title[256] = {};
        GetWindowTextW(window.hwnd, title, 256);
        return title;
    }

    bool SyncEnabled() { return PairVane::IsButtonEnabled(window.syncBar, ID_SYNCHRONIZE); }
    bool StopEnabled() { return PairVane::IsButtonEnabled(window.syncBar, ID_STOP); }

    CG::Brush background;
    PairVane window;
};

// Two real folders side by side.
struct TwoFolders {
    TempDir left;
    TempDir right;
};
