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
};

} // namespace Win
