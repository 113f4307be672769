#pragma once
// A tooltip window over tools of its parent.
#include "win/Module.h"

namespace Win {

class Tooltip : public Module {
public:
    const wchar_t* GetClassName() override { return L"tooltips_class32"; }
    // A topmost popup; text, position, size and identifier are not used.
    HWND Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                HWND parent, int controlId) override;
    // A tool over the window's whole client area; the text must stay valid while the tooltip exists.
    bool AddTool(HWND window, UINT toolId, const wchar_t* toolText);
    // A tool over every point of the window, however it is sized, whose text the window gives
    // each time the tip shows (TTN_GETDISPINFOW); an empty text shows no tip.
    bool AddCallbackTool(HWND window, UINT toolId);
    // Hides the tip, so that the next one asks for its text again.
    void Pop();
};

} // namespace Win
