// Alt+N, Alt+O and Alt+S reach the main window as the New, Open and Save commands.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "resources/ResourceIds.h"

namespace {

// The window procedure has no object to report to, so it leaves its findings in these globals.
// Press resets them to 0 and -1 before a key, so an earlier key's command cannot pass for the
// current one; HIWORD cannot yield -1.
int lastCommand = 0;
int lastSource = -1;

LRESULT CALLBACK RecordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        lastCommand = LOWORD(wParam);
        lastSource = HIWORD(wParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct WindowDeleter {
    void operator()(HWND hwnd) const { DestroyWindow(hwnd); }
};

class Accelerators : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordCommands;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PV_ACCEL_TEST";
        RegisterClassW(&wc);
        window.reset(CreateWindowExW(0, L"PV_ACCEL_TEST", L"keys", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(window);
        table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
        ASSERT_NE(table, nullptr);
        GetKeyboardState(saved);
    }
    // Runs even when an assertion stopped SetUp, hence the test for a null table. Restoring the
    // saved state keeps the simulated keys from staying down for later tests.
    void TearDown() override {
        SetKeyboardState(saved);
        if (table)
            DestroyAcceleratorTable(table);
    }

    // Presses key with Alt held (or not) and lets the table translate it, as the message loop does.
    bool Press(WORD key, bool alt) {
        BYTE state[256];
        GetKeyboardState(state);
        // The translation takes Alt from the thread's keyboard state, not from the message, so
        // both must agree. The high bit, 0x80, marks a key as down.
        state[VK_MENU] = alt ? 0x80 : 0;
        state[key] = 0x80;
        SetKeyboardState(state);
        lastCommand = 0;
        lastSource = -1;
        MSG msg{};
        msg.hwnd = window.get();
        msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = key;
        // Bit 0 gives a repeat count of 1; bit 29 is the context code, set while Alt is held.
        msg.lParam = 1 | (alt ? (1 << 29) : 0);
        // WM_COMMAND is sent, not posted, so RecordCommands has already run when this returns.
        return TranslateAcceleratorW(window.get(), table, &msg) != 0;
    }

    std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter> window;
    HACCEL table = nullptr;
    BYTE saved[256] = {};
};

} // namespace

TEST_F(Accelerators, TableHoldsTheThreeAltKeys) {
    // With a null buffer the call returns the number of entries, which sizes the vector for the
    // second call.
    int count = CopyAcceleratorTableW(table, nullptr, 0);
    std::vector<ACCEL> entries(count);
    CopyAcceleratorTableW(table, entries.data(), count);
    ASSERT_EQ(count, 3);
    const ACCEL expected[] = {
        {FVIRTKEY | FALT, 'N', ID_NEW}, {FVIRTKEY | FALT, 'O', ID_OPEN}, {FVIRTKEY | FALT, 'S', ID_SAVE}};
    for (int i = 0; i < 3; ++i) {
        // The mask drops unrelated flags such as FNOINVERT but keeps Shift and Ctrl, so an
        // Alt+Shift+N entry would fail.
        EXPECT_EQ(entries[i].fVirt & (FVIRTKEY | FALT | FSHIFT | FCONTROL), expected[i].fVirt) << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].cmd) << i;
    }
}

TEST_F(Accelerators, AltKeysArriveAsTheirCommands) {
    struct Case {
        WORD key;
        bool alt;
        int command; // 0: the key is not translated
    } cases[] = {
        {'N', true, ID_NEW}, {'O', true, ID_OPEN}, {'S', true, ID_SAVE}, {'N', false, 0}, {'X', true, 0},
    };
    for (const Case& c : cases) {
        bool translated = Press(c.key, c.alt);
        EXPECT_EQ(translated, c.command != 0) << char(c.key) << (c.alt ? " with Alt" : " alone");
        EXPECT_EQ(lastCommand, c.command) << char(c.key);
        if (c.command) {
            // The high word of WM_COMMAND's wParam is 1 for an accelerator and 0 for a menu item.
            EXPECT_EQ(lastSource, 1) << "an accelerator's command says it came from one";
        }
    }
}
