#pragma once
// What the exporters (bitmap, metafile, PDF, clipboard) see of a drawn control: its size, its font,
// one scalable length, and the drawing of its picture into any drawing target.
#include <windows.h>

namespace CG {
class IGdi;
}

namespace Win {

class IExportableEx {
public:
    // The size the picture is drawn at; an exporter sets it for its target and puts it back.
    virtual void SetExportSize(int width, int height) = 0;
    virtual void GetExportSize(int& width, int& height) = 0;
    // A length in pixels that exporters scale with the target's resolution.
    virtual void SetOption(int value) = 0;
    virtual int GetOption() = 0;
    virtual void SetFont(HFONT font) = 0;
    virtual HFONT GetFont() = 0;
    // The whole picture; calls Paint.
    virtual void Draw(CG::IGdi& gdi) = 0;
    // The drawing hook of the control.
    virtual void Paint(CG::IGdi& gdi) = 0;

protected:
    ~IExportableEx() = default;
};

} // namespace Win
