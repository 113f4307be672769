#pragma once
// The wrapper of the system animation control, which plays AVI clips from the program's resources
// (or from a file) without sound.
#include "cg/Brush.h"
#include "win/Module.h"

namespace Win {

class VideoAvi : public Module {
public:
    VideoAvi();
    ~VideoAvi() override;

    // Creates the control at zero size, then places it and shows it whatever the style says. The
    // control is not registered with its parent, so anchors never move it. 0 when a live window
    // exists already or creation failed.
    HWND Create(DWORD exStyle, const wchar_t* windowText, DWORD style, int x, int y, int cx, int cy,
                HWND parent, int controlId) override;
    // Colour request of a transparent control (the brush of SetBackColor), or WM_COMMAND with this
    // control's id and notification code.
    bool IsEvent(WindowMessage* message, int code) override;
    const wchar_t* GetClassName() override { return L"SysAnimate32"; }

    // Closes the open clip, opens the animation resource and shows the control; true when it opened.
    bool Open(int resourceId);
    // The same with an AVI file.
    bool OpenFile(const wchar_t* path);
    // Plays frames from..to (-1: the last frame), repeat times (-1: without end).
    bool Play(int from = 0, int to = -1, int repeat = -1);
    bool Stop();
    // The background a transparent control is drawn on.
    void SetBackColor(COLORREF color);
    COLORREF GetBackColor() const { return backColor; }

private:
    bool OpenClip(WPARAM instance, LPARAM clip);

    COLORREF backColor = GetSysColor(COLOR_BTNFACE);
    CG::Brush backBrush;
};

} // namespace Win
