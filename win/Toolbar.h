#pragma once
// A toolbar; its buttons, images and states are set by the owner with toolbar messages.
#include "win/Module.h"

namespace Win {

class Toolbar : public Module {
public:
    Toolbar();

    const wchar_t* GetClassName() override { return L"ToolbarWindow32"; }
    // A WM_NOTIFY with that code, from any control: button clicks come as WM_COMMAND instead.
    bool IsEvent(WindowMessage* message, int code) override;
    // The width the buttons need and the height of their rows.
    bool GetIdealSize(SIZE& size);
};

} // namespace Win
