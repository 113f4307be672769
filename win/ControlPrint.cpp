#include "win/Control.h"

namespace Win {

// Printing comes later: the menu's "Print" does nothing until then.
void Control::OnPrintCommand() {}

} // namespace Win
