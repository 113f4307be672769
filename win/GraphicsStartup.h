#pragma once
// GDI+ is started once per process with the main window and shut down with it.

namespace Win {

// Starts GDI+ unless it runs already.
void StartGraphics();
// Shuts GDI+ down if it was started; a later StartGraphics starts it again.
void StopGraphics();
bool GraphicsStarted();

} // namespace Win
