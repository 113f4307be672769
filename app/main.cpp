// Program entry: the main window and its message loop with the accelerators.
#include "app/PairVane.h"
#include "cg/Brush.h"
#include "resources/ResourceIds.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    CG::Brush background;
    background.Create(WINDOW_COLOR);
    int exitCode = 1;
    {
        PairVane window;
        if (window.CreateMainWindow(show, background.GetHandle(), instance))
            exitCode = window.MessageLoop(IDR_ACCELERATORS);
    }
    return exitCode;
}
